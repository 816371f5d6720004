// SPDX-License-Identifier: Apache-2.0
// DTAP element values: the names of the coded values, the decoder and
// encoder of each element coded here, their descriptions, and the lookup
// by element identity (the shared codings of gsm/ident.h and those BSSMAP
// shares where the element is one of them).

#include "gsm/gsm0408_values.h"

#include <cstring>

#include "gsm/gsm0408.h"
#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/ident.h"
#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using velk::values::bit;
using velk::values::dec_args;
using velk::values::dec_fixed;
using velk::values::emit;
using velk::values::name_of;
using velk::values::name_row;

namespace {

// Turns the value octets of DTAP elements into plain structs and back, and gives names and field
// descriptions for printing them. A decoder checks length and spare bits and extracts the fields;
// its encoder refuses any field too wide for its bits, builds the octets and hands them to emit
// with the caller's room. The name functions look a code up in a constant table and supply a
// fallback text for codes without a row. The field descriptions tie struct members to those name
// functions, and gsm0408_value_desc picks a description by element identity, borrowing some from
// BSSMAP and the shared codings. Nothing here keeps mutable state, so calls may come in any order.
constexpr int invalid = VELK_VALUE_ERR_INVALID;
constexpr int reserved = VELK_VALUE_ERR_RESERVED;

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

constexpr name_row lu_types[] = {
	{0, "normal location updating"},
	{1, "periodic updating"},
	{2, "IMSI attach"},
};

// Codes without a row, such as 0, 3 and 5, still decode and encode; they only get the fallback
// name.
constexpr name_row cm_service_types[] = {
	{1, "mobile originating call or packet mode connection"},
	{2, "emergency call"},
	{4, "short message service"},
	{8, "supplementary service activation"},
	{9, "voice group call"},
	{10, "voice broadcast call"},
	{11, "location services"},
};

// Keyed by the whole octet. The block 0x30 to 0x3f has no rows because gsm0408_reject_cause_name
// answers for it before it looks here.
constexpr name_row reject_causes[] = {
	{0x02, "IMSI unknown in HLR"},
	{0x03, "illegal MS"},
	{0x04, "IMSI unknown in VLR"},
	{0x05, "IMEI not accepted"},
	{0x06, "illegal ME"},
	{0x0b, "PLMN not allowed"},
	{0x0c, "location area not allowed"},
	{0x0d, "roaming not allowed in this location area"},
	{0x0f, "no suitable cells in location area"},
	{0x11, "network failure"},
	{0x14, "MAC failure"},
	{0x15, "synch failure"},
	{0x16, "congestion"},
	{0x17, "GSM authentication unacceptable"},
	{0x19, "not authorized for this CSG"},
	{0x20, "service option not supported"},
	{0x21, "requested service option not subscribed"},
	{0x22, "service option temporarily out of order"},
	{0x26, "call cannot be identified"},
	{0x5f, "semantically incorrect message"},
	{0x60, "invalid mandatory information"},
	{0x61, "message type non-existent or not implemented"},
	{0x62, "message type not compatible with the protocol state"},
	{0x63, "information element non-existent or not implemented"},
	{0x64, "conditional IE error"},
	{0x65, "message not compatible with the protocol state"},
	{0x6f, "protocol error, unspecified"},
};

// Covers all four values of the two-bit field, so the fallback name shows up only for a number
// that no decoder here produces.
constexpr name_row coding_standards[] = {
	{0, "ITU-T Q.931"},
	{1, "other international standard"},
	{2, "national standard"},
	{3, "GSM PLMN standard"},
};

// The field has four bits; 6, 8, 9 and 11 to 15 have no row and read as reserved.
constexpr name_row locations[] = {
	{0, "user"},
	{1, "private network serving the local user"},
	{2, "public network serving the local user"},
	{3, "transit network"},
	{4, "public network serving the remote user"},
	{5, "private network serving the remote user"},
	{7, "international network"},
	{10, "network beyond interworking point"},
};

// Keyed by the cause with the extension bit removed, so an octet 0x90 on the wire is row 16. These
// are call control causes; the mobility management ones are in reject_causes, and the same number
// can mean something else there: 17 is "user busy" here and "network failure" there.
constexpr name_row cc_causes[] = {
	{1, "unassigned (unallocated) number"},
	{3, "no route to destination"},
	{6, "channel unacceptable"},
	{8, "operator determined barring"},
	{16, "normal call clearing"},
	{17, "user busy"},
	{18, "no user responding"},
	{19, "user alerting, no answer"},
	{21, "call rejected"},
	{22, "number changed"},
	{24, "call rejected due to feature at the destination"},
	{25, "pre-emption"},
	{26, "non selected user clearing"},
	{27, "destination out of order"},
	{28, "invalid number format (incomplete number)"},
	{29, "facility rejected"},
	{30, "response to STATUS ENQUIRY"},
	{31, "normal, unspecified"},
	{34, "no circuit/channel available"},
	{38, "network out of order"},
	{41, "temporary failure"},
	{42, "switching equipment congestion"},
	{43, "access information discarded"},
	{44, "requested circuit/channel not available"},
	{47, "resources unavailable, unspecified"},
	{49, "quality of service unavailable"},
	{50, "requested facility not subscribed"},
	{55, "incoming calls barred within the CUG"},
	{57, "bearer capability not authorized"},
	{58, "bearer capability not presently available"},
	{63, "service or option not available, unspecified"},
	{65, "bearer service not implemented"},
	{68, "ACM equal to or greater than ACMmax"},
	{69, "requested facility not implemented"},
	{70, "only restricted digital information bearer capability is available"},
	{79, "service or option not implemented, unspecified"},
	{81, "invalid transaction identifier value"},
	{87, "user not member of CUG"},
	{88, "incompatible destination"},
	{91, "invalid transit network selection"},
	{95, "semantically incorrect message"},
	{96, "invalid mandatory information"},
	{97, "message type non-existent or not implemented"},
	{98, "message type not compatible with protocol state"},
	{99, "information element non-existent or not implemented"},
	{100, "conditional IE error"},
	{101, "message not compatible with protocol state"},
	{102, "recovery on timer expiry"},
	{111, "protocol error, unspecified"},
	{127, "interworking, unspecified"},
};

// Three-bit field; 5, 6 and 7 have no row.
constexpr name_row types_of_number[] = {
	{0, "unknown"},
	{1, "international number"},
	{2, "national number"},
	{3, "network specific number"},
	{4, "dedicated access, short code"},
};

// Four-bit field, taken from the same octet as the type of number.
constexpr name_row numbering_plans[] = {
	{0, "unknown"},
	{1, "ISDN/telephony numbering plan (E.164/E.163)"},
	{3, "data numbering plan (X.121)"},
	{4, "telex numbering plan (F.69)"},
	{8, "national numbering plan"},
	{9, "private numbering plan"},
	{11, "reserved for CTS"},
};

// Keyed by the low seven bits of the second octet.
constexpr name_row progress_descriptions[] = {
	{1, "call is not end-to-end PLMN/ISDN, further call progress information may be "
            "available in-band"},
	{2, "destination address in non-PLMN/ISDN"},
	{3, "origination address in non-PLMN/ISDN"},
	{4, "call has returned to the PLMN/ISDN"},
	{8, "in-band information or appropriate pattern now available"},
	{9, "in-band multimedia CAT available"},
	{32, "call is end-to-end PLMN/ISDN"},
	{64, "queueing"},
};

// Three-bit field; 4 and 6 have no row. Value 5 points to a later octet, which the bearer decoder
// leaves undecoded in rest.
constexpr name_row transfer_capabilities[] = {
	{0, "speech"},
	{1, "unrestricted digital information"},
	{2, "3.1 kHz audio, ex PLMN"},
	{3, "facsimile group 3"},
	{5, "other ITC (see octet 5a)"},
	{7, "reserved, used in the network only"},
};

} // namespace

