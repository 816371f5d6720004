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
	return !static_cast<const gsm0808_cause *>(s)->extended;
}

int cause_two_octets(const void *s)
{
	return static_cast<const gsm0808_cause *>(s)->extended;
}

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
	return ((d == D) || ...);
}

unsigned cell_id_disc(const void *s)
{
	return static_cast<const gsm0808_cell_id *>(s)->discriminator;
}

int id_plmn(const void *s)
{
	return disc_in<0x0, 0x8, 0xb, 0xc>(cell_id_disc(s));
}

int id_lac(const void *s)
{
	return disc_in<0x0, 0x1, 0x8, 0xa, 0xb, 0xc>(cell_id_disc(s));
}

int id_rnc(const void *s)
{
	return disc_in<0x8, 0x9, 0xa, 0xc>(cell_id_disc(s));
}

int id_sac(const void *s)
{
	return disc_in<0xb>(cell_id_disc(s));
}

int id_ci(const void *s)
{
	return disc_in<0x0, 0x1, 0x2, 0xc>(cell_id_disc(s));
}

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
constexpr velk_field cell_plmn_lac_ci[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
	CELL_F(HEX, ci, "ci"),
};
constexpr velk_field cell_lac_ci[] = {CELL_F(HEX, lac, "lac"), CELL_F(HEX, ci, "ci")};
constexpr velk_field cell_ci[] = {CELL_F(HEX, ci, "ci")};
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
constexpr velk_field cell_sai[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"),
	CELL_F(DIGITS, plmn.mnc, "mnc"),
	CELL_F(HEX, lac, "lac"),
	CELL_F(HEX, sac, "sac"),
};
constexpr velk_field cell_utran[] = {
	CELL_F(DIGITS, plmn.mcc, "mcc"), CELL_F(DIGITS, plmn.mnc, "mnc"), CELL_F(HEX, lac, "lac"),
	CELL_F(UINT, rnc_id, "rnc_id"),  CELL_F(HEX, ci, "ci"),
};
#undef CELL_F

#define CELL_DESC(name, fields)                                                                    \
	{                                                                                          \
		name, sizeof(gsm0808_cell), fields, sizeof(fields) / sizeof(fields[0]), nullptr,   \
			nullptr                                                                    \
	}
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

template <unsigned D> int list_is(const void *s)
{
	return static_cast<const gsm0808_cell_id_list *>(s)->discriminator == D;
}

#define CELL_LIST(key, disc, i)                                                                    \
	VF_LIST(gsm0808_cell_id_list, cells, count, key, &cell_descs[i], list_is<disc>)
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
// Lookup
// ---------------------------------------------------------------------------

struct covered {
	uint8_t iei;
	const velk_value_desc *desc;
};

constexpr covered covered_ies[] = {
	{GSM0808_IE_CAUSE, &cause_desc},
	{GSM0808_IE_CELL_IDENTIFIER, &cell_id_desc},
	{GSM0808_IE_CELL_IDENTIFIER_LIST, &cell_id_list_desc},
};

constexpr auto by_iei = [] {
	struct table {
		const velk_value_desc *d[256];
	} t{};
	for (const covered &c : covered_ies)
		t.d[c.iei] = c.desc;
	return t;
}();

} // namespace

const struct velk_value_desc *gsm0808_value_desc(uint8_t iei)
{
	return by_iei.d[iei];
}
