/* SPDX-License-Identifier: Apache-2.0 */
/*
 * Calls that pass a plain number as an enum tlv_kind, as a C caller may: in
 * C the enum is an integer type and every value of it is one the library
 * must take. In C++ a value outside the range of the enumerators is not a
 * valid tlv_kind at all (UndefinedBehaviorSanitizer reports its load), so
 * the C++ tests pass such values through these functions.
 */
#include "tests/codec/raw_kind.h"

const char *raw_kind_name(unsigned kind)
{
	return tlv_kind_name((enum tlv_kind)kind);
}

int raw_msg_parse_run_unknown(struct tlv_msg *m, const struct tlv_def *def,
                              const struct tlv_msg_def *mdef, uint8_t type, const uint8_t *data,
                              size_t len, size_t ies_offset, unsigned unknown_as)
{
	return tlv_msg_parse_run_unknown(m, def, mdef, type, data, len, ies_offset,
	                                 (enum tlv_kind)unknown_as);
}
