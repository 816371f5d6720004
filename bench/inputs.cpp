// SPDX-License-Identifier: Apache-2.0
// The benchmark inputs.

#include "bench/inputs.h"

#include <cstdint>
#include <cstring>

#include "codec/tlv.h"
#include "gsm/gsm0808.h"

namespace velk_bench {

namespace {

// splitmix64: small, fast, and the same sequence on every machine.
struct rng {
	uint64_t s;

	uint64_t next()
	{
		uint64_t z = (s += 0x9e3779b97f4a7c15u);
		z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
		z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
		return z ^ (z >> 31);
	}
	unsigned below(unsigned n)
	{
		return static_cast<unsigned>(next() % n);
	}
	uint8_t byte()
	{
		return static_cast<uint8_t>(next());
	}
};

constexpr uint64_t seed = 0x0808'0808'5eed'0001u;

// N more bytes at the end of V; returns where they start.
uint8_t *grow(std::vector<uint8_t> &v, size_t n)
{
	const size_t at = v.size();
	v.resize(at + n);
	return v.data() + at;
}

// Appends one element to M; the writer's result must land on the new end.
template <typename Writer> void lay(message &m, size_t gross, Writer w)
{
	uint8_t *at = grow(m.bytes, gross);
	uint8_t *end = w(at);
	if (end != at + gross)
		__builtin_trap(); // a writer and its gross length disagree
	m.count++;
}

void lay_tlv(message &m, uint8_t tag, std::initializer_list<uint8_t> v)
{
	lay(m, TLV_GROSS_LEN(v.size()), [&](uint8_t *at) {
		return tlv_put(at, tag, static_cast<uint8_t>(v.size()), std::data(v));
	});
}

void lay_fixed(message &m, uint8_t tag, std::initializer_list<uint8_t> v)
{
	lay(m, 1 + v.size(), [&](uint8_t *at) {
		return tv_fixed_put(at, tag, static_cast<uint32_t>(v.size()), std::data(v));
	});
}

void lay_tv(message &m, uint8_t tag, uint8_t v)
{
	lay_fixed(m, tag, {v});
}

void lay_t(message &m, uint8_t tag)
{
	lay(m, 1, [&](uint8_t *at) { return tv_fixed_put(at, tag, 0, nullptr); });
}

// The tags that the GSM 08.08 table defines in a kind the generator writes.
struct tag_pool {
	const tlv_def *def = gsm0808_att_tlvdef();
	std::vector<uint8_t> tags;

