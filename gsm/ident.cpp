// SPDX-License-Identifier: Apache-2.0
// The shared identity codings: packed BCD digits, PLMN identity, LAI, RAI,
// CGI and Mobile Identity, with their value descriptions.

#include "gsm/ident.h"

#include <cstring>

#include "gsm/value_fields_internal.h"

using namespace velk::vf;

namespace {

// Pads the high nibble of the last octet when the digits leave it free. It lies above both limits
// below, so a filler in any other place fails the digit test.
constexpr unsigned filler = 0xf;

// The characters of the nibbles 0x0-0xE in a number; an identity takes the
// first ten only.
constexpr char number_chars[] = "0123456789*#abc";
// Both limits are inclusive nibble values. number_max is the highest usable one: number_chars has
// 15 characters, and index 0xf would be its terminating NUL.
constexpr unsigned identity_max = 9, number_max = 0xe;

unsigned nibble(const uint8_t *val, size_t i)
{
	return i & 1 ? val[i / 2] >> 4 : val[i / 2] & 0xf;
}

// The nibble of character C, when it is one of the first MAX + 1 of
// number_chars (a b c in either case), else -1.
int nibble_of(char c, unsigned max)
{
	if (c >= 'A' && c <= 'C')
		c = static_cast<char>(c - 'A' + 'a');
	for (unsigned d = 0; d <= max; d++)
		if (c == number_chars[d])
			return static_cast<int>(d);
	return -1;
}

// The number of characters of the NUL-terminated S if each has a nibble
// up to MAX and there are at most LIMIT of them, else -1.
int char_count(const char *s, size_t limit, unsigned max)
{
	size_t n = 0;
	for (; s[n]; n++) {
		// The limit is tested at the character beyond it, so exactly LIMIT characters pass: with
		// LIMIT 3, "310" gives 3 and "3101" fails at its fourth character, with nothing read after
		// that.
		if (n >= limit || nibble_of(s[n], max) < 0)
			return -1;
	}
	return static_cast<int>(n);
}

// The number of digits 0-9 of S, at most MAX of them, else -1.
int digit_count(const char *s, size_t max)
{
	return char_count(s, max, identity_max);
}

// gsm_bcd_decode with the nibbles up to MAX taken as characters.
int bcd_decode(char *out, size_t size, const uint8_t *val, size_t len, unsigned first, unsigned max)
{
	// FIRST is the number of nibbles to skip, 0 or 1. Skipping one needs an octet to skip it in,
	// while FIRST = 0 accepts a null VAL with a zero LEN and gives an empty string.
	if (!out || size == 0 || first > 1 || (first == 1 && len == 0) || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	// Nibbles in full width: LEN octets give 2 * LEN - FIRST of them.
	if (len > (SIZE_MAX - 1) / 2)
		return VELK_VALUE_ERR_LIST_BOUND;
	const size_t nibbles = 2 * len - first;
	size_t n = 0;
	for (size_t i = 0; i < nibbles; i++) {
		const unsigned d = nibble(val, i + first);
		// A filler ends the number in the last place alone: 0x21 0xf3 gives "123", but 0xf1 0x32
		// fails, because its filler at I = 1 is tested against MAX like a digit.
		if (d == filler && i == nibbles - 1)
			break;
		if (d > max)
			return VELK_VALUE_ERR_BAD_DIGIT;
		n++;
	}
	// N leaves out the NUL, so N equal to SIZE is already too much. Characters are written after
	// the whole value has passed, so a failed call leaves OUT untouched.
	if (n >= size)
		return VELK_VALUE_ERR_LIST_BOUND;
	for (size_t i = 0; i < n; i++)
		out[i] = number_chars[nibble(val, i + first)];
	out[n] = '\0';
	return static_cast<int>(n);
}

// gsm_bcd_encode with the characters of the nibbles up to MAX.
int bcd_encode(uint8_t *buf, size_t room, const char *digits, unsigned first, unsigned max)
{
	if (!digits || first > 1)
		return VELK_VALUE_ERR_INVALID;
	// Up to 510 characters are taken, two for each of 255 octets. They are checked here, so the
	// nibble_of calls below cannot return -1.
	const int count = char_count(digits, 2 * 255, max);
	if (count < 0 || (first == 1 && count == 0))
		return VELK_VALUE_ERR_INVALID;
	const size_t nibbles = static_cast<size_t>(count) + first;
	// Rounds up: 3 characters from nibble 0 need 2 octets, and 15 from nibble 1 make 16 nibbles
	// and need 8.
	const size_t octets = (nibbles + 1) / 2;
	// A null BUF asks for the length; ROOM is not looked at then.
	if (!buf)
		return static_cast<int>(octets);
	if (room < octets)
		return VELK_VALUE_ERR_NO_ROOM;
	// With FIRST = 1 the low nibble of the first octet belongs to the caller and is kept, so it
	// must be set before the call. "123" gives 0x21 0xf3 with FIRST = 0; with FIRST = 1 and 9 in
	// that nibble it gives 0x19 0x32.
	for (size_t i = 0; i < octets; i++) {
		const size_t lo = 2 * i, hi = 2 * i + 1;
		const unsigned l =
			lo < first ? (buf[0] & 0xfu)
				   : static_cast<unsigned>(nibble_of(digits[lo - first], max));
		const unsigned h =
			hi < nibbles ? static_cast<unsigned>(nibble_of(digits[hi - first], max))
				     : filler;
		buf[i] = static_cast<uint8_t>(h << 4 | l);
	}
	return static_cast<int>(octets);
}

} // namespace

int gsm_bcd_decode(char *out, size_t size, const uint8_t *val, size_t len, unsigned first)
{
	return bcd_decode(out, size, val, len, first, identity_max);
}

int gsm_bcd_encode(uint8_t *buf, size_t room, const char *digits, unsigned first)
{
	return bcd_encode(buf, room, digits, first, identity_max);
}

int gsm_bcd_number_decode(char *out, size_t size, const uint8_t *val, size_t len)
{
	return bcd_decode(out, size, val, len, 0, number_max);
}

int gsm_bcd_number_encode(uint8_t *buf, size_t room, const char *digits)
{
	return bcd_encode(buf, room, digits, 0, number_max);
}

int gsm_bcd_digits_dec(struct gsm_bcd_digits *out, const uint8_t *val, size_t len)
{
	if (!out)
		return VELK_VALUE_ERR_INVALID;
	struct gsm_bcd_digits d;
	const int rc = gsm_bcd_number_decode(d.digits, sizeof(d.digits), val, len);
	if (rc < 0)
		return rc;
	*out = d;
	return 0;
}

int gsm_bcd_digits_enc(uint8_t *buf, size_t room, const struct gsm_bcd_digits *in)
{
	// The encoder scans for a NUL, so one has to be found inside the array first.
	if (!in || !memchr(in->digits, '\0', sizeof(in->digits)))
		return VELK_VALUE_ERR_INVALID;
	return gsm_bcd_number_encode(buf, room, in->digits);
}

// ---------------------------------------------------------------------------
// PLMN identity and the area and cell identities built on it
// ---------------------------------------------------------------------------

int gsm_plmn_dec(struct gsm_plmn *out, const uint8_t *val, size_t len)
{
	if (!out || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = fixed_len(len, GSM_PLMN_LEN))
		return rc;
	const unsigned mcc[3] = {nibble(val, 0), nibble(val, 1), nibble(val, 2)};
	// The third MNC digit sits apart from the other two, in the high nibble of octet 2. 0x00 0xf1
	// 0x10 reads as MCC 001 and MNC 01, and 0x00 0x21 0x10 as MCC 001 and MNC 012.
	const unsigned mnc[3] = {nibble(val, 4), nibble(val, 5), nibble(val, 3)};
	for (unsigned d : mcc)
		if (d > 9)
			return VELK_VALUE_ERR_BAD_DIGIT;
	if (mnc[0] > 9 || mnc[1] > 9 || (mnc[2] > 9 && mnc[2] != filler))
		return VELK_VALUE_ERR_BAD_DIGIT;
	// The zeroed struct supplies the NULs after the digits, including the one that ends a
	// two-digit MNC.
	struct gsm_plmn p = {};
	for (int i = 0; i < 3; i++)
		p.mcc[i] = static_cast<char>('0' + mcc[i]);
	const int mnc_len = mnc[2] == filler ? 2 : 3;
	for (int i = 0; i < mnc_len; i++)
		p.mnc[i] = static_cast<char>('0' + mnc[i]);
	*out = p;
	return 0;
}

int gsm_plmn_enc(uint8_t *buf, size_t room, const struct gsm_plmn *in)
{
	if (!in || !memchr(in->mcc, '\0', sizeof(in->mcc)) ||
	    !memchr(in->mnc, '\0', sizeof(in->mnc)))
		return VELK_VALUE_ERR_INVALID;
	const int nmnc = digit_count(in->mnc, 3);
	// digit_count gives -1 for a non-digit or a fourth digit, so the comparison with 2 refuses
	// these as well as a short MNC.
	if (digit_count(in->mcc, 3) != 3 || nmnc < 2)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, GSM_PLMN_LEN))
		return rc;
	if (buf) {
		auto d = [](char c) { return static_cast<unsigned>(c - '0'); };
		const unsigned mnc3 = nmnc == 3 ? d(in->mnc[2]) : filler;
		buf[0] = static_cast<uint8_t>(d(in->mcc[1]) << 4 | d(in->mcc[0]));
		buf[1] = static_cast<uint8_t>(mnc3 << 4 | d(in->mcc[2]));
		buf[2] = static_cast<uint8_t>(d(in->mnc[1]) << 4 | d(in->mnc[0]));
	}
	return GSM_PLMN_LEN;
}