extern "C" const char *gsm0408_lu_type_name(unsigned v)
{
	return name_of(lu_types, v, "reserved");
}
extern "C" const char *gsm0408_cm_service_type_name(unsigned v)
{
	return name_of(cm_service_types, v, "reserved");
}
// The range test has to come before the lookup: the table has nothing between 0x26 and 0x5f, so
// 0x30 to 0x3f would otherwise get the fallback. That fallback is the same text as row 0x6f, so
// the name alone does not tell an unlisted cause from 0x6f.
extern "C" const char *gsm0408_reject_cause_name(unsigned v)
{
	// Causes 0x30 to 0x3f: retry upon entry into a new cell.
	if (v >= 0x30 && v <= 0x3f)
		return "retry upon entry into a new cell";
	return name_of(reject_causes, v, "protocol error, unspecified");
}
extern "C" const char *gsm0408_coding_standard_name(unsigned v)
{
	return name_of(coding_standards, v, "?");
}
extern "C" const char *gsm0408_location_name(unsigned v)
{
	return name_of(locations, v, "reserved");
}
extern "C" const char *gsm0408_cc_cause_name(unsigned v)
{
	return name_of(cc_causes, v, "unknown cause");
}
extern "C" const char *gsm0408_type_of_number_name(unsigned v)
{
	return name_of(types_of_number, v, "reserved");
}
extern "C" const char *gsm0408_numbering_plan_name(unsigned v)
{
	return name_of(numbering_plans, v, "reserved");
}
// Unlisted descriptions read as "unspecific" rather than "reserved", as they are accepted by the
// decoder like any other seven-bit value.
extern "C" const char *gsm0408_progress_description_name(unsigned v)
{
	return name_of(progress_descriptions, v, "unspecific");
}
extern "C" const char *gsm0408_transfer_capability_name(unsigned v)
{
	return name_of(transfer_capabilities, v, "reserved");
}

