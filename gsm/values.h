/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Element values: what the value octets of an element say, as a plain struct
 * a caller fills and reads, with a decoder from the value octets and an
 * encoder back to them.
 *
 * Each protocol's value layer (gsm/gsm0808_values.h and the others) gives,
 * for each element it covers:
 *
 *   struct <proto>_<elem>                 plain data, no pointers; a list is
 *                                         a count plus a fixed array whose
 *                                         bound is a documented constant
 *   int <proto>_<elem>_dec(struct *out, const uint8_t *val, size_t len)
 *                                         0, or a VELK_VALUE_ERR_* code; reads
 *                                         only VAL[0 .. LEN); *OUT is written
 *                                         only on success
 *   int <proto>_<elem>_enc(uint8_t *buf, size_t room, const struct *in)
 *                                         the value length; BUF null measures
 *                                         only; ROOM short gives
 *                                         VELK_VALUE_ERR_NO_ROOM; a struct
 *                                         that cannot be encoded gives its
 *                                         error; nothing written on an error
 *   const char *<proto>_<thing>_name(unsigned v)
 *                                         for a coded field: the name of V,
 *                                         static text, never null; a text
 *                                         such as "reserved" for a value the
 *                                         coding leaves unnamed
 *
 * and a value description (struct velk_value_desc) per element, found by
 * element identifier with <proto>_value_desc(iei), through which a program
 * shows and reads any covered value without knowing its struct: every field
 * with a stable key, its place in the struct, how to show it, and the names
 * of its coded values. velk-decode and velk-encode are built on it.
 *
 * This is the contract of every such function; a null OUT or IN, or a null
 * VAL with LEN not 0, gives VELK_VALUE_ERR_INVALID. The comment above each
 * function in a protocol's header says only what is its own: the errors a
 * value or a struct gives, named without the VELK_VALUE_ERR_ prefix
 * (TOO_SHORT, RESERVED ...), the length an encoder returns, the text a name
 * function gives for a value without a name.
 *
 * Decoding a value and encoding the struct gives back the same octets, for
 * every value a decoder accepts.
 *
 * The shared codings (PLMN identity, LAI, RAI, CGI, Mobile Identity, BCD
 * digit strings) are in gsm/ident.h.
 */
#ifndef VELK_GSM_VALUES_H
#define VELK_GSM_VALUES_H

#include <stddef.h>
#include <stdint.h>

#include "core/defs.h"

VELK_BEGIN_DECLS

/* Error codes of the value decoders and encoders (negative; distinct from the
 * VELK_TLVP_ERR_* codes of the element parser). */
#define VELK_VALUE_ERR_TOO_SHORT (-20) /* the value ends before a field */
#define VELK_VALUE_ERR_TOO_LONG (-21)  /* octets left over the coding allows */
#define VELK_VALUE_ERR_RESERVED                                                                    \
	(-22) /* a reserved or spare value where the
                                          standard forbids it */
#define VELK_VALUE_ERR_BAD_DIGIT                                                                   \
	(-23)                           /* a BCD digit outside 0-9 (or the
                                          filler where none may stand) */
#define VELK_VALUE_ERR_LIST_BOUND (-24) /* a list longer than its struct holds */
#define VELK_VALUE_ERR_NO_ROOM (-25)    /* encode: ROOM shorter than the value */
#define VELK_VALUE_ERR_INVALID                                                                     \
	(-26)                            /* encode: a field outside its range;
                                           or a null argument */
#define VELK_VALUE_ERR_NOT_COVERED (-27) /* no value coding for this element */

/* velk_value_strerror - a short text for a VELK_VALUE_ERR_* code ("value too
 * short"), or "unknown error". Never null; static text. */
VELK_EXPORT const char *velk_value_strerror(int err);

/* How a field is stored and shown. */
enum velk_field_kind {
	VELK_FIELD_UINT = 1, /* unsigned integer of SIZE octets (1, 2, 4 or 8)
	                        in host order; shown in decimal */
	VELK_FIELD_HEX,      /* as UINT, shown in hex (TLLI, TMSI, references) */
	VELK_FIELD_ENUM,     /* as UINT, a coded value: NAME gives its name */
	VELK_FIELD_BOOL,     /* as UINT, 0 or 1 */
	VELK_FIELD_DIGITS,   /* char[SIZE], NUL-terminated digits ("26201") */
	VELK_FIELD_BYTES,    /* uint8_t[SIZE], the first COUNT of them used:
	                        COUNT is a UINT of COUNT_SIZE octets at
	                        COUNT_OFFSET; shown in hex */
	VELK_FIELD_STRUCT,   /* a nested struct at OFFSET, described by SUB */
	VELK_FIELD_LIST,     /* an array of MAX structs of ELEM_SIZE octets at
	                        OFFSET, described by SUB, the first COUNT used
	                        (COUNT as for BYTES) */
	VELK_FIELD_IPADDR,   /* uint8_t[16] at OFFSET, an IPv4 (first 4) or IPv6
	                        address as COUNT says (4 or 16); shown as text */
};

struct velk_value_desc;

/* One field of a value struct. */
struct velk_field {
	const char *key;       /* stable key, lower case with underscores ("mcc") */
	uint8_t kind;          /* enum velk_field_kind */
	uint8_t size;          /* octets of the integer, or of the array */
	uint16_t offset;       /* offsetof the field in its struct */
	uint16_t count_offset; /* BYTES, LIST, IPADDR: where the count is */
	uint8_t count_size;    /* and its size in octets */
	uint16_t elem_size;    /* LIST: sizeof one entry */
	uint16_t max;          /* LIST: entries the array holds */
	/* ENUM: the name of a coded value, never null; null for other kinds */
	const char *(*name)(unsigned value);
	const struct velk_value_desc *sub; /* STRUCT, LIST */
	/* null, or whether the field means anything in this struct (a field of
	 * one discriminator's form only): a field not shown is left out of the
	 * output and not read by an encoder from text */
	int (*shown)(const void *s);
};

/* A value struct: its fields, and the element's decoder and encoder through
 * void pointers to the struct. DEC and ENC are null in a description that
 * only describes a nested struct or a list entry (the element's coder codes
 * it); the description of an element has both. */
struct velk_value_desc {
	const char *name; /* "gsm0808_cause" */
	size_t size;      /* sizeof the struct */
	const struct velk_field *fields;
	size_t field_count;
	int (*dec)(void *out, const uint8_t *val, size_t len);
	int (*enc)(uint8_t *buf, size_t room, const void *in);
};

/* velk_field_get - the integer field F of the struct at S (UINT, HEX, ENUM,
 * BOOL, and the count of BYTES, LIST, IPADDR with COUNT set). */
VELK_EXPORT uint64_t velk_field_get(const void *s, const struct velk_field *f, int count);

/* velk_field_set - store V in the integer field F of S (or its count with
 * COUNT set). Returns 0, or VELK_VALUE_ERR_INVALID when V does not fit the
 * field's size (S is then untouched). */
VELK_EXPORT int velk_field_set(void *s, const struct velk_field *f, int count, uint64_t v);

VELK_END_DECLS

#endif /* VELK_GSM_VALUES_H */