int gsm_lai_dec(struct gsm_lai *out, const uint8_t *val, size_t len)
{
	if (!out || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = fixed_len(len, GSM_LAI_LEN))
		return rc;
	// Decoding goes into a local struct, so a bad PLMN leaves OUT unchanged; the RAI and CGI
	// decoders do the same.
	struct gsm_lai l;
	if (const int rc = gsm_plmn_dec(&l.plmn, val, GSM_PLMN_LEN))
		return rc;
	l.lac = get16(val + 3);
	*out = l;
	return 0;
}

int gsm_lai_enc(uint8_t *buf, size_t room, const struct gsm_lai *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	// A call with a null buffer checks the PLMN without writing. After it and the room test the
	// real call below cannot fail, which is why its result is dropped. gsm_rai_enc and gsm_cgi_enc
	// build on this function in the same way.
	const int rc = gsm_plmn_enc(nullptr, 0, &in->plmn);
	if (rc < 0)
		return rc;
	if (const int r = room_for(buf, room, GSM_LAI_LEN))
		return r;
	if (buf) {
		gsm_plmn_enc(buf, room, &in->plmn);
		put16(buf + 3, in->lac);
	}
	return GSM_LAI_LEN;
}

int gsm_rai_dec(struct gsm_rai *out, const uint8_t *val, size_t len)
{
	if (!out || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = fixed_len(len, GSM_RAI_LEN))
		return rc;
	struct gsm_rai r;
	if (const int rc = gsm_lai_dec(&r.lai, val, GSM_LAI_LEN))
		return rc;
	// The LAI fills offsets 0 to 4, three octets of PLMN and two of LAC, so the RAC is at offset
	// 5.
	r.rac = val[5];
	*out = r;
	return 0;
}

