// SPDX-License-Identifier: Apache-2.0
// The value descriptions of the BSSMAP elements, and their lookup by element
// identifier.

#include "gsm/gsm0808.h"
#include "gsm/gsm0808_values.h"
#include "gsm/value_fields_internal.h"

namespace {

// ---------------------------------------------------------------------------
// Cause
// ---------------------------------------------------------------------------

int cause_one_octet(const void *s)
{
	// The opposite of cause_two_octets, so exactly one of the two holds for a given struct. S must
	// point to a gsm0808_cause, because the cast checks nothing.
	return !static_cast<const gsm0808_cause *>(s)->extended;
}

// Hands back the flag itself, so a nonzero value is what counts as true. It guards both
// cause_class and national, which therefore apply together.
int cause_two_octets(const void *s)
{
	return static_cast<const gsm0808_cause *>(s)->extended;
}

// The extended field has no condition, and it decides about the rest: with 0 the cause applies,
// with 1 cause_class and national do. A new field that belongs to one form needs the matching
// condition.
constexpr velk_field cause_fields[] = {
	VF_BOOL(gsm0808_cause, extended, "extended"),
	VF_ENUM(gsm0808_cause, cause, "cause", gsm0808_cause_name, cause_one_octet),
	VF_ENUM(gsm0808_cause, cause_class, "cause_class", gsm0808_cause_class_name,
                cause_two_octets),
	VF_HEX(gsm0808_cause, national, "national", cause_two_octets),
};

constexpr velk_value_desc cause_desc = VF_DESC(gsm0808_cause, cause_fields);

// ---------------------------------------------------------------------------
// Cell Identifier, Cell Identifier List
// ---------------------------------------------------------------------------

// Which fields a discriminator's cell carries (as the coder's forms).
template <unsigned... D> int disc_in(unsigned d)
{
	// The fold compares D with each number in the template list and gives 1 on the first match,
	// otherwise 0. For instance, disc_in<0x8, 0x9> gives 1 for 0x9 and 0 for 0xa.
	return ((d == D) || ...);
}

// The five id_ conditions below get their discriminator here. S must be a gsm0808_cell_id; a
// gsm0808_cell_id_list is another struct, and the cast would not notice the difference.
unsigned cell_id_disc(const void *s)
{
	return static_cast<const gsm0808_cell_id *>(s)->discriminator;
}

// Guards mcc and mnc alike, so the two halves of the network code apply together or not at all.
int id_plmn(const void *s)
{
	return disc_in<0x0, 0x8, 0xb, 0xc>(cell_id_disc(s));
}

// Holds for the four discriminators of id_plmn and also for 0x1 and 0xa, so a network code does
// not occur here without a location area.
int id_lac(const void *s)
{
	return disc_in<0x0, 0x1, 0x8, 0xa, 0xb, 0xc>(cell_id_disc(s));
}

// For 0x9 this is the only one of the five conditions that holds, so rnc_id then stands alone
// beside the discriminator.
int id_rnc(const void *s)
{
	return disc_in<0x8, 0x9, 0xa, 0xc>(cell_id_disc(s));
}

// Here sac takes the place of ci: 0xb also satisfies id_plmn and id_lac, but not id_ci.
int id_sac(const void *s)
{
	return disc_in<0xb>(cell_id_disc(s));
}

// Of these, 0x2 has the cell identity alone, and 0xc is the one discriminator that has both ci and
// rnc_id.
int id_ci(const void *s)
{
	return disc_in<0x0, 0x1, 0x2, 0xc>(cell_id_disc(s));
}

// Discriminator 0x8, for example, selects mcc, mnc, lac and rnc_id, while 0x3 matches no condition
// and leaves just the discriminator. A new form has to be added to each id_ condition whose field
// it carries, in step with the coder.
constexpr velk_field cell_id_fields[] = {
	VF_ENUM(gsm0808_cell_id, discriminator, "discriminator", gsm0808_cell_id_disc_name),
	VF_DIGITS(gsm0808_cell_id, cell.plmn.mcc, "mcc", id_plmn),
	VF_DIGITS(gsm0808_cell_id, cell.plmn.mnc, "mnc", id_plmn),
	VF_HEX(gsm0808_cell_id, cell.lac, "lac", id_lac),
	VF_UINT(gsm0808_cell_id, cell.rnc_id, "rnc_id", id_rnc),
	VF_HEX(gsm0808_cell_id, cell.sac, "sac", id_sac),
	VF_HEX(gsm0808_cell_id, cell.ci, "ci", id_ci),
};

constexpr velk_value_desc cell_id_desc = VF_DESC(gsm0808_cell_id, cell_id_fields);

// The entries of a Cell Identifier List, one description per form; they
// have no coder of their own (the list codes them).
#define CELL_F(kind, m, key) VF_##kind(gsm0808_cell, m, key)
// The fields of these arrays have no conditions. The list picks the whole array by its
// discriminator, so an array must name just the members that are valid in its form.
constexpr velk_field cell_plmn_lac_ci[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
	CELL_F(HEX, ci, "ci"),
};
constexpr velk_field cell_lac_ci[] = {CELL_F(HEX, lac, "lac"), CELL_F(HEX, ci, "ci")};
constexpr velk_field cell_ci[] = {CELL_F(HEX, ci, "ci")};
// The keys are the same as in cell_id_fields, so a cell is described with the same words whether
// it stands alone or in a list.
constexpr velk_field cell_plmn_lac[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
};
constexpr velk_field cell_lac[] = {CELL_F(HEX, lac, "lac")};
constexpr velk_field cell_plmn_lac_rnc[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
	CELL_F(UINT, rnc_id, "rnc_id"),
};
constexpr velk_field cell_rnc[] = {CELL_F(UINT, rnc_id, "rnc_id")};
constexpr velk_field cell_lac_rnc[] = {CELL_F(HEX, lac, "lac"), CELL_F(UINT, rnc_id, "rnc_id")};
// Differs from cell_plmn_lac_ci only in the last field, sac instead of ci. The two need separate
// arrays because they are different members of the cell.
constexpr velk_field cell_sai[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
	CELL_F(HEX, sac, "sac"),
};
// The longest of the forms, with five fields: it has both rnc_id and ci, as discriminator 0xc has
// in cell_id_fields.
constexpr velk_field cell_utran[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"), CELL_F(DIGITS, plmn.mnc, "mnc"), CELL_F(HEX, lac, "lac"),
	CELL_F(UINT, rnc_id, "rnc_id"),  CELL_F(HEX, ci, "ci"),
};
#undef CELL_F

// The size is that of gsm0808_cell for every form, since the list stores all forms in the same
// struct, and so the step between entries does not depend on the form. FIELDS must be the array
// itself: sizeof on a pointer would give a wrong field count. For cell_plmn_lac_ci the division
// gives 4.
#define CELL_DESC(name, fields)                                                                    \
	{                                                                                          \
		name, sizeof(gsm0808_cell), fields, sizeof(fields) / sizeof(fields[0]), nullptr,   \
			nullptr                                                                    \
	}
// The order matters, because CELL_LIST refers to these rows by number. A row put in the middle
// would shift the later ones and describe their cells with the wrong fields; add new rows at the
// end.
constexpr velk_value_desc cell_descs[] = {
	CELL_DESC("gsm0808_cell_cgi", cell_plmn_lac_ci),
	CELL_DESC("gsm0808_cell_lac_ci", cell_lac_ci),
	CELL_DESC("gsm0808_cell_ci", cell_ci),
	CELL_DESC("gsm0808_cell_lai", cell_plmn_lac),
	CELL_DESC("gsm0808_cell_lac", cell_lac),
	CELL_DESC("gsm0808_cell_plmn_lac_rnc", cell_plmn_lac_rnc),
	CELL_DESC("gsm0808_cell_rnc", cell_rnc),
	CELL_DESC("gsm0808_cell_lac_rnc", cell_lac_rnc),
	CELL_DESC("gsm0808_cell_sai", cell_sai),
	CELL_DESC("gsm0808_cell_utran_cell", cell_utran),
};
#undef CELL_DESC

// A condition receives nothing but the struct, so the wanted discriminator is a template argument.
// Each form thereby gets its own function with the signature that a field expects.
template <unsigned D> int list_is(const void *s)
{
	return static_cast<const gsm0808_cell_id_list *>(s)->discriminator == D;
}

#define CELL_LIST(key, disc, i)                                                                    \
	VF_LIST(gsm0808_cell_id_list, cells, count, key, &cell_descs[i], list_is<disc>)
// With the discriminator GSM0808_CELL_ID_LAC only the condition of cells_lac holds, and its
// entries are described by cell_descs[4], which has the single field lac. A discriminator that no
// row names leaves the discriminator field alone. A new form needs a field array, a row in
// cell_descs and a row here.
constexpr velk_field cell_id_list_fields[] = {
	VF_ENUM(gsm0808_cell_id_list, discriminator, "discriminator", gsm0808_cell_id_disc_name),
	CELL_LIST("cells_cgi", GSM0808_CELL_ID_CGI, 0),
	CELL_LIST("cells_lac_ci", GSM0808_CELL_ID_LAC_CI, 1),
	CELL_LIST("cells_ci", GSM0808_CELL_ID_CI, 2),
	CELL_LIST("cells_lai", GSM0808_CELL_ID_LAI, 3),
	CELL_LIST("cells_lac", GSM0808_CELL_ID_LAC, 4),
	CELL_LIST("cells_plmn_lac_rnc", GSM0808_CELL_ID_PLMN_LAC_RNC, 5),
	CELL_LIST("cells_rnc", GSM0808_CELL_ID_RNC, 6),
	CELL_LIST("cells_lac_rnc", GSM0808_CELL_ID_LAC_RNC, 7),
	CELL_LIST("cells_sai", GSM0808_CELL_ID_SAI, 8),
	CELL_LIST("cells_utran_cell", GSM0808_CELL_ID_UTRAN_CELL, 9),
};
#undef CELL_LIST

constexpr velk_value_desc cell_id_list_desc = VF_DESC(gsm0808_cell_id_list, cell_id_list_fields);

// ---------------------------------------------------------------------------
// Circuit, channel and speech
// ---------------------------------------------------------------------------

constexpr velk_field cic_fields[] = {
	VF_UINT(gsm0808_cic, pcm_multiplexer, "pcm_multiplexer"),
	VF_UINT(gsm0808_cic, timeslot, "timeslot"),
};
constexpr velk_value_desc cic_desc = VF_DESC(gsm0808_cic, cic_fields);

// The three chan_ conditions test this one member, so at most one of them holds and the fields of
// two forms do not mix.
unsigned chan_ind(const void *s)
{
	return static_cast<const gsm0808_channel_type *>(s)->speech_data_indicator;
}

// Joins the same two indicators that gsm0808_channel_type_dec handles in one case, since both are
// followed by a list of speech versions.
int chan_speech(const void *s)
{
	return chan_ind(s) == GSM0808_CHAN_SPEECH || chan_ind(s) == GSM0808_CHAN_SPEECH_CTM;
}

// Guards the three members that the decoder fills from the rate octet and the octets chained to
// it. For other indicators it leaves them at 0, which would read like real values without this
// condition.
int chan_data(const void *s)
{
	return chan_ind(s) == GSM0808_CHAN_DATA;
}

// Only the signalling form may have the spare octet, so the flag says nothing about speech or
// data.
int chan_signalling(const void *s)
{
	return chan_ind(s) == GSM0808_CHAN_SIGNALLING;
}

// The version is the seven-bit value left after the decoder drops bit 8, so the name function is
// given the number without the chain bit.
constexpr velk_field permitted_speech_fields[] = {
	VF_ENUM(gsm0808_permitted_speech, speech_version, "speech_version",
                gsm0808_speech_version_name),
};
// This describes an entry of a list and not an element: it has no row in covered_ies and is
// reached through the permitted_speech field below.
constexpr velk_value_desc permitted_speech_desc =
	VF_ENTRY_DESC(gsm0808_permitted_speech, permitted_speech_fields);

// The first two fields have no condition because both octets are present in each form. After them
// come the speech list, the three data fields and the signalling flag, of which one group applies
// at a time. The list takes its length from permitted_count, which the decoder has kept within the
// array.
constexpr velk_field channel_type_fields[] = {
	VF_ENUM(gsm0808_channel_type, speech_data_indicator, "speech_data_indicator",
                gsm0808_speech_data_indicator_name),
	VF_ENUM(gsm0808_channel_type, channel_rate_type, "channel_rate_type",
                gsm0808_channel_rate_type_name),
	VF_LIST(gsm0808_channel_type, permitted, permitted_count, "permitted_speech",
                &permitted_speech_desc, chan_speech),
	VF_BOOL(gsm0808_channel_type, non_transparent, "non_transparent", chan_data),
	VF_HEX(gsm0808_channel_type, data_rate, "data_rate", chan_data),
	VF_BYTES(gsm0808_channel_type, data_ext, data_ext_len, "data_ext", chan_data),
	VF_BOOL(gsm0808_channel_type, spare_octet, "spare_octet", chan_signalling),
};
constexpr velk_value_desc channel_type_desc = VF_DESC(gsm0808_channel_type, channel_type_fields);

// Uses the same name function as permitted_speech_fields, so a version is named alike in this
// element and in a Channel Type.
constexpr velk_field speech_version_fields[] = {
	VF_ENUM(gsm0808_speech_version_ie, speech_version, "speech_version",
                gsm0808_speech_version_name),
};
constexpr velk_value_desc speech_version_desc =
	VF_DESC(gsm0808_speech_version_ie, speech_version_fields);

constexpr velk_field chosen_channel_fields[] = {
	VF_ENUM(gsm0808_chosen_channel, channel_mode, "channel_mode",
                gsm0808_chosen_channel_mode_name),
	VF_ENUM(gsm0808_chosen_channel, channel, "channel", gsm0808_channel_name),
};
constexpr velk_value_desc chosen_channel_desc =
	VF_DESC(gsm0808_chosen_channel, chosen_channel_fields);

// The channel is named as in chosen_channel_fields, but the mode has a name function of its own.
// The two arrays cannot be merged, although their keys are equal.
constexpr velk_field current_channel_fields[] = {
	VF_ENUM(gsm0808_current_channel_type_1, channel_mode, "channel_mode",
                gsm0808_current_channel_mode_name),
	VF_ENUM(gsm0808_current_channel_type_1, channel, "channel", gsm0808_channel_name),
};
constexpr velk_value_desc current_channel_desc =
	VF_DESC(gsm0808_current_channel_type_1, current_channel_fields);

constexpr velk_field interference_band_fields[] = {
	VF_HEX(gsm0808_interference_band, bands, "bands"),
};
constexpr velk_value_desc interference_band_desc =
	VF_DESC(gsm0808_interference_band, interference_band_fields);

// ---------------------------------------------------------------------------
// Ciphering
// ---------------------------------------------------------------------------

constexpr velk_field encryption_information_fields[] = {
	VF_BOOL(gsm0808_encryption_information, permitted[0], "no_encryption"),
	VF_BOOL(gsm0808_encryption_information, permitted[1], "a5_1"),
	VF_BOOL(gsm0808_encryption_information, permitted[2], "a5_2"),
	VF_BOOL(gsm0808_encryption_information, permitted[3], "a5_3"),
	VF_BOOL(gsm0808_encryption_information, permitted[4], "a5_4"),
	VF_BOOL(gsm0808_encryption_information, permitted[5], "a5_5"),
	VF_BOOL(gsm0808_encryption_information, permitted[6], "a5_6"),
	VF_BOOL(gsm0808_encryption_information, permitted[7], "a5_7"),
	VF_BYTES(gsm0808_encryption_information, key, key_len, "key"),
};
// The key of each flag goes with its index, and the index is the bit number in the first octet: an
// octet of 0x03 sets no_encryption and a5_1. Reordering the rows is harmless, but changing an
// index gives a flag the wrong name.
constexpr velk_value_desc encryption_information_desc =
	VF_DESC(gsm0808_encryption_information, encryption_information_fields);

constexpr velk_field chosen_encryption_fields[] = {
	VF_ENUM(gsm0808_chosen_encryption_algorithm, algorithm, "algorithm",
                gsm0808_encryption_algorithm_name),
};
constexpr velk_value_desc chosen_encryption_desc =
	VF_DESC(gsm0808_chosen_encryption_algorithm, chosen_encryption_fields);

constexpr velk_field kc128_fields[] = {
	VF_BYTES(gsm0808_kc128, kc128, len, "kc128"),
};
constexpr velk_value_desc kc128_desc = VF_DESC(gsm0808_kc128, kc128_fields);

// ---------------------------------------------------------------------------
// The mobile station
// ---------------------------------------------------------------------------

#define CM2(kind, m, ...) VF_##kind(gsm0808_classmark_2, m, #m __VA_OPT__(, ) __VA_ARGS__)
// CM2 makes the key from the member's name, so renaming a member also renames its key. __VA_OPT__
// adds the comma only when a further argument follows: CM2(BOOL, vbs) becomes
// VF_BOOL(gsm0808_classmark_2, vbs, "vbs"), while the revision_level row passes its name function
// on.
constexpr velk_field classmark_2_fields[] = {
	CM2(ENUM, revision_level, gsm0808_revision_level_name),
	CM2(BOOL, es_ind),
	CM2(BOOL, a5_1_unavailable),
	CM2(UINT, rf_power_capability),
	CM2(BOOL, ps_capability),
	CM2(UINT, ss_screen_indicator),
	CM2(BOOL, sm_capability),
	CM2(BOOL, vbs),
	CM2(BOOL, vgcs),
	CM2(BOOL, fc),
	CM2(BOOL, cm3),
	CM2(BOOL, lcsva_cap),
	CM2(BOOL, ucs2),
	CM2(BOOL, solsa),
	CM2(BOOL, cmsp),
	CM2(BOOL, a5_3),
	CM2(BOOL, a5_2),
};
#undef CM2
constexpr velk_value_desc classmark_2_desc = VF_DESC(gsm0808_classmark_2, classmark_2_fields);

constexpr velk_field imsi_fields[] = {VF_DIGITS(gsm0808_imsi, imsi, "imsi")};
constexpr velk_value_desc imsi_desc = VF_DESC(gsm0808_imsi, imsi_fields);

constexpr velk_field tmsi_fields[] = {VF_HEX(gsm0808_tmsi, tmsi, "tmsi")};
constexpr velk_value_desc tmsi_desc = VF_DESC(gsm0808_tmsi, tmsi_fields);

constexpr velk_field priority_fields[] = {
	VF_BOOL(gsm0808_priority, preemption_capability, "preemption_capability"),
	VF_ENUM(gsm0808_priority, priority_level, "priority_level", gsm0808_priority_level_name),
	VF_BOOL(gsm0808_priority, queuing_allowed, "queuing_allowed"),
	VF_BOOL(gsm0808_priority, preemption_vulnerability, "preemption_vulnerability"),
};
constexpr velk_value_desc priority_desc = VF_DESC(gsm0808_priority, priority_fields);

constexpr velk_field dl_dtx_fields[] = {
	VF_BOOL(gsm0808_dl_dtx_flag, dtx_forbidden, "dtx_forbidden"),
};
constexpr velk_value_desc dl_dtx_desc = VF_DESC(gsm0808_dl_dtx_flag, dl_dtx_fields);

constexpr velk_field paging_information_fields[] = {
	VF_ENUM(gsm0808_paging_information, paging_cause, "paging_cause",
                gsm0808_paging_cause_name),
	VF_BOOL(gsm0808_paging_information, vgcs_vbs, "vgcs_vbs"),
};
constexpr velk_value_desc paging_information_desc =
	VF_DESC(gsm0808_paging_information, paging_information_fields);

constexpr velk_field l3_header_fields[] = {
	VF_ENUM(gsm0808_l3_header_information, protocol_discriminator, "protocol_discriminator",
                gsm_protocol_discriminator_name),
	VF_BOOL(gsm0808_l3_header_information, ti_flag, "ti_flag"),
	VF_UINT(gsm0808_l3_header_information, ti_value, "ti_value"),
};
constexpr velk_value_desc l3_header_desc = VF_DESC(gsm0808_l3_header_information, l3_header_fields);

constexpr velk_field cipher_response_mode_fields[] = {
	VF_BOOL(gsm0808_cipher_response_mode, imeisv_required, "imeisv_required"),
};
constexpr velk_value_desc cipher_response_mode_desc =
	VF_DESC(gsm0808_cipher_response_mode, cipher_response_mode_fields);

constexpr velk_field channel_needed_fields[] = {
	VF_ENUM(gsm0808_channel_needed, channel_needed, "channel_needed",
                gsm0808_channel_needed_name),
};
constexpr velk_value_desc channel_needed_desc =
	VF_DESC(gsm0808_channel_needed, channel_needed_fields);

constexpr velk_field emlpp_priority_fields[] = {
	VF_ENUM(gsm0808_emlpp_priority, call_priority, "call_priority",
                gsm0808_emlpp_priority_name),
};
constexpr velk_value_desc emlpp_priority_desc =
	VF_DESC(gsm0808_emlpp_priority, emlpp_priority_fields);

// These four fields have the same keys and order as the first four of classmark_2_fields, but they
// belong to another struct. A change to one of the keys should be made in both places to keep them
// alike.
constexpr velk_field classmark_1_fields[] = {
	VF_ENUM(gsm0808_classmark_1, revision_level, "revision_level", gsm0808_revision_level_name),
	VF_BOOL(gsm0808_classmark_1, es_ind, "es_ind"),
	VF_BOOL(gsm0808_classmark_1, a5_1_unavailable, "a5_1_unavailable"),
	VF_UINT(gsm0808_classmark_1, rf_power_capability, "rf_power_capability"),
};
constexpr velk_value_desc classmark_1_desc = VF_DESC(gsm0808_classmark_1, classmark_1_fields);

constexpr velk_field rr_cause_fields[] = {
	VF_ENUM(gsm0808_rr_cause, rr_cause, "rr_cause", gsm0808_rr_cause_name),
};
constexpr velk_value_desc rr_cause_desc = VF_DESC(gsm0808_rr_cause, rr_cause_fields);

constexpr velk_field imei_fields[] = {VF_DIGITS(gsm0808_imei, imei, "imei")};
constexpr velk_value_desc imei_desc = VF_DESC(gsm0808_imei, imei_fields);

constexpr velk_field talker_priority_fields[] = {
	VF_ENUM(gsm0808_talker_priority, talker_priority, "talker_priority",
                gsm0808_talker_priority_name),
};
constexpr velk_value_desc talker_priority_desc =
	VF_DESC(gsm0808_talker_priority, talker_priority_fields);

constexpr velk_field circuit_pool_fields[] = {
	VF_UINT(gsm0808_circuit_pool, circuit_pool, "circuit_pool"),
};
// Used twice: for the single Circuit Pool element and for each entry of the Circuit Pool List. A
// field added to it shows up in both.
constexpr velk_value_desc circuit_pool_desc = VF_DESC(gsm0808_circuit_pool, circuit_pool_fields);

constexpr velk_field circuit_pool_list_fields[] = {
	VF_LIST(gsm0808_circuit_pool_list, pools, count, "circuit_pools", &circuit_pool_desc),
};
constexpr velk_value_desc circuit_pool_list_desc =
	VF_DESC(gsm0808_circuit_pool_list, circuit_pool_list_fields);

constexpr velk_field dlci_fields[] = {
	VF_ENUM(gsm0808_dlci, control_channel, "control_channel", gsm0808_control_channel_name),
	VF_UINT(gsm0808_dlci, sapi, "sapi"),
};
constexpr velk_value_desc dlci_desc = VF_DESC(gsm0808_dlci, dlci_fields);

constexpr velk_field number_of_ms_fields[] = {
	VF_UINT(gsm0808_number_of_ms, number_of_ms, "number_of_ms"),
};
constexpr velk_value_desc number_of_ms_desc = VF_DESC(gsm0808_number_of_ms, number_of_ms_fields);

// The key also occurs in priority_fields, but there it is a member of gsm0808_priority. The two
// flags come from different elements and are independent of each other.
constexpr velk_field queuing_indicator_fields[] = {
	VF_BOOL(gsm0808_queuing_indicator, queuing_allowed, "queuing_allowed"),
};
constexpr velk_value_desc queuing_indicator_desc =
	VF_DESC(gsm0808_queuing_indicator, queuing_indicator_fields);

constexpr velk_field a_interface_selector_fields[] = {
	VF_BOOL(gsm0808_a_interface_selector, rip, "rip"),
	VF_BOOL(gsm0808_a_interface_selector, rtd, "rtd"),
};
constexpr velk_value_desc a_interface_selector_desc =
	VF_DESC(gsm0808_a_interface_selector, a_interface_selector_fields);

constexpr velk_field lsa_id_fields[] = {VF_HEX(gsm0808_lsa_id, lsa_id, "lsa_id")};
// Serves the single identifier and the entries of the list below, so it must be defined before
// lsa_id_list_fields takes its address.
constexpr velk_value_desc lsa_id_desc = VF_DESC(gsm0808_lsa_id, lsa_id_fields);

// The ep flag belongs to the list as a whole, so it stands beside the entries and not in
// lsa_id_fields.
constexpr velk_field lsa_id_list_fields[] = {
	VF_BOOL(gsm0808_lsa_id_list, ep, "ep"),
	VF_LIST(gsm0808_lsa_id_list, lsa_ids, count, "lsa_ids", &lsa_id_desc),
};
constexpr velk_value_desc lsa_id_list_desc = VF_DESC(gsm0808_lsa_id_list, lsa_id_list_fields);

// ---------------------------------------------------------------------------
// AoIP
// ---------------------------------------------------------------------------

unsigned codec_type_of(const void *s)
{
	// S has to be one codec. For a Speech Codec List that means an entry of codecs, not the list
	// struct, as the cast is unchecked.
	return static_cast<const gsm0808_speech_codec *>(s)->codec_type;
}

// The same three types for which codec_cfg_len gives 2. A type with two configuration octets has
// to be added in both places, or its configuration is coded but has no field here.
int codec_amr(const void *s)
{
	const unsigned t = codec_type_of(s);
	return t == GSM0808_CODEC_FR3 || t == GSM0808_CODEC_HR3 || t == GSM0808_CODEC_HR4;
}

// Matches the types with a single configuration octet in codec_cfg_len, and has to be kept in step
// with it in the same way.
int codec_amr_wb(const void *s)
{
	const unsigned t = codec_type_of(s);
	return t == GSM0808_CODEC_FR5 || t == GSM0808_CODEC_OFR_AMR_WB ||
	       t == GSM0808_CODEC_OHR_AMR_WB;
}

// An extended codec has its own type and two redundancy flags in place of a configuration, and the
// decoder leaves cfg at 0 for it.
int codec_extended(const void *s)
{
	return codec_type_of(s) == GSM0808_CODEC_EXTENDED;
}

// The member cfg is listed twice, under a key that tells how many bits are in use. The two
// conditions share no type, so at most one applies: GSM0808_CODEC_FR3 has s0_s15,
// GSM0808_CODEC_FR5 has s0_s7, and GSM0808_CODEC_FR1 has neither.
constexpr velk_field speech_codec_fields[] = {
	VF_BOOL(gsm0808_speech_codec, fi, "fi"),
	VF_BOOL(gsm0808_speech_codec, pi, "pi"),
	VF_BOOL(gsm0808_speech_codec, pt, "pt"),
	VF_BOOL(gsm0808_speech_codec, tf, "tf"),
	VF_ENUM(gsm0808_speech_codec, codec_type, "codec_type", gsm0808_codec_type_name),
	VF_HEX(gsm0808_speech_codec, cfg, "s0_s15", codec_amr),
	VF_HEX(gsm0808_speech_codec, cfg, "s0_s7", codec_amr_wb),
	VF_ENUM(gsm0808_speech_codec, extended_codec_type, "extended_codec_type",
                gsm0808_extended_codec_type_name, codec_extended),
	VF_BOOL(gsm0808_speech_codec, redundancy_level_2, "redundancy_level_2", codec_extended),
	VF_BOOL(gsm0808_speech_codec, redundancy_level_3, "redundancy_level_3", codec_extended),
};
constexpr velk_value_desc speech_codec_desc = VF_DESC(gsm0808_speech_codec, speech_codec_fields);

// Each entry is described by speech_codec_desc, the description of the single Speech Codec
// element. The conditions are thus tested per entry, and codecs of different types can stand in
// one list.
constexpr velk_field speech_codec_list_fields[] = {
	VF_LIST(gsm0808_speech_codec_list, codecs, count, "codecs", &speech_codec_desc),
};
constexpr velk_value_desc speech_codec_list_desc =
	VF_DESC(gsm0808_speech_codec_list, speech_codec_list_fields);

// One field covers both address families, because addr_len tells them apart: the coder accepts 4
// or 16 octets and nothing else.
constexpr velk_field aoip_fields[] = {
	VF_IPADDR(gsm0808_aoip_transport_address, addr, addr_len, "ip"),
	VF_UINT(gsm0808_aoip_transport_address, port, "port"),
};
constexpr velk_value_desc aoip_desc = VF_DESC(gsm0808_aoip_transport_address, aoip_fields);

constexpr velk_field call_id_fields[] = {VF_UINT(gsm0808_call_id, call_id, "call_id")};
// Also describes the entries of call_id_list_fields below, so the single identifier and the list
// use the same key for a number.
constexpr velk_value_desc call_id_desc = VF_DESC(gsm0808_call_id, call_id_fields);

constexpr velk_field call_id_list_fields[] = {
	VF_LIST(gsm0808_call_id_list, call_ids, count, "call_ids", &call_id_desc),
};
constexpr velk_value_desc call_id_list_desc = VF_DESC(gsm0808_call_id_list, call_id_list_fields);

// Each part is paired with its own length member, in the order in which the coder reads them. A
// length of 0 is valid for any of the three, so an empty part is not an error.
constexpr velk_field gcr_fields[] = {
	VF_BYTES(gsm0808_global_call_reference, network_id, network_id_len, "network_id"),
	VF_BYTES(gsm0808_global_call_reference, node_id, node_id_len, "node_id"),
	VF_BYTES(gsm0808_global_call_reference, call_ref_id, call_ref_id_len, "call_ref_id"),
};
constexpr velk_value_desc gcr_desc = VF_DESC(gsm0808_global_call_reference, gcr_fields);

constexpr velk_field lcls_config_fields[] = {
	VF_ENUM(gsm0808_lcls_config, lcls_config, "lcls_config", gsm0808_lcls_config_name),
};
constexpr velk_value_desc lcls_config_desc = VF_DESC(gsm0808_lcls_config, lcls_config_fields);

constexpr velk_field lcls_csc_fields[] = {
	VF_ENUM(gsm0808_lcls_csc, lcls_csc, "lcls_csc", gsm0808_lcls_csc_name),
};
constexpr velk_value_desc lcls_csc_desc = VF_DESC(gsm0808_lcls_csc, lcls_csc_fields);

constexpr velk_field lcls_bss_status_fields[] = {
	VF_ENUM(gsm0808_lcls_bss_status, lcls_bss_status, "lcls_bss_status",
                gsm0808_lcls_bss_status_name),
};
constexpr velk_value_desc lcls_bss_status_desc =
	VF_DESC(gsm0808_lcls_bss_status, lcls_bss_status_fields);

// ---------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------

using velk::vf::covered;

// Ties element identifiers to descriptions. Several identifiers may share one: gsm_plmn_desc
// serves five of them, which differ in meaning but not in layout. An element described above still
// needs its row here, or gsm0808_value_desc does not lead to it. The entry descriptions, such as
// cell_descs, are left out on purpose, since they are reached through their lists.
constexpr covered covered_ies[] = {
	{GSM0808_IE_CAUSE, &cause_desc},
	{GSM0808_IE_CELL_IDENTIFIER, &cell_id_desc},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, &cell_id_list_desc},
	{GSM0808_IE_CIRCUIT_IDENTITY_CODE, &cic_desc},
	{GSM0808_IE_CHANNEL_TYPE, &channel_type_desc},
	{GSM0808_IE_SPEECH_VERSION, &speech_version_desc},
	{GSM0808_IE_CHOSEN_CHANNEL, &chosen_channel_desc},
	{GSM0808_IE_CURRENT_CHANNEL_TYPE_1, &current_channel_desc},
	{GSM0808_IE_INTERFERENCE_BAND_TO_BE_USED, &interference_band_desc},
	{GSM0808_IE_ENCRYPTION_INFORMATION, &encryption_information_desc},
	{GSM0808_IE_CHOSEN_ENCRYPTION_ALGORITHM, &chosen_encryption_desc},
	{GSM0808_IE_KC128, &kc128_desc},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_2, &classmark_2_desc},
	{GSM0808_IE_IMSI, &imsi_desc},
	{GSM0808_IE_TMSI, &tmsi_desc},
	{GSM0808_IE_PRIORITY, &priority_desc},
	{GSM0808_IE_DOWNLINK_DTX_FLAG, &dl_dtx_desc},
	{GSM0808_IE_PAGING_INFORMATION, &paging_information_desc},
	{GSM0808_IE_LAYER_3_HEADER_INFORMATION, &l3_header_desc},
	{GSM0808_IE_SPEECH_CODEC_LIST, &speech_codec_list_desc},
	{GSM0808_IE_SPEECH_CODEC, &speech_codec_desc},
	{GSM0808_IE_AOIP_TRANSPORT_LAYER_ADDRESS, &aoip_desc},
	{GSM0808_IE_CALL_IDENTIFIER, &call_id_desc},
	{GSM0808_IE_GLOBAL_CALL_REFERENCE, &gcr_desc},
	{GSM0808_IE_LCLS_CONFIGURATION, &lcls_config_desc},
	{GSM0808_IE_LCLS_CONNECTION_STATUS_CONTROL, &lcls_csc_desc},
	{GSM0808_IE_LCLS_BSS_STATUS, &lcls_bss_status_desc},
	{GSM0808_IE_CIPHER_RESPONSE_MODE, &cipher_response_mode_desc},
	{GSM0808_IE_CHANNEL_NEEDED, &channel_needed_desc},
	{GSM0808_IE_EMLPP_PRIORITY, &emlpp_priority_desc},
	{GSM0808_IE_CLASSMARK_INFORMATION_TYPE_1, &classmark_1_desc},
	{GSM0808_IE_RR_CAUSE, &rr_cause_desc},
	{GSM0808_IE_IMEI, &imei_desc},
	{GSM0808_IE_MOBILE_IDENTITY, &gsm_mobile_identity_desc},
	{GSM0808_IE_SELECTED_PLMN_ID, &gsm_plmn_desc},
	{GSM0808_IE_LAST_USED_E_UTRAN_PLMN_ID, &gsm_plmn_desc},
	{GSM0808_IE_SELECTED_OPERATOR, &gsm_plmn_desc},
	{GSM0808_IE_PS_REGISTERED_OPERATOR, &gsm_plmn_desc},
	{GSM0808_IE_CS_REGISTERED_OPERATOR, &gsm_plmn_desc},
	{GSM0808_IE_OLD_LOCATION_AREA_IDENTIFICATION, &gsm_lai_desc},
	{GSM0808_IE_TALKER_PRIORITY, &talker_priority_desc},
	{GSM0808_IE_CIRCUIT_POOL, &circuit_pool_desc},
	{GSM0808_IE_CIRCUIT_POOL_LIST, &circuit_pool_list_desc},
	{GSM0808_IE_CALL_IDENTIFIER_LIST, &call_id_list_desc},
	{GSM0808_IE_DLCI, &dlci_desc},
	{GSM0808_IE_NUMBER_OF_MSS, &number_of_ms_desc},
	{GSM0808_IE_QUEUING_INDICATOR, &queuing_indicator_desc},
	{GSM0808_IE_A_INTERFACE_SELECTOR_FOR_RESET, &a_interface_selector_desc},
	{GSM0808_IE_LSA_IDENTIFIER, &lsa_id_desc},
	{GSM0808_IE_LSA_IDENTIFIER_LIST, &lsa_id_list_desc},
};

// Worked out at compile time from the rows above, so it is ready before any code runs and a lookup
// needs neither a search nor a lock.
constexpr velk::vf::desc_table by_iei = velk::vf::by_iei(covered_ies);

} // namespace

// Indexes the table directly with IEI and makes no range check. The type limits the index to 0 to
// 255, so the table must have an entry for each of these 256 values. The result points to a
// constant that lives as long as the program, and the caller must not free it.
const struct velk_value_desc *gsm0808_value_desc(uint8_t iei)
{
	return by_iei.d[iei];
}
