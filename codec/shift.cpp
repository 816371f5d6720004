// SPDX-License-Identifier: Apache-2.0
// The shift functions: take one element off the front of a cursor's run.

#include <climits>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"

using velk::hdr_fits;
using velk::value_fits;

namespace {

// A run that is empty or ends inside the element: it counts as consumed
// whole, so a caller's loop ends instead of meeting the same bytes again.
// The outputs are not touched.
int cut(const uint8_t **data, size_t *data_len)
{
	if (*data_len) {
		*data += *data_len;
		*data_len = 0;
	}
	return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
}

// Moves the cursor past an element of GROSS bytes (at most INT_MAX, checked
// by the caller) and returns GROSS.
int take(const uint8_t **data, size_t *data_len, size_t gross)
{
	*data += gross;
	*data_len -= gross;
	return static_cast<int>(gross);
}

// A TLV element at the cursor, whose tag the caller has looked at already if
// it cares. The gross length is at most 257.
int take_tlv(const uint8_t **data, size_t *data_len, uint8_t *tag, const uint8_t **value,
             size_t *value_len)
{
	const uint8_t *p = *data;
	const size_t left = *data_len;

	if (!hdr_fits(left, 2))
		return cut(data, data_len);
	const size_t len = p[1];
	if (!value_fits(left, 2, len))
		return cut(data, data_len);
	if (tag)
		*tag = p[0];
	if (value)
		*value = p + 2;
	if (value_len)
		*value_len = len;
	return take(data, data_len, 2 + len);
}

} // namespace

extern "C" int velk_shift_lv(const uint8_t **data, size_t *data_len, const uint8_t **value,
                             size_t *value_len)
{
	const uint8_t *p = *data;
	const size_t left = *data_len;

	if (!hdr_fits(left, 1))
		return cut(data, data_len);
	const size_t len = p[0];
	if (!value_fits(left, 1, len))
		return cut(data, data_len);
	if (value)
		*value = p + 1;
	if (value_len)
		*value_len = len;
	return take(data, data_len, 1 + len);
}

extern "C" int velk_shift_tlv(const uint8_t **data, size_t *data_len, uint8_t *tag,
                              const uint8_t **value, size_t *value_len)
{
	return take_tlv(data, data_len, tag, value, value_len);
}

extern "C" int velk_shift_v_fixed(const uint8_t **data, size_t *data_len, size_t len,
                                  const uint8_t **value)
{
	if (!value_fits(*data_len, 0, len) || len > INT_MAX)
		return cut(data, data_len);
	if (value)
		*value = *data;
	return take(data, data_len, len);
}

extern "C" int velk_match_shift_tlv(const uint8_t **data, size_t *data_len, uint8_t tag,
                                    const uint8_t **value, size_t *value_len)
{
	if (!hdr_fits(*data_len, 1))
		return cut(data, data_len);
	if ((*data)[0] != tag)
		return 0;
	return take_tlv(data, data_len, nullptr, value, value_len);
}

extern "C" int velk_match_shift_tv_fixed(const uint8_t **data, size_t *data_len, uint8_t tag,
                                         size_t len, const uint8_t **value)
{
	const uint8_t *p = *data;
	const size_t left = *data_len;

	if (!hdr_fits(left, 1))
		return cut(data, data_len);
	if (p[0] != tag)
		return 0;
	if (!value_fits(left, 1, len) || len > INT_MAX - 1)
		return cut(data, data_len);
	if (value)
		*value = p + 1;
	return take(data, data_len, 1 + len);
}
