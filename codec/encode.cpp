// SPDX-License-Identifier: Apache-2.0
// The encoders: measure every element, check the room once, then write.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"
#include "core/msgb.h"

using velk::kind_of;

namespace {

// Does the byte B of a SINGLE_TV element read back as one? Not when the
// table gives B an entry of its own of another defined kind: the parser
// reads B as that element (see struct tlv_def).
inline bool reads_as_single_tv(const tlv_def &def, uint8_t b)
{
	const unsigned k = kind_of(def.entry[b]);
	return k == TLV_TYPE_NONE || k == TLV_TYPE_SINGLE_TV || k > TLV_TYPE_vTvLV_GAN;
}

// The bytes of TAG with a LEN-byte value at VAL in the layout that DEF gives
// TAG, or VELK_TLVP_ERR_UNENCODABLE when the layout cannot carry it. The
// result is at most 65538 (TL16V with a 65535-byte value). VAL is read only
// for SINGLE_TV, and not at all when null (tlv_encoded_len knows no value).
inline int measure(const tlv_def &def, uint8_t tag, size_t len, const uint8_t *val)
{
	const tlv_def_entry &e = def.entry[tag];
	switch (kind_of(e)) {
	case TLV_TYPE_T:
		return len == 0 ? 1 : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TV:
		return len == 1 ? 2 : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_FIXED:
		return len == e.fixed_len ? static_cast<int>(1 + len) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TLV:
		return len <= 0xff ? static_cast<int>(2 + len) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TL16V:
		return len <= 0xffff ? static_cast<int>(3 + len) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_TvLV:
	case TLV_TYPE_vTvLV_GAN:
		if (len <= 0x7f)
			return static_cast<int>(2 + len);
		return len <= 0x7fff ? static_cast<int>(3 + len) : VELK_TLVP_ERR_UNENCODABLE;
	case TLV_TYPE_SINGLE_TV:
		if (tag > 0x0f || len != 1)
			return VELK_TLVP_ERR_UNENCODABLE;
		if (val &&
		    !reads_as_single_tv(def, static_cast<uint8_t>(tag << 4 | (val[0] & 0x0f))))
			return VELK_TLVP_ERR_UNENCODABLE;
		return 1;
	default:
		return VELK_TLVP_ERR_UNENCODABLE;
	}
}

// Copies the LEN bytes at VAL to OUT. Most values are a few bytes long, for
// which a call of memcpy costs more than the copy itself: up to 16 bytes
// they are moved as two words (or three single bytes) that may overlap but
// stay inside [VAL, VAL + LEN) and [OUT, OUT + LEN), both read before either
// is written. Measured against memcpy for every value (bench/, minimum
// times): it saves 13-30% of tlv_encode_ordered and 14-25% of tlv_encode
// with g++ 12.2 (21% and 15% on the BSSMAP set, 8% of the message encoder),
// 22% of tlv_encode_ordered on ASSIGNMENT REQUEST with clang 14.0.
inline void copy_value(uint8_t *out, const uint8_t *val, size_t len)
{
	if (len > 16) {
		std::memcpy(out, val, len);
	} else if (len >= 8) {
		uint64_t a, b;
		std::memcpy(&a, val, 8);
		std::memcpy(&b, val + len - 8, 8);
		std::memcpy(out, &a, 8);
		std::memcpy(out + len - 8, &b, 8);
	} else if (len >= 4) {
		uint32_t a, b;
		std::memcpy(&a, val, 4);
		std::memcpy(&b, val + len - 4, 4);
		std::memcpy(out, &a, 4);
		std::memcpy(out + len - 4, &b, 4);
	} else if (len) {
		const uint8_t a = val[0], b = val[len / 2], c = val[len - 1];
		out[0] = a;
		out[len / 2] = b;
		out[len - 1] = c;
	}
}

// Writes at OUT the element that measure() accepted and returns its size.
// OUT has room for it; VAL holds LEN bytes (it may be null when LEN is 0).
inline size_t put(uint8_t *out, const tlv_def_entry &e, uint8_t tag, size_t len, const uint8_t *val)
{
	size_t hdr;

	switch (kind_of(e)) {
	case TLV_TYPE_SINGLE_TV:
		out[0] = static_cast<uint8_t>(tag << 4 | (val[0] & 0x0f));
		return 1;
	case TLV_TYPE_T:
	case TLV_TYPE_TV:
	case TLV_TYPE_FIXED:
		hdr = 1;
		break;
	case TLV_TYPE_TLV:
		out[1] = static_cast<uint8_t>(len);
		hdr = 2;
		break;
	case TLV_TYPE_TvLV:
		if (len <= 0x7f) {
			out[1] = static_cast<uint8_t>(0x80 | len);
			hdr = 2;
			break;
		}
		[[fallthrough]]; // two-byte form, bit 7 of the high byte clear
	case TLV_TYPE_TL16V:
		out[1] = static_cast<uint8_t>(len >> 8);
		out[2] = static_cast<uint8_t>(len & 0xff);
		hdr = 3;
		break;
	case TLV_TYPE_vTvLV_GAN:
		if (len <= 0x7f) {
			out[1] = static_cast<uint8_t>(len);
			hdr = 2;
		} else {
			out[1] = static_cast<uint8_t>(0x80 | len >> 8);
			out[2] = static_cast<uint8_t>(len & 0xff);
			hdr = 3;
		}
		break;
	default:
		return 0; // refused by measure()
	}
	out[0] = tag;
	copy_value(out + hdr, val, len);
	return hdr + len;
}

// Is any of the eight slots at S present? tlv_encode skips eight absent
// slots with one branch: testing slot by slot, it takes 1.7 to 3.2 times as
// long (bench/, minimum times; 2.6x on the BSSMAP set with g++ 12.2, 2.7x
// with clang 14.0).
inline bool any_of_eight(const tlv_p_entry *s)
{
	const auto v = [s](unsigned k) { return reinterpret_cast<uintptr_t>(s[k].val); };
	return (((v(0) | v(1)) | (v(2) | v(3))) | ((v(4) | v(5)) | (v(6) | v(7)))) != 0;
}

} // namespace

