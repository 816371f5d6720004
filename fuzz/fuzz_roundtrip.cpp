// SPDX-License-Identifier: Apache-2.0
// Fuzz target for the encoders: parse -> encode -> parse, the ordered encode,
// one element at a time, and tables made up from the input.
//
// Input: the scenario of harness.h, then
//
//   byte        m, the number of tags in the order list (mod 32), then m tags;
//               bit 6 of m repeats the list up to 300 tags
//   byte        k, bytes the message buffer holds before each encode (mod 4)
//   4 bytes     one element: tag, length high, length low, flags (bit 0 adds
//               0x10000 to the length, bit 1 takes the value from the run)
//   byte        s, the number of made-up slots (mod 8), then s times: tag,
//               length high, length low
//   the rest    the run to parse
//
// Every encode is checked against bytes laid out here, into a buffer of
// exactly the room it needs and into one a byte short; the short one must
// refuse with nothing appended and nothing written.

#include <algorithm>
#include <climits>
#include <vector>

#include "core/msgb.h"
#include "fuzz/harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t FILL = 0xa5;

// A message buffer of ROOM bytes whose storage is filled with FILL and which
// already holds K prefix bytes, so that any byte an encoder writes or fails
// to write shows.
class Msg
{
      public:
	Msg(size_t room, size_t k) : msg_(msgb_alloc(room, "fuzz")), room_(room), k_(k)
	{
		VELK_ASSERT(msg_);
		VELK_ASSERT(k <= room);
		if (room)
			std::memset(msgb_put(msg_, room), FILL, room);
		msgb_reset(msg_);
		if (k) {
			uint8_t *p = msgb_put(msg_, k);
			for (size_t i = 0; i < k; i++)
				p[i] = static_cast<uint8_t>(0x10 + i);
		}
	}
	~Msg()
	{
		msgb_free(msg_);
	}
	Msg(const Msg &) = delete;
	Msg &operator=(const Msg &) = delete;

	msgb *get()
	{
		return msg_;
	}

	// The prefix is intact and the storage behind it holds BYTES, then FILL.
	bool holds(const Bytes &bytes) const
	{
		const uint8_t *d = msgb_data(msg_);
		for (size_t i = 0; i < k_; i++) {
			if (d[i] != 0x10 + i)
				return false;
		}
		if (k_ + bytes.size() > room_ || msgb_length(msg_) != k_ + bytes.size())
			return false;
		if (!bytes.empty() && std::memcmp(d + k_, bytes.data(), bytes.size()) != 0)
			return false;
		for (size_t i = k_ + bytes.size(); i < room_; i++) {
			if (d[i] != FILL)
				return false;
		}
		return true;
	}

      private:
	msgb *msg_;
	size_t room_;
	size_t k_;
};

// Would the SINGLE_TV byte for TAG and VAL[0] read back as another element?
// It does when its own entry is of another defined kind.
bool single_tv_clash(const tlv_def &def, uint8_t tag, const uint8_t *val)
{
	const unsigned own = fuzz::kind_num(def.entry[(tag * 16 + val[0] % 16) & 0xff]);
	return own != TLV_TYPE_NONE && own != TLV_TYPE_SINGLE_TV && own <= 8;
}

// The bytes tlv_encode_one must give for TAG with the LEN bytes at VAL, laid
// out from the layouts themselves; false when the kind cannot carry it (or,
// for SINGLE_TV, when the byte would read back as another element).
bool layout(const tlv_def &def, uint8_t tag, size_t len, const uint8_t *val, Bytes &out)
{
	const tlv_def_entry &e = def.entry[tag];
	const size_t at = out.size();
	auto value = [&] { out.insert(out.end(), val, val + len); };

	switch (fuzz::kind_num(e)) {
	case TLV_TYPE_T:
		if (len != 0)
			return false;
		out.push_back(tag);
		return true;
	case TLV_TYPE_TV:
		if (len != 1)
			return false;
		out.push_back(tag);
		value();
		return true;
	case TLV_TYPE_FIXED:
		if (len != e.fixed_len)
			return false;
		out.push_back(tag);
		value();
		return true;
	case TLV_TYPE_TLV:
		if (len > 255)
			return false;
		out.insert(out.end(), {tag, static_cast<uint8_t>(len)});
		value();
		return true;
	case TLV_TYPE_TL16V:
		if (len > 65535)
			return false;
		out.insert(out.end(),
		           {tag, static_cast<uint8_t>(len / 256), static_cast<uint8_t>(len % 256)});
		value();
		return true;
	case TLV_TYPE_TvLV:
		if (len < 128)
			out.insert(out.end(), {tag, static_cast<uint8_t>(0x80 + len)});
		else if (len < 32768)
			out.insert(out.end(), {tag, static_cast<uint8_t>(len / 256),
			                       static_cast<uint8_t>(len % 256)});
		else
			return false;
		value();
		return true;
	case TLV_TYPE_vTvLV_GAN:
		if (len < 128)
			out.insert(out.end(), {tag, static_cast<uint8_t>(len)});
		else if (len < 32768)
			out.insert(out.end(), {tag, static_cast<uint8_t>(0x80 + len / 256),
			                       static_cast<uint8_t>(len % 256)});
		else
			return false;
		value();
		return true;
	case TLV_TYPE_SINGLE_TV:
		if (tag > 15 || len != 1 || single_tv_clash(def, tag, val))
			return false;
		out.push_back(static_cast<uint8_t>(tag * 16 + val[0] % 16));
		return true;
	default:
		out.resize(at);
		return false;
	}
}