// Picks one element's half out of a shared octet, moved down to bits 4..1, the form that the
// half-octet decoders below demand. With octet 0x52, an element of kind TLV_TYPE_V_HI gets 5;
// every other kind, and a null IE, gets 2.
extern "C" uint8_t gsm0408_half(const struct tlv_msg_ie *ie, uint8_t octet)
{
	return static_cast<uint8_t>(ie && ie->kind == TLV_TYPE_V_HI ? octet >> 4 : octet & 0x0f);
}

// ---------------------------------------------------------------------------
// Coders
// ---------------------------------------------------------------------------

// A half octet: one octet whose bits 8..5 are 0.
static int half_of(const void *out, const uint8_t *val, size_t len, uint8_t *v)
{
	// The length must be settled before val[0] is read.
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// A set upper half means the octet still holds its neighbour's half. It is refused rather than
	// masked, so a caller that skipped gsm0408_half gets an error and not a plausible value.
	if (val[0] > 0x0f)
		return reserved;
	*v = val[0];
	return 0;
}

// The struct is written only after the spare bit has passed, so a refused octet leaves it as it
// was.
extern "C" int gsm0408_cksn_dec(struct gsm0408_cksn *out, const uint8_t *val, size_t len)
{
	uint8_t v;
	if (int rc = half_of(out, val, len, &v))
		return rc;
	if (v > 7) // bit 4 is spare
		return reserved;
	out->cksn = v;
	return 0;
}

extern "C" int gsm0408_cksn_enc(uint8_t *buf, size_t room, const struct gsm0408_cksn *in)
{
	// The range check keeps bits 8..4 clear, so what is written here is accepted by the decoder.
	if (!in || in->cksn > 7)
		return invalid;
	return emit(buf, room, &in->cksn, 1);
}

// Bit 4 is the follow-on request and bits 2..1 the type: 0x09 gives follow_on_request 1 and type
// 1, periodic updating. Type 3 is accepted and merely named "reserved".
extern "C" int gsm0408_lu_type_dec(struct gsm0408_lu_type *out, const uint8_t *val, size_t len)
{
	uint8_t v;
	if (int rc = half_of(out, val, len, &v))
		return rc;
	if (v & 0x04) // spare
		return reserved;
	// No mask is needed: half_of has limited v to 15, so the shift leaves 0 or 1.
	out->follow_on_request = v >> 3;
	out->type = v & 3;
	return 0;
}

extern "C" int gsm0408_lu_type_enc(uint8_t *buf, size_t room, const struct gsm0408_lu_type *in)
{
	if (!in || !bit(in->follow_on_request) || in->type > 3)
		return invalid;
	// Follow-on request 1 with type 2 gives 0x0a. Bit 3 stays clear because type was limited to 3
	// above.
	const uint8_t b = static_cast<uint8_t>(in->follow_on_request << 3 | in->type);
	return emit(buf, room, &b, 1);
}

// All sixteen codes are accepted, including those without a name, so a caller that cares must test
// the type itself.
extern "C" int gsm0408_cm_service_type_dec(struct gsm0408_cm_service_type *out, const uint8_t *val,
                                           size_t len)
{
	uint8_t v;
	if (int rc = half_of(out, val, len, &v))
		return rc;
	out->type = v;
	return 0;
}

extern "C" int gsm0408_cm_service_type_enc(uint8_t *buf, size_t room,
                                           const struct gsm0408_cm_service_type *in)
{
	if (!in || in->type > 15)
		return invalid;
	return emit(buf, room, &in->type, 1);
}

// The cause fills its octet and has no spare bits, so only the arguments and the length can be
// refused.
extern "C" int gsm0408_reject_cause_dec(struct gsm0408_reject_cause *out, const uint8_t *val,
                                        size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	out->cause = val[0];
	return 0;
}

extern "C" int gsm0408_reject_cause_enc(uint8_t *buf, size_t room,
                                        const struct gsm0408_reject_cause *in)
{
	// Only null needs refusing: the cause takes the full octet, so there is no range to test.
	if (!in)
		return invalid;
	return emit(buf, room, &in->cause, 1);
}

