// SPDX-License-Identifier: Apache-2.0
// BSSGP element values: the names of the coded values and, per element, the
// decoder and the encoder of its value octets; and the two fixed fields of
// the UNITDATA PDUs.

#include "gsm/gsm0818_values.h"

#include <cstring>

#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using namespace velk::values;
using namespace velk::vf;

namespace {

// The two refusals of this code: the decoders below return reserved for a coding they do not
// accept, the encoders return invalid for a null input or a field out of range.
constexpr int reserved = VELK_VALUE_ERR_RESERVED;
constexpr int invalid = VELK_VALUE_ERR_INVALID;

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

constexpr name_row causes[] = {
	{0x00, "Processor overload"},
	{0x01, "Equipment failure"},
	{0x02, "Transit network service failure"},
	{0x03, "Network service transmission capacity modified from zero kbps to greater than "
               "zero kbps"},
	{0x04, "Unknown MS"},
	{0x05, "BVCI unknown"},
	{0x06, "Cell traffic congestion"},
	{0x07, "SGSN congestion"},
	{0x08, "O&M intervention"},
	{0x09, "BVCI blocked"},
	{0x0a, "PFC create failure"},
	{0x0b, "PFC preempted"},
	{0x0c, "ABQP no more supported"},
	{0x20, "Semantically incorrect PDU"},
	{0x21, "Invalid mandatory information"},
	{0x22, "Missing mandatory IE"},
	{0x23, "Missing conditional IE"},
	{0x24, "Unexpected conditional IE"},
	{0x25, "Conditional IE error"},
	{0x26, "PDU not compatible with the protocol state"},
	{0x27, "Protocol error - unspecified"},
	{0x28, "PDU not compatible with the feature set"},
	{0x29, "Requested information not available"},
	{0x2a, "Unknown destination address"},
	{0x2b, "Unknown RIM application identity"},
	{0x2c, "Invalid container unit information"},
	{0x2d, "PFC queuing"},
	{0x2e, "PFC created successfully"},
	{0x2f, "T12 expiry"},
	{0x30, "MS under PS Handover treatment"},
	{0x31, "Uplink quality"},
	{0x32, "Uplink strength"},
	{0x33, "Downlink quality"},
	{0x34, "Downlink strength"},
	{0x35, "Distance"},
	{0x36, "Better cell"},
	{0x37, "Traffic"},
	{0x38, "Radio contact lost with MS"},
	{0x39, "MS back on old channel"},
	{0x3a, "T13 expiry"},
	{0x3b, "T14 expiry"},
	{0x3c, "Not all requested PFCs created"},
	{0x3d, "CS cause"},
	{0x3e, "Requested ciphering and/or integrity protection algorithms not supported"},
	{0x3f, "Relocation failure in target system"},
	{0x40, "Directed Retry"},
	{0x41, "Time critical relocation"},
	{0x42, "PS Handover Target not allowed"},
	{0x43, "PS Handover not Supported in Target BSS or Target System"},
	{0x44, "Incoming relocation not supported due to PUESBINE feature"},
	{0x45, "DTM Handover - No CS resource"},
	{0x46, "DTM Handover - PS Allocation failure"},
	{0x47, "DTM Handover - T24 expiry"},
	{0x48, "DTM Handover - Invalid CS Indication IE"},
	{0x49, "DTM Handover - T23 expiry"},
	{0x4a, "DTM Handover - MSC Error"},
	{0x4b, "Invalid CSG cell"},
};

constexpr name_row radio_causes[] = {
	{0x00, "Radio contact lost with the MS"},
	{0x01, "Radio link quality insufficient to continue communication"},
	{0x02, "Cell reselection ordered"},
	{0x03, "Cell reselection prepare"},
	{0x04, "Cell reselection failure"},
};

// From 1 up the time doubles with each step, 2^(n-1) seconds: 5 gives 16. The eight rows cover the
// whole 3-bit field of DRX Parameters.
constexpr name_row non_drx_timers[] = {
	{0, "no non-DRX mode after transfer state"},
	{1, "max. 1 sec non-DRX mode after transfer state"},
	{2, "max. 2 sec non-DRX mode after transfer state"},
	{3, "max. 4 sec non-DRX mode after transfer state"},
	{4, "max. 8 sec non-DRX mode after transfer state"},
	{5, "max. 16 sec non-DRX mode after transfer state"},
	{6, "max. 32 sec non-DRX mode after transfer state"},
	{7, "max. 64 sec non-DRX mode after transfer state"},
};

// More than names: gsm0818_flush_action_dec and _enc accept just the values listed here, so a row
// added also widens what they take.
constexpr name_row flush_actions[] = {
	{0, "LLC-PDU(s) deleted"},
	{1, "LLC-PDU(s) transferred"},
};

// All 16 values of the 4-bit field have a row. Level 0 has a name too, although the Priority
// decoder and encoder refuse it.
constexpr name_row priority_levels[] = {
	{0, "spare"},
	{1, "priority level 1 (highest)"},
	{2, "priority level 2"},
	{3, "priority level 3"},
	{4, "priority level 4"},
	{5, "priority level 5"},
	{6, "priority level 6"},
	{7, "priority level 7"},
	{8, "priority level 8"},
	{9, "priority level 9"},
	{10, "priority level 10"},
	{11, "priority level 11"},
	{12, "priority level 12"},
	{13, "priority level 13"},
	{14, "priority level 14 (lowest)"},
	{15, "no priority"},
};

constexpr name_row granularities[] = {
	{0, "100 bit/s"},
	{1, "1000 bit/s"},
	{2, "10000 bit/s"},
	{3, "100000 bit/s"},
};

constexpr name_row precedences[] = {
	{0, "high priority"},
	{1, "normal priority"},
	{2, "low priority"},
};

// Also read by pfi_allowed, so a new row changes both the name and what the PFI decoder and
// encoder accept.
constexpr name_row pfis[] = {
	{0, "best effort"},
	{1, "signalling"},
	{2, "SMS"},
	{3, "TOM8"},
};

// The first PFI the network assigns dynamically; those below it and above
// the four named ones are reserved.
constexpr unsigned pfi_dynamic = 8;

constexpr name_row fc_granularities[] = {
	{0, "100 octets or bit/s"},
	{1, "1000 octets or bit/s"},
	{2, "10000 octets or bit/s"},
	{3, "100000 octets or bit/s"},
};

constexpr name_row ra_cap_upd_causes[] = {
	{0, "OK, RA capability IE present"},
	{1, "TLLI unknown in SGSN"},
	{2, "No RA capabilities or IMSI available for this MS"},
};

// Units 3 to 6 have no row on purpose: gsm0818_gprs_timer_unit_name gives them a text of their
// own.
constexpr name_row timer_units[] = {
	{0, "2 seconds"},
	{1, "1 minute"},
	{2, "decihours"},
	{7, "deactivated"},
};

} // namespace

