// SPDX-License-Identifier: Apache-2.0
// BSSMAP element values of a few fixed octets: bit fields of one to three
// octets (Priority, Chosen Channel, Classmark 2 ...), the identities (IMSI,
// TMSI, Call Identifier) and the circuit and key elements.

#include <cstring>
#include <initializer_list>

#include "gsm/gsm0808_values.h"
#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using namespace velk::vf;
using namespace velk::values;

namespace {

// A field of WIDTH bits at bit SHIFT (0: the lowest) of octet OCTET of the
// value, stored in the uint8_t member at OFFSET of the struct.
struct bits {
	// The coders reach the member as a single byte at this offset, so a member named in a row must
	// be a uint8_t. In a wider one only one byte would be read or set.
	size_t offset;
	// Octets count from 0 at the start of the value. A field lies within one octet, so shift plus
	// width must not exceed 8.
	uint8_t octet, shift, width;
};

// Written inside PACKED's coders, where S names the struct being coded.
#define BITS(m, octet, shift, width)                                                               \
	bits                                                                                       \
	{                                                                                          \
		offsetof(S, m), octet, shift, width                                                \
	}

// Decode the N octets of VAL into the fields; the bits set in SPARE (octet
// 1 in its highest octet of the N) must be 0.
template <class S>
int packed_dec(S *out, const uint8_t *val, size_t len, size_t n, uint32_t spare,
               std::initializer_list<bits> fields)
{
	// This has to pass first, because the loops below read n octets of val without a further
	// check.
	if (const int rc = dec_fixed(out, val, len, n))
		return rc;
	// The shift brings the mask for octet i into the low eight bits, and the AND with a single
	// octet drops the rest. For n = 3 and spare 0x808040 the masks are 0x80, 0x80 and 0x40. The
	// mask has 32 bits, so n may be at most 4.
	for (size_t i = 0; i < n; i++)
		if (val[i] & (spare >> 8 * (n - 1 - i)))
			return VELK_VALUE_ERR_RESERVED;
	// The fields are gathered in a zeroed local and copied out at the end, so a member without a
	// row is decoded as 0.
	S s{};
	auto *b = reinterpret_cast<unsigned char *>(&s);
	// For the Priority octet 0x58, the level has shift 2 and width 4: 0x58 >> 2 is 0x16, and the
	// mask 0x0f leaves 6.
	for (const bits &f : fields)
		b[f.offset] =
			static_cast<uint8_t>((val[f.octet] >> f.shift) & ((1u << f.width) - 1));
	*out = s;
	return 0;
}

// On success the result is the number of octets, n. A null buf skips the writing but not the
// checks, which gives the length without producing output.
template <class S>
int packed_enc(uint8_t *buf, size_t room, const S *in, size_t n, std::initializer_list<bits> fields)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const auto *b = reinterpret_cast<const unsigned char *>(in);
	// A value too big for its field leaves bits after the shift and is refused, not cut: 4 in a
	// two-bit field gives 1. For an eight-bit field the result is 0 for every value. The test runs
	// before any write, so a bad struct leaves buf untouched.
	for (const bits &f : fields)
		if (b[f.offset] >> f.width)
			return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		// Clearing first gives the spare bits their required 0 and lets the loop below OR the
		// fields in, in any order.
		std::memset(buf, 0, n);
		// No mask is needed, as the range test has shown that each value fits. For the DLCI,
		// control channel 2 and SAPI 3 give 0x80 | 0x03 = 0x83.
		for (const bits &f : fields)
			buf[f.octet] = static_cast<uint8_t>(buf[f.octet] | b[f.offset] << f.shift);
	}
	return static_cast<int>(n);
}

// The coders of a struct T of bit fields: T##_dec and T##_enc over N octets
// with spare bits SPARE and the fields, BITS rows of T's members.
#define PACKED(T, n, spare, ...)                                                                   \
	int T##_dec(struct T *out, const uint8_t *val, size_t len)                                 \
	{                                                                                          \
		using S = struct T;                                                                \
		return packed_dec(out, val, len, n, spare, {__VA_ARGS__});                         \
	}                                                                                          \
	int T##_enc(uint8_t *buf, size_t room, const struct T *in)                                 \
	{                                                                                          \
		using S = struct T;                                                                \
		return packed_enc(buf, room, in, n, {__VA_ARGS__});                                \
	}

} // namespace

