/* SPDX-License-Identifier: Apache-2.0 */
/*
 * BSSMAP element values: a struct per covered element, its decoder from the
 * value octets (what the element parser gives, after the tag and length),
 * its encoder back to them, the names of its coded values, and its value
 * description, found by element identifier with gsm0808_value_desc.
 *
 * Contracts, as gsm/values.h gives them for every value layer:
 *   gsm0808_<elem>_dec(out, val, len)  0, or a VELK_VALUE_ERR_* code; reads
 *                                      only VAL[0 .. LEN); *OUT written only
 *                                      on success
 *   gsm0808_<elem>_enc(buf, room, in)  the value length (BUF null: measure
 *                                      only), or an error code; nothing
 *                                      written on an error
 * and decoding then encoding gives back the same octets for every value a
 * decoder accepts. Spare bits must be 0 (VELK_VALUE_ERR_RESERVED), so that
 * this holds.
 *
 * Each struct's comment lists its fields as key, kind (enum velk_field_kind)
 * and meaning: the keys are those of the value description, which the tools
 * use as field names (JSON keys); "shown when" says which fields belong to
 * which form of the value.
 *
 * Name functions (gsm0808_<thing>_name) never return null: a code the
 * standard leaves undefined has a "reserved" (or "unknown") text.
 */
#ifndef VELK_GSM_GSM0808_VALUES_H
#define VELK_GSM_GSM0808_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"
#include "gsm/ident.h"
#include "gsm/values.h"

VELK_BEGIN_DECLS

/*
 * gsm0808_value_desc - the value description of BSSMAP element IEI, or null
 * for an element whose value is not covered (it stays octets). Static;
 * every call for an element returns the same pointer.
 */
VELK_EXPORT const struct velk_value_desc *gsm0808_value_desc(uint8_t iei);

/* ------------------------------------------------------------------------ */
/* Cause                                                                    */
/* ------------------------------------------------------------------------ */

/*
 * Cause: one octet (extension bit 0, a 7-bit cause value whose bits 7-5 are
 * its class), or two octets (extension bit 1, 1ccc0000 with class ccc,
 * then a cause for national use).
 *   extended     BOOL  the two-octet form
 *   cause        ENUM  the cause value (gsm0808_cause_name); shown when not
 *                      extended
 *   cause_class  ENUM  the class (gsm0808_cause_class_name); shown when
 *                      extended
 *   national     HEX   the national cause octet; shown when extended
 */
struct gsm0808_cause {
	uint8_t extended;
	uint8_t cause;
	uint8_t cause_class;
	uint8_t national;
};

/* gsm0808_cause_dec - Errors: TOO_SHORT, TOO_LONG (one-octet form with
 * more, or more than two octets), RESERVED (extension bit set with the low
 * nibble of octet 1 not 0). */
VELK_EXPORT int gsm0808_cause_dec(struct gsm0808_cause *out, const uint8_t *val, size_t len);
/* gsm0808_cause_enc - Errors: INVALID (CAUSE over 0x7f, CAUSE_CLASS over 7,
 * EXTENDED over 1), NO_ROOM. */
VELK_EXPORT int gsm0808_cause_enc(uint8_t *buf, size_t room, const struct gsm0808_cause *in);
/* gsm0808_cause_name - the name of one-octet cause value V ("Call
 * control"); "reserved for international use" / "reserved for national
 * use" for the undefined codes of each class; "unknown" above 0x7f. */
VELK_EXPORT const char *gsm0808_cause_name(unsigned v);
/* gsm0808_cause_class_name - the name of cause class V (0-7), "unknown"
 * above. */
VELK_EXPORT const char *gsm0808_cause_class_name(unsigned v);

/* ------------------------------------------------------------------------ */
/* Cell Identifier, Cell Identifier List                                    */
/* ------------------------------------------------------------------------ */

/* The cell identification discriminator (bits 4-1 of the first octet). */
enum gsm0808_cell_id_disc {
	GSM0808_CELL_ID_CGI = 0x0,          /* PLMN, LAC, CI */
	GSM0808_CELL_ID_LAC_CI = 0x1,       /* LAC, CI */
	GSM0808_CELL_ID_CI = 0x2,           /* CI */
	GSM0808_CELL_ID_NO_CELL = 0x3,      /* no cell: nothing follows */
	GSM0808_CELL_ID_LAI = 0x4,          /* list only: PLMN, LAC */
	GSM0808_CELL_ID_LAC = 0x5,          /* list only: LAC */
	GSM0808_CELL_ID_BSS = 0x6,          /* list only: all cells of the BSS */
	GSM0808_CELL_ID_PLMN_LAC_RNC = 0x8, /* UTRAN/cdma2000 RNC: PLMN, LAC, RNC-ID */
	GSM0808_CELL_ID_RNC = 0x9,          /* UTRAN/cdma2000 RNC: RNC-ID */
	GSM0808_CELL_ID_LAC_RNC = 0xa,      /* UTRAN/cdma2000 RNC: LAC, RNC-ID */
	GSM0808_CELL_ID_SAI = 0xb,          /* Service Area: PLMN, LAC, SAC */
	GSM0808_CELL_ID_UTRAN_CELL = 0xc,   /* UTRAN cell: PLMN, LAC, RNC-ID, CI */
};