// Reads the octets in groups: bit 8 of an octet is set when it is the last of its group. For 0xe0
// 0x90 the first octet gives coding standard 3 and location 0 with no recommendation following,
// and the second gives cause 16, normal call clearing. Whatever is left is the diagnostic, copied
// uninterpreted.
extern "C" int gsm0408_cause_dec(struct gsm0408_cause *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// The shortest value is the location octet and the cause octet; this also makes val[1]
	// readable below.
	if (len < 2)
		return VELK_VALUE_ERR_TOO_SHORT;
	// Decoded into a zeroed local and copied out at the end, so an error leaves *out untouched and
	// a missing recommendation reads as 0.
	gsm0408_cause c{};
	c.coding_standard = (val[0] >> 5) & 3;
	c.location = val[0] & 0x0f;
	size_t i = 1;
	if (!(val[0] & 0x80)) { // octet 3a
		// Only one extension octet is understood; a clear bit 8 here would announce another.
		if (!(val[1] & 0x80))
			return reserved;
		c.has_recommendation = 1;
		c.recommendation = val[1] & 0x7f;
		// The cause has moved one octet on, so the length is tested again before val[i] is read.
		i = 2;
		if (len < 3)
			return VELK_VALUE_ERR_TOO_SHORT;
	}
	if (!(val[i] & 0x80))
		return reserved; // the cause value octet is the last of its group
	c.cause = val[i] & 0x7f;
	i++;
	// Here i is at most len, by the two length tests above, so the subtraction cannot wrap. The
	// limit protects the fixed diagnostic array from the copy below.
	if (len - i > GSM0408_CAUSE_DIAG_MAX)
		return VELK_VALUE_ERR_TOO_LONG;
	c.diagnostic_len = static_cast<uint8_t>(len - i);
	if (c.diagnostic_len)
		std::memcpy(c.diagnostic, val + i, c.diagnostic_len);
	// Tested last, so a value that is also too short or too long reports its length error instead.
	if (val[0] & 0x10) // spare
		return reserved;
	*out = c;
	return 0;
}

// The reverse of gsm0408_cause_dec: coding standard 3, location 1 and cause 17 without a
// recommendation give 0xe1 0x91. The recommendation is range-checked even when has_recommendation
// is 0, though it is then not written.
extern "C" int gsm0408_cause_enc(uint8_t *buf, size_t room, const struct gsm0408_cause *in)
{
	if (!in || in->coding_standard > 3 || in->location > 15 || !bit(in->has_recommendation) ||
	    in->recommendation > 127 || in->cause > 127 ||
	    in->diagnostic_len > GSM0408_CAUSE_DIAG_MAX)
		return invalid;
	// Room for the longest form: location, recommendation and cause octets, then a full
	// diagnostic.
	uint8_t tmp[3 + GSM0408_CAUSE_DIAG_MAX];
	size_t n = 0;
	// Bit 8 is the inverse of has_recommendation: set when the group ends here, clear when another
	// octet follows.
	tmp[n++] = static_cast<uint8_t>((in->has_recommendation ? 0 : 0x80) |
	                                in->coding_standard << 5 | in->location);
	if (in->has_recommendation)
		tmp[n++] = static_cast<uint8_t>(0x80 | in->recommendation);
	tmp[n++] = static_cast<uint8_t>(0x80 | in->cause);
	// The length was limited to GSM0408_CAUSE_DIAG_MAX above, which bounds both the read and the
	// write.
	std::memcpy(tmp + n, in->diagnostic, in->diagnostic_len);
	n += in->diagnostic_len;
	return emit(buf, room, tmp, n);
}

// One octet of number type and plan, an optional octet of presentation and screening, then the
// packed digits. A first octet 0x91 means international number, E.164 plan, digits from the second
// octet on; 0x11 0xa1 means the same number type with presentation 1, screening 1, and digits from
// the third.
extern "C" int gsm0408_bcd_number_dec(struct gsm0408_bcd_number *out, const uint8_t *val,
                                      size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	if (len < 1)
		return VELK_VALUE_ERR_TOO_SHORT;
	gsm0408_bcd_number b{};
	b.type_of_number = (val[0] >> 4) & 7;
	b.numbering_plan = val[0] & 0x0f;
	size_t i = 1;
	if (!(val[0] & 0x80)) { // octet 3a
		if (len < 2)
			return VELK_VALUE_ERR_TOO_SHORT;
		// This octet must end its group, and bits 5..3 are spare.
		if (!(val[1] & 0x80) || (val[1] & 0x1c))
			return reserved;
		b.has_presentation = 1;
		b.presentation = (val[1] >> 5) & 3;
		b.screening = val[1] & 3;
		i = 2;
	}
	// The remainder may be empty when the value holds only the leading octets. The digit decoder
	// gets the array size, and its error is passed on unchanged with *out not yet written.
	const int n = gsm_bcd_number_decode(b.digits, sizeof(b.digits), val + i, len - i);
	if (n < 0)
		return n;
	*out = b;
	return 0;
}