// Runs ENCODE (a call appending to a msgb) into a buffer of exactly the room
// WANT needs, then into one a byte short, both holding K prefix bytes.
template <typename F> void check_encode(F &&encode, const Bytes &want, size_t k)
{
	{
		Msg m(k + want.size(), k);
		const int rc = encode(m.get());
		if (rc != static_cast<int>(want.size()))
			velk_panic("encode gives %d, want %zu\n", rc, want.size());
		VELK_ASSERT(m.holds(want));
	}
	if (!want.empty()) {
		Msg m(k + want.size() - 1, k);
		VELK_ASSERT(encode(m.get()) == VELK_TLVP_ERR_NO_ROOM);
		VELK_ASSERT(m.holds(Bytes()));
	}
}

// Runs ENCODE where it must fail with WANT_RC although ROOM bytes, enough for
// any layout, are free.
template <typename F> void check_refused(F &&encode, int want_rc, size_t k, size_t room)
{
	Msg m(k + room, k);
	VELK_ASSERT(encode(m.get()) == want_rc);
	VELK_ASSERT(m.holds(Bytes()));
}

// Parses the LEN bytes at SRC (copied to an exact block) into COUNT tables.
int reparse(const tlv_def &def, const Bytes &src, std::vector<tlv_decoded> &dec)
{
	const fuzz::ExactBuf copy(src.data(), src.size());
	fuzz::dirty(dec.data(), dec.size(), 3);
	const int rc = tlv_parse2(dec.data(), static_cast<int>(dec.size()), &def, copy.data(),
	                          copy.size(), 0, 0);
	// The slots point into the copy, which goes now: keep their bytes by
	// moving them into SRC's storage (same offsets, same content).
	for (auto &d : dec) {
		for (auto &slot : d.lv) {
			if (slot.val)
				slot.val = src.data() + (slot.val - copy.data());
		}
	}
	return rc;
}

bool same_content(const tlv_p_entry &a, const tlv_p_entry &b)
{
	if (!a.val || !b.val)
		return !a.val && !b.val;
	return a.len == b.len && (a.len == 0 || std::memcmp(a.val, b.val, a.len) == 0);
}

// The slots of TP listed in ORDER: their encoding, laid out here, how often
// each tag is written, and a room that any layout of them fits in.
Bytes expected(const tlv_def &def, const tlv_decoded &tp, const std::vector<uint8_t> &order,
               std::vector<unsigned> *times, bool *encodable, size_t *bound)
{
	Bytes out;
	*encodable = true;
	*bound = 0;
	for (const uint8_t t : order) {
		const tlv_p_entry &slot = tp.lv[t];
		if (!slot.val)
			continue;
		*bound += slot.len + 3u;
		if (!layout(def, t, slot.len, slot.val, out))
			*encodable = false;
		else if (times)
			(*times)[t]++;
	}
	return out;
}