// ---------------------------------------------------------------------------
// Name functions
// ---------------------------------------------------------------------------

const char *gsm0818_cause_name(unsigned cause)
{
	// Causes without a row, such as 0x0d to 0x1f between the two blocks, get the fallback text.
	return name_of(causes, cause, "reserved");
}

const char *gsm0818_radio_cause_name(unsigned cause)
{
	return name_of(radio_causes, cause, "reserved");
}

const char *gsm0818_non_drx_timer_name(unsigned timer)
{
	return name_of(non_drx_timers, timer, "reserved");
}

const char *gsm0818_flush_action_name(unsigned action)
{
	return name_of(flush_actions, action, "reserved");
}

const char *gsm0818_priority_level_name(unsigned level)
{
	return name_of(priority_levels, level, "reserved");
}

const char *gsm0818_peak_bit_rate_granularity_name(unsigned granularity)
{
	return name_of(granularities, granularity, "reserved");
}

const char *gsm0818_precedence_name(unsigned precedence)
{
	// The field has 3 bits but only 0 to 2 have rows; the fallback tells the reader that 3 to 7
	// count as normal priority.
	return name_of(precedences, precedence, "reserved (normal priority)");
}

const char *gsm0818_pfi_name(unsigned pfi)
{
	// The dynamic range has no rows and is told apart before the table is searched: 0x20 is
	// dynamically assigned, while 5 and 0x80 go on to the table and come out as reserved.
	if (pfi >= pfi_dynamic && pfi <= 0x7f)
		return "dynamically assigned";
	return name_of(pfis, pfi, "reserved");
}

const char *gsm0818_flow_control_granularity_name(unsigned granularity)
{
	return name_of(fc_granularities, granularity, "reserved");
}

const char *gsm0818_ra_cap_upd_cause_name(unsigned cause)
{
	return name_of(ra_cap_upd_causes, cause, "reserved");
}