// Each row gives the struct, its length in octets, the spare mask and the fields. Mask and fields
// together cover every bit exactly once. Giving a spare bit a meaning therefore takes two changes:
// a BITS entry, and clearing that bit in the mask, or the decoder would keep refusing values that
// set it. In the mask the first octet is the highest, so 0x808040 marks bit 7 of octets 0 and 1
// and bit 6 of octet 2.
PACKED(gsm0808_speech_version_ie, 1, 0x80, BITS(speech_version, 0, 0, 7))
PACKED(gsm0808_chosen_channel, 1, 0x00, BITS(channel_mode, 0, 4, 4), BITS(channel, 0, 0, 4))
PACKED(gsm0808_current_channel_type_1, 1, 0x00, BITS(channel_mode, 0, 4, 4), BITS(channel, 0, 0, 4))
PACKED(gsm0808_interference_band, 1, 0xe0, BITS(bands, 0, 0, 5))
PACKED(gsm0808_chosen_encryption_algorithm, 1, 0x00, BITS(algorithm, 0, 0, 8))
PACKED(gsm0808_priority, 1, 0x80, BITS(preemption_capability, 0, 6, 1),
       BITS(priority_level, 0, 2, 4), BITS(queuing_allowed, 0, 1, 1),
       BITS(preemption_vulnerability, 0, 0, 1))
PACKED(gsm0808_dl_dtx_flag, 1, 0xfe, BITS(dtx_forbidden, 0, 0, 1))
PACKED(gsm0808_paging_information, 1, 0xf8, BITS(paging_cause, 0, 1, 2), BITS(vgcs_vbs, 0, 0, 1))
PACKED(gsm0808_l3_header_information, 2, 0xf0f0, BITS(protocol_discriminator, 0, 0, 4),
       BITS(ti_flag, 1, 3, 1), BITS(ti_value, 1, 0, 3))
PACKED(gsm0808_lcls_config, 1, 0xf0, BITS(lcls_config, 0, 0, 4))
PACKED(gsm0808_lcls_csc, 1, 0xf0, BITS(lcls_csc, 0, 0, 4))
PACKED(gsm0808_lcls_bss_status, 1, 0xf0, BITS(lcls_bss_status, 0, 0, 4))
PACKED(gsm0808_classmark_2, 3, 0x808040, BITS(revision_level, 0, 5, 2), BITS(es_ind, 0, 4, 1),
       BITS(a5_1_unavailable, 0, 3, 1), BITS(rf_power_capability, 0, 0, 3),
       BITS(ps_capability, 1, 6, 1), BITS(ss_screen_indicator, 1, 4, 2),
       BITS(sm_capability, 1, 3, 1), BITS(vbs, 1, 2, 1), BITS(vgcs, 1, 1, 1), BITS(fc, 1, 0, 1),
       BITS(cm3, 2, 7, 1), BITS(lcsva_cap, 2, 5, 1), BITS(ucs2, 2, 4, 1), BITS(solsa, 2, 3, 1),
       BITS(cmsp, 2, 2, 1), BITS(a5_3, 2, 1, 1), BITS(a5_2, 2, 0, 1))
PACKED(gsm0808_cipher_response_mode, 1, 0xfe, BITS(imeisv_required, 0, 0, 1))
PACKED(gsm0808_channel_needed, 1, 0xfc, BITS(channel_needed, 0, 0, 2))
PACKED(gsm0808_emlpp_priority, 1, 0xf8, BITS(call_priority, 0, 0, 3))
PACKED(gsm0808_classmark_1, 1, 0x80, BITS(revision_level, 0, 5, 2), BITS(es_ind, 0, 4, 1),
       BITS(a5_1_unavailable, 0, 3, 1), BITS(rf_power_capability, 0, 0, 3))
PACKED(gsm0808_rr_cause, 1, 0x00, BITS(rr_cause, 0, 0, 8))
PACKED(gsm0808_talker_priority, 1, 0xfc, BITS(talker_priority, 0, 0, 2))
PACKED(gsm0808_circuit_pool, 1, 0x00, BITS(circuit_pool, 0, 0, 8))
PACKED(gsm0808_dlci, 1, 0x38, BITS(control_channel, 0, 6, 2), BITS(sapi, 0, 0, 3))
PACKED(gsm0808_number_of_ms, 1, 0x00, BITS(number_of_ms, 0, 0, 8))
PACKED(gsm0808_queuing_indicator, 1, 0xfd, BITS(queuing_allowed, 0, 1, 1))
PACKED(gsm0808_a_interface_selector, 1, 0xfc, BITS(rip, 0, 1, 1), BITS(rtd, 0, 0, 1))

