// SPDX-License-Identifier: Apache-2.0
// Abis RSL element values: the value description of each covered element
// (its fields, their keys, names and when they are shown), and the lookup
// by element identifier.

#include <cstddef>

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/gsm0858.h"
#include "gsm/gsm0858_values.h"
#include "gsm/value_fields_internal.h"

namespace {

// Whether a field of one form only means anything in struct S.
int has_subchannel(const void *s)
{
	// S must point at a gsm0858_channel_number itself. A struct that embeds one needs a wrapper
	// that passes the address of its channel member, as resource_has_subchannel and
	// chan_id_has_subchannel do; the outer struct handed straight in would be misread.
	const unsigned t = static_cast<const gsm0858_channel_number *>(s)->channel_type;
	return t == GSM0858_CHAN_LM_ACCH || t == GSM0858_CHAN_SDCCH4_ACCH ||
	       t == GSM0858_CHAN_SDCCH8_ACCH;
}

int cmod_speech(const void *s)
{
	return static_cast<const gsm0858_channel_mode *>(s)->indicator == GSM0858_CMOD_SPEECH;
}

// Excludes cmod_speech, since both compare the same indicator with different constants. An
// indicator that is neither hides the fields of both.
int cmod_data(const void *s)
{
	return static_cast<const gsm0858_channel_mode *>(s)->indicator == GSM0858_CMOD_DATA;
}

int cause_extended(const void *s)
{
	// The flag itself is the answer: nonzero shows the field, zero hides it.
	return static_cast<const gsm0858_cause *>(s)->extended;
}

using chan_nr = gsm0858_channel_number;
// A trailing predicate makes a field conditional; without one the field is shown whatever the
// value. So a channel_type outside the three in has_subchannel gives channel_type and timeslot,
// but no subchannel.
constexpr velk_field chan_nr_fields[] = {
	VF_ENUM(chan_nr, channel_type, "channel_type", gsm0858_chan_type_name),
	VF_UINT(chan_nr, subchannel, "subchannel", has_subchannel),
	VF_UINT(chan_nr, timeslot, "timeslot"),
};
constexpr velk_value_desc chan_nr_desc = VF_DESC(gsm0858_channel_number, chan_nr_fields);

using link_id = gsm0858_link_identifier;
// na is listed beside the others and is not used as a condition: channel, priority and sapi are
// shown even when it is set.
constexpr velk_field link_id_fields[] = {
	VF_ENUM(link_id, channel, "channel", gsm0858_link_channel_name),
	VF_BOOL(link_id, na, "na"),
	VF_ENUM(link_id, priority, "priority", gsm0858_link_priority_name),
	VF_UINT(link_id, sapi, "sapi"),
};
constexpr velk_value_desc link_id_desc = VF_DESC(gsm0858_link_identifier, link_id_fields);

using act_type = gsm0858_activation_type;
constexpr velk_field act_type_fields[] = {
	VF_BOOL(act_type, reactivation, "reactivation"),
	VF_ENUM(act_type, activation, "activation", gsm0858_activation_name),
};
constexpr velk_value_desc act_type_desc = VF_DESC(gsm0858_activation_type, act_type_fields);

using bs_power = gsm0858_bs_power;
constexpr velk_field bs_power_fields[] = {
	VF_UINT(bs_power, power_level, "power_level"),
	VF_BOOL(bs_power, fpc_epc, "fpc_epc"),
	VF_BOOL(bs_power, epc_mode, "epc_mode"),
};
constexpr velk_value_desc bs_power_desc = VF_DESC(gsm0858_bs_power, bs_power_fields);

using ms_power = gsm0858_ms_power;
constexpr velk_field ms_power_fields[] = {
	VF_UINT(ms_power, power_level, "power_level"),
	VF_BOOL(ms_power, fpc_epc, "fpc_epc"),
};
constexpr velk_value_desc ms_power_desc = VF_DESC(gsm0858_ms_power, ms_power_fields);

using cmod = gsm0858_channel_mode;
// The indicator picks the form of the rest. With GSM0858_CMOD_SPEECH speech_coding is shown, with
// GSM0858_CMOD_DATA non_transparent and data_rate are, and with any other value the list ends
// after rate_type.
constexpr velk_field cmod_fields[] = {
	VF_BOOL(cmod, dtx_dl, "dtx_dl"),
	VF_BOOL(cmod, dtx_ul, "dtx_ul"),
	VF_ENUM(cmod, indicator, "indicator", gsm0858_cmod_indicator_name),
	VF_ENUM(cmod, rate_type, "rate_type", gsm0858_cmod_rate_type_name),
	VF_ENUM(cmod, speech_coding, "speech_coding", gsm0858_speech_coding_name, cmod_speech),
	VF_BOOL(cmod, non_transparent, "non_transparent", cmod_data),
	VF_HEX(cmod, data_rate, "data_rate", cmod_data),
};
constexpr velk_value_desc cmod_desc = VF_DESC(gsm0858_channel_mode, cmod_fields);

using encr = gsm0858_encryption_information;
// A byte field names two members, the array and its length, so key_len has no row of its own.
constexpr velk_field encr_fields[] = {
	VF_ENUM(encr, algorithm, "algorithm", gsm0858_encryption_algorithm_name),
	VF_BYTES(encr, key, key_len, "key"),
};
constexpr velk_value_desc encr_desc = VF_DESC(gsm0858_encryption_information, encr_fields);

using fn = gsm0858_frame_number;
// Shared by two elements, the frame number and the starting time, through fn_desc in covered_ies;
// a field added or renamed here changes both.
constexpr velk_field fn_fields[] = {
	VF_UINT(fn, t1p, "t1p"),
	VF_UINT(fn, t3, "t3"),
	VF_UINT(fn, t2, "t2"),
};
constexpr velk_value_desc fn_desc = VF_DESC(gsm0858_frame_number, fn_fields);

using ho_ref = gsm0858_handover_reference;
constexpr velk_field ho_ref_fields[] = {
	VF_UINT(ho_ref, reference, "reference"),
};
constexpr velk_value_desc ho_ref_desc = VF_DESC(gsm0858_handover_reference, ho_ref_fields);

using l1_info = gsm0858_l1_information;
constexpr velk_field l1_info_fields[] = {
	VF_UINT(l1_info, ms_power_level, "ms_power_level"),
	VF_BOOL(l1_info, fpc, "fpc"),
	VF_BOOL(l1_info, srr, "srr"),
	VF_UINT(l1_info, timing_advance, "timing_advance"),
};
constexpr velk_value_desc l1_info_desc = VF_DESC(gsm0858_l1_information, l1_info_fields);

using pgroup = gsm0858_paging_group;
constexpr velk_field pgroup_fields[] = {
	VF_UINT(pgroup, paging_group, "paging_group"),
};
constexpr velk_value_desc pgroup_desc = VF_DESC(gsm0858_paging_group, pgroup_fields);

using pload = gsm0858_paging_load;
constexpr velk_field pload_fields[] = {
	VF_UINT(pload, paging_buffer_space, "paging_buffer_space"),
};
constexpr velk_value_desc pload_desc = VF_DESC(gsm0858_paging_load, pload_fields);

using acc_delay = gsm0858_access_delay;
constexpr velk_field acc_delay_fields[] = {
	VF_UINT(acc_delay, access_delay, "access_delay"),
};
constexpr velk_value_desc acc_delay_desc = VF_DESC(gsm0858_access_delay, acc_delay_fields);

using rach = gsm0858_rach_load;
constexpr velk_field rach_fields[] = {
	VF_UINT(rach, slot_count, "slot_count"),
	VF_UINT(rach, busy_count, "busy_count"),
	VF_UINT(rach, access_count, "access_count"),
	VF_BYTES(rach, supplementary, supplementary_len, "supplementary"),
};
constexpr velk_value_desc rach_desc = VF_DESC(gsm0858_rach_load, rach_fields);

using req_ref = gsm0858_request_reference;
constexpr velk_field req_ref_fields[] = {
	VF_HEX(req_ref, ra, "ra"),
	VF_UINT(req_ref, t1p, "t1p"),
	VF_UINT(req_ref, t3, "t3"),
	VF_UINT(req_ref, t2, "t2"),
};
constexpr velk_value_desc req_ref_desc = VF_DESC(gsm0858_request_reference, req_ref_fields);

using rlm = gsm0858_rlm_cause;
constexpr velk_field rlm_fields[] = {
	VF_ENUM(rlm, cause, "cause", gsm0858_rlm_cause_name),
};
constexpr velk_value_desc rlm_desc = VF_DESC(gsm0858_rlm_cause, rlm_fields);

using ta = gsm0858_timing_advance;
constexpr velk_field ta_fields[] = {
	VF_UINT(ta, timing_advance, "timing_advance"),
};
constexpr velk_value_desc ta_desc = VF_DESC(gsm0858_timing_advance, ta_fields);

using ul_meas = gsm0858_uplink_measurements;
// The full and the sub values are both shown, whatever dtx_dl says: no field here depends on it.
constexpr velk_field ul_meas_fields[] = {
	VF_BOOL(ul_meas, dtx_dl, "dtx_dl"),
	VF_UINT(ul_meas, rxlev_full, "rxlev_full"),
	VF_UINT(ul_meas, rxlev_sub, "rxlev_sub"),
	VF_UINT(ul_meas, rxqual_full, "rxqual_full"),
	VF_UINT(ul_meas, rxqual_sub, "rxqual_sub"),
	VF_BYTES(ul_meas, supplementary, supplementary_len, "supplementary"),
};
constexpr velk_value_desc ul_meas_desc = VF_DESC(gsm0858_uplink_measurements, ul_meas_fields);

using cause = gsm0858_cause;
// The first argument of a row is the type alias and the second the member, so the row with cause
// twice means member cause of gsm0858_cause. That member is shown whether or not extended is set;
// cause_ext needs the flag.
constexpr velk_field cause_fields[] = {
	VF_ENUM(cause, cause, "cause", gsm0858_cause_name),
	VF_BOOL(cause, extended, "extended"),
	VF_HEX(cause, cause_ext, "cause_ext", cause_extended),
	VF_BYTES(cause, diagnostics, diagnostics_len, "diagnostics"),
};
constexpr velk_value_desc cause_desc = VF_DESC(gsm0858_cause, cause_fields);

using meas_nr = gsm0858_measurement_result_number;
constexpr velk_field meas_nr_fields[] = {
	VF_UINT(meas_nr, number, "number"),
};
constexpr velk_value_desc meas_nr_desc = VF_DESC(gsm0858_measurement_result_number, meas_nr_fields);

using si_type = gsm0858_system_info_type;
constexpr velk_field si_type_fields[] = {
	VF_ENUM(si_type, type, "type", gsm0858_system_info_type_name),
};
constexpr velk_value_desc si_type_desc = VF_DESC(gsm0858_system_info_type, si_type_fields);

using smscb = gsm0858_smscb_information;
// last_block is a yes/no flag here, whereas the last_block in cb_cmd_fields is an enumeration with
// its own name function; the equal keys do not have equal types.
constexpr velk_field smscb_fields[] = {
	VF_BOOL(smscb, last_block, "last_block"),
	VF_ENUM(smscb, sequence, "sequence", gsm0858_smscb_sequence_name),
	VF_BYTES(smscb, data, data_len, "data"),
};
constexpr velk_value_desc smscb_desc = VF_DESC(gsm0858_smscb_information, smscb_fields);

using chan_needed = gsm0858_channel_needed;
constexpr velk_field chan_needed_fields[] = {
	VF_ENUM(chan_needed, channel, "channel", gsm0858_channel_needed_name),
};
constexpr velk_value_desc chan_needed_desc = VF_DESC(gsm0858_channel_needed, chan_needed_fields);

constexpr velk_field release_fields[] = {
	VF_ENUM(gsm0858_release_mode, mode, "mode", gsm0858_release_mode_name),
};
constexpr velk_value_desc release_desc = VF_DESC(gsm0858_release_mode, release_fields);

// The predicate gets the whole list entry, so it steps to the embedded channel before asking
// has_subchannel. That keeps the choice of channel types in one place.
int resource_has_subchannel(const void *s)
{
	return has_subchannel(&static_cast<const gsm0858_resource *>(s)->channel);
}

// An entry of Resource Information; the list codes it.
constexpr velk_field resource_fields[] = {
	VF_ENUM(gsm0858_resource, channel.channel_type, "channel_type", gsm0858_chan_type_name),
	VF_UINT(gsm0858_resource, channel.subchannel, "subchannel", resource_has_subchannel),
	VF_UINT(gsm0858_resource, channel.timeslot, "timeslot"),
	VF_UINT(gsm0858_resource, interf_band, "interf_band"),
};
// This describes a list entry, not an element: it is reached through resource_info_fields and has
// no row in covered_ies. It has to stand before that field table, which takes its address.
constexpr velk_value_desc resource_desc = VF_ENTRY_DESC(gsm0858_resource, resource_fields);

// count says how many entries of channels are in use, and resource_desc describes one such entry.
constexpr velk_field resource_info_fields[] = {
	VF_LIST(gsm0858_resource_information, channels, count, "channels", &resource_desc),
};
constexpr velk_value_desc resource_info_desc =
	VF_DESC(gsm0858_resource_information, resource_info_fields);

const char *message_type_name(unsigned type)
{
	// The name function takes an octet, so a larger value has to be caught before the cast.
	// Without the test 0x101 would be cut to 0x01 and shown under the name of that message type.
	return type > 0xff ? "unknown message" : gsm0858_msg_name(static_cast<uint8_t>(type));
}

constexpr velk_field msg_id_fields[] = {
	VF_ENUM(gsm0858_message_identifier, message_type, "message_type", message_type_name),
};
constexpr velk_value_desc msg_id_desc = VF_DESC(gsm0858_message_identifier, msg_id_fields);

constexpr velk_field timing_offset_fields[] = {
	VF_UINT(gsm0858_ms_timing_offset, offset, "offset"),
};
constexpr velk_value_desc timing_offset_desc =
	VF_DESC(gsm0858_ms_timing_offset, timing_offset_fields);

constexpr velk_field smscb_channel_fields[] = {
	VF_ENUM(gsm0858_smscb_channel_indicator, channel, "channel", gsm0858_smscb_channel_name),
};
constexpr velk_value_desc smscb_channel_desc =
	VF_DESC(gsm0858_smscb_channel_indicator, smscb_channel_fields);

constexpr velk_field main_chan_fields[] = {
	VF_UINT(gsm0858_main_channel_reference, timeslot, "timeslot"),
};
constexpr velk_value_desc main_chan_desc =
	VF_DESC(gsm0858_main_channel_reference, main_chan_fields);

// A predicate knows its struct by the cast alone, so this struct needs its own wrapper even though
// the question is the same as in resource_has_subchannel.
int chan_id_has_subchannel(const void *s)
{
	return has_subchannel(&static_cast<const gsm0858_channel_identification *>(s)->channel);
}

int chan_id_hopping(const void *s)
{
	return static_cast<const gsm0858_channel_identification *>(s)->hopping;
}

// The negation of chan_id_hopping, so a value shows exactly one of the two forms: arfcn, or maio
// with hsn.
int chan_id_single(const void *s)
{
	return !chan_id_hopping(s);
}

using chan_id = gsm0858_channel_identification;
// The members of the embedded channel are listed as if they were the struct's own, so their keys
// stand at the same level as tsc. After tsc and hopping, a value with hopping 0 shows arfcn, and
// one with hopping 1 shows maio and hsn.
constexpr velk_field chan_id_fields[] = {
	VF_ENUM(chan_id, channel.channel_type, "channel_type", gsm0858_chan_type_name),
	VF_UINT(chan_id, channel.subchannel, "subchannel", chan_id_has_subchannel),
	VF_UINT(chan_id, channel.timeslot, "timeslot"),
	VF_UINT(chan_id, tsc, "tsc"),
	VF_BOOL(chan_id, hopping, "hopping"),
	VF_UINT(chan_id, arfcn, "arfcn", chan_id_single),
	VF_UINT(chan_id, maio, "maio", chan_id_hopping),
	VF_UINT(chan_id, hsn, "hsn", chan_id_hopping),
};
constexpr velk_value_desc chan_id_desc = VF_DESC(gsm0858_channel_identification, chan_id_fields);

using cb_cmd = gsm0858_cb_command_type;
constexpr velk_field cb_cmd_fields[] = {
	VF_ENUM(cb_cmd, command, "command", gsm0858_cb_command_name),
	VF_BOOL(cb_cmd, default_broadcast, "default_broadcast"),
	VF_ENUM(cb_cmd, last_block, "last_block", gsm0858_cb_last_block_name),
};
constexpr velk_value_desc cb_cmd_desc = VF_DESC(gsm0858_cb_command_type, cb_cmd_fields);

constexpr velk_field cbch_load_fields[] = {
	VF_BOOL(gsm0858_cbch_load_information, overflow, "overflow"),
	VF_UINT(gsm0858_cbch_load_information, slot_count, "slot_count"),
};
constexpr velk_value_desc cbch_load_desc = VF_DESC(gsm0858_cbch_load_information, cbch_load_fields);

using velk::vf::covered;

// An element is found by gsm0858_value_desc once it has a row here; a description alone is not
// enough. The Mobile Identity row uses the description defined in gsm/ident.cpp: a constant table
// needs just its address, so the definition need not be visible here.
constexpr covered covered_ies[] = {
	{GSM0858_IE_CHANNEL_NUMBER, &chan_nr_desc},
	{GSM0858_IE_LINK_IDENTIFIER, &link_id_desc},
	{GSM0858_IE_ACTIVATION_TYPE, &act_type_desc},
	{GSM0858_IE_BS_POWER, &bs_power_desc},
	{GSM0858_IE_CHANNEL_MODE, &cmod_desc},
	{GSM0858_IE_ENCRYPTION_INFORMATION, &encr_desc},
	{GSM0858_IE_FRAME_NUMBER, &fn_desc},
	{GSM0858_IE_STARTING_TIME, &fn_desc},
	{GSM0858_IE_HANDOVER_REFERENCE, &ho_ref_desc},
	{GSM0858_IE_L1_INFORMATION, &l1_info_desc},
	{GSM0858_IE_MS_IDENTITY, &gsm_mobile_identity_desc},
	{GSM0858_IE_MS_POWER, &ms_power_desc},
	{GSM0858_IE_PAGING_GROUP, &pgroup_desc},
	{GSM0858_IE_PAGING_LOAD, &pload_desc},
	{GSM0858_IE_ACCESS_DELAY, &acc_delay_desc},
	{GSM0858_IE_RACH_LOAD, &rach_desc},
	{GSM0858_IE_REQUEST_REFERENCE, &req_ref_desc},
	{GSM0858_IE_RLM_CAUSE, &rlm_desc},
	{GSM0858_IE_TIMING_ADVANCE, &ta_desc},
	{GSM0858_IE_UPLINK_MEASUREMENTS, &ul_meas_desc},
	{GSM0858_IE_CAUSE, &cause_desc},
	{GSM0858_IE_MEASUREMENT_RESULT_NUMBER, &meas_nr_desc},
	{GSM0858_IE_SYSTEM_INFO_TYPE, &si_type_desc},
	{GSM0858_IE_SMSCB_INFORMATION, &smscb_desc},
	{GSM0858_IE_CHANNEL_NEEDED, &chan_needed_desc},
	{GSM0858_IE_RELEASE_MODE, &release_desc},
	{GSM0858_IE_RESOURCE_INFORMATION, &resource_info_desc},
	{GSM0858_IE_MESSAGE_IDENTIFIER, &msg_id_desc},
	{GSM0858_IE_MS_TIMING_OFFSET, &timing_offset_desc},
	{GSM0858_IE_SMSCB_CHANNEL_INDICATOR, &smscb_channel_desc},
	{GSM0858_IE_MAIN_CHANNEL_REFERENCE, &main_chan_desc},
	{GSM0858_IE_CHANNEL_IDENTIFICATION, &chan_id_desc},
	{GSM0858_IE_CB_COMMAND_TYPE, &cb_cmd_desc},
	{GSM0858_IE_CBCH_LOAD_INFORMATION, &cbch_load_desc},
};

// The rows are turned into a table indexed by identifier during compilation, so a lookup is one
// array access, with no search and no setup at run time.
constexpr velk::vf::desc_table by_iei = velk::vf::by_iei(covered_ies);

} // namespace

const struct velk_value_desc *gsm0858_value_desc(uint8_t iei)
{
	// The BSSMAP lookup is keyed by its own identifiers, so its constant is passed on instead of
	// iei. The test stands before the table access because the element has no row in covered_ies.
	if (iei == GSM0858_IE_EMLPP_PRIORITY) // coded as the BSSMAP element's value
		return gsm0808_value_desc(GSM0808_IE_EMLPP_PRIORITY);
	// iei is an octet, so the index runs from 0 to 255 and needs no range test as long as the
	// table has a slot for each of these values.
	return by_iei.d[iei];
}
