// tlv_parse and tlv_parse2: one pointer walk over the run that files each
// element under its tag.

#include <climits>
#include <cstring>

#include "codec/tlv.h"
#include "codec/tlv_internal.h"

using velk::fit;
using velk::hdr_fits;
using velk::kind_of;

namespace {

// Where the occurrences of each tag go. With one table the slot itself tells
// whether the tag was met before (val is set the first time and never null
// afterwards); with several tables a count per tag names the next table.
struct one_table {
	tlv_decoded *dec;

	void file(uint8_t tag, const uint8_t *val, size_t len)
	{
		tlv_p_entry &e = dec->lv[tag];
		if (!e.val) {
			e.val = val;
			e.len = static_cast<uint16_t>(len);
		}
	}
};

struct tables {
	tlv_decoded *dec;
	unsigned count;
	unsigned seen[256]; // occurrences filed so far, at most count

	void file(uint8_t tag, const uint8_t *val, size_t len)
	{
		if (seen[tag] < count) {
			tlv_p_entry &e = dec[seen[tag]++].lv[tag];
			e.val = val;
			e.len = static_cast<uint16_t>(len);
		}
	}
};

// Every length below is at most 65535 (TL16V), so it fits the slot's
// 16-bit len without loss.
template <typename Sink>
int walk(Sink &sink, const tlv_def *def, const uint8_t *p, size_t left, uint8_t lead_lv_tag,
         uint8_t lead_lv_tag2)
{
	size_t n = 0;

	// The tagless LV elements at the front of the run.
	const uint8_t lead[2] = {lead_lv_tag, lead_lv_tag2};
	for (unsigned i = 0; i < 2 && lead[i]; i++) {
		if (!hdr_fits(left, 1))
			return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
		const size_t len = p[0];
		if (int rc = fit(left, 1, len))
			return rc;
		sink.file(lead[i], p + 1, len);
		p += 1 + len;
		left -= 1 + len;
		n++;
	}

	while (left) {
		const uint8_t tag = p[0];
		size_t hdr, len;

		switch (kind_of(def->entry[tag])) {
		case TLV_TYPE_T:
			sink.file(tag, p, 0);
			p++;
			left--;
			n++;
			continue;
		case TLV_TYPE_TV:
			hdr = 1;
			len = 1;
			break;
		case TLV_TYPE_FIXED:
			hdr = 1;
			len = def->entry[tag].fixed_len;
			break;
		case TLV_TYPE_TLV:
			if (!hdr_fits(left, 2))
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 2;
			len = p[1];
			break;
		case TLV_TYPE_TL16V:
			if (!hdr_fits(left, 3))
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			hdr = 3;
			len = static_cast<size_t>(p[1]) << 8 | p[2];
			break;
		case TLV_TYPE_TvLV:
			// Bit 7 set: one length byte; clear: two, high byte first.
			if (!hdr_fits(left, 2))
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			if (p[1] & 0x80) {
				hdr = 2;
				len = p[1] & 0x7f;
			} else {
				if (!hdr_fits(left, 3))
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				hdr = 3;
				len = static_cast<size_t>(p[1]) << 8 | p[2];
			}
			break;
		case TLV_TYPE_vTvLV_GAN:
			// Bit 7 clear: one length byte; set: 15 bits over two bytes.
			if (!hdr_fits(left, 2))
				return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
			if (!(p[1] & 0x80)) {
				hdr = 2;
				len = p[1];
			} else {
				if (!hdr_fits(left, 3))
					return VELK_TLVP_ERR_OFS_BEYOND_BUFFER;
				hdr = 3;
				len = static_cast<size_t>(p[1] & 0x7f) << 8 | p[2];
			}
			break;
		default:
			// No definition of its own (or SINGLE_TV, which is looked up
			// by the upper four bits only): a single-byte element if the
			// entry of its upper four bits says so.
			if (kind_of(def->entry[tag >> 4]) != TLV_TYPE_SINGLE_TV)
				return VELK_TLVP_ERR_UNKNOWN_TAG;
			sink.file(static_cast<uint8_t>(tag >> 4), p, 1);
			p++;
			left--;
			n++;
			continue;
		}

		if (int rc = fit(left, hdr, len))
			return rc;
		sink.file(tag, p + hdr, len);
		p += hdr + len;
		left -= hdr + len;
		n++;
	}

	// Only a run longer than INT_MAX bytes can hold more elements than the
	// result can count.
	if (n > INT_MAX)
		return VELK_TLVP_ERR_INVALID_ARG;
	return static_cast<int>(n);
}

} // namespace

extern "C" int tlv_parse(struct tlv_decoded *dec, const struct tlv_def *def, const uint8_t *buf,
                         size_t buf_len, uint8_t lead_lv_tag, uint8_t lead_lv_tag2)
{
	if (!dec)
		return VELK_TLVP_ERR_INVALID_ARG;
	std::memset(dec, 0, sizeof(*dec));
	if (!def || (!buf && buf_len))
		return VELK_TLVP_ERR_INVALID_ARG;

	one_table sink{dec};
	return walk(sink, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}

extern "C" int tlv_parse2(struct tlv_decoded *dec, int dec_count, const struct tlv_def *def,
                          const uint8_t *buf, size_t buf_len, uint8_t lead_lv_tag,
                          uint8_t lead_lv_tag2)
{
	if (!dec || dec_count < 1)
		return VELK_TLVP_ERR_INVALID_ARG;
	for (int i = 0; i < dec_count; i++)
		std::memset(&dec[i], 0, sizeof(dec[i]));
	if (!def || (!buf && buf_len))
		return VELK_TLVP_ERR_INVALID_ARG;

	tables sink;
	sink.dec = dec;
	sink.count = static_cast<unsigned>(dec_count);
	std::memset(sink.seen, 0, sizeof(sink.seen));
	return walk(sink, def, buf, buf_len, lead_lv_tag, lead_lv_tag2);
}