/* gsm0808_cell_id_disc_name - the name of discriminator V ("CGI",
 * "LAC and CI" ...), "reserved" for the codes not defined. */
VELK_EXPORT const char *gsm0808_cell_id_disc_name(unsigned v);

/* One cell (or area, or RNC) identification; which fields it carries
 * depends on the discriminator, in this order on the wire: PLMN, LAC,
 * RNC-ID, SAC, CI. */
struct gsm0808_cell {
	struct gsm_plmn plmn;
	uint16_t lac;
	uint16_t rnc_id; /* RNC-ID or Extended RNC-ID */
	uint16_t sac;
	uint16_t ci;
};

/* gsm0808_cell_len - the octets of one cell identification of
 * discriminator DISC (0 for NO_CELL and BSS), or -1 for a discriminator not
 * defined. */
VELK_EXPORT int gsm0808_cell_len(unsigned disc);

/*
 * Cell Identifier: a discriminator and one cell identification.
 *   discriminator  ENUM    enum gsm0808_cell_id_disc
 *                          (gsm0808_cell_id_disc_name)
 *   mcc, mnc       DIGITS  shown for CGI, PLMN_LAC_RNC, SAI, UTRAN_CELL
 *   lac            HEX     shown for all but CI, NO_CELL, RNC
 *   rnc_id         UINT    shown for PLMN_LAC_RNC, RNC, LAC_RNC, UTRAN_CELL
 *   sac            HEX     shown for SAI
 *   ci             HEX     shown for CGI, LAC_CI, CI, UTRAN_CELL
 */
struct gsm0808_cell_id {
	uint8_t discriminator;
	struct gsm0808_cell cell;
};

/* gsm0808_cell_id_dec - Errors: TOO_SHORT, TOO_LONG (the value is not the
 * discriminator's length), RESERVED (spare bits set; a discriminator not
 * defined for a Cell Identifier: LAI, LAC, BSS, 7, 0xd-0xf), BAD_DIGIT. */
VELK_EXPORT int gsm0808_cell_id_dec(struct gsm0808_cell_id *out, const uint8_t *val, size_t len);
/* gsm0808_cell_id_enc - Errors: INVALID (a discriminator not defined for
 * a Cell Identifier, a PLMN not encodable), NO_ROOM. */
VELK_EXPORT int gsm0808_cell_id_enc(uint8_t *buf, size_t room, const struct gsm0808_cell_id *in);

/* The most cells a Cell Identifier List holds: as many as a one-octet
 * length leaves room for in the shortest form (2 octets each). */
#define GSM0808_CELL_ID_LIST_MAX 127

/*
 * Cell Identifier List: a discriminator and the cells, all of its form
 * (none for NO_CELL and BSS).
 *   discriminator  ENUM  enum gsm0808_cell_id_disc
 *   cells_<form>   LIST  the cells, under the key of the discriminator's
 *                        form, each entry with the keys of struct
 *                        gsm0808_cell_id for that form: cells_cgi,
 *                        cells_lac_ci, cells_ci, cells_lai, cells_lac,
 *                        cells_plmn_lac_rnc, cells_rnc, cells_lac_rnc,
 *                        cells_sai, cells_utran_cell (NO_CELL and BSS
 *                        have none)
 */
struct gsm0808_cell_id_list {
	uint8_t discriminator;
	uint8_t count;
	struct gsm0808_cell cells[GSM0808_CELL_ID_LIST_MAX];
};

/* gsm0808_cell_id_list_dec - Errors: TOO_SHORT (empty), TOO_LONG (octets
 * that do not make a whole cell; any for NO_CELL and BSS), RESERVED (spare
 * bits set, a discriminator not defined), BAD_DIGIT, LIST_BOUND. */
VELK_EXPORT int gsm0808_cell_id_list_dec(struct gsm0808_cell_id_list *out, const uint8_t *val,
                                         size_t len);
/* gsm0808_cell_id_list_enc - Errors: INVALID (discriminator not defined,
 * COUNT over the bound, or not 0 for NO_CELL and BSS; a PLMN not
 * encodable), NO_ROOM. */
VELK_EXPORT int gsm0808_cell_id_list_enc(uint8_t *buf, size_t room,
                                         const struct gsm0808_cell_id_list *in);

VELK_END_DECLS

#endif /* VELK_GSM_GSM0808_VALUES_H */