int gsm_rai_enc(uint8_t *buf, size_t room, const struct gsm_rai *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const int rc = gsm_lai_enc(nullptr, 0, &in->lai);
	if (rc < 0)
		return rc;
	if (const int r = room_for(buf, room, GSM_RAI_LEN))
		return r;
	if (buf) {
		gsm_lai_enc(buf, room, &in->lai);
		buf[5] = in->rac;
	}
	return GSM_RAI_LEN;
}

int gsm_cgi_dec(struct gsm_cgi *out, const uint8_t *val, size_t len)
{
	if (!out || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = fixed_len(len, GSM_CGI_LEN))
		return rc;
	struct gsm_cgi c;
	if (const int rc = gsm_lai_dec(&c.lai, val, GSM_LAI_LEN))
		return rc;
	c.ci = get16(val + 5);
	*out = c;
	return 0;
}

int gsm_cgi_enc(uint8_t *buf, size_t room, const struct gsm_cgi *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const int rc = gsm_lai_enc(nullptr, 0, &in->lai);
	if (rc < 0)
		return rc;
	if (const int r = room_for(buf, room, GSM_CGI_LEN))
		return r;
	if (buf) {
		gsm_lai_enc(buf, room, &in->lai);
		put16(buf + 5, in->ci);
	}
	return GSM_CGI_LEN;
}