// Encodes TP with tlv_encode and with tlv_encode_ordered over ORDER and
// checks both outputs; when PARSED, the slots came from a parse with DEF and
// must survive encode -> parse by content.
void check_table(const tlv_def &def, const tlv_decoded &tp, const std::vector<uint8_t> &order,
                 size_t k, bool parsed)
{
	const tlv_decoded before = tp;
	std::vector<uint8_t> ascending(256);
	for (unsigned t = 0; t < 256; t++)
		ascending[t] = static_cast<uint8_t>(t);

	for (const bool ordered : {false, true}) {
		const std::vector<uint8_t> &list = ordered ? order : ascending;
		std::vector<unsigned> times(256);
		bool encodable;
		size_t bound;
		const Bytes want = expected(def, tp, list, &times, &encodable, &bound);
		auto encode = [&](msgb *msg) {
			if (ordered)
				return tlv_encode_ordered(msg, &def, &tp, list.data(),
				                          static_cast<unsigned>(list.size()));
			return tlv_encode(msg, &def, &tp);
		};

		// Slots read from a message can always be written back.
		if (parsed)
			VELK_ASSERT(encodable);
		if (!encodable) {
			check_refused(encode, VELK_TLVP_ERR_UNENCODABLE, k, bound);
			continue;
		}
		check_encode(encode, want, k);
		VELK_ASSERT(std::memcmp(&before, &tp, sizeof(tp)) == 0);
		if (!parsed)
			continue;

		// Parse the output again: occurrence n of a tag in table n - 1
		// (the first 64 occurrences; all are counted).
		const unsigned most = *std::max_element(times.begin(), times.end());
		std::vector<tlv_decoded> again(std::clamp(most, 1u, 64u));
		const int rc = reparse(def, want, again);
		unsigned written = 0;
		for (const unsigned n : times)
			written += n;
		if (rc != static_cast<int>(written))
			velk_panic("re-parse of %zu encoded bytes gives %d, want %u elements\n",
			           want.size(), rc, written);
		for (unsigned t = 0; t < 256; t++) {
			for (unsigned n = 0; n < again.size(); n++) {
				if (n < times[t])
					VELK_ASSERT(same_content(again[n].lv[t], tp.lv[t]));
				else
					VELK_ASSERT(!again[n].lv[t].val);
			}
		}
	}
}

// One element through tlv_encoded_len and tlv_encode_one, then back through
// the parser.
void check_one(const tlv_def &def, uint8_t tag, size_t len, const uint8_t *val, size_t k)
{
	Bytes want;
	const bool ok = layout(def, tag, len, val, want);
	const int measured = tlv_encoded_len(&def, tag, len);
	auto encode = [&](msgb *msg) { return tlv_encode_one(msg, &def, tag, len, val); };
	if (!ok) {
		// The measure knows no value: a SINGLE_TV byte that clashes
		// counts as one byte there, and only the encode refuses it.
		const bool clash = fuzz::kind_num(def.entry[tag]) == TLV_TYPE_SINGLE_TV &&
		                   tag < 16 && len == 1 && single_tv_clash(def, tag, val);
		VELK_ASSERT(measured == (clash ? 1 : VELK_TLVP_ERR_UNENCODABLE));
		check_refused(encode, VELK_TLVP_ERR_UNENCODABLE, k, len + 3);
		return;
	}
	VELK_ASSERT(measured == static_cast<int>(want.size()));
	check_encode(encode, want, k);

	// The argument rules: a null value is refused unless there is no value
	// to read; null message and table are refused.
	check_refused(
		[&](msgb *msg) { return tlv_encode_one(msg, &def, tag, len ? len : 1, nullptr); },
		VELK_TLVP_ERR_INVALID_ARG, k, len + 3);
	if (len == 0)
		check_encode([&](msgb *msg) { return tlv_encode_one(msg, &def, tag, 0, nullptr); },
		             want, k);
	VELK_ASSERT(tlv_encode_one(nullptr, &def, tag, len, val) == VELK_TLVP_ERR_INVALID_ARG);
	check_refused([&](msgb *msg) { return tlv_encode_one(msg, nullptr, tag, len, val); },
	              VELK_TLVP_ERR_INVALID_ARG, k, len + 3);
	VELK_ASSERT(tlv_encoded_len(nullptr, tag, len) == VELK_TLVP_ERR_INVALID_ARG);

	// Every element written reads back as itself.
	std::vector<tlv_decoded> back(1);
	VELK_ASSERT(reparse(def, want, back) == 1);
	const tlv_p_entry &slot = back[0].lv[tag];
	VELK_ASSERT(slot.val);
	VELK_ASSERT(slot.len == len);
	if (fuzz::kind_num(def.entry[tag]) == TLV_TYPE_SINGLE_TV)
		VELK_ASSERT(slot.val[0] % 16 == val[0] % 16);
	else if (len)
		VELK_ASSERT(std::memcmp(slot.val, val, len) == 0);
}