	tag_pool()
	{
		for (unsigned t = 0; t < 256; t++) {
			switch (def->entry[t].type) {
			case TLV_TYPE_T:
			case TLV_TYPE_TV:
			case TLV_TYPE_FIXED:
			case TLV_TYPE_TLV:
			case TLV_TYPE_TL16V:
				tags.push_back(static_cast<uint8_t>(t));
				break;
			default:
				break;
			}
		}
	}
};

// One random element of the pool, if it fits in ROOM bytes; returns whether
// one was laid. Values of TLV and TL16V elements take 0 to 23 bytes, which
// gives runs of a few to a dozen elements per 100 bytes, as in real traffic.
bool lay_random(message &m, const tag_pool &pool, rng &r, size_t room)
{
	const uint8_t tag = pool.tags[r.below(static_cast<unsigned>(pool.tags.size()))];
	const tlv_def_entry &e = pool.def->entry[tag];
	uint8_t val[32];
	for (uint8_t &b : val)
		b = r.byte();

	const size_t vlen = r.below(24);
	switch (e.type) {
	case TLV_TYPE_T:
		if (room < 1)
			return false;
		lay_t(m, tag);
		return true;
	case TLV_TYPE_TV:
		if (room < 2)
			return false;
		lay_tv(m, tag, val[0]);
		return true;
	case TLV_TYPE_FIXED: {
		const size_t gross = 1 + size_t{e.fixed_len};
		if (room < gross || e.fixed_len > sizeof(val))
			return false;
		lay(m, gross, [&](uint8_t *at) { return tv_fixed_put(at, tag, e.fixed_len, val); });
		return true;
	}
	case TLV_TYPE_TLV:
		if (room < TLV_GROSS_LEN(vlen))
			return false;
		lay(m, TLV_GROSS_LEN(vlen),
		    [&](uint8_t *at) { return tlv_put(at, tag, static_cast<uint8_t>(vlen), val); });
		return true;
	case TLV_TYPE_TL16V:
		if (room < TL16V_GROSS_LEN(vlen))
			return false;
		lay(m, TL16V_GROSS_LEN(vlen), [&](uint8_t *at) {
			return tl16v_put(at, tag, static_cast<uint16_t>(vlen), val);
		});
		return true;
	default:
		return false;
	}
}

// Random elements until exactly LEN bytes are laid: a few tries for one
// that fits, else a one-byte Response Request (0x1b, T), which always does.
void fill(message &m, const tag_pool &pool, rng &r, size_t len)
{
	while (m.bytes.size() < len) {
		const size_t room = len - m.bytes.size();
		bool laid = false;
		for (int tries = 0; tries < 8 && !laid; tries++)
			laid = lay_random(m, pool, r, room);
		if (!laid)
			lay_t(m, 0x1b);
	}
}

// Value bytes commonly carried by the length-prefixed BSSMAP elements (a
// cell identifier as a global cell identity, an AoIP address as IPv4 and
// port, a mobile identity as an IMSI, ...); 4 for those not listed.
size_t usual_length(uint8_t iei)
{
	switch (iei) {
	case 0x04: // Cause
	case 0x06: // Priority
	case 0x43: // LCS Priority
	case 0x44: // Location Type
	case 0x47: // LCS Cause
	case 0x48: // LCS Client Type
	case 0x50: // Service Handover
	case 0x69: // VGCS Feature Flags
		return 1;
	case 0x07: // Layer 3 Header Information
	case 0x28: // TransactionID
	case 0x2e: // Circuit Pool List
	case 0x46: // Positioning Data
		return 2;
	case 0x12: // Classmark Information Type 2
	case 0x3b: // LSA Identifier
	case 0x7e: // Speech Codec
		return 3;
	case 0x0b: // Channel Type: speech, three versions
	case 0x26: // TriggerID
	case 0x37: // Group Call Reference
	case 0x3d: // LSA Information
	case 0x64: // SNA Access Information
	case 0x65: // VSTK_RAND Information
	case 0x6c: // Talker Identity
	case 0x84: // CSG Identifier
		return 5;
	case 0x7c: // AoIP Transport Layer Address: IPv4 and port
	case 0x2a: // OMCId
	case 0x30: // Resource Situation
	case 0x61: // New BSS to Old BSS Information
		return 6;
	case 0x13: // Classmark Information Type 3
	case 0x45: // Location Estimate
	case 0x7b: // MSISDN
	case 0x7d: // Speech Codec List: four codecs
		return 7;
	case 0x05: // Cell Identifier: global cell identity
	case 0x08: // IMSI
	case 0x29: // Mobile Identity
	case 0x68: // IMEI
		return 8;
	case 0x0a: // Encryption Information: algorithms and an 8-byte key
	case 0x1a: // Cell Identifier List: two cells by LAC and CI
		return 9;
	case 0x63: // Inter-System Information
	case 0x6d: // Cell Identifier List Segments
	case 0x71:
	case 0x72:
	case 0x73:
	case 0x74:
		return 12;
	case 0x89: // Global Call Reference
		return 13;
	case 0x4c: // Deciphering Keys
		return 15;
	case 0x66: // VSTK Information
		return 16;
	case 0x20: // Layer 3 Message Contents
	case 0x3a: // Old BSS to New BSS Information
		return 20;
	case 0x17: // Layer 3 Information: a short DTAP message
		return 24;
	case 0x49: // APDU
	case 0x51: // Source RNC to target RNC transparent information
	case 0x52:
	case 0x91: // Source eNB to target eNB transparent information
		return 40;
	default:
		return 4;
	}
}

// Lays element IEI in the layout the table gives it, with R's bytes as its
// value.
void lay_usual(message &m, const tlv_def *def, uint8_t iei, rng &r)
{
	const tlv_def_entry &e = def->entry[iei];
	uint8_t val[64];
	for (uint8_t &b : val)
		b = r.byte();
	const size_t len = usual_length(iei);
	switch (e.type) {
	case TLV_TYPE_T:
		lay_t(m, iei);
		break;
	case TLV_TYPE_TV:
		lay_tv(m, iei, val[0]);
		break;
	case TLV_TYPE_FIXED:
		if (e.fixed_len > sizeof(val))
			__builtin_trap();
		lay(m, 1 + size_t{e.fixed_len},
		    [&](uint8_t *at) { return tv_fixed_put(at, iei, e.fixed_len, val); });
		break;
	case TLV_TYPE_TLV:
		lay(m, TLV_GROSS_LEN(len),
		    [&](uint8_t *at) { return tlv_put(at, iei, static_cast<uint8_t>(len), val); });
		break;
	case TLV_TYPE_TL16V:
		lay(m, TL16V_GROSS_LEN(len), [&](uint8_t *at) {
			return tl16v_put(at, iei, static_cast<uint16_t>(len), val);
		});
		break;
	default:
		__builtin_trap(); // no BSSMAP element has another layout
	}
}

} // namespace

std::vector<bssmap_message> bssmap_messages()
{
	const tlv_def *def = gsm0808_att_tlvdef();
	rng r{seed ^ 0x0808};
	std::vector<bssmap_message> out;
	for (unsigned type = 0; type < 256; type++) {
		const tlv_msg_def *md = gsm0808_msg_def(static_cast<uint8_t>(type));
		if (!md)
			continue;
		unsigned optional = 0;
		for (unsigned k = 0; k < md->ie_count; k++)
			optional += md->ies[k].presence != TLV_PRES_M;
		bssmap_message bm;
		bm.type = static_cast<uint8_t>(type);
		for (unsigned k = 0; k < md->ie_count; k++) {
			const tlv_msg_ie &ie = md->ies[k];
			// Each optional element with a chance of 3 in OPTIONAL.
			if (ie.presence != TLV_PRES_M && r.below(optional) >= 3)
				continue;
			lay_usual(bm.run, def, ie.iei, r);
		}
		bm.whole.push_back(bm.type);
		bm.whole.insert(bm.whole.end(), bm.run.bytes.begin(), bm.run.bytes.end());
		out.push_back(std::move(bm));
	}
	return out;
}

std::vector<element> elements_of(const message &m)
{
	const tlv_def *def = gsm0808_att_tlvdef();
	std::vector<element> out;
	const std::vector<uint8_t> &b = m.bytes;
	for (size_t at = 0; at < b.size();) {
		const tlv_def_entry &e = def->entry[b[at]];
		const size_t left = b.size() - at;
		size_t hdr = 1, len = 0;
		switch (e.type) {
		case TLV_TYPE_T:
			break;
		case TLV_TYPE_TV:
			len = 1;
			break;
		case TLV_TYPE_FIXED:
			len = e.fixed_len;
			break;
		case TLV_TYPE_TLV:
			hdr = 2;
			len = left >= 2 ? b[at + 1] : left;
			break;
		case TLV_TYPE_TL16V:
			hdr = 3;
			len = left >= 3 ? size_t{b[at + 1]} << 8 | b[at + 2] : left;
			break;
		default:
			__builtin_trap(); // a kind the inputs are not laid with
		}
		if (hdr + len > left)
			__builtin_trap(); // a cut element
		out.push_back({b[at], at, hdr, len});
		at += hdr + len;
	}
	return out;
}

message gsm_sequence()
{
	static const uint8_t bytes[] = {0x17, 0x14, 0x06, 0x2b, 0x12, 0x2b, 0x0b, 0x40, 0x2b,
	                                0xb7, 0x05, 0xd0, 0x63, 0x82, 0x95, 0x03, 0x05, 0x40,
	                                0x07, 0x08, 0x43, 0x90, 0x2c, 0x04, 0x40, 0x42};
	message m;
	m.bytes.assign(bytes, bytes + sizeof(bytes));
	m.count = 3;
	return m;
}

message assignment_request()
{
	message m;
	// Channel Type: speech, full or half rate, three speech versions.
	lay_tlv(m, 0x0b, {0x01, 0x0b, 0xa1, 0x25, 0x81, 0x05});
	// Circuit Identity Code.
	lay_fixed(m, 0x01, {0x00, 0x42});
	// Priority.
	lay_tlv(m, 0x06, {0x45});
	// Layer 3 Header Information: protocol discriminator, transaction id.
	lay_tlv(m, 0x07, {0x06, 0x00});
	// Classmark Information Type 2.
	lay_tlv(m, 0x12, {0x53, 0x59, 0xa6});
	// Encryption Information: permitted algorithms, 8-byte key.
	lay_tlv(m, 0x0a, {0x0a, 0x91, 0x3e, 0x27, 0x5b, 0x06, 0xc2, 0x77, 0xa0});
	// Assignment Requirement, Queuing Indicator, eMLPP Priority.
	lay_tv(m, 0x33, 0x00);
	lay_tv(m, 0x32, 0x02);
	lay_tv(m, 0x38, 0x03);
	// Response Request.
	lay_t(m, 0x1b);
	// AoIP Transport Layer Address: IPv6 address and port.
	lay_tlv(m, 0x7c,
	        {0x20, 0x01, 0x0d, 0xb8, 0x00, 0x10, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	         0x0a, 0x17, 0x10, 0x04});
	// Speech Codec List: AMR-WB and AMR with configurations, FR, HR, EFR.
	lay_tlv(m, 0x7d, {0x8f, 0x9f, 0x57, 0xff, 0x8f, 0x4f, 0x9f, 0x57, 0xff, 0x9f,
	                  0x42, 0xff, 0x4f, 0x9f, 0x57, 0xff, 0x8f, 0x51, 0x03, 0x81,
	                  0x82, 0x83, 0x0f, 0x4f, 0x9f, 0x0b, 0x3f, 0x01});
	// Call Identifier.
	lay_fixed(m, 0x7f, {0x34, 0x12, 0x00, 0xde});
	// Kc128.
	lay_fixed(m, 0x83,
	          {0x4c, 0x9b, 0x07, 0xe1, 0x33, 0xa8, 0x5d, 0x20, 0x96, 0x1f, 0xc4, 0x72, 0x0e,
	           0xb5, 0x68, 0x3a});
	// Global Call Reference: network id, node id, call reference (each LV).
	lay_tlv(m, 0x89,
	        {0x05, 0x62, 0xf2, 0x24, 0x00, 0x01, 0x02, 0x13, 0x37, 0x07, 0x00, 0x00, 0x12, 0x34,
	         0x56, 0x78, 0x9a});
	// LCLS-Configuration, LCLS-Connection-Status-Control,
	// LCLS-Correlation-Not-Needed.
	lay_tv(m, 0x8a, 0x01);
	lay_tv(m, 0x8b, 0x00);
	lay_t(m, 0x8c);
	return m;
}

message repeated_tag()
{
	message m;
	for (unsigned i = 0; i < 256; i++)
		lay_tlv(m, 0x1a, {static_cast<uint8_t>(~i)});
	return m;
}

std::vector<message> varied_messages(unsigned count)
{
	const tag_pool pool;
	rng r{seed};
	std::vector<message> out(count);
	for (message &m : out)
		fill(m, pool, r, 20 + r.below(181));
	return out;
}

std::vector<message> mixed_runs(size_t len, size_t total)
{
	const tag_pool pool;
	rng r{seed};
	std::vector<message> out;
	size_t laid = 0;
	while (laid < total) {
		message &m = out.emplace_back();
		while (m.bytes.size() < len) {
			while (!lay_random(m, pool, r, SIZE_MAX)) {
			}
		}
		laid += m.bytes.size();
	}
	return out;
}

message shift_run(unsigned groups)
{
	message m;
	uint8_t val[32];
	for (unsigned i = 0; i < sizeof(val); i++)
		val[i] = static_cast<uint8_t>(0xa5 ^ i);

	for (unsigned g = 0; g < groups; g++) {
		const uint8_t lv_len = static_cast<uint8_t>(g * 7 % 23);
		lay(m, LV_GROSS_LEN(lv_len), [&](uint8_t *at) { return lv_put(at, lv_len, val); });
		lay(m, 3, [&](uint8_t *at) { return tv_fixed_put(at, 0x01, 2, val); });
		const uint8_t a = static_cast<uint8_t>(g * 5 % 17);
		lay(m, TLV_GROSS_LEN(a), [&](uint8_t *at) { return tlv_put(at, 0x0b, a, val); });
		// Four bare bytes, for velk_shift_v_fixed.
		std::memcpy(grow(m.bytes, 4), val, 4);
		m.count++;
		const uint8_t b = static_cast<uint8_t>(g * 3 % 29);
		const uint8_t tag = static_cast<uint8_t>(0x20 + g % 32);
		lay(m, TLV_GROSS_LEN(b), [&](uint8_t *at) { return tlv_put(at, tag, b, val); });
	}
	return m;
}

} // namespace velk_bench