int gsm0808_circuit_pool_list_dec(struct gsm0808_circuit_pool_list *out, const uint8_t *val,
                                  size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	// A list must name at least one pool, so an empty value is an error and not a count of 0.
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	// Each pool takes one octet, so the length is also the count. It is held against the limit
	// before anything is stored.
	if (len > GSM0808_CIRCUIT_POOL_LIST_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	out->count = static_cast<uint8_t>(len);
	for (size_t i = 0; i < len; i++)
		out->pools[i].circuit_pool = val[i];
	return 0;
}

int gsm0808_circuit_pool_list_enc(uint8_t *buf, size_t room,
                                  const struct gsm0808_circuit_pool_list *in)
{
	if (!in || in->count == 0)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, in->count))
		return rc;
	if (buf)
		for (size_t i = 0; i < in->count; i++)
			buf[i] = in->pools[i].circuit_pool;
	return in->count;
}

// ---------------------------------------------------------------------------
// Circuit Identity Code
// ---------------------------------------------------------------------------

int gsm0808_cic_dec(struct gsm0808_cic *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_fixed(out, val, len, 2))
		return rc;
	// The upper 11 bits are the multiplexer and the lower 5 the timeslot: 0x0043 splits into
	// multiplexer 2 and timeslot 3.
	const uint16_t v = get16(val);
	out->pcm_multiplexer = static_cast<uint16_t>(v >> 5);
	out->timeslot = static_cast<uint8_t>(v & 0x1f);
	return 0;
}

int gsm0808_cic_enc(uint8_t *buf, size_t room, const struct gsm0808_cic *in)
{
	// These limits are the largest values of 11 and 5 bits. A larger timeslot would spill into the
	// multiplexer when the two are joined, and a larger multiplexer would lose its top bits.
	if (!in || in->pcm_multiplexer > 0x7ff || in->timeslot > 0x1f)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, 2))
		return rc;
	if (buf)
		put16(buf, static_cast<uint16_t>(in->pcm_multiplexer << 5 | in->timeslot));
	return 2;
}

// ---------------------------------------------------------------------------
// Identities
// ---------------------------------------------------------------------------

int gsm0808_imsi_dec(struct gsm0808_imsi *out, const uint8_t *val, size_t len)
{
	// The check is made here because the call below already names a member of out.
	if (!out)
		return VELK_VALUE_ERR_INVALID;
	return mi_digits_dec(out->imsi, GSM_MI_TYPE_IMSI, val, len);
}

int gsm0808_imsi_enc(uint8_t *buf, size_t room, const struct gsm0808_imsi *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	// IMSI and IMEI share the same digit coder; the type passed in is what sets them apart.
	return mi_digits_enc(buf, room, GSM_MI_TYPE_IMSI, in->imsi);
}

int gsm0808_imei_dec(struct gsm0808_imei *out, const uint8_t *val, size_t len)
{
	if (!out)
		return VELK_VALUE_ERR_INVALID;
	return mi_digits_dec(out->imei, GSM_MI_TYPE_IMEI, val, len);
}

int gsm0808_imei_enc(uint8_t *buf, size_t room, const struct gsm0808_imei *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	return mi_digits_enc(buf, room, GSM_MI_TYPE_IMEI, in->imei);
}

VELK_NUMBER_VALUE(gsm0808_tmsi, tmsi, 4)

// The Call Identifier is sent least significant octet first.
int gsm0808_call_id_dec(struct gsm0808_call_id *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_fixed(out, val, len, 4))
		return rc;
	// Octets 78 56 34 12 give 0x12345678. The casts matter: without them an octet would be shifted
	// as a signed int, and one of 0x80 or more would not fit after the shift by 24.
	out->call_id = static_cast<uint32_t>(val[3]) << 24 | static_cast<uint32_t>(val[2]) << 16 |
	               static_cast<uint32_t>(val[1]) << 8 | val[0];
	return 0;
}

int gsm0808_call_id_enc(uint8_t *buf, size_t room, const struct gsm0808_call_id *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, 4))
		return rc;
	// Octet i carries bits 8i to 8i + 7, the reverse of the decoder's order of assembly.
	if (buf)
		for (int i = 0; i < 4; i++)
			buf[i] = static_cast<uint8_t>(in->call_id >> (8 * i));
	return 4;
}

