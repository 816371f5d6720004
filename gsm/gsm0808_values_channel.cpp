// SPDX-License-Identifier: Apache-2.0
// BSSMAP element values of variable layout: Channel Type, Encryption
// Information, Speech Codec (List), AoIP Transport Layer Address and Global
// Call Reference.

#include <cstring>

#include "gsm/gsm0808_values.h"
#include "gsm/value_coding_internal.h"
#include "gsm/value_fields_internal.h"

using namespace velk::vf;
using namespace velk::values;

namespace {

// Both chains in a Channel Type use this bit. The speech encoder sets it again from the position
// in the list, so a stored speech version must leave it clear.
constexpr uint8_t ext_bit = 0x80;

// The length of the chain of octets from VAL[0] whose bit 8 says another
// octet follows, up to and with the first octet without it; 0 when the chain
// runs past LEN.
size_t chain_len(const uint8_t *val, size_t len)
{
	// The octets 81 82 03 give 3 and 81 82 alone gives 0. LEN 0 also gives 0, so callers need one
	// test for both a missing and an unfinished chain.
	for (size_t i = 0; i < len; i++)
		if (!(val[i] & ext_bit))
			return i + 1;
	return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Channel Type
// ---------------------------------------------------------------------------

int gsm0808_channel_type_dec(struct gsm0808_channel_type *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len < 2)
		return VELK_VALUE_ERR_TOO_SHORT;
	// The indicator is the low four bits. With the upper four refused here, the whole octet can be
	// stored and compared as it is.
	if (val[0] & 0xf0)
		return VELK_VALUE_ERR_RESERVED;
	// The value is built in a local and copied at the end, so a rejected value leaves *OUT without
	// a partial result. Zeroing it keeps the members of the other forms at 0.
	struct gsm0808_channel_type ct = {};
	ct.speech_data_indicator = val[0];
	ct.channel_rate_type = val[1];
	const uint8_t *rest = val + 2;
	const size_t n = len - 2;
	switch (ct.speech_data_indicator) {
	case GSM0808_CHAN_SPEECH:
	case GSM0808_CHAN_SPEECH_CTM: {
		const size_t c = chain_len(rest, n);
		if (c == 0)
			return VELK_VALUE_ERR_TOO_SHORT;
		// The chain must end exactly on the last octet; anything after it belongs to no field.
		if (c < n)
			return VELK_VALUE_ERR_TOO_LONG;
		if (c > GSM0808_PERMITTED_SPEECH_MAX)
			return VELK_VALUE_ERR_LIST_BOUND;
		ct.permitted_count = static_cast<uint8_t>(c);
		// Bit 8 only links the list, so it is dropped: the octets 81 05 become versions 1 and 5.
		for (size_t i = 0; i < c; i++)
			ct.permitted[i].speech_version = rest[i] & 0x7f;
		break;
	}
	case GSM0808_CHAN_DATA: {
		const size_t c = chain_len(rest, n);
		if (c == 0)
			return VELK_VALUE_ERR_TOO_SHORT;
		if (c < n)
			return VELK_VALUE_ERR_TOO_LONG;
		// C is at least 1 here, so the subtraction cannot wrap. The rate octet is part of the
		// chain but not of data_ext.
		if (c - 1 > GSM0808_CHANNEL_DATA_EXT_MAX)
			return VELK_VALUE_ERR_LIST_BOUND;
		// A rate octet of 0xc5 gives non_transparent 1 and data_rate 5, and its bit 8 says that
		// data_ext is not empty.
		ct.non_transparent = (rest[0] >> 6) & 1;
		ct.data_rate = rest[0] & 0x3f;
		ct.data_ext_len = static_cast<uint8_t>(c - 1);
		// These octets keep their bit 8, unlike the speech versions, so the encoder checks the
		// chain instead of rebuilding it.
		std::memcpy(ct.data_ext, rest + 1, c - 1);
		break;
	}
	case GSM0808_CHAN_SIGNALLING:
		if (n > 1)
			return VELK_VALUE_ERR_TOO_LONG;
		if (n == 1 && rest[0] != 0)
			return VELK_VALUE_ERR_RESERVED;
		// Records whether the optional zero octet was there, so that encoding gives back the same
		// length.
		ct.spare_octet = n == 1;
		break;
	default:
		return VELK_VALUE_ERR_RESERVED;
	}
	*out = ct;
	return 0;
}

// Validates the struct and adds up the length in a first switch, asks room_for, and only then
// writes in a second switch. A null BUF that passes room_for yields just the length.
int gsm0808_channel_type_enc(uint8_t *buf, size_t room, const struct gsm0808_channel_type *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	size_t n = 2;
	switch (in->speech_data_indicator) {
	case GSM0808_CHAN_SPEECH:
	case GSM0808_CHAN_SPEECH_CTM:
		if (in->permitted_count == 0 || in->permitted_count > GSM0808_PERMITTED_SPEECH_MAX)
			return VELK_VALUE_ERR_INVALID;
		for (size_t i = 0; i < in->permitted_count; i++)
			if (in->permitted[i].speech_version & ext_bit)
				return VELK_VALUE_ERR_INVALID;
		n += in->permitted_count;
		break;
	case GSM0808_CHAN_DATA:
		if (in->non_transparent > 1 || in->data_rate > 0x3f ||
		    in->data_ext_len > GSM0808_CHANNEL_DATA_EXT_MAX)
			return VELK_VALUE_ERR_INVALID;
		// The octets after the rate octet chain up to their last.
		for (size_t i = 0; i < in->data_ext_len; i++)
			if (!(in->data_ext[i] & ext_bit) != (i + 1 == in->data_ext_len))
				return VELK_VALUE_ERR_INVALID;
		n += 1 + in->data_ext_len;
		break;
	case GSM0808_CHAN_SIGNALLING:
		if (in->spare_octet > 1)
			return VELK_VALUE_ERR_INVALID;
		n += in->spare_octet;
		break;
	default:
		return VELK_VALUE_ERR_INVALID;
	}
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (!buf)
		return static_cast<int>(n);
	buf[0] = in->speech_data_indicator;
	buf[1] = in->channel_rate_type;
	switch (in->speech_data_indicator) {
	case GSM0808_CHAN_DATA:
		// Bit 8 is derived from data_ext_len, not stored: non_transparent 1, data_rate 5 and one
		// further octet give 0xc5.
		buf[2] = static_cast<uint8_t>((in->data_ext_len ? ext_bit : 0) |
		                              in->non_transparent << 6 | in->data_rate);
		std::memcpy(buf + 3, in->data_ext, in->data_ext_len);
		break;
	case GSM0808_CHAN_SIGNALLING:
		if (in->spare_octet)
			buf[2] = 0;
		break;
	// Only the two speech indicators get here, as the first switch has refused undefined ones.
	// Each version but the last gets bit 8.
	default:
		for (size_t i = 0; i < in->permitted_count; i++)
			buf[2 + i] =
				static_cast<uint8_t>((i + 1 < in->permitted_count ? ext_bit : 0) |
			                             in->permitted[i].speech_version);
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Encryption Information
// ---------------------------------------------------------------------------

int gsm0808_encryption_information_dec(struct gsm0808_encryption_information *out,
                                       const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	// Has to come before the LEN - 1 below, which would wrap for an empty value.
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	if (len - 1 > GSM0808_ENCRYPTION_KEY_MAX)
		return VELK_VALUE_ERR_LIST_BOUND;
	for (int i = 0; i < 8; i++)
		out->permitted[i] = (val[0] >> i) & 1;
	out->key_len = static_cast<uint8_t>(len - 1);
	std::memcpy(out->key, val + 1, len - 1);
	return 0;
}

int gsm0808_encryption_information_enc(uint8_t *buf, size_t room,
                                       const struct gsm0808_encryption_information *in)
{
	if (!in || in->key_len > GSM0808_ENCRYPTION_KEY_MAX)
		return VELK_VALUE_ERR_INVALID;
	uint8_t bitmap = 0;
	for (int i = 0; i < 8; i++) {
		// A larger number would spill into a neighbour's bit: 2 in permitted[1] shifts to 0x04,
		// which is the bit of permitted[2].
		if (in->permitted[i] > 1)
			return VELK_VALUE_ERR_INVALID;
		bitmap = static_cast<uint8_t>(bitmap | in->permitted[i] << i);
	}
	const size_t n = 1 + size_t{in->key_len};
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		buf[0] = bitmap;
		std::memcpy(buf + 1, in->key, in->key_len);
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Speech Codec, Speech Codec List
// ---------------------------------------------------------------------------

namespace {

// The octets of the configuration that follows octet 1 of a codec type:
// 0, 1 or 2; -1 for a type not defined (whose length is unknown).
int codec_cfg_len(unsigned type)
{
	switch (type) {
	case GSM0808_CODEC_FR1:
	case GSM0808_CODEC_HR1:
	case GSM0808_CODEC_FR2:
		return 0;
	case GSM0808_CODEC_FR3:
	case GSM0808_CODEC_HR3:
	case GSM0808_CODEC_HR4:
		return 2;
	case GSM0808_CODEC_FR5:
	case GSM0808_CODEC_OFR_AMR_WB:
	case GSM0808_CODEC_OHR_AMR_WB:
		return 1;
	// Without a known length a list could not find its next element, so both directions refuse
	// such a type.
	default:
		return -1;
	}
}

// The length of the codec element a struct gives, or -1 when it cannot be
// encoded.
int codec_len(const gsm0808_speech_codec *c)
{
	// codec_enc shifts these flags without masking them. A pi of 2 would land on the bit of fi.
	if (c->fi > 1 || c->pi > 1 || c->pt > 1 || c->tf > 1)
		return -1;
	if (c->codec_type == GSM0808_CODEC_EXTENDED) {
		if (c->extended_codec_type != GSM0808_EXT_CODEC_CSDATA ||
		    c->redundancy_level_2 > 1 || c->redundancy_level_3 > 1)
			return -1;
		return 3;
	}
	const int cfg = codec_cfg_len(c->codec_type);
	// A configuration that does not fit its octets is refused instead of being cut: above 0xff for
	// one octet, or anything but 0 where the type has none.
	if (cfg < 0 || (cfg == 1 && c->cfg > 0xff) || (cfg == 0 && c->cfg))
		return -1;
	return 1 + cfg;
}

// Decode one codec element at VAL[0 .. LEN): its length, or an error.
int codec_dec(gsm0808_speech_codec *c, const uint8_t *val, size_t len)
{
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	*c = {};
	c->fi = (val[0] >> 7) & 1;
	c->pi = (val[0] >> 6) & 1;
	c->pt = (val[0] >> 5) & 1;
	c->tf = (val[0] >> 4) & 1;
	c->codec_type = val[0] & 0x0f;
	if (c->codec_type == GSM0808_CODEC_EXTENDED) {
		if (len < 2)
			return VELK_VALUE_ERR_TOO_SHORT;
		// Tested before the third octet is asked for, so an unknown extended type is reported as
		// reserved even when the value ends here.
		if (val[1] != GSM0808_EXT_CODEC_CSDATA)
			return VELK_VALUE_ERR_RESERVED;
		if (len < 3)
			return VELK_VALUE_ERR_TOO_SHORT;
		// Only the top two bits carry levels: 0xc0 sets both, and 0xc1 is refused.
		if (val[2] & 0x3f)
			return VELK_VALUE_ERR_RESERVED;
		c->extended_codec_type = val[1];
		c->redundancy_level_2 = (val[2] >> 7) & 1;
		c->redundancy_level_3 = (val[2] >> 6) & 1;
		return 3;
	}
	const int cfg = codec_cfg_len(c->codec_type);
	if (cfg < 0)
		return VELK_VALUE_ERR_RESERVED;
	if (len < 1 + static_cast<size_t>(cfg))
		return VELK_VALUE_ERR_TOO_SHORT;
	c->cfg = cfg == 2 ? get16(val + 1) : cfg == 1 ? val[1] : 0;
	return 1 + cfg;
}

// Checks nothing itself. The caller must have had a length from codec_len for the same struct, and
// have that many octets free at BUF.
void codec_enc(uint8_t *buf, const gsm0808_speech_codec *c)
{
	buf[0] = static_cast<uint8_t>(c->fi << 7 | c->pi << 6 | c->pt << 5 | c->tf << 4 |
	                              c->codec_type);
	if (c->codec_type == GSM0808_CODEC_EXTENDED) {
		buf[1] = c->extended_codec_type;
		buf[2] = static_cast<uint8_t>(c->redundancy_level_2 << 7 | c->redundancy_level_3
		                                                                   << 6);
		return;
	}
	switch (codec_cfg_len(c->codec_type)) {
	case 2:
		put16(buf + 1, c->cfg);
		break;
	case 1:
		buf[1] = static_cast<uint8_t>(c->cfg);
		break;
	default:
		break;
	}
}

} // namespace

int gsm0808_speech_codec_dec(struct gsm0808_speech_codec *out, const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	gsm0808_speech_codec c;
	const int n = codec_dec(&c, val, len);
	if (n < 0)
		return n;
	// A single element must fill the whole value, while the list decoder takes leftover octets as
	// the next element.
	if (static_cast<size_t>(n) < len)
		return VELK_VALUE_ERR_TOO_LONG;
	*out = c;
	return 0;
}

int gsm0808_speech_codec_enc(uint8_t *buf, size_t room, const struct gsm0808_speech_codec *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const int n = codec_len(in);
	if (n < 0)
		return VELK_VALUE_ERR_INVALID;
	if (const int rc = room_for(buf, room, static_cast<size_t>(n)))
		return rc;
	if (buf)
		codec_enc(buf, in);
	return n;
}

int gsm0808_speech_codec_list_dec(struct gsm0808_speech_codec_list *out, const uint8_t *val,
                                  size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len == 0)
		return VELK_VALUE_ERR_TOO_SHORT;
	gsm0808_speech_codec_list l;
	l.count = 0;
	// codec_dec returns at least 1 and no more than the octets it was offered, so AT moves on each
	// round and LEN - AT cannot wrap.
	for (size_t at = 0; at < len;) {
		// Tested before the slot is filled, so a list of exactly the maximum passes and one more
		// element fails.
		if (l.count == GSM0808_SPEECH_CODEC_LIST_MAX)
			return VELK_VALUE_ERR_LIST_BOUND;
		const int n = codec_dec(&l.codecs[l.count], val + at, len - at);
		if (n < 0)
			return n;
		at += static_cast<size_t>(n);
		l.count++;
	}
	std::memcpy(out, &l, sizeof(l));
	return 0;
}

int gsm0808_speech_codec_list_enc(uint8_t *buf, size_t room,
                                  const struct gsm0808_speech_codec_list *in)
{
	if (!in || in->count == 0 || in->count > GSM0808_SPEECH_CODEC_LIST_MAX)
		return VELK_VALUE_ERR_INVALID;
	size_t n = 0;
	for (size_t i = 0; i < in->count; i++) {
		const int c = codec_len(&in->codecs[i]);
		if (c < 0)
			return VELK_VALUE_ERR_INVALID;
		n += static_cast<size_t>(c);
	}
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf)
		for (size_t i = 0, at = 0; i < in->count; i++) {
			codec_enc(buf + at, &in->codecs[i]);
			// Cannot be -1 here, since the first loop accepted the same entries.
			at += static_cast<size_t>(codec_len(&in->codecs[i]));
		}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// AoIP Transport Layer Address
// ---------------------------------------------------------------------------

int gsm0808_aoip_transport_address_dec(struct gsm0808_aoip_transport_address *out,
                                       const uint8_t *val, size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	if (len > 18)
		return VELK_VALUE_ERR_TOO_LONG;
	// A length between the two valid ones counts as a cut-off longer form: 10 octets are too
	// short, not too long.
	if (len != 6 && len != 18)
		return VELK_VALUE_ERR_TOO_SHORT;
	struct gsm0808_aoip_transport_address a = {};
	// The last two octets are the port, so 6 octets hold a 4-octet address and 18 hold a 16-octet
	// one.
	a.addr_len = static_cast<uint8_t>(len - 2);
	std::memcpy(a.addr, val, a.addr_len);
	a.port = get16(val + a.addr_len);
	*out = a;
	return 0;
}

int gsm0808_aoip_transport_address_enc(uint8_t *buf, size_t room,
                                       const struct gsm0808_aoip_transport_address *in)
{
	if (!in || (in->addr_len != 4 && in->addr_len != 16))
		return VELK_VALUE_ERR_INVALID;
	const size_t n = in->addr_len + 2u;
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf) {
		std::memcpy(buf, in->addr, in->addr_len);
		put16(buf + in->addr_len, in->port);
	}
	return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// Global Call Reference
// ---------------------------------------------------------------------------

int gsm0808_global_call_reference_dec(struct gsm0808_global_call_reference *out, const uint8_t *val,
                                      size_t len)
{
	if (const int rc = dec_args(out, val, len))
		return rc;
	struct gsm0808_global_call_reference g = {};
	// Each row points into G, so one loop fills the three parts in the order they have in the
	// value.
	struct part {
		uint8_t *len;
		uint8_t *octets;
	} parts[] = {{&g.network_id_len, g.network_id},
	             {&g.node_id_len, g.node_id},
	             {&g.call_ref_id_len, g.call_ref_id}};
	size_t at = 0;
	for (const part &p : parts) {
		if (at >= len)
			return VELK_VALUE_ERR_TOO_SHORT;
		const size_t n = val[at++];
		// AT is at most LEN here, so the subtraction cannot wrap, and a part's length is checked
		// against the octets left before they are copied.
		if (n > len - at)
			return VELK_VALUE_ERR_TOO_SHORT;
		if (n > GSM0808_GCR_PART_MAX)
			return VELK_VALUE_ERR_LIST_BOUND;
		*p.len = static_cast<uint8_t>(n);
		std::memcpy(p.octets, val + at, n);
		at += n;
	}
	if (at < len)
		return VELK_VALUE_ERR_TOO_LONG;
	*out = g;
	return 0;
}

int gsm0808_global_call_reference_enc(uint8_t *buf, size_t room,
                                      const struct gsm0808_global_call_reference *in)
{
	if (!in)
		return VELK_VALUE_ERR_INVALID;
	const struct {
		uint8_t len;
		const uint8_t *octets;
	} parts[] = {{in->network_id_len, in->network_id},
	             {in->node_id_len, in->node_id},
	             {in->call_ref_id_len, in->call_ref_id}};
	size_t n = 0;
	for (const auto &p : parts) {
		if (p.len > GSM0808_GCR_PART_MAX)
			return VELK_VALUE_ERR_INVALID;
		// An empty part still costs its length octet: parts of 3, 2 and 5 octets take 13.
		n += 1 + size_t{p.len};
	}
	if (const int rc = room_for(buf, room, n))
		return rc;
	if (buf)
		for (size_t at = 0; const auto &p : parts) {
			buf[at++] = p.len;
			std::memcpy(buf + at, p.octets, p.len);
			at += p.len;
		}
	return static_cast<int>(n);
}
