// SPDX-License-Identifier: Apache-2.0
// DTAP (3GPP TS 24.008, 44.018, 24.011): the element identities and names,
// the message definitions, the element table of each protocol and of each
// message that needs one, the lookups and the facts of each message, all
// built at compile time from the rows of gsm0408_ies.def and
// gsm0408_msgs.def by the named-row template, and checked there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "gsm/gsm0408.h"
#include "gsm/gsm0408_internal.h"
#include "gsm/named_rows_internal.h"

namespace {

using velk::named::el_row;
using velk::named::end_row;
using velk::named::msg_row;

// ---------------------------------------------------------------------------
// Element identities
// ---------------------------------------------------------------------------

constexpr const char *ei_names[] = {
	nullptr,
#define GSM0408_EI(id, name, min, max) name,
#include "gsm/gsm0408_ies.def"
#undef GSM0408_EI
};
// Slot 0 holds no name, so the first row lands at index 1 and an identity indexes the array
// directly. The check compares counts only; two rows that changed places would still pass it.
static_assert(std::size(ei_names) == GSM0408_EI_COUNT, "an identity per row");

// The value lengths each identity allows, for its listings.
struct bounds {
	uint16_t min, max;
};
// Slot 0 is a placeholder here as well, keeping the index equal to the identity. This array
// expands the same rows as ei_names, so the count check above covers it too.
constexpr bounds ei_bounds[] = {
	{0, 0},
#define GSM0408_EI(id, name, min, max) {min, max},
#include "gsm/gsm0408_ies.def"
#undef GSM0408_EI
};
constexpr uint16_t lo(uint16_t ident)
{
	return ei_bounds[ident].min;
}
constexpr uint16_t hi(uint16_t ident)
{
	return ei_bounds[ident].max;
}

// ---------------------------------------------------------------------------
// Messages: the element macros of the rows, then an array per message
// ---------------------------------------------------------------------------

// A layout of a fixed length takes no bounds; the others the identity's.
#define EL(kind, iei, p, n, id, bounded)                                                           \
	el_row{kind,                                                                               \
	       iei,                                                                                \
	       p,                                                                                  \
	       n,                                                                                  \
	       GSM0408_EI_##id,                                                                    \
	       false,                                                                              \
	       (bounded) ? lo(GSM0408_EI_##id) : uint16_t{0},                                      \
	       (bounded) ? hi(GSM0408_EI_##id) : uint16_t{0},                                      \
	       nullptr},
// Elements without a tag carry IEI 0 and are told apart by their position in the message.
#define V(id, n) EL(TLV_TYPE_V, 0, TLV_PRES_M, n, id, false)
#define VL(id) EL(TLV_TYPE_V_LO, 0, TLV_PRES_M, 0, id, false)
#define VH(id) EL(TLV_TYPE_V_HI, 0, TLV_PRES_M, 0, id, false)
#define LV(id) EL(TLV_TYPE_LV, 0, TLV_PRES_M, 0, id, true)
#define LVE(id) EL(TLV_TYPE_LV_E, 0, TLV_PRES_M, 0, id, true)
// Shares its kind with V but is optional, has n = 0 and takes the bounds of its identity, since
// the row fixes no length.
#define REST(id) EL(TLV_TYPE_V, 0, TLV_PRES_O, 0, id, true)
// t is the upper half of the octet, not the whole octet: 8 stands for 0x80 to 0x8f, and the value
// is in the lower four bits.
#define TV1(p, t, id) EL(TLV_TYPE_SINGLE_TV, t, TLV_PRES_##p, 0, id, false)
#define T(p, iei, id) EL(TLV_TYPE_T, iei, TLV_PRES_##p, 0, id, false)
// One value octet gives TLV_TYPE_TV with a stored length of 0, as the kind already implies it; n =
// 3 gives TLV_TYPE_FIXED with 3 stored.
#define TV(p, iei, id, n)                                                                          \
	EL((n) == 1 ? TLV_TYPE_TV : TLV_TYPE_FIXED, iei, TLV_PRES_##p, (n) == 1 ? 0 : (n), id,     \
	   false)
#define TLV(p, iei, id) EL(TLV_TYPE_TLV, iei, TLV_PRES_##p, 0, id, true)
// The length takes two octets, high one first, so 0x01 0x02 means 258.
#define TLVE(p, iei, id) EL(TLV_TYPE_TL16V, iei, TLV_PRES_##p, 0, id, true)

// Each element macro ends in its own comma, so end_row can follow directly. It also keeps the
// array of a message without elements from being empty, which C++ does not allow.
#define GSM0408_MSG(pd, type, id, name, ...)                                                       \
	constexpr el_row els_##pd##_##id[] = {__VA_ARGS__ end_row};
#include "gsm/gsm0408_msgs.def"
#undef GSM0408_MSG

#undef EL
#undef V
#undef VL
#undef VH
#undef LV
#undef LVE
#undef REST
#undef TV1
#undef T
#undef TV
#undef TLV
#undef TLVE

// This second pass drops the element list unexpanded, so the element macros may already be
// undefined. pd and id must paste to the same array name as in the first pass.
constexpr msg_row rows[] = {
#define GSM0408_MSG(pd, type, id, name, ...) {GSM0408_PD_##pd, type, name, els_##pd##_##id},
#include "gsm/gsm0408_msgs.def"
#undef GSM0408_MSG
};

using dtap = velk::named::grouped<rows>;
static_assert(dtap::rows_sound,
              "a message is listed twice or has no name, or its elements break a rule of the "
              "named rows (positional first, IEIs and kinds, at most two listings, one table, "
              "an identity each)");
static_assert(dtap::facts_usable, "a message has more mandatory elements than msg_facts holds");

// The rows are read as written.
constexpr const tlv_msg_def &def_of(uint8_t pd, uint8_t type)
{
	// lookup counts from 1. An entry of 0 would wrap to a huge index, which constant evaluation
	// rejects, so asking for an unlisted message in a check stops the build.
	return dtap::defs[dtap::lookup[dtap::index_of[pd]][type] - 1u];
}
static_assert(def_of(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST).ie_count == 10 &&
                      def_of(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST).ies[0].kind ==
                              TLV_TYPE_V_LO &&
                      def_of(GSM0408_PD_MM, GSM0408_MM_LOCATION_UPDATING_REQUEST).ies[4].ident ==
                              GSM0408_EI_MOBILE_IDENTITY,
              "LOCATION UPDATING REQUEST: five positional elements, then five tagged");
// The same entry 0x08 has different kinds in two messages of one protocol, which is why a table
// per protocol is not enough and these messages need their own.
static_assert(def_of(GSM0408_PD_CC, GSM0408_CC_SETUP).ie_table->entry[0x08].type ==
                      TLV_TYPE_SINGLE_TV,
              "SETUP reads 0x8- as Priority Level");
static_assert(def_of(GSM0408_PD_CC, GSM0408_CC_RELEASE).ie_table->entry[0x08].type == TLV_TYPE_TLV,
              "RELEASE reads 0x08 as Cause");

} // namespace

extern "C" const char *gsm0408_ei_name(uint16_t ident)
{
	// Identity 0 is refused along with those past the end, because its slot holds a null pointer.
	// It is also what gsm0408_ie_ident returns for an unknown protocol.
	return ident > 0 && ident < GSM0408_EI_COUNT ? ei_names[ident] : "unknown element";
}

const tlv_msg_def *velk::gsm0408_find_def(uint8_t pd, uint8_t type, const msg_facts **f)
{
	return dtap::find(pd, type, f);
}

extern "C" const struct tlv_msg_def *gsm0408_msg_def(uint8_t pd, uint8_t type)
{
	// The lookup also hands out the facts of the message; they are dropped here and f is not read.
	const velk::msg_facts *f;
	return velk::gsm0408_find_def(pd, type, &f);
}

extern "C" const char *gsm0408_msg_name(uint8_t pd, uint8_t type)
{
	const tlv_msg_def *d = gsm0408_msg_def(pd, type);
	return d ? d->name : "unknown message";
}

extern "C" const struct tlv_def *gsm0408_att_tlvdef(uint8_t pd)
{
	// The protocol is tested before index_of is used, so an unknown one gives null. The table is
	// that of the whole protocol; a message may read a tag differently through its own ie_table.
	return dtap::known(pd) ? &dtap::group_tables[dtap::index_of[pd]] : nullptr;
}

extern "C" uint16_t gsm0408_ie_ident(uint8_t pd, uint8_t type, uint8_t iei)
{
	if (!dtap::known(pd))
		return 0;
	// The message's own listing goes first, since an IEI can mean something else in another
	// message of the protocol. If it is listed twice, the first entry decides.
	if (const tlv_msg_def *d = gsm0408_msg_def(pd, type)) {
		for (unsigned i = 0; i < d->ie_count; i++)
			if (d->ies[i].iei == iei)
				return d->ies[i].ident;
	}
	// Reached for an unlisted message type as well as for an IEI the message does not list.
	return dtap::group_idents[dtap::index_of[pd]][iei];
}

extern "C" const char *gsm0408_ie_name(uint8_t pd, uint8_t type, uint8_t iei)
{
	return gsm0408_ei_name(gsm0408_ie_ident(pd, type, iei));
}
