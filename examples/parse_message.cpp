// SPDX-License-Identifier: Apache-2.0
// parse_message_cxx: read a BSSMAP message with the GSM 08.08 definition
// table, print each element, encode the decoded table back into a message
// buffer and check that the bytes come out as they went in.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <memory>

#include "codec/tlv.h"
#include "core/msgb.h"
#include "gsm/gsm0808.h"

namespace {

// Layer 3 Information (0x17, TLV, 20 bytes), Chosen Encryption Algorithm
// (0x2c, TV) and Speech Version (0x40, TV).
constexpr std::array<std::uint8_t, 26> message{
	0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b, 0xb7, 0x05, 0xd0, 0x63,
	0x82, 0x95, 0x03, 0x05, 0x40, 0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42,
};

struct msgb_deleter {
	void operator()(msgb *msg) const
	{
		msgb_free(msg);
	}
};
using msgb_ptr = std::unique_ptr<msgb, msgb_deleter>;

// Two lower-case hex digits.
struct hex2 {
	unsigned v;
};
std::ostream &operator<<(std::ostream &os, hex2 h)
{
	return os << std::hex << std::setw(2) << std::setfill('0') << h.v << std::dec;
}

} // namespace

int main()
{
	const tlv_def *def = gsm0808_att_tlvdef();
	tlv_decoded dec;

	int rc = tlv_parse(&dec, def, message.data(), message.size(), 0, 0);
	if (rc < 0) {
		std::cerr << "parse: " << velk_tlvp_strerror(rc) << '\n';
		return 1;
	}
	std::cout << rc << " elements\n";

	for (unsigned tag = 0; tag < 256; tag++) {
		const tlv_p_entry &e = dec.lv[tag];
		if (!e.val)
			continue;
		std::cout << "tag 0x" << hex2{tag} << " len " << e.len << ':';
		for (unsigned i = 0; i < e.len; i++)
			std::cout << ' ' << hex2{e.val[i]};
		std::cout << '\n';
	}

	// tlv_encode writes the elements in ascending order of tags, the order
	// they have in this message, so the bytes must match exactly.
	msgb_ptr msg(msgb_alloc(message.size(), "bssmap"));
	if (!msg) {
		std::cerr << "out of memory\n";
		return 1;
	}
	rc = tlv_encode(msg.get(), def, &dec);
	if (rc < 0) {
		std::cerr << "encode: " << velk_tlvp_strerror(rc) << '\n';
		return 1;
	}
	const std::uint8_t *out = msgb_data(msg.get());
	const bool same =
		std::equal(message.begin(), message.end(), out, out + msgb_length(msg.get()));
	std::cout << "encoded " << rc << " bytes: " << (same ? "identical" : "different") << '\n';
	return same ? 0 : 1;
}