// An ordered encode whose listed elements come to more than INT_MAX bytes:
// TAG listed often enough, if its slot is large. The result cannot be
// counted, so the encode must refuse (INVALID_ARG, or NO_ROOM as the buffer
// is small) with nothing appended, rather than write a wrapped amount.
void check_over_int_max(const tlv_def &def, const tlv_decoded &tp, uint8_t tag)
{
	const int gross = tlv_encoded_len(&def, tag, tp.lv[tag].len);
	if (gross < 0x8000)
		return;
	const std::vector<uint8_t> list(static_cast<size_t>(INT_MAX / gross) + 1, tag);
	Msg m(64, 0);
	const int rc = tlv_encode_ordered(m.get(), &def, &tp, list.data(),
	                                  static_cast<unsigned>(list.size()));
	VELK_ASSERT(rc == VELK_TLVP_ERR_INVALID_ARG || rc == VELK_TLVP_ERR_NO_ROOM);
	VELK_ASSERT(m.holds(Bytes()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	fuzz::Reader in(data, size);
	const fuzz::Scenario s = fuzz::read_scenario(in);

	const uint8_t order_byte = in.byte();
	std::vector<uint8_t> order(order_byte % 32u);
	for (auto &t : order)
		t = in.byte();
	// A list longer than 255 tags, so that a narrow count or index shows.
	if ((order_byte & 0x40) && !order.empty()) {
		for (size_t i = order.size(); i < 300; i++)
			order.push_back(order[i % order.size()]);
	}
	const size_t k = in.byte() % 4u;

	const uint8_t one_tag = in.byte();
	size_t one_len = in.byte() * 256u;
	one_len += in.byte();
	const uint8_t one_flags = in.byte();
	if (one_flags & 1)
		one_len += 0x10000;

	struct Made {
		uint8_t tag;
		uint16_t len;
	};
	std::vector<Made> made(in.byte() % 8u);
	for (auto &m : made) {
		m.tag = in.byte();
		m.len = static_cast<uint16_t>(in.byte() * 256u);
		m.len = static_cast<uint16_t>(m.len + in.byte());
	}

	size_t run_len;
	const uint8_t *run_src = in.rest(&run_len);
	const fuzz::ExactBuf run(run_src, run_len);

	// Parse -> encode -> parse. The leading LV elements have no tag byte and
	// are no part of an encoding: their slots are dropped.
	tlv_decoded dec;
	tlv_parse(&dec, &s.def, run.data(), run.size(), s.lead1, s.lead2);
	if (s.lead1)
		dec.lv[s.lead1] = tlv_p_entry{0, nullptr};
	if (s.lead2)
		dec.lv[s.lead2] = tlv_p_entry{0, nullptr};
	check_table(s.def, dec, order, k, true);

	// The argument rules of the table encoders.
	{
		Msg m(8, 0);
		const uint8_t one = order.empty() ? 0 : order[0];
		VELK_ASSERT(tlv_encode_ordered(m.get(), &s.def, &dec, nullptr, 0) == 0);
		VELK_ASSERT(tlv_encode_ordered(m.get(), &s.def, &dec, nullptr, 1) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode_ordered(nullptr, &s.def, &dec, &one, 1) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode_ordered(m.get(), nullptr, &dec, &one, 1) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode_ordered(m.get(), &s.def, nullptr, &one, 1) ==
		            VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode(nullptr, &s.def, &dec) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode(m.get(), nullptr, &dec) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(tlv_encode(m.get(), &s.def, nullptr) == VELK_TLVP_ERR_INVALID_ARG);
		VELK_ASSERT(m.holds(Bytes()));
	}

	// One element of any length, its value in a block of exactly that size.
	{
		std::unique_ptr<uint8_t[]> val(new uint8_t[one_len]);
		for (size_t i = 0; i < one_len; i++)
			val[i] = (one_flags & 2) && run_len ? run_src[i % run_len]
			                                    : static_cast<uint8_t>(i * 7 + 3);
		check_one(s.def, one_tag, one_len, val.get(), k);
	}

	// A table made up from the input: any lengths up to 65535, values in
	// exactly sized blocks, tags listed in input order for the ordered encode.
	if (!made.empty()) {
		tlv_decoded tp{};
		std::vector<std::unique_ptr<uint8_t[]>> vals;
		std::vector<uint8_t> made_order;
		for (const Made &m : made) {
			vals.emplace_back(new uint8_t[m.len]);
			for (size_t i = 0; i < m.len; i++)
				vals.back()[i] = static_cast<uint8_t>(i ^ m.tag);
			tp.lv[m.tag] = tlv_p_entry{m.len, vals.back().get()};
			made_order.push_back(m.tag);
		}
		check_table(s.def, tp, made_order, k, false);
		check_over_int_max(s.def, tp, made_order[0]);
	}
	return 0;
}