extern "C" int gsm0408_bcd_number_enc(uint8_t *buf, size_t room,
                                      const struct gsm0408_bcd_number *in)
{
	// The digits must end inside their array: an unterminated one is refused
	// rather than read beyond the struct.
	if (!in || in->type_of_number > 7 || in->numbering_plan > 15 ||
	    !bit(in->has_presentation) || in->presentation > 3 || in->screening > 3 ||
	    !std::memchr(in->digits, '\0', sizeof(in->digits)))
		return invalid;
	// Two leading octets at most, then two digits to an octet, the + 1 rounding an odd count up.
	uint8_t tmp[2 + (GSM_BCD_DIGITS_MAX + 1) / 2];
	size_t n = 0;
	tmp[n++] = static_cast<uint8_t>((in->has_presentation ? 0 : 0x80) |
	                                in->type_of_number << 4 | in->numbering_plan);
	if (in->has_presentation)
		tmp[n++] = static_cast<uint8_t>(0x80 | in->presentation << 5 | in->screening);
	// A number without digits is encoded as its leading octets alone.
	if (in->digits[0]) {
		const int d = gsm_bcd_number_encode(tmp + n, sizeof(tmp) - n, in->digits);
		// Lack of room here concerns the local array, meaning too many digits. It becomes an
		// invalid input, so that VELK_VALUE_ERR_NO_ROOM does not make a caller retry with a larger
		// buffer in vain.
		if (d < 0)
			return d == VELK_VALUE_ERR_NO_ROOM ? invalid : d;
		n += static_cast<size_t>(d);
	}
	return emit(buf, room, tmp, n);
}

// Both octets must have bit 8 set, and bit 5 of the first is spare. 0xe2 0x88 gives coding
// standard 3, location 2 and description 8, in-band information available.
extern "C" int gsm0408_progress_indicator_dec(struct gsm0408_progress_indicator *out,
                                              const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 2))
		return rc;
	if (!(val[0] & 0x80) || !(val[1] & 0x80) || (val[0] & 0x10))
		return reserved;
	out->coding_standard = (val[0] >> 5) & 3;
	out->location = val[0] & 0x0f;
	out->description = val[1] & 0x7f;
	return 0;
}

// Bit 8 is set in both octets unconditionally, as the decoder requires; the range checks keep the
// fields clear of it and of the spare bit.
extern "C" int gsm0408_progress_indicator_enc(uint8_t *buf, size_t room,
                                              const struct gsm0408_progress_indicator *in)
{
	if (!in || in->coding_standard > 3 || in->location > 15 || in->description > 127)
		return invalid;
	const uint8_t tmp[2] = {
		static_cast<uint8_t>(0x80 | in->coding_standard << 5 | in->location),
		static_cast<uint8_t>(0x80 | in->description)};
	return emit(buf, room, tmp, 2);
}

// Only the first octet is taken apart; the others go to rest as they came. 0xa0 alone gives radio
// channel requirement 1 and transfer capability 0, speech. 0xa0 with octets behind it, or 0x20
// with none, is refused because bit 8 contradicts the length.
extern "C" int gsm0408_bearer_capability_dec(struct gsm0408_bearer_capability *out,
                                             const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// Must precede the next test, where len - 1 would wrap for an empty value.
	if (len < 1)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len - 1 > GSM0408_BEARER_REST_MAX)
		return VELK_VALUE_ERR_TOO_LONG;
	// Octet 3 ends its group with bit 8 set; octets 3a on follow when clear.
	if (!(val[0] & 0x80) == (len == 1))
		return reserved;
	gsm0408_bearer_capability b{};
	b.radio_channel_requirement = (val[0] >> 5) & 3;
	b.coding_standard = (val[0] >> 4) & 1;
	b.transfer_mode = (val[0] >> 3) & 1;
	b.transfer_capability = val[0] & 7;
	// Fits the narrow field because the length was limited above.
	b.rest_len = static_cast<uint8_t>(len - 1);
	if (b.rest_len)
		std::memcpy(b.rest, val + 1, b.rest_len);
	*out = b;
	return 0;
}