extern "C" int tlv_encoded_len(const struct tlv_def *def, uint8_t tag, size_t len)
{
	if (!def)
		return VELK_TLVP_ERR_INVALID_ARG;
	return measure(*def, tag, len, nullptr);
}

extern "C" int tlv_encode_one(struct msgb *msg, const struct tlv_def *def, uint8_t tag, size_t len,
                              const uint8_t *val)
{
	if (!msg || !def || (!val && len))
		return VELK_TLVP_ERR_INVALID_ARG;
	const int n = measure(*def, tag, len, val);
	if (n < 0)
		return n;
	uint8_t *out = msgb_put(msg, static_cast<size_t>(n));
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const size_t written = put(out, def->entry[tag], tag, len, val);
	assert(written == static_cast<size_t>(n));
	return n;
}

extern "C" int tlv_encode(struct msgb *msg, const struct tlv_def *def, const struct tlv_decoded *tp)
{
	if (!msg || !def || !tp)
		return VELK_TLVP_ERR_INVALID_ARG;

	// One scan over the slots measures the present ones and notes their
	// tags; most slots are absent, so eight are tested with one branch.
	// At most 256 elements of at most 65538 bytes: the sum fits an int.
	uint8_t present[256];
	unsigned count = 0;
	size_t total = 0;
	for (unsigned base = 0; base < 256; base += 8) {
		const tlv_p_entry *s = &tp->lv[base];
		if (!any_of_eight(s))
			continue;
		for (unsigned k = 0; k < 8; k++) {
			if (!s[k].val)
				continue;
			const auto t = static_cast<uint8_t>(base + k);
			const int n = measure(*def, t, s[k].len, s[k].val);
			if (n < 0)
				return n;
			total += static_cast<size_t>(n);
			present[count++] = t;
		}
	}

	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const uint8_t *const start = out;
	for (unsigned i = 0; i < count; i++) {
		const uint8_t t = present[i];
		out += put(out, def->entry[t], t, tp->lv[t].len, tp->lv[t].val);
	}
	assert(static_cast<size_t>(out - start) == total);
	return static_cast<int>(total);
}

extern "C" int tlv_encode_ordered(struct msgb *msg, const struct tlv_def *def,
                                  const struct tlv_decoded *tp, const uint8_t *tag_order,
                                  unsigned int tag_count)
{
	if (!msg || !def || !tp || (!tag_order && tag_count))
		return VELK_TLVP_ERR_INVALID_ARG;

	// A tag may be listed any number of times, so the sum is checked as it
	// grows; each step adds at most 65538, which cannot wrap a size_t that
	// holds INT_MAX.
	size_t total = 0;
	for (unsigned i = 0; i < tag_count; i++) {
		const uint8_t t = tag_order[i];
		const tlv_p_entry &s = tp->lv[t];
		if (!s.val)
			continue;
		const int n = measure(*def, t, s.len, s.val);
		if (n < 0)
			return n;
		total += static_cast<size_t>(n);
		if (total > INT_MAX)
			return VELK_TLVP_ERR_INVALID_ARG;
	}

	uint8_t *out = msgb_put(msg, total);
	if (!out)
		return VELK_TLVP_ERR_NO_ROOM;
	[[maybe_unused]] const uint8_t *const start = out;
	for (unsigned i = 0; i < tag_count; i++) {
		const uint8_t t = tag_order[i];
		const tlv_p_entry &s = tp->lv[t];
		if (s.val)
			out += put(out, def->entry[t], t, s.len, s.val);
	}
	assert(static_cast<size_t>(out - start) == total);
	return static_cast<int>(total);
}