const char *gsm0818_gprs_timer_unit_name(unsigned unit)
{
	// The fallback covers units 3 to 6, which the timer decoder lets through, and says that they
	// are read as 1 minute.
	return name_of(timer_units, unit, "reserved (1 minute)");
}

// ---------------------------------------------------------------------------
// Numbers of one, two, three and four octets
// ---------------------------------------------------------------------------

VELK_NUMBER_VALUE(gsm0818_cause, cause, 1)
VELK_NUMBER_VALUE(gsm0818_llc_frames_discarded, frames, 1)
VELK_NUMBER_VALUE(gsm0818_radio_cause, cause, 1)
VELK_NUMBER_VALUE(gsm0818_suspend_reference_number, number, 1)
VELK_NUMBER_VALUE(gsm0818_tag, tag, 1)
VELK_NUMBER_VALUE(gsm0818_bucket_full_ratio, ratio, 1)
VELK_NUMBER_VALUE(gsm0818_ra_cap_upd_cause, cause, 1)
VELK_NUMBER_VALUE(gsm0818_bucket_size, bmax, 2)
VELK_NUMBER_VALUE(gsm0818_leak_rate, r, 2)
VELK_NUMBER_VALUE(gsm0818_bvci, bvci, 2)
VELK_NUMBER_VALUE(gsm0818_bvc_measurement, delay, 2)
VELK_NUMBER_VALUE(gsm0818_pdu_lifetime, delay, 2)
VELK_NUMBER_VALUE(gsm0818_nsei, nsei, 2)
VELK_NUMBER_VALUE(gsm0818_tlli, tlli, 4)
VELK_NUMBER_VALUE(gsm0818_tmsi, tmsi, 4)

int gsm0818_number_of_octets_affected_dec(struct gsm0818_number_of_octets_affected *out,
                                          const uint8_t *val, size_t len)
{
	// The fixed-length decoders share this pattern: dec_fixed is given the length the element must
	// have, and its error is returned before VAL is read.
	if (int rc = dec_fixed(out, val, len, 3))
		return rc;
	out->octets = get24(val);
	return 0;
}

int gsm0818_number_of_octets_affected_enc(uint8_t *buf, size_t room,
                                          const struct gsm0818_number_of_octets_affected *in)
{
	// Three octets hold at most 0xffffff (16777215). A larger count is refused, since 0x1000000
	// would lose its top bit and go out as 0.
	if (!in || in->octets > 0xffffff)
		return invalid;
	uint8_t v[3];
	put24(v, in->octets);
	return emit(buf, room, v, 3);
}

// ---------------------------------------------------------------------------
// Alignment Octets
// ---------------------------------------------------------------------------

int gsm0818_alignment_octets_dec(struct gsm0818_alignment_octets *out, const uint8_t *val,
                                 size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// The length of this element varies, so dec_args is given no size to hold it to; this bound is
	// what keeps the copy below inside the array.
	if (len > sizeof out->octets)
		return VELK_VALUE_ERR_TOO_LONG;
	// Built in a zeroed local and assigned whole, so that octets past the length are zero in *OUT
	// and nothing of an earlier value stays behind.
	gsm0818_alignment_octets a{};
	a.octets_len = static_cast<uint8_t>(len);
	// An empty value is accepted and skips the copy, because memcpy must not be given a null
	// pointer even for zero octets.
	if (len)
		std::memcpy(a.octets, val, len);
	*out = a;
	return 0;
}

int gsm0818_alignment_octets_enc(uint8_t *buf, size_t room,
                                 const struct gsm0818_alignment_octets *in)
{
	// The length is checked against the array before emit is told to read that many octets from
	// it. A length of 0 is allowed and gives an empty value.
	if (!in || in->octets_len > sizeof in->octets)
		return invalid;
	return emit(buf, room, in->octets, in->octets_len);
}

// ---------------------------------------------------------------------------
// Cell Identifier, IMSI
// ---------------------------------------------------------------------------

int gsm0818_cell_identifier_dec(struct gsm0818_cell_identifier *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, GSM_RAI_LEN + 2))
		return rc;
	// Decoded into a local first: when gsm_rai_dec refuses the routeing area, its error is
	// returned and *OUT is as it was before.
	gsm0818_cell_identifier c;
	if (int rc = gsm_rai_dec(&c.rai, val, GSM_RAI_LEN))
		return rc;
	c.ci = get16(val + GSM_RAI_LEN);
	*out = c;
	return 0;
}