// The octets in rest are written unchecked, so their own extension bits are the caller's
// responsibility.
extern "C" int gsm0408_bearer_capability_enc(uint8_t *buf, size_t room,
                                             const struct gsm0408_bearer_capability *in)
{
	if (!in || in->radio_channel_requirement > 3 || !bit(in->coding_standard) ||
	    !bit(in->transfer_mode) || in->transfer_capability > 7 ||
	    in->rest_len > GSM0408_BEARER_REST_MAX)
		return invalid;
	uint8_t tmp[1 + GSM0408_BEARER_REST_MAX];
	// Bit 8 is derived from rest_len and not taken from the caller, which keeps it in step with
	// the length as the decoder demands.
	tmp[0] = static_cast<uint8_t>(
		(in->rest_len ? 0 : 0x80) | in->radio_channel_requirement << 5 |
		in->coding_standard << 4 | in->transfer_mode << 3 | in->transfer_capability);
	std::memcpy(tmp + 1, in->rest, in->rest_len);
	return emit(buf, room, tmp, 1u + in->rest_len);
}

// Bit 1 starts ciphering and bits 4..2 name the algorithm: 0x05 gives start_ciphering 1 and
// algorithm 2, while 0x04 is refused.
extern "C" int gsm0408_cipher_mode_setting_dec(struct gsm0408_cipher_mode_setting *out,
                                               const uint8_t *val, size_t len)
{
	uint8_t v;
	if (int rc = half_of(out, val, len, &v))
		return rc;
	out->start_ciphering = v & 1;
	out->algorithm = (v >> 1) & 7;
	if (!out->start_ciphering && out->algorithm)
		return reserved; // the algorithm is spare without ciphering
	return 0;
}

extern "C" int gsm0408_cipher_mode_setting_enc(uint8_t *buf, size_t room,
                                               const struct gsm0408_cipher_mode_setting *in)
{
	// An algorithm without ciphering is refused, matching the decoder, which would reject the
	// octet.
	if (!in || !bit(in->start_ciphering) || in->algorithm > 7 ||
	    (!in->start_ciphering && in->algorithm))
		return invalid;
	const uint8_t b = static_cast<uint8_t>(in->algorithm << 1 | in->start_ciphering);
	return emit(buf, room, &b, 1);
}

// Three octets whose last ten bits or so depend on the hopping bit. The first octet 0x0a is
// channel type 1, timeslot 2; then 0x59 0x4a is training sequence 2, hopping, MAIO 37 (9 << 2 | 1)
// and HSN 10.
extern "C" int gsm0408_channel_description_dec(struct gsm0408_channel_description *out,
                                               const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 3))
		return rc;
	// Zeroed first, so the fields of the form not in use read as 0, which is what the encoder
	// insists on.
	gsm0408_channel_description c{};
	c.channel_type = val[0] >> 3;
	c.timeslot = val[0] & 7;
	c.tsc = val[1] >> 5;
	c.hopping = (val[1] >> 4) & 1;
	if (c.hopping) {
		c.maio = static_cast<uint8_t>((val[1] & 0x0f) << 2 | val[2] >> 6);
		c.hsn = val[2] & 0x3f;
	} else {
		// Without hopping, bits 4..3 lie between the hopping bit and the top of the ARFCN and must
		// be clear.
		if (val[1] & 0x0c) // spare
			return reserved;
		c.arfcn = static_cast<uint16_t>((val[1] & 3) << 8 | val[2]);
	}
	*out = c;
	return 0;
}

extern "C" int gsm0408_channel_description_enc(uint8_t *buf, size_t room,
                                               const struct gsm0408_channel_description *in)
{
	// The last condition refuses a non-zero field that the chosen form has no place for: an ARFCN
	// with hopping, a MAIO or HSN without. It would otherwise be lost silently.
	if (!in || in->channel_type > 31 || in->timeslot > 7 || in->tsc > 7 || !bit(in->hopping) ||
	    in->arfcn > 1023 || in->maio > 63 || in->hsn > 63 ||
	    (in->hopping ? in->arfcn != 0 : in->maio || in->hsn))
		return invalid;
	uint8_t tmp[3];
	tmp[0] = static_cast<uint8_t>(in->channel_type << 3 | in->timeslot);
	if (in->hopping) {
		// The six-bit MAIO is split over two octets: its upper four bits go here, its lower two to
		// the top of the next.
		tmp[1] = static_cast<uint8_t>(in->tsc << 5 | 0x10 | in->maio >> 2);
		tmp[2] = static_cast<uint8_t>((in->maio & 3) << 6 | in->hsn);
	} else {
		// The ten-bit ARFCN leaves two bits here: 700 gives 2 in this octet and 0xbc in the next.
		// The hopping bit stays clear.
		tmp[1] = static_cast<uint8_t>(in->tsc << 5 | in->arfcn >> 8);
		tmp[2] = static_cast<uint8_t>(in->arfcn & 0xff);
	}
	return emit(buf, room, tmp, 3);
}