// ---------------------------------------------------------------------------
// Mobile Identity
// ---------------------------------------------------------------------------

const char *gsm_mi_type_name(unsigned type)
{
	switch (type) {
	case GSM_MI_TYPE_NONE:
		return "No identity";
	case GSM_MI_TYPE_IMSI:
		return "IMSI";
	case GSM_MI_TYPE_IMEI:
		return "IMEI";
	case GSM_MI_TYPE_IMEISV:
		return "IMEISV";
	case GSM_MI_TYPE_TMSI:
		return "TMSI/P-TMSI/M-TMSI";
	case GSM_MI_TYPE_TMGI:
		return "TMGI and optional MBMS Session Identity";
	default:
		return "reserved";
	}
}

namespace {

// The digit counts a type of identity allows.
struct digit_bounds {
	unsigned min, max;
};

digit_bounds bounds_of(unsigned type)
{
	switch (type) {
	case GSM_MI_TYPE_NONE:
		return {0, 1};
	case GSM_MI_TYPE_IMSI:
		return {1, 15};
	case GSM_MI_TYPE_IMEI:
		return {15, 15};
	// Another type would get these bounds too, so callers must sort out the types without digits
	// first.
	default: // IMEISV
		return {16, 16};
	}
}

constexpr uint8_t odd_bit = 0x08;
constexpr uint8_t tmgi_plmn_bit = 0x10;
constexpr uint8_t tmgi_session_bit = 0x20;

int mi_digits_dec(struct gsm_mobile_identity *mi, const uint8_t *val, size_t len)
{
	// The type and the odd flag must already be set in MI, and LEN must be at least 1. The length
	// limit comes to 1 octet for no identity, 8 for 15 digits and 9 for 16.
	const digit_bounds b = bounds_of(mi->type);
	// Digit 1 sits in the high nibble of octet 1: LEN octets hold at most
	// 2 * LEN - 1 digits, and the bound fixes the longest value.
	if (len > (b.max + 2) / 2)
		return VELK_VALUE_ERR_TOO_LONG;
	// Room for one digit more than the struct holds: a value of the
	// longest length whose last nibble breaks the odd/even indicator is a
	// bad digit, not an overlong one.
	char digits[GSM_MI_DIGITS_MAX + 2];
	const int n = gsm_bcd_decode(digits, sizeof(digits), val, len, 1);
	if (n < 0)
		return n;
	// Odd: every nibble is a digit; even: the last one is the filler.
	const size_t want = 2 * len - (mi->odd ? 1 : 2);
	// Eight octets marked odd hold 15 digits, nine marked even hold 16. The counts differ when the
	// indicator and the last nibble disagree: an odd value ending in the filler has one digit too
	// few, an even one without it has one too many.
	if (static_cast<size_t>(n) != want)
		return VELK_VALUE_ERR_BAD_DIGIT;
	if (static_cast<unsigned>(n) < b.min)
		return VELK_VALUE_ERR_TOO_SHORT;
	// The octet limit alone does not catch this for an IMEISV: nine octets marked odd carry 17
	// digits.
	if (static_cast<unsigned>(n) > b.max)
		return VELK_VALUE_ERR_TOO_LONG;
	std::memcpy(mi->digits, digits, static_cast<size_t>(n) + 1);
	return 0;
}

int mi_tmgi_dec(struct gsm_mobile_identity *mi, const uint8_t *val, size_t len)
{
	if (val[0] & 0xc0)
		return VELK_VALUE_ERR_RESERVED;
	// The presence bits fix the length at 4, 5, 7 or 8 octets, and it is checked before anything
	// after the first octet is read.
	mi->has_plmn = (val[0] & tmgi_plmn_bit) ? 1 : 0;
	mi->has_session_id = (val[0] & tmgi_session_bit) ? 1 : 0;
	const size_t want = 4 + (mi->has_plmn ? GSM_PLMN_LEN : 0) + (mi->has_session_id ? 1 : 0);
	if (const int rc = fixed_len(len, want))
		return rc;
	mi->mbms_service_id = get24(val + 1);
	if (mi->has_plmn)
		if (const int rc = gsm_plmn_dec(&mi->plmn, val + 4, GSM_PLMN_LEN))
			return rc;
	// The session identity comes last, so its offset is 4 without a PLMN and 7 with one.
	if (mi->has_session_id)
		mi->session_id = val[want - 1];
	return 0;
}

} // namespace