int gsm0818_cell_identifier_enc(uint8_t *buf, size_t room, const struct gsm0818_cell_identifier *in)
{
	if (!in)
		return invalid;
	uint8_t v[GSM_RAI_LEN + 2];
	// Encoded into V and not into BUF, so a routeing area that cannot be encoded leaves BUF
	// unwritten. N serves only to pass on the error; the cell identity has its fixed place behind
	// the GSM_RAI_LEN octets.
	const int n = gsm_rai_enc(v, GSM_RAI_LEN, &in->rai);
	if (n < 0)
		return n;
	put16(v + GSM_RAI_LEN, in->ci);
	return emit(buf, room, v, sizeof v);
}

int gsm0818_imsi_dec(struct gsm0818_imsi *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_args(out, val, len))
		return rc;
	// The number of digits varies, so no length is fixed here; the octets and their length go to
	// mi_digits_dec with the identity type it is to expect. The encoder passes the same type.
	return mi_digits_dec(out->digits, GSM_MI_TYPE_IMSI, val, len);
}

int gsm0818_imsi_enc(uint8_t *buf, size_t room, const struct gsm0818_imsi *in)
{
	if (!in)
		return invalid;
	// Unlike the other encoders here, this one does not go through a local and emit: mi_digits_enc
	// gets BUF and ROOM itself.
	return mi_digits_enc(buf, room, GSM_MI_TYPE_IMSI, in->digits);
}

// ---------------------------------------------------------------------------
// DRX Parameters, Flush Action, Priority, PFI, GPRS Timer
// ---------------------------------------------------------------------------

int gsm0818_drx_parameters_dec(struct gsm0818_drx_parameters *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 2))
		return rc;
	out->split_pg_cycle_code = val[0];
	// The second octet holds the coefficient in bits 7 to 4, the CCCH flag in bit 3 and the timer
	// in bits 2 to 0: 0x6a gives 6, 1 and 2.
	out->cn_drx_cycle_coefficient = val[1] >> 4;
	out->split_on_ccch = (val[1] >> 3) & 0x01;
	out->non_drx_timer = val[1] & 0x07;
	return 0;
}

int gsm0818_drx_parameters_enc(uint8_t *buf, size_t room, const struct gsm0818_drx_parameters *in)
{
	// Each limit is the width of the field, so that none spills into its neighbour: a timer of 8
	// would set the CCCH flag, a coefficient of 16 would be lost in the cast. The cycle code fills
	// its octet and needs no limit.
	if (!in || in->cn_drx_cycle_coefficient > 15 || !bit(in->split_on_ccch) ||
	    in->non_drx_timer > 7)
		return invalid;
	const uint8_t v[2] = {in->split_pg_cycle_code,
	                      static_cast<uint8_t>(in->cn_drx_cycle_coefficient << 4 |
	                                           in->split_on_ccch << 3 | in->non_drx_timer)};
	return emit(buf, room, v, 2);
}

int gsm0818_flush_action_dec(struct gsm0818_flush_action *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// Tested before the store, so a refused code leaves *OUT alone.
	if (!named(flush_actions, val[0]))
		return reserved;
	out->action = val[0];
	return 0;
}

int gsm0818_flush_action_enc(uint8_t *buf, size_t room, const struct gsm0818_flush_action *in)
{
	if (!in || !named(flush_actions, in->action))
		return invalid;
	return emit(buf, room, &in->action, 1);
}

int gsm0818_priority_dec(struct gsm0818_priority *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	const unsigned level = (val[0] >> 2) & 0x0f;
	// Bit 7 must be clear and level 0 is refused. An accepted octet splits as bit 6, bits 5 to 2,
	// bit 1 and bit 0: 0x4b gives pci 1, level 2, qa 1 and pvi 1.
	if ((val[0] & 0x80) || level == 0)
		return reserved;
	out->pci = (val[0] >> 6) & 0x01;
	out->priority_level = static_cast<uint8_t>(level);
	out->qa = (val[0] >> 1) & 0x01;
	out->pvi = val[0] & 0x01;
	return 0;
}

int gsm0818_priority_enc(uint8_t *buf, size_t room, const struct gsm0818_priority *in)
{
	// The same rules as in the decoder, so what is written here can be read back. Level 15, no
	// priority, is allowed; level 0 is not.
	if (!in || !bit(in->pci) || in->priority_level == 0 || in->priority_level > 15 ||
	    !bit(in->qa) || !bit(in->pvi))
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->pci << 6 | in->priority_level << 2 |
	                                       in->qa << 1 | in->pvi);
	return emit(buf, room, &v, 1);
}