int gsm0808_call_id_list_dec(struct gsm0808_call_id_list *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	// A length that ends inside an identifier is reported as too long, also when it could be seen
	// as cut short: 6 octets are one identifier and 2 left over.
	if (len % 4)
		return VELK_VALUE_ERR_TOO_LONG;
	// The limit is tested on the full quotient, before the count is narrowed to uint8_t, so a
	// large length cannot wrap into a small count.
	if (len / 4 > GSM0808_CALL_ID_LIST_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	out->count = static_cast<uint8_t>(len / 4);
	// Each call gets exactly the 4 octets that the single decoder asks for, which is why its
	// result is not tested.
	for (size_t i = 0; i < out->count; i++)
		gsm0808_call_id_dec(&out->call_ids[i], val + 4 * i, 4);
	return 0;
}

int gsm0808_call_id_list_enc(uint8_t *buf, size_t room, const struct gsm0808_call_id_list *in)
{
	// A count of 0 is refused because the decoder does not accept an empty list either. The upper
	// limit keeps the loop from reading past the entries.
	if (!in || in->count == 0 || in->count > GSM0808_CALL_ID_LIST_MAX)
		return VELK_VALUE_ERR_INVALID;
	const size_t n = 4 * size_t{in->count};
	if (const int rc = room_for(buf, room, n))
		return rc;
	// The room for the whole list was checked above, so each call is simply told that it has its 4
	// octets.
	if (buf)
		for (size_t i = 0; i < in->count; i++)
			gsm0808_call_id_enc(buf + 4 * i, 4, &in->call_ids[i]);
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// LSA identities
// ---------------------------------------------------------------------------

int gsm0808_lsa_id_dec(struct gsm0808_lsa_id *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_fixed(out, val, len, 3))
		return rc;
	out->lsa_id = get24(val);
	return 0;
}

int gsm0808_lsa_id_enc(uint8_t *buf, size_t room, const struct gsm0808_lsa_id *in)
{
	// The identity has three octets on the wire but a wider member in the struct, so a value above
	// 24 bits is refused and not cut.
	if (!in || in->lsa_id > 0xffffff)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, 3))
		return rc;
	if (buf)
		put24(buf, in->lsa_id);
	return 3;
}

int gsm0808_lsa_id_list_dec(struct gsm0808_lsa_id_list *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	// The first octet is a header and is read next, so the value must not be empty.
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	// Only bit 0 of the header is used; the other seven are spare and must be 0.
	if (val[0] & 0xfe)
		return VELK_VALUE_ERR_RESERVED;
	// The header is taken off before the division into threes. A length of 7 gives two identities,
	// and a length of 1 is a valid list with a count of 0.
	if ((len - 1) % 3)
		return VELK_VALUE_ERR_TOO_LONG;
	if ((len - 1) / 3 > GSM0808_LSA_ID_LIST_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	out->ep = val[0] & 1;
	out->count = static_cast<uint8_t>((len - 1) / 3);
	// Identity i begins after the header and i whole entries, so the second one starts at octet 4.
	for (size_t i = 0; i < out->count; i++)
		out->lsa_ids[i].lsa_id = get24(val + 1 + 3 * i);
	return 0;
}

int gsm0808_lsa_id_list_enc(uint8_t *buf, size_t room, const struct gsm0808_lsa_id_list *in)
{
	if (!in || in->ep > 1 || in->count > GSM0808_LSA_ID_LIST_MAX)
		return VELK_VALUE_ERR_INVALID;
	// All identities are checked before the first write, so one bad entry cannot leave a
	// half-written list in buf.
	for (size_t i = 0; i < in->count; i++)
		if (in->lsa_ids[i].lsa_id > 0xffffff)
			return VELK_VALUE_ERR_INVALID;
	// The leading 1 is the header, so two identities take 7 octets and an empty list takes one.
	const size_t n = 1 + 3 * size_t{in->count};
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		// The flag was limited to 0 or 1 above, so storing it as a whole octet also leaves the
		// spare bits at 0.
		buf[0] = in->ep;
		for (size_t i = 0; i < in->count; i++)
			put24(buf + 1 + 3 * i, in->lsa_ids[i].lsa_id);
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Kc128
// ---------------------------------------------------------------------------

int gsm0808_kc128_dec(struct gsm0808_kc128 *out, const uint8_t *val, size_t len)
{
	// The operand of sizeof is not evaluated, so a null out is not dereferenced here. The size of
	// the array is the one accepted length.
	if (const int rc = dec_fixed(out, val, len, sizeof(out->kc128)))
		return rc;
	// The length is set to the full key size, the value that the encoder insists on, so a decoded
	// struct can be encoded again as it is.
	out->len = sizeof(out->kc128);
	std::memcpy(out->kc128, val, sizeof(out->kc128));
	return 0;
}

int gsm0808_kc128_enc(uint8_t *buf, size_t room, const struct gsm0808_kc128 *in)
{
	// The element has no place for a shorter key, so any other length is refused and not padded.
	if (!in || in->len != sizeof(in->kc128))
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, sizeof(in->kc128)))
		return rc;
	if (buf)
		std::memcpy(buf, in->kc128, sizeof(in->kc128));
	return sizeof(in->kc128);
}