int gsm_mobile_identity_dec(struct gsm_mobile_identity *out, const uint8_t *val, size_t len)
{
	if (!out || (!val && len))
		return VELK_VALUE_ERR_INVALID;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	// Members that the type does not use stay 0, and OUT is written after the checks have passed.
	struct gsm_mobile_identity mi = {};
	mi.type = val[0] & 0x07;
	mi.odd = (val[0] & odd_bit) ? 1 : 0;
	int rc;
	switch (mi.type) {
	case GSM_MI_TYPE_NONE:
	case GSM_MI_TYPE_IMSI:
	case GSM_MI_TYPE_IMEI:
	case GSM_MI_TYPE_IMEISV:
		rc = mi_digits_dec(&mi, val, len);
		break;
	case GSM_MI_TYPE_TMSI:
		if (mi.odd)
			return VELK_VALUE_ERR_RESERVED;
		if ((rc = fixed_len(len, 5)))
			return rc;
		if (val[0] >> 4 != filler)
			return VELK_VALUE_ERR_BAD_DIGIT;
		mi.tmsi = get32(val + 1);
		break;
	case GSM_MI_TYPE_TMGI:
		if (mi.odd)
			return VELK_VALUE_ERR_RESERVED;
		rc = mi_tmgi_dec(&mi, val, len);
		break;
	default:
		return VELK_VALUE_ERR_RESERVED;
	}
	if (rc)
		return rc;
	*out = mi;
	return 0;
}