namespace {

// Whether PFI is a value the standard allows (the named ones and the
// dynamically assigned ones).
bool pfi_allowed(unsigned pfi)
{
	// Leaves out 4 to 7 and everything above 0x7f, the same values that gsm0818_pfi_name calls
	// reserved; the two tests have to change together.
	return named(pfis, pfi) || (pfi >= pfi_dynamic && pfi <= 0x7f);
}

} // namespace

int gsm0818_pfi_dec(struct gsm0818_pfi *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// The whole octet is compared, not masked to 7 bits, so a set bit 7 makes the value reserved.
	if (!pfi_allowed(val[0]))
		return reserved;
	out->pfi = val[0];
	return 0;
}

int gsm0818_pfi_enc(uint8_t *buf, size_t room, const struct gsm0818_pfi *in)
{
	if (!in || !pfi_allowed(in->pfi))
		return invalid;
	return emit(buf, room, &in->pfi, 1);
}

int gsm0818_gprs_timer_dec(struct gsm0818_gprs_timer *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// The unit is in bits 7 to 5 and the value in bits 4 to 0: 0x45 gives unit 2 and value 5, that
	// is 5 decihours or 30 minutes. No unit is refused, not even one without a name.
	out->unit = val[0] >> 5;
	out->value = val[0] & 0x1f;
	return 0;
}

int gsm0818_gprs_timer_enc(uint8_t *buf, size_t room, const struct gsm0818_gprs_timer *in)
{
	// A value of 32 would run into the lowest bit of the unit, and a unit of 8 would be shifted
	// out of the octet.
	if (!in || in->unit > 7 || in->value > 31)
		return invalid;
	const uint8_t v = static_cast<uint8_t>(in->unit << 5 | in->value);
	return emit(buf, room, &v, 1);
}

int gsm0818_flow_control_granularity_dec(struct gsm0818_flow_control_granularity *out,
                                         const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// Only bits 1 and 0 carry the granularity; the six above must be zero, so 0x03 is accepted and
	// 0x04 is not. This is why the octet can be stored below without a mask.
	if (val[0] & 0xfc)
		return reserved;
	out->granularity = val[0];
	return 0;
}

int gsm0818_flow_control_granularity_enc(uint8_t *buf, size_t room,
                                         const struct gsm0818_flow_control_granularity *in)
{
	if (!in || in->granularity > 3)
		return invalid;
	return emit(buf, room, &in->granularity, 1);
}

// ---------------------------------------------------------------------------
// Feature Bitmap, Extended Feature Bitmap
// ---------------------------------------------------------------------------

int gsm0818_feature_bitmap_dec(struct gsm0818_feature_bitmap *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	// All eight bits have a field, so every octet decodes: 0x21 sets pfc and pfc_fc and clears the
	// rest.
	const unsigned b = val[0];
	out->pfc = b & 0x01;
	out->cbl = (b >> 1) & 0x01;
	out->inr = (b >> 2) & 0x01;
	out->lcs = (b >> 3) & 0x01;
	out->rim = (b >> 4) & 0x01;
	out->pfc_fc = (b >> 5) & 0x01;
	out->enhanced_radio_status = (b >> 6) & 0x01;
	out->mbms = (b >> 7) & 0x01;
	return 0;
}

int gsm0818_feature_bitmap_enc(uint8_t *buf, size_t room, const struct gsm0818_feature_bitmap *in)
{
	if (!in)
		return invalid;
	// The position in this array is the bit number, so the order must stay that of the shifts in
	// the decoder.
	const uint8_t bits[8] = {
		in->pfc, in->cbl, in->inr, in->lcs, in->rim, in->pfc_fc, in->enhanced_radio_status,
		in->mbms};
	unsigned v = 0;
	for (unsigned i = 0; i < 8; i++) {
		// A flag other than 0 or 1 would set a neighbour's bit: lcs at bit 3 with the value 2
		// would come out as rim, bit 4.
		if (!bit(bits[i]))
			return invalid;
		v |= unsigned(bits[i]) << i;
	}
	const uint8_t o = static_cast<uint8_t>(v);
	return emit(buf, room, &o, 1);
}

