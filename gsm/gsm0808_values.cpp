// SPDX-License-Identifier: Apache-2.0
// BSSMAP element values: the decoders and encoders of Cause and of the cell
// identifications.

#include "gsm/gsm0808_values.h"

#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using namespace velk::vf;
using namespace velk::values;

// ---------------------------------------------------------------------------
// Cause
// ---------------------------------------------------------------------------

int gsm0808_cause_dec(struct gsm0808_cause *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	struct gsm0808_cause c = {};
	// The top bit selects the form. For example, d0 2a gives class 5 and national 0x2a, while 20
	// alone gives cause 0x20.
	if (val[0] & 0x80) {
		if (const int rc = fixed_len(len, 2))
			return rc;
		// The struct has no place for these bits, so accepting them would lose them on encoding.
		if (val[0] & 0x0f)
			return VELK_VALUE_ERR_RESERVED;
		c.extended = 1;
		c.cause_class = (val[0] >> 4) & 0x07;
		c.national = val[1];
	} else {
		if (len > 1)
			return VELK_VALUE_ERR_TOO_LONG;
		c.cause = val[0];
	}
	*out = c;
	return 0;
}

int gsm0808_cause_enc(uint8_t *buf, size_t room, const struct gsm0808_cause *in)
{
	// All limits apply in both forms, so an unused field must be in range too. A cause of 0x80
	// would set the extension bit and read back as the two-octet form.
	if (!in || in->extended > 1 || in->cause > 0x7f || in->cause_class > 7)
		return VELK_VALUE_ERR_INVALID;
	const size_t n = in->extended ? 2 : 1;
	if (const int rc = room_for(buf, room, n))
		return rc;
	// A null buf that passes room_for gets the length without a write.
	if (buf) {
		if (in->extended) {
			// The shift binds before the OR: class 5 gives 0x80 | 0x50 = 0xd0.
			buf[0] = static_cast<uint8_t>(0x80 | in->cause_class << 4);
			buf[1] = in->national;
		} else {
			buf[0] = in->cause;
		}
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Cell identifications
// ---------------------------------------------------------------------------

namespace {

// What one cell identification of a discriminator carries.
enum : uint8_t {
	HAS_PLMN = 1,
	HAS_LAC = 2,
	HAS_RNC = 4,
	HAS_SAC = 8,
	HAS_CI = 16,
	// Makes the forms of NO_CELL and BSS non-zero although they carry no fields, which leaves 0
	// free to mean an undefined discriminator.
	DEFINED = 32,    // a discriminator the standard defines
	IN_CELL_ID = 64, // one the Cell Identifier (not only the list) takes
};

// The one place that ties a discriminator to its layout: lengths, decoding and encoding all follow
// the flags returned here. Any value above 0xc, or 7, gives 0.
constexpr uint8_t form_of(unsigned disc)
{
	constexpr uint8_t c = DEFINED | IN_CELL_ID, l = DEFINED;
	switch (disc) {
	case GSM0808_CELL_ID_CGI:
		return c | HAS_PLMN | HAS_LAC | HAS_CI;
	case GSM0808_CELL_ID_LAC_CI:
		return c | HAS_LAC | HAS_CI;
	case GSM0808_CELL_ID_CI:
		return c | HAS_CI;
	case GSM0808_CELL_ID_NO_CELL:
		return c;
	case GSM0808_CELL_ID_LAI:
		return l | HAS_PLMN | HAS_LAC;
	case GSM0808_CELL_ID_LAC:
		return l | HAS_LAC;
	case GSM0808_CELL_ID_BSS:
		return l;
	case GSM0808_CELL_ID_PLMN_LAC_RNC:
		return c | HAS_PLMN | HAS_LAC | HAS_RNC;
	case GSM0808_CELL_ID_RNC:
		return c | HAS_RNC;
	case GSM0808_CELL_ID_LAC_RNC:
		return c | HAS_LAC | HAS_RNC;
	case GSM0808_CELL_ID_SAI:
		return c | HAS_PLMN | HAS_LAC | HAS_SAC;
	case GSM0808_CELL_ID_UTRAN_CELL:
		return c | HAS_PLMN | HAS_LAC | HAS_RNC | HAS_CI;
	default:
		return 0;
	}
}

// Sums the fields of the form: CGI gives 3 + 2 + 2 = 7 and UTRAN_CELL 3 + 2 + 2 + 2 = 9. It must
// agree with the steps cell_dec and cell_enc take, since callers size their buffers by it.
constexpr size_t cell_len(uint8_t form)
{
	return (form & HAS_PLMN ? 3 : 0) + (form & HAS_LAC ? 2 : 0) + (form & HAS_RNC ? 2 : 0) +
	       (form & HAS_SAC ? 2 : 0) + (form & HAS_CI ? 2 : 0);
}

// Read one cell of FORM from VAL (cell_len(FORM) octets there).
int cell_dec(gsm0808_cell *c, uint8_t form, const uint8_t *val)
{
	*c = {};
	if (form & HAS_PLMN) {
		if (const int rc = gsm_plmn_dec(&c->plmn, val, GSM_PLMN_LEN))
			return rc;
		val += GSM_PLMN_LEN;
	}
	// Captures val by reference, so each call moves on to the next field. The order of the tests
	// below is therefore the wire order.
	auto take16 = [&val](uint16_t &f) {
		f = get16(val);
		val += 2;
	};
	if (form & HAS_LAC)
		take16(c->lac);
	if (form & HAS_RNC)
		take16(c->rnc_id);
	if (form & HAS_SAC)
		take16(c->sac);
	if (form & HAS_CI)
		take16(c->ci);
	return 0;
}

// Check one cell of FORM for encoding: 0 or INVALID.
int cell_check(const gsm0808_cell *c, uint8_t form)
{
	// A dry run with no buffer. Only the PLMN can fail, as the other fields fill their 16 bits
	// with any value.
	if ((form & HAS_PLMN) && gsm_plmn_enc(nullptr, 0, &c->plmn) < 0)
		return VELK_VALUE_ERR_INVALID;
	return 0;
}

// Write one checked cell of FORM at BUF (cell_len(FORM) octets there).
void cell_enc(uint8_t *buf, const gsm0808_cell *c, uint8_t form)
{
	if (form & HAS_PLMN) {
		// The result can be ignored because the encoders run cell_check first.
		gsm_plmn_enc(buf, GSM_PLMN_LEN, &c->plmn);
		buf += GSM_PLMN_LEN;
	}
	auto give16 = [&buf](uint16_t f) {
		put16(buf, f);
		buf += 2;
	};
	if (form & HAS_LAC)
		give16(c->lac);
	if (form & HAS_RNC)
		give16(c->rnc_id);
	if (form & HAS_SAC)
		give16(c->sac);
	if (form & HAS_CI)
		give16(c->ci);
}

} // namespace

int gsm0808_cell_len(unsigned disc)
{
	// Testing form rather than the length keeps a defined but empty cell (0) apart from an
	// undefined discriminator (-1).
	const uint8_t form = form_of(disc);
	return form ? static_cast<int>(cell_len(form)) : -1;
}

int gsm0808_cell_id_dec(struct gsm0808_cell_id *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	const uint8_t form = form_of(val[0] & 0x0f);
	// Once the upper bits are known to be 0, val[0] is the discriminator itself and can be stored
	// unmasked.
	if ((val[0] & 0xf0) || !(form & IN_CELL_ID))
		return VELK_VALUE_ERR_RESERVED;
	// The discriminator octet is not part of the cell, so a CGI value must have 1 + 7 = 8 octets.
	if (const int rc = fixed_len(len - 1, cell_len(form)))
		return rc;
	// Decoded into a local, so that a bad PLMN leaves *out untouched.
	struct gsm0808_cell_id id;
	id.discriminator = val[0];
	if (const int rc = cell_dec(&id.cell, form, val + 1))
		return rc;
	*out = id;
	return 0;
}

int gsm0808_cell_id_enc(uint8_t *buf, size_t room, const struct gsm0808_cell_id *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	// Not masked, unlike in decoding: a discriminator such as 0x10 finds no form and is refused.
	const uint8_t form = form_of(in->discriminator);
	if (!(form & IN_CELL_ID) || cell_check(&in->cell, form))
		return VELK_VALUE_ERR_INVALID;
	const size_t n = 1 + cell_len(form);
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		buf[0] = in->discriminator;
		cell_enc(buf + 1, &in->cell, form);
	}
	return static_cast<int>(n);
}

int gsm0808_cell_id_list_dec(struct gsm0808_cell_id_list *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	const uint8_t form = form_of(val[0] & 0x0f);
	if ((val[0] & 0xf0) || !form)
		return VELK_VALUE_ERR_RESERVED;
	const size_t each = cell_len(form), rest = len - 1;
	// The zero case is split off because a remainder by 0 is undefined. For LAC_CI cells of 4
	// octets, 10 octets leave 2 over and are refused.
	if (each == 0 ? rest != 0 : rest % each != 0)
		return VELK_VALUE_ERR_TOO_LONG;
	const size_t count = each ? rest / each : 0;
	// Protects the cells array and also keeps the later cast of count to uint8_t exact.
	if (count > GSM0808_CELL_ID_LIST_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	// *OUT is written only once the whole list decodes: the list is large,
	// so it is checked in a first pass and then written in place.
	for (size_t i = 0; i < count; i++) {
		gsm0808_cell c;
		if (const int rc = cell_dec(&c, form, val + 1 + i * each))
			return rc;
	}
	out->discriminator = val[0];
	out->count = static_cast<uint8_t>(count);
	// Cannot fail, since the same octets decoded in the first pass. Entries from count on keep
	// their old contents.
	for (size_t i = 0; i < count; i++)
		cell_dec(&out->cells[i], form, val + 1 + i * each);
	return 0;
}

int gsm0808_cell_id_list_enc(uint8_t *buf, size_t room, const struct gsm0808_cell_id_list *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const uint8_t form = form_of(in->discriminator);
	// The count must be bounded before the loop below reads that many cells.
	if (!form || in->count > GSM0808_CELL_ID_LIST_MAX)
		return VELK_VALUE_ERR_INVALID;
	const size_t each = cell_len(form);
	// Such cells would add no octets, so the count would silently be lost.
	if (each == 0 && in->count != 0)
		return VELK_VALUE_ERR_INVALID;
	for (size_t i = 0; i < in->count; i++)
		if (cell_check(&in->cells[i], form))
			return VELK_VALUE_ERR_INVALID;
	// Three LAC_CI cells take 1 + 3 * 4 = 13 octets.
	const size_t n = 1 + in->count * each;
	// cell_enc checks no bounds, so room for the whole list has to be settled before the first
	// write.
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		buf[0] = in->discriminator;
		for (size_t i = 0; i < in->count; i++)
			cell_enc(buf + 1 + i * each, &in->cells[i], form);
	}
	return static_cast<int>(n);
}
