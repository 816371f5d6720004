/* SPDX-License-Identifier: Apache-2.0 */
// The key of one direction of a transport flow: addresses, ports and (for
// SCTP) the stream, with its hash, shared by the reassemblies.
#ifndef VELK_TOOLS_CAPTURE_FLOW_H
#define VELK_TOOLS_CAPTURE_FLOW_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velk_capture {

struct flow_key {
	uint8_t src[16];
	uint8_t dst[16];
	uint16_t sport, dport;
	uint16_t stream; // SCTP stream; 0 for TCP
	uint8_t version; // IP version

	bool operator==(const flow_key &o) const
	{
		return std::memcmp(this, &o, sizeof(*this)) == 0;
	}
};

// The key of SRC:SPORT -> DST:DPORT; every byte set, padding included, so
// that keys compare and hash as bytes.
inline flow_key make_flow_key(uint8_t version, const uint8_t *src, const uint8_t *dst,
                              uint16_t sport, uint16_t dport, uint16_t stream)
{
	flow_key k;
	std::memset(&k, 0, sizeof(k));
	std::memcpy(k.src, src, 16);
	std::memcpy(k.dst, dst, 16);
	k.sport = sport;
	k.dport = dport;
	k.stream = stream;
	k.version = version;
	return k;
}

struct flow_hash {
	size_t operator()(const flow_key &k) const
	{
		// FNV-1a over the key's bytes.
		const auto *b = reinterpret_cast<const uint8_t *>(&k);
		uint64_t h = 1469598103934665603ull;
		for (size_t i = 0; i < sizeof(k); i++)
			h = (h ^ b[i]) * 1099511628211ull;
		return static_cast<size_t>(h);
	}
};

} // namespace velk_capture

#endif