// ---------------------------------------------------------------------------
// Descriptions
// ---------------------------------------------------------------------------

namespace {

// This and the four functions after it are conditions attached to fields in the tables below. Each
// casts an untyped pointer without a check, so it may be used only with fields of the struct it
// casts to.
int recommendation_shown(const void *s)
{
	return static_cast<const gsm0408_cause *>(s)->has_recommendation;
}
int presentation_shown(const void *s)
{
	return static_cast<const gsm0408_bcd_number *>(s)->has_presentation;
}
int algorithm_shown(const void *s)
{
	return static_cast<const gsm0408_cipher_mode_setting *>(s)->start_ciphering;
}
int hopping(const void *s)
{
	return static_cast<const gsm0408_channel_description *>(s)->hopping;
}
// The exact opposite of hopping, so a channel description shows either the ARFCN or the MAIO and
// HSN.
int not_hopping(const void *s)
{
	return !hopping(s);
}

constexpr velk_field cksn_fields[] = {VF_UINT(gsm0408_cksn, cksn, "cksn")};
constexpr velk_value_desc cksn_desc = VF_DESC(gsm0408_cksn, cksn_fields);

constexpr velk_field lu_type_fields[] = {
	VF_BOOL(gsm0408_lu_type, follow_on_request, "follow_on_request"),
	VF_ENUM(gsm0408_lu_type, type, "type", gsm0408_lu_type_name),
};
constexpr velk_value_desc lu_type_desc = VF_DESC(gsm0408_lu_type, lu_type_fields);

constexpr velk_field cm_service_type_fields[] = {
	VF_ENUM(gsm0408_cm_service_type, type, "type", gsm0408_cm_service_type_name),
};
constexpr velk_value_desc cm_service_type_desc =
	VF_DESC(gsm0408_cm_service_type, cm_service_type_fields);

constexpr velk_field reject_cause_fields[] = {
	VF_ENUM(gsm0408_reject_cause, cause, "cause", gsm0408_reject_cause_name),
};
constexpr velk_value_desc reject_cause_desc = VF_DESC(gsm0408_reject_cause, reject_cause_fields);

// The diagnostic is described by its array together with its length member, as only the first
// diagnostic_len octets carry data.
constexpr velk_field cause_fields[] = {
	VF_ENUM(gsm0408_cause, coding_standard, "coding_standard", gsm0408_coding_standard_name),
	VF_ENUM(gsm0408_cause, location, "location", gsm0408_location_name),
	VF_BOOL(gsm0408_cause, has_recommendation, "has_recommendation"),
	VF_UINT(gsm0408_cause, recommendation, "recommendation", recommendation_shown),
	VF_ENUM(gsm0408_cause, cause, "cause", gsm0408_cc_cause_name),
	VF_BYTES(gsm0408_cause, diagnostic, diagnostic_len, "diagnostic"),
};
constexpr velk_value_desc cause_desc = VF_DESC(gsm0408_cause, cause_fields);

// Presentation and screening share one condition because they travel in the same optional octet.
constexpr velk_field bcd_number_fields[] = {
	VF_ENUM(gsm0408_bcd_number, type_of_number, "type_of_number", gsm0408_type_of_number_name),
	VF_ENUM(gsm0408_bcd_number, numbering_plan, "numbering_plan", gsm0408_numbering_plan_name),
	VF_BOOL(gsm0408_bcd_number, has_presentation, "has_presentation"),
	VF_UINT(gsm0408_bcd_number, presentation, "presentation", presentation_shown),
	VF_UINT(gsm0408_bcd_number, screening, "screening", presentation_shown),
	VF_DIGITS(gsm0408_bcd_number, digits, "digits"),
};
constexpr velk_value_desc bcd_number_desc = VF_DESC(gsm0408_bcd_number, bcd_number_fields);

constexpr velk_field progress_fields[] = {
	VF_ENUM(gsm0408_progress_indicator, coding_standard, "coding_standard",
                gsm0408_coding_standard_name),
	VF_ENUM(gsm0408_progress_indicator, location, "location", gsm0408_location_name),
	VF_ENUM(gsm0408_progress_indicator, description, "description",
                gsm0408_progress_description_name),
};
constexpr velk_value_desc progress_desc = VF_DESC(gsm0408_progress_indicator, progress_fields);

// The coding standard here is a single bit, unlike the two-bit field in the cause and progress
// elements, so it is shown as a number and not through gsm0408_coding_standard_name.
constexpr velk_field bearer_fields[] = {
	VF_UINT(gsm0408_bearer_capability, radio_channel_requirement, "radio_channel_requirement"),
	VF_UINT(gsm0408_bearer_capability, coding_standard, "coding_standard"),
	VF_UINT(gsm0408_bearer_capability, transfer_mode, "transfer_mode"),
	VF_ENUM(gsm0408_bearer_capability, transfer_capability, "transfer_capability",
                gsm0408_transfer_capability_name),
	VF_BYTES(gsm0408_bearer_capability, rest, rest_len, "rest"),
};
constexpr velk_value_desc bearer_desc = VF_DESC(gsm0408_bearer_capability, bearer_fields);

constexpr velk_field cipher_fields[] = {
	VF_BOOL(gsm0408_cipher_mode_setting, start_ciphering, "start_ciphering"),
	VF_UINT(gsm0408_cipher_mode_setting, algorithm, "algorithm", algorithm_shown),
};
constexpr velk_value_desc cipher_desc = VF_DESC(gsm0408_cipher_mode_setting, cipher_fields);

constexpr velk_field channel_fields[] = {
	VF_HEX(gsm0408_channel_description, channel_type, "channel_type"),
	VF_UINT(gsm0408_channel_description, timeslot, "timeslot"),
	VF_UINT(gsm0408_channel_description, tsc, "tsc"),
	VF_BOOL(gsm0408_channel_description, hopping, "hopping"),
	VF_UINT(gsm0408_channel_description, arfcn, "arfcn", not_hopping),
	VF_UINT(gsm0408_channel_description, maio, "maio", hopping),
	VF_UINT(gsm0408_channel_description, hsn, "hsn", hopping),
};
constexpr velk_value_desc channel_desc = VF_DESC(gsm0408_channel_description, channel_fields);

} // namespace

