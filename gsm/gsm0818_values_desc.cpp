// SPDX-License-Identifier: Apache-2.0
// BSSGP element values: the value description of each covered element and of
// the UNITDATA fields, and the lookup by element identifier.

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/gsm0818.h"
#include "gsm/gsm0818_values.h"
#include "gsm/value_fields_internal.h"

namespace {

// The row names two members, octets and octets_len, so the bytes and their count must stay
// together if the struct changes.
constexpr velk_field alignment_fields[] = {
	VF_BYTES(gsm0818_alignment_octets, octets, octets_len, "octets"),
};
// Each VF_DESC pairs a struct type with the row array declared just above it. The type must be the
// one the rows name, since the rows refer to that struct's members. The descriptions are constexpr
// objects with static storage, which is what lets covered_ies hold their addresses in a constant
// table.
constexpr velk_value_desc alignment_desc = VF_DESC(gsm0818_alignment_octets, alignment_fields);

constexpr velk_field bucket_size_fields[] = {
	VF_UINT(gsm0818_bucket_size, bmax, "bmax"),
};
// Three identifiers in covered_ies share this description: the BVC bucket size, the MS bucket size
// and the default MS Bmax. A row added or renamed here changes what all three report.
constexpr velk_value_desc bucket_size_desc = VF_DESC(gsm0818_bucket_size, bucket_size_fields);

constexpr velk_field leak_rate_fields[] = {
	VF_UINT(gsm0818_leak_rate, r, "r"),
};
// Shared by the bucket leak rate and the default MS leak rate, so the two keep one layout.
constexpr velk_value_desc leak_rate_desc = VF_DESC(gsm0818_leak_rate, leak_rate_fields);

constexpr velk_field bvci_fields[] = {
	VF_UINT(gsm0818_bvci, bvci, "bvci"),
};
constexpr velk_value_desc bvci_desc = VF_DESC(gsm0818_bvci, bvci_fields);

constexpr velk_field bvc_meas_fields[] = {
	VF_UINT(gsm0818_bvc_measurement, delay, "delay"),
};
constexpr velk_value_desc bvc_meas_desc = VF_DESC(gsm0818_bvc_measurement, bvc_meas_fields);

// An enum row carries a name function as its last argument, here gsm0818_cause_name, so the value
// can be shown as text as well as a number.
constexpr velk_field cause_fields[] = {
	VF_ENUM(gsm0818_cause, cause, "cause", gsm0818_cause_name),
};
constexpr velk_value_desc cause_desc = VF_DESC(gsm0818_cause, cause_fields);

// The rows reach through nested structs but report flat names: rai.lai.plmn.mcc appears simply as
// "mcc". The network codes are digit rows because their leading zeros count: MNC 01 and MNC 001
// are different codes. The area and cell codes are plain numbers, described in hex.
constexpr velk_field cell_id_fields[] = {
	VF_DIGITS(gsm0818_cell_identifier, rai.lai.plmn.mcc, "mcc"),
	VF_DIGITS(gsm0818_cell_identifier, rai.lai.plmn.mnc, "mnc"),
	VF_HEX(gsm0818_cell_identifier, rai.lai.lac, "lac"),
	VF_HEX(gsm0818_cell_identifier, rai.rac, "rac"),
	VF_HEX(gsm0818_cell_identifier, ci, "ci"),
};
constexpr velk_value_desc cell_id_desc = VF_DESC(gsm0818_cell_identifier, cell_id_fields);

// The first two rows give the coded numbers as stored, without turning them into a cycle length.
// Only non_drx_timer has a name function to explain its code.
constexpr velk_field drx_fields[] = {
	VF_UINT(gsm0818_drx_parameters, split_pg_cycle_code, "split_pg_cycle_code"),
	VF_UINT(gsm0818_drx_parameters, cn_drx_cycle_coefficient, "cn_drx_cycle_coefficient"),
	VF_BOOL(gsm0818_drx_parameters, split_on_ccch, "split_on_ccch"),
	VF_ENUM(gsm0818_drx_parameters, non_drx_timer, "non_drx_timer", gsm0818_non_drx_timer_name),
};
constexpr velk_value_desc drx_desc = VF_DESC(gsm0818_drx_parameters, drx_fields);

constexpr velk_field flush_fields[] = {
	VF_ENUM(gsm0818_flush_action, action, "action", gsm0818_flush_action_name),
};
constexpr velk_value_desc flush_desc = VF_DESC(gsm0818_flush_action, flush_fields);

// An IMSI is a digit string in which leading zeros count, so it has a digits row and not a number
// row.
constexpr velk_field imsi_fields[] = {
	VF_DIGITS(gsm0818_imsi, digits, "digits"),
};
constexpr velk_value_desc imsi_desc = VF_DESC(gsm0818_imsi, imsi_fields);

constexpr velk_field llc_discarded_fields[] = {
	VF_UINT(gsm0818_llc_frames_discarded, frames, "frames"),
};
constexpr velk_value_desc llc_discarded_desc =
	VF_DESC(gsm0818_llc_frames_discarded, llc_discarded_fields);

constexpr velk_field lifetime_fields[] = {
	VF_UINT(gsm0818_pdu_lifetime, delay, "delay"),
};
constexpr velk_value_desc lifetime_desc = VF_DESC(gsm0818_pdu_lifetime, lifetime_fields);

// The rows mix three flags with one named level, so a reader of the description must go by each
// row's kind and not expect one kind throughout.
constexpr velk_field priority_fields[] = {
	VF_BOOL(gsm0818_priority, pci, "pci"),
	VF_ENUM(gsm0818_priority, priority_level, "priority_level", gsm0818_priority_level_name),
	VF_BOOL(gsm0818_priority, qa, "qa"),
	VF_BOOL(gsm0818_priority, pvi, "pvi"),
};
constexpr velk_value_desc priority_desc = VF_DESC(gsm0818_priority, priority_fields);

// peak_bit_rate is not a rate by itself: the granularity row gives the step it counts in, so the
// two belong together. unitdata_fields repeats these six rows with a qos. prefix, and a change
// here needs the same change there to keep the two views alike.
constexpr velk_field qos_fields[] = {
	VF_UINT(gsm0818_qos_profile, peak_bit_rate, "peak_bit_rate"),
	VF_ENUM(gsm0818_qos_profile, peak_bit_rate_granularity, "peak_bit_rate_granularity",
                gsm0818_peak_bit_rate_granularity_name),
	VF_BOOL(gsm0818_qos_profile, cr, "cr"),
	VF_BOOL(gsm0818_qos_profile, t, "t"),
	VF_BOOL(gsm0818_qos_profile, a, "a"),
	VF_ENUM(gsm0818_qos_profile, precedence, "precedence", gsm0818_precedence_name),
};
constexpr velk_value_desc qos_desc = VF_DESC(gsm0818_qos_profile, qos_fields);

constexpr velk_field radio_cause_fields[] = {
	VF_ENUM(gsm0818_radio_cause, cause, "cause", gsm0818_radio_cause_name),
};
constexpr velk_value_desc radio_cause_desc = VF_DESC(gsm0818_radio_cause, radio_cause_fields);

constexpr velk_field suspend_fields[] = {
	VF_UINT(gsm0818_suspend_reference_number, number, "number"),
};
constexpr velk_value_desc suspend_desc = VF_DESC(gsm0818_suspend_reference_number, suspend_fields);

constexpr velk_field tag_fields[] = {
	VF_UINT(gsm0818_tag, tag, "tag"),
};
constexpr velk_value_desc tag_desc = VF_DESC(gsm0818_tag, tag_fields);

constexpr velk_field tlli_fields[] = {
	VF_HEX(gsm0818_tlli, tlli, "tlli"),
};
constexpr velk_value_desc tlli_desc = VF_DESC(gsm0818_tlli, tlli_fields);

constexpr velk_field tmsi_fields[] = {
	VF_HEX(gsm0818_tmsi, tmsi, "tmsi"),
};
constexpr velk_value_desc tmsi_desc = VF_DESC(gsm0818_tmsi, tmsi_fields);

constexpr velk_field octets_affected_fields[] = {
	VF_UINT(gsm0818_number_of_octets_affected, octets, "octets"),
};
constexpr velk_value_desc octets_affected_desc =
	VF_DESC(gsm0818_number_of_octets_affected, octets_affected_fields);

constexpr velk_field pfi_fields[] = {
	VF_ENUM(gsm0818_pfi, pfi, "pfi", gsm0818_pfi_name),
};
constexpr velk_value_desc pfi_desc = VF_DESC(gsm0818_pfi, pfi_fields);

// A duration needs both rows: the same value stands for different times under different units.
constexpr velk_field timer_fields[] = {
	VF_ENUM(gsm0818_gprs_timer, unit, "unit", gsm0818_gprs_timer_unit_name),
	VF_UINT(gsm0818_gprs_timer, value, "value"),
};
constexpr velk_value_desc timer_desc = VF_DESC(gsm0818_gprs_timer, timer_fields);

// One boolean row per flag. A flag added to the struct stays out of the description until it gets
// a row here.
constexpr velk_field features_fields[] = {
	VF_BOOL(gsm0818_feature_bitmap, pfc, "pfc"),
	VF_BOOL(gsm0818_feature_bitmap, cbl, "cbl"),
	VF_BOOL(gsm0818_feature_bitmap, inr, "inr"),
	VF_BOOL(gsm0818_feature_bitmap, lcs, "lcs"),
	VF_BOOL(gsm0818_feature_bitmap, rim, "rim"),
	VF_BOOL(gsm0818_feature_bitmap, pfc_fc, "pfc_fc"),
	VF_BOOL(gsm0818_feature_bitmap, enhanced_radio_status, "enhanced_radio_status"),
	VF_BOOL(gsm0818_feature_bitmap, mbms, "mbms"),
};
constexpr velk_value_desc features_desc = VF_DESC(gsm0818_feature_bitmap, features_fields);

// These flags live in a struct of their own and are looked up under their own identifier, apart
// from the feature bitmap above.
constexpr velk_field ext_features_fields[] = {
	VF_BOOL(gsm0818_extended_feature_bitmap, ps_handover, "ps_handover"),
	VF_BOOL(gsm0818_extended_feature_bitmap, gigabit_interface, "gigabit_interface"),
	VF_BOOL(gsm0818_extended_feature_bitmap, mocn, "mocn"),
	VF_BOOL(gsm0818_extended_feature_bitmap, cs_ps_coordination, "cs_ps_coordination"),
	VF_BOOL(gsm0818_extended_feature_bitmap, ec_gsm_iot, "ec_gsm_iot"),
	VF_BOOL(gsm0818_extended_feature_bitmap, dcn, "dcn"),
	VF_BOOL(gsm0818_extended_feature_bitmap, edrx, "edrx"),
};
constexpr velk_value_desc ext_features_desc =
	VF_DESC(gsm0818_extended_feature_bitmap, ext_features_fields);

constexpr velk_field nsei_fields[] = {
	VF_UINT(gsm0818_nsei, nsei, "nsei"),
};
constexpr velk_value_desc nsei_desc = VF_DESC(gsm0818_nsei, nsei_fields);

constexpr velk_field full_ratio_fields[] = {
	VF_UINT(gsm0818_bucket_full_ratio, ratio, "ratio"),
};
constexpr velk_value_desc full_ratio_desc = VF_DESC(gsm0818_bucket_full_ratio, full_ratio_fields);

constexpr velk_field fc_gran_fields[] = {
	VF_ENUM(gsm0818_flow_control_granularity, granularity, "granularity",
                gsm0818_flow_control_granularity_name),
};
constexpr velk_value_desc fc_gran_desc = VF_DESC(gsm0818_flow_control_granularity, fc_gran_fields);

constexpr velk_field ra_cap_fields[] = {
	VF_ENUM(gsm0818_ra_cap_upd_cause, cause, "cause", gsm0818_ra_cap_upd_cause_name),
};
constexpr velk_value_desc ra_cap_desc = VF_DESC(gsm0818_ra_cap_upd_cause, ra_cap_fields);

// Flattens the TLLI and the nested QoS profile into one list, so qos.cr is reported as "cr", the
// same name qos_fields uses. No identifier leads to these rows; they are reached through
// gsm0818_unitdata_fields_desc alone.
constexpr velk_field unitdata_fields[] = {
	VF_HEX(gsm0818_unitdata_fields, tlli, "tlli"),
	VF_UINT(gsm0818_unitdata_fields, qos.peak_bit_rate, "peak_bit_rate"),
	VF_ENUM(gsm0818_unitdata_fields, qos.peak_bit_rate_granularity, "peak_bit_rate_granularity",
                gsm0818_peak_bit_rate_granularity_name),
	VF_BOOL(gsm0818_unitdata_fields, qos.cr, "cr"),
	VF_BOOL(gsm0818_unitdata_fields, qos.t, "t"),
	VF_BOOL(gsm0818_unitdata_fields, qos.a, "a"),
	VF_ENUM(gsm0818_unitdata_fields, qos.precedence, "precedence", gsm0818_precedence_name),
};

using velk::vf::covered;

// Each row ties an identifier to the address of a description. Several identifiers may share one
// description, but an identifier should appear once, because the lookup yields a single pointer
// for it. The gsm_ descriptions come from the included headers. Channel Needed and eMLPP Priority
// have no row, as gsm0818_value_desc answers for them before it consults the index.
constexpr covered covered_ies[] = {
	{GSM0818_IE_ALIGNMENT_OCTETS, &alignment_desc},
	{GSM0818_IE_BMAX_DEFAULT_MS, &bucket_size_desc},
	{GSM0818_IE_BVC_BUCKET_SIZE, &bucket_size_desc},
	{GSM0818_IE_MS_BUCKET_SIZE, &bucket_size_desc},
	{GSM0818_IE_BUCKET_LEAK_RATE_R, &leak_rate_desc},
	{GSM0818_IE_R_DEFAULT_MS, &leak_rate_desc},
	{GSM0818_IE_BVCI, &bvci_desc},
	{GSM0818_IE_BVC_MEASUREMENT, &bvc_meas_desc},
	{GSM0818_IE_CAUSE, &cause_desc},
	{GSM0818_IE_CELL_IDENTIFIER, &cell_id_desc},
	{GSM0818_IE_DRX_PARAMETERS, &drx_desc},
	{GSM0818_IE_FLUSH_ACTION, &flush_desc},
	{GSM0818_IE_IMSI, &imsi_desc},
	{GSM0818_IE_LLC_FRAMES_DISCARDED, &llc_discarded_desc},
	{GSM0818_IE_LOCATION_AREA, &gsm_lai_desc},
	{GSM0818_IE_MOBILE_ID, &gsm_mobile_identity_desc},
	{GSM0818_IE_PDU_LIFETIME, &lifetime_desc},
	{GSM0818_IE_PRIORITY, &priority_desc},
	{GSM0818_IE_QOS_PROFILE, &qos_desc},
	{GSM0818_IE_RADIO_CAUSE, &radio_cause_desc},
	{GSM0818_IE_ROUTEING_AREA, &gsm_rai_desc},
	{GSM0818_IE_SUSPEND_REFERENCE_NUMBER, &suspend_desc},
	{GSM0818_IE_TAG, &tag_desc},
	{GSM0818_IE_TLLI, &tlli_desc},
	{GSM0818_IE_TMSI, &tmsi_desc},
	{GSM0818_IE_NUMBER_OF_OCTETS_AFFECTED, &octets_affected_desc},
	{GSM0818_IE_PACKET_FLOW_IDENTIFIER_PFI, &pfi_desc},
	{GSM0818_IE_GPRS_TIMER, &timer_desc},
	{GSM0818_IE_FEATURE_BITMAP, &features_desc},
	{GSM0818_IE_NSEI, &nsei_desc},
	{GSM0818_IE_EXTENDED_FEATURE_BITMAP, &ext_features_desc},
	{GSM0818_IE_BUCKET_FULL_RATIO, &full_ratio_desc},
	{GSM0818_IE_FLOW_CONTROL_GRANULARITY, &fc_gran_desc},
	{GSM0818_IE_RA_CAP_UPD_CAUSE, &ra_cap_desc},
	// coded as the shared identities
	{GSM0818_IE_PLMN_IDENTITY, &gsm_plmn_desc},
	{GSM0818_IE_SELECTED_PLMN_ID, &gsm_plmn_desc},
	{GSM0818_IE_OLD_ROUTING_AREA_IDENTIFICATION, &gsm_rai_desc},
};

// Turns the rows into an index at compile time, so a lookup is one array access with no search and
// no start-up work. This requires every address in covered_ies to be a constant expression.
constexpr velk::vf::desc_table by_iei = velk::vf::by_iei(covered_ies);

} // namespace