int gsm_mobile_identity_enc(uint8_t *buf, size_t room, const struct gsm_mobile_identity *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	switch (in->type) {
	case GSM_MI_TYPE_NONE:
	case GSM_MI_TYPE_IMSI:
	case GSM_MI_TYPE_IMEI:
	case GSM_MI_TYPE_IMEISV: {
		const digit_bounds b = bounds_of(in->type);
		if (!memchr(in->digits, '\0', sizeof(in->digits)))
			return VELK_VALUE_ERR_INVALID;
		const int n = digit_count(in->digits, b.max);
		if (n < 0 || static_cast<unsigned>(n) < b.min)
			return VELK_VALUE_ERR_INVALID;
		const size_t octets = (static_cast<size_t>(n) + 2) / 2;
		if (const int rc = room_for(buf, room, octets))
			return rc;
		// Octet 1 is written first because gsm_bcd_encode keeps its low nibble and replaces the
		// high one: the digits 001 in an IMSI turn 0xf9 into 0x09, followed by 0x10.
		if (buf) {
			// The indicator is taken from the digit count and in->odd is not read, so a flag that
			// disagrees with the digits has no effect.
			const uint8_t odd = (n & 1) ? odd_bit : 0;
			// No digit: the high nibble of octet 1 is the filler.
			buf[0] = static_cast<uint8_t>(filler << 4 | odd | in->type);
			if (n > 0)
				gsm_bcd_encode(buf, room, in->digits, 1);
		}
		return static_cast<int>(octets);
	}
	case GSM_MI_TYPE_TMSI:
		if (const int rc = room_for(buf, room, 5))
			return rc;
		if (buf) {
			buf[0] = static_cast<uint8_t>(filler << 4 | GSM_MI_TYPE_TMSI);
			put32(buf + 1, in->tmsi);
		}
		return 5;
	case GSM_MI_TYPE_TMGI: {
		// The service identity gets three octets, so a value above 24 bits cannot be coded. The
		// flags must be exactly 0 or 1.
		if (in->mbms_service_id > 0xffffff || in->has_plmn > 1 || in->has_session_id > 1)
			return VELK_VALUE_ERR_INVALID;
		if (in->has_plmn && gsm_plmn_enc(nullptr, 0, &in->plmn) < 0)
			return VELK_VALUE_ERR_INVALID;
		const size_t n =
			4 + (in->has_plmn ? GSM_PLMN_LEN : 0) + (in->has_session_id ? 1 : 0);
		if (const int rc = room_for(buf, room, n))
			return rc;
		if (buf) {
			buf[0] = static_cast<uint8_t>((in->has_session_id ? tmgi_session_bit : 0) |
			                              (in->has_plmn ? tmgi_plmn_bit : 0) |
			                              GSM_MI_TYPE_TMGI);
			put24(buf + 1, in->mbms_service_id);
			if (in->has_plmn)
				gsm_plmn_enc(buf + 4, GSM_PLMN_LEN, &in->plmn);
			if (in->has_session_id)
				buf[n - 1] = in->session_id;
		}
		return static_cast<int>(n);
	}
	default:
		return VELK_VALUE_ERR_INVALID;
	}
}

// V is expected as the bare four-bit value: nothing is masked off here, so an octet with upper
// bits set falls to the default, as 0xd does.
const char *gsm_protocol_discriminator_name(unsigned v)
{
	switch (v) {
	case 0x0:
		return "Group call control";
	case 0x1:
		return "Broadcast call control";
	case 0x2:
		return "EPS session management messages";
	case 0x3:
		return "Call Control; call related SS messages";
	case 0x4:
		return "GPRS Transparent Transport Protocol (GTTP)";
	case 0x5:
		return "Mobility Management messages";
	case 0x6:
		return "Radio Resources Management messages";
	case 0x7:
		return "EPS mobility management messages";
	case 0x8:
		return "GPRS mobility management messages";
	case 0x9:
		return "SMS messages";
	case 0xa:
		return "GPRS session management messages";
	case 0xb:
		return "Non call related SS messages";
	case 0xc:
		return "Location services";
	case 0xe:
		return "reserved for extension of the PD to one octet length";
	case 0xf:
		return "used by tests procedures";
	default:
		return "reserved";
	}
}

// ---------------------------------------------------------------------------
// Value descriptions
// ---------------------------------------------------------------------------