// Returns null for an element without a description, identity 0 included, so callers must test the
// result.
extern "C" const struct velk_value_desc *gsm0408_value_desc(uint16_t ident)
{
	switch (ident) {
	case GSM0408_EI_MOBILE_IDENTITY:
		return &gsm_mobile_identity_desc;
	case GSM0408_EI_LOCATION_AREA_IDENTIFICATION:
		return &gsm_lai_desc;
	case GSM0408_EI_ROUTING_AREA_IDENTIFICATION:
		return &gsm_rai_desc;
	// The RR cause and both classmarks are coded as in BSSMAP, so their descriptions come from
	// there by its own element identifiers.
	case GSM0408_EI_RR_CAUSE:
		return gsm0808_value_desc(GSM0808_IE_RR_CAUSE);
	case GSM0408_EI_MOBILE_STATION_CLASSMARK_1:
		return gsm0808_value_desc(GSM0808_IE_CLASSMARK_INFORMATION_TYPE_1);
	case GSM0408_EI_MOBILE_STATION_CLASSMARK_2:
		return gsm0808_value_desc(GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2);
	case GSM0408_EI_CIPHERING_KEY_SEQUENCE_NUMBER:
		return &cksn_desc;
	case GSM0408_EI_LOCATION_UPDATING_TYPE:
		return &lu_type_desc;
	case GSM0408_EI_CM_SERVICE_TYPE:
		return &cm_service_type_desc;
	case GSM0408_EI_REJECT_CAUSE:
		return &reject_cause_desc;
	case GSM0408_EI_CAUSE:
		return &cause_desc;
	// Four party numbers share one coding; only the identity tells them apart.
	case GSM0408_EI_CALLED_PARTY_BCD_NUMBER:
	case GSM0408_EI_CALLING_PARTY_BCD_NUMBER:
	case GSM0408_EI_CONNECTED_NUMBER:
	case GSM0408_EI_REDIRECTING_PARTY_BCD_NUMBER:
		return &bcd_number_desc;
	case GSM0408_EI_PROGRESS_INDICATOR:
		return &progress_desc;
	case GSM0408_EI_BEARER_CAPABILITY:
		return &bearer_desc;
	case GSM0408_EI_CIPHER_MODE_SETTING:
		return &cipher_desc;
	case GSM0408_EI_CHANNEL_DESCRIPTION:
	case GSM0408_EI_CHANNEL_DESCRIPTION_2:
		return &channel_desc;
	default:
		return nullptr;
	}
}

// The protocol and message type are needed because an IEI alone does not identify an element. An
// IEI that resolves to no element yields identity 0 and so null.
extern "C" const struct velk_value_desc *gsm0408_value_desc_in(uint8_t pd, uint8_t type,
                                                               uint8_t iei)
{
	return gsm0408_value_desc(gsm0408_ie_ident(pd, type, iei));
}