// A const object at namespace scope has internal linkage in C++ unless an earlier declaration says
// extern, so other files can link to this one only while an included header declares it.
const struct velk_value_desc gsm0818_unitdata_fields_desc =
	VF_DESC(gsm0818_unitdata_fields, unitdata_fields);

// Tries the two borrowed elements first and takes any other identifier from the index. For
// example, GSM0818_IE_MS_BUCKET_SIZE has no case, falls to the default and gives bucket_size_desc.
const struct velk_value_desc *gsm0818_value_desc(uint8_t iei)
{
	// coded as the BSSMAP elements' values
	switch (iei) {
	// The identifier is translated, not passed on: BSSGP and BSSMAP number their elements
	// separately, so handing over iei itself could select another element's description.
	case GSM0818_IE_CHANNEL_NEEDED:
		return gsm0808_value_desc(GSM0808_IE_CHANNEL_NEEDED);
	// Same translation as above. The description comes from a call, not from the address of an
	// object, which is why it is a case here and not a row in covered_ies.
	case GSM0818_IE_EMLPP_PRIORITY:
		return gsm0808_value_desc(GSM0808_IE_EMLPP_PRIORITY);
	default:
		// No range check precedes the access, so the index must have an entry for each value a
		// uint8_t can take, 0 to 255.
		return by_iei.d[iei];
	}
}