namespace {

// Relies on the digit types being numbered up to GSM_MI_TYPE_IMEISV, with TMSI and TMGI above it;
// a type added below that limit would show digits.
int mi_has_digits(const void *s)
{
	return static_cast<const gsm_mobile_identity *>(s)->type <= GSM_MI_TYPE_IMEISV;
}

int mi_is_tmsi(const void *s)
{
	return static_cast<const gsm_mobile_identity *>(s)->type == GSM_MI_TYPE_TMSI;
}

int mi_is_tmgi(const void *s)
{
	return static_cast<const gsm_mobile_identity *>(s)->type == GSM_MI_TYPE_TMGI;
}

int mi_tmgi_plmn(const void *s)
{
	const auto *mi = static_cast<const gsm_mobile_identity *>(s);
	return mi->type == GSM_MI_TYPE_TMGI && mi->has_plmn;
}

int mi_tmgi_session(const void *s)
{
	const auto *mi = static_cast<const gsm_mobile_identity *>(s);
	return mi->type == GSM_MI_TYPE_TMGI && mi->has_session_id;
}

constexpr velk_field bcd_fields[] = {
	VF_DIGITS(gsm_bcd_digits, digits, "digits"),
};

constexpr velk_field plmn_fields[] = {
	VF_DIGITS(gsm_plmn, mcc, "mcc"),
	VF_DIGITS(gsm_plmn, mnc, "mnc"),
};

// Nested members get flat keys: mcc and mnc appear beside lac, not under a key for the PLMN. The
// RAI and CGI tables do the same through lai.
constexpr velk_field lai_fields[] = {
	VF_DIGITS(gsm_lai, plmn.mcc, "mcc"),
	VF_DIGITS(gsm_lai, plmn.mnc, "mnc"),
	VF_HEX(gsm_lai, lac, "lac"),
};

constexpr velk_field rai_fields[] = {
	VF_DIGITS(gsm_rai, lai.plmn.mcc, "mcc"),
	VF_DIGITS(gsm_rai, lai.plmn.mnc, "mnc"),
	VF_HEX(gsm_rai, lai.lac, "lac"),
	VF_HEX(gsm_rai, rac, "rac"),
};

constexpr velk_field cgi_fields[] = {
	VF_DIGITS(gsm_cgi, lai.plmn.mcc, "mcc"),
	VF_DIGITS(gsm_cgi, lai.plmn.mnc, "mnc"),
	VF_HEX(gsm_cgi, lai.lac, "lac"),
	VF_HEX(gsm_cgi, ci, "ci"),
};

// An IMSI shows type, odd and digits; a TMSI shows type, odd and tmsi. A TMGI with neither option
// shows type, odd, mbms_service_id and the two flags.
constexpr velk_field mi_fields[] = {
	VF_ENUM(gsm_mobile_identity, type, "type", gsm_mi_type_name),
	VF_BOOL(gsm_mobile_identity, odd, "odd"),
	VF_DIGITS(gsm_mobile_identity, digits, "digits", mi_has_digits),
	VF_HEX(gsm_mobile_identity, tmsi, "tmsi", mi_is_tmsi),
	VF_HEX(gsm_mobile_identity, mbms_service_id, "mbms_service_id", mi_is_tmgi),
	VF_BOOL(gsm_mobile_identity, has_plmn, "has_plmn", mi_is_tmgi),
	VF_DIGITS(gsm_mobile_identity, plmn.mcc, "mcc", mi_tmgi_plmn),
	VF_DIGITS(gsm_mobile_identity, plmn.mnc, "mnc", mi_tmgi_plmn),
	VF_BOOL(gsm_mobile_identity, has_session_id, "has_session_id", mi_is_tmgi),
	VF_UINT(gsm_mobile_identity, session_id, "session_id", mi_tmgi_session),
};

} // namespace

// These stand outside the unnamed namespace because other files refer to them, as the Abis table
// does to gsm_mobile_identity_desc. In C++ a const object at this level has internal linkage
// unless it is declared extern.
const struct velk_value_desc gsm_bcd_digits_desc = VF_DESC(gsm_bcd_digits, bcd_fields);
const struct velk_value_desc gsm_plmn_desc = VF_DESC(gsm_plmn, plmn_fields);
const struct velk_value_desc gsm_lai_desc = VF_DESC(gsm_lai, lai_fields);
const struct velk_value_desc gsm_rai_desc = VF_DESC(gsm_rai, rai_fields);
const struct velk_value_desc gsm_cgi_desc = VF_DESC(gsm_cgi, cgi_fields);
const struct velk_value_desc gsm_mobile_identity_desc = VF_DESC(gsm_mobile_identity, mi_fields);