int gsm0818_extended_feature_bitmap_dec(struct gsm0818_extended_feature_bitmap *out,
                                        const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 1))
		return rc;
	const unsigned b = val[0];
	// Bit 7 has no field here, unlike in the Feature Bitmap. It is tested before the first store,
	// so a refused octet changes nothing in *OUT.
	if (b & 0x80)
		return reserved;
	out->ps_handover = b & 0x01;
	out->gigabit_interface = (b >> 1) & 0x01;
	out->mocn = (b >> 2) & 0x01;
	out->cs_ps_coordination = (b >> 3) & 0x01;
	out->ec_gsm_iot = (b >> 4) & 0x01;
	out->dcn = (b >> 5) & 0x01;
	out->edrx = (b >> 6) & 0x01;
	return 0;
}

int gsm0818_extended_feature_bitmap_enc(uint8_t *buf, size_t room,
                                        const struct gsm0818_extended_feature_bitmap *in)
{
	if (!in)
		return invalid;
	// Seven entries in bit order, again matching the decoder. Bit 7 is never set, which is what
	// the decoder demands: ps_handover and edrx alone give 0x41.
	const uint8_t bits[7] = {in->ps_handover, in->gigabit_interface,
	                         in->mocn,        in->cs_ps_coordination,
	                         in->ec_gsm_iot,  in->dcn,
	                         in->edrx};
	unsigned v = 0;
	for (unsigned i = 0; i < 7; i++) {
		if (!bit(bits[i]))
			return invalid;
		v |= unsigned(bits[i]) << i;
	}
	const uint8_t o = static_cast<uint8_t>(v);
	return emit(buf, room, &o, 1);
}

// ---------------------------------------------------------------------------
// QoS Profile, and the UNITDATA fields
// ---------------------------------------------------------------------------

namespace {

// Shared by the QoS Profile element and the UNITDATA fields. It checks nothing: the caller must
// have made sure of 3 octets at P. In the third octet 0x69 gives granularity 1, cr 1, t 0, a 1 and
// precedence 1. Precedences 3 to 7 are kept as they are, not refused or turned into another value.
void get_qos(const uint8_t *p, gsm0818_qos_profile *q)
{
	q->peak_bit_rate = get16(p);
	q->peak_bit_rate_granularity = p[2] >> 6;
	q->cr = (p[2] >> 5) & 0x01;
	q->t = (p[2] >> 4) & 0x01;
	q->a = (p[2] >> 3) & 0x01;
	q->precedence = p[2] & 0x07;
}

// Write Q at P (3 octets); false when a field is wider than its bits.
bool put_qos(uint8_t *p, const gsm0818_qos_profile *q)
{
	// Every check comes before the first write, so P is untouched when false is returned. A
	// precedence of 8 would otherwise set the a bit.
	if (q->peak_bit_rate_granularity > 3 || !bit(q->cr) || !bit(q->t) || !bit(q->a) ||
	    q->precedence > 7)
		return false;
	put16(p, q->peak_bit_rate);
	p[2] = static_cast<uint8_t>(q->peak_bit_rate_granularity << 6 | q->cr << 5 | q->t << 4 |
	                            q->a << 3 | q->precedence);
	return true;
}

} // namespace

int gsm0818_qos_profile_dec(struct gsm0818_qos_profile *out, const uint8_t *val, size_t len)
{
	if (int rc = dec_fixed(out, val, len, 3))
		return rc;
	get_qos(val, out);
	return 0;
}

int gsm0818_qos_profile_enc(uint8_t *buf, size_t room, const struct gsm0818_qos_profile *in)
{
	uint8_t v[3];
	// The null test has to stand first, as put_qos reads through IN.
	if (!in || !put_qos(v, in))
		return invalid;
	return emit(buf, room, v, 3);
}

int gsm0818_unitdata_fields_dec(struct gsm0818_unitdata_fields *out, const uint8_t *val, size_t len)
{
	// The 7 octets are the 4 of the TLLI and the 3 of the QoS Profile. VAL starts behind the PDU
	// type octet, so for a parsed PDU it is M->DATA + 1, and the profile at VAL + 4 is at offset 5
	// of the PDU.
	if (int rc = dec_fixed(out, val, len, 7))
		return rc;
	out->tlli = get32(val);
	get_qos(val + 4, &out->qos);
	return 0;
}

int gsm0818_unitdata_fields_enc(uint8_t *buf, size_t room, const struct gsm0818_unitdata_fields *in)
{
	uint8_t v[7];
	// The profile goes in first because only it can be refused; any 32-bit TLLI can be written.
	// The result is local until emit, so a refusal leaves BUF unwritten.
	if (!in || !put_qos(v + 4, &in->qos))
		return invalid;
	put32(v, in->tlli);
	return emit(buf, room, v, 7);
}
