// SPDX-License-Identifier: Apache-2.0
//
// peer_gen PROTOCOL - write messages of PROTOCOL (bssmap, rsl, bssgp) built
// from the library's message definitions and element table, each with what
// the library reads from it, for peer_compare.py to set against an
// independent decoder.
//
// For each message type it builds: the mandatory elements alone ("min"),
// the mandatory ones with each other element in turn ("+TAG"), every
// element the definition lists ("all"), for each element whose value can
// be stretched, one message per length of its sample ("TAG=LEN"), in the
// first message type that carries it, and probes: the mandatory elements
// with one element the definition does not list, in each place between
// them ("?TAG@PLACE"). Elements are written with the
// library's encoder, in the layout its table gives them, and read back with
// the library's message parse and wire-order cursor.
//
// Output, one record per line:
//   allow TAG TEXT         an expert message of the peer accepted in TAG
//   unsized TAG            the peer shows TAG with no size: its bounds are
//                          where the next element starts
//   note TEXT              a documented difference of the peer, for the log
//   msg LABEL              a message follows
//   name NAME              the name of its type, as the peer has it
//   hex HEX                its bytes
//   probe TAG              the message carries TAG, which its definition
//                          does not list: the peer must not take it
//   el TAG OFS VOFS VLEN   an element as the library reads it: its offset,
//                          its value's offset (behind the tag for a T
//                          element) and the value's length
//   fv, fn, fe             the fields of the element just listed, as the
//                          library's value layer decodes them (peer_fields.h)
//   end
// Each element with a value coding is also carried with values that span
// its fields ("TAG:LABEL" messages, see peer::value_variants).
// With a second argument TAG=KIND (TAG in hex, KIND as tlv_kind_name names
// it, FIXED/LEN for a fixed length), the messages are written and read with
// a copy of the table in which that one row is changed, so that a test can
// show the comparison notices a wrong row; with TAG.KEY^MASK, the field KEY
// of element TAG is written with MASK xor-ed into it, so that a test can show
// the comparison notices a wrong field coding.
//
// Exit status 0, or 1 with a message on stderr when the library cannot
// build or read back a message it should.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/msgb.h"
#include "peer_fields.h"
#include "peer_gen.h"

namespace {

using bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string &what)
{
	std::fprintf(stderr, "peer_gen: %s\n", what.c_str());
	std::exit(1);
}

bytes from_hex(const char *hex)
{
	bytes out;
	for (const char *p = hex; p[0] && p[1]; p += 2)
		out.push_back((uint8_t)std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
	return out;
}

std::string to_hex(const uint8_t *p, size_t n)
{
	static const char digits[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < n; i++) {
		s += digits[p[i] >> 4];
		s += digits[p[i] & 15];
	}
	return s;
}

struct element {
	uint8_t tag;
	bytes value;
};

class generator
{
      public:
	// CHANGED, when not null, is the protocol's table with one row
	// changed: messages are then written and read with it.
	generator(const peer::protocol &p, const struct tlv_def *changed)
	    : p_(p), def_(changed ? changed : p.table())
	{
		for (int t = 0; t < 256; t++)
			if (const tlv_msg_def *md = p.msg_def((uint8_t)t))
				msgs_.push_back(md);
		for (const auto &s : p.samples)
			samples_[s.tag] = &s;
		for (const auto &d : p.differences) {
			check(d);
			if (d.what == peer::peer_difference::WHOLE_MESSAGE)
				skip_type_.insert(d.type);
			std::printf("note %s\n", d.why);
		}
		for (const auto &a : p.allowances) {
			if (a.what == peer::peer_allowance::NO_SIZE)
				std::printf("unsized 0x%02x\n", a.tag);
			else
				std::printf("allow 0x%02x %s\n", a.tag, a.text);
			std::printf("note 0x%02x: %s\n", a.tag, a.why);
		}
	}

	void run()
	{
		std::set<uint8_t> stretched, varied;
		for (const tlv_msg_def *md : msgs_) {
			if (skip_type_.count(md->type))
				continue;
			emit(md, std::string(md->name) + " min", build(md, false, -1, 0));
			for (unsigned i = 0; i < md->ie_count; i++) {
				uint8_t tag = md->ies[i].iei;
				if (md->ies[i].presence == TLV_PRES_M || left_out(md->type, tag) ||
				    has_difference(md->type, tag, peer::peer_difference::REQUIRED))
					continue;
				// a later occurrence of a doubled element is told apart
				bool later = false;
				for (unsigned j = 0; j < i; j++)
					later |= md->ies[j].iei == tag;
				char label[32];
				std::snprintf(label, sizeof label, " +0x%02x%s", tag,
				              later ? "#2" : "");
				emit(md, md->name + std::string(label),
				     build(md, false, (int)i, -1));
			}
			emit(md, std::string(md->name) + " all", build(md, true, -1, 0));
			for (unsigned i = 0; i < md->ie_count; i++) {
				uint8_t tag = md->ies[i].iei;
				if (stretched.count(tag) || left_out(md->type, tag))
					continue;
				stretched.insert(tag);
				for (unsigned len : lengths(tag)) {
					char label[64];
					std::snprintf(label, sizeof label, " 0x%02x=%u", tag, len);
					emit(md, md->name + std::string(label),
					     build(md, false, (int)i, len));
				}
			}
			probe(md);
			vary(md, varied);
		}
	}

      private:
	// For each element of MD with a value coding not varied yet, one
	// message per value of peer::value_variants ("TAG:LABEL"), the element
	// beside the mandatory ones.
	void vary(const tlv_msg_def *md, std::set<uint8_t> &varied) const
	{
		for (unsigned i = 0; i < md->ie_count; i++) {
			const uint8_t tag = md->ies[i].iei;
			if (varied.count(tag) || left_out(md->type, tag) ||
			    !peer::value_desc(p_.name, tag))
				continue;
			varied.insert(tag);
			for (const peer::variant &v :
			     peer::value_variants(p_.name, tag, value(tag))) {
				if (tlv_encoded_len(def_, tag, v.value.size()) < 0 ||
				    (kind(tag) == TLV_TYPE_FIXED &&
				     v.value.size() != def_->entry[tag].fixed_len))
					continue;
				std::vector<element> els = build(md, false, (int)i, -1);
				for (element &e : els)
					if (e.tag == tag) {
						e.value = v.value;
						break;
					}
				char label[32];
				std::snprintf(label, sizeof label, " 0x%02x:", tag);
				emit(md, md->name + std::string(label) + v.label, els);
			}
		}
	}

	const peer::protocol &p_;
	const struct tlv_def *def_;
	std::vector<const struct tlv_msg_def *> msgs_; // every type defined
	std::map<uint8_t, const peer::value_sample *> samples_;
	std::set<int> skip_type_;

	// A difference must still hold against the definitions: its message
	// type defined, its element carried there (optional, for REQUIRED),
	// so that a definition put right does not leave a stale excuse.
	void check(const peer::peer_difference &d) const
	{
		bool found = false;
		for (const tlv_msg_def *md : msgs_) {
			if (d.type != -1 && d.type != md->type)
				continue;
			if (d.what == peer::peer_difference::WHOLE_MESSAGE)
				found = true;
			bool listed = false;
			for (unsigned i = 0; i < md->ie_count; i++)
				if (md->ies[i].iei == d.tag &&
				    (d.what != peer::peer_difference::REQUIRED ||
				     md->ies[i].presence != TLV_PRES_M))
					listed = true;
			// PEER_ONLY holds for an element the definition does not list
			if (d.what == peer::peer_difference::PEER_ONLY)
				found |= !listed && d.type != -1;
			else
				found |= listed;
		}
		if (!found)
			fail(std::string(p_.name) +
			     ": the definitions no longer bear out: " + d.why);
	}

	const peer::value_sample &sample(uint8_t tag) const
	{
		auto it = samples_.find(tag);
		if (it == samples_.end()) {
			char buf[80];
			std::snprintf(buf, sizeof buf, "%s: no value sample for element 0x%02x",
			              p_.name, tag);
			fail(buf);
		}
		return *it->second;
	}

	bool has_difference(int type, uint8_t tag, int what) const
	{
		for (const auto &d : p_.differences)
			if (d.what == what && d.tag == tag && (d.type == -1 || d.type == type))
				return true;
		return false;
	}
	bool left_out(int type, uint8_t tag) const
	{
		return has_difference(type, tag, peer::peer_difference::LEAVE_OUT);
	}

	// Probes: the mandatory elements of MD with one element the definition
	// does not list, in every place between them. The peer must not take
	// any of them for part of the message (unless it is known to, as
	// PEER_ONLY): one it takes whole, without a word, is an element of the
	// message that the definition lacks.
	void probe(const tlv_msg_def *md) const
	{
		const std::vector<element> base = build(md, false, -1, 0);
		for (const auto &[tag, s] : samples_) {
			bool listed = false;
			for (unsigned i = 0; i < md->ie_count; i++)
				listed |= md->ies[i].iei == tag;
			if (listed || kind(tag) == TLV_TYPE_NONE || left_out(md->type, tag) ||
			    has_difference(md->type, tag, peer::peer_difference::PEER_ONLY))
				continue;
			for (size_t at = 0; at <= base.size(); at++) {
				if (at < base.size() &&
				    has_difference(md->type, base[at].tag,
				                   peer::peer_difference::UNCHECKED))
					continue;
				std::vector<element> els = base;
				els.insert(els.begin() + (long)at, element{tag, value(tag)});
				char label[48];
				std::snprintf(label, sizeof label, " ?0x%02x@%zu", tag, at);
				emit(md, md->name + std::string(label), els, tag);
			}
		}
	}

	bool alone(int type, uint8_t tag) const
	{
		return has_difference(type, tag, peer::peer_difference::ALONE);
	}

	enum tlv_kind kind(uint8_t tag) const
	{
		return def_->entry[tag].type;
	}

	bool stretchable(uint8_t tag) const
	{
		switch (kind(tag)) {
		case TLV_TYPE_TLV:
		case TLV_TYPE_TL16V:
		case TLV_TYPE_TvLV:
		case TLV_TYPE_vTvLV_GAN:
			return true;
		default:
			return false;
		}
	}

	// The lengths a stretched value of TAG takes: those of its sample, and
	// for a two-octet length layout, when the contents take any length up
	// to 255, the long lengths of the protocol.
	std::vector<unsigned> lengths(uint8_t tag) const
	{
		std::vector<unsigned> out;
		const peer::value_sample &s = sample(tag);
		if (s.fill < 0 || !stretchable(tag))
			return out;
		for (const char *p = s.lens; *p;) {
			char *end;
			unsigned long v = std::strtoul(p, &end, 10);
			if (end == p)
				break;
			out.push_back((unsigned)v);
			p = end;
		}
		bool free_form = !out.empty() && out.back() == 255;
		if (kind(tag) != TLV_TYPE_TLV && free_form)
			for (unsigned l : p_.long_lens)
				out.push_back(l);
		return out;
	}

	// The value of TAG as the table lays it out: a TV or SINGLE_TV value is
	// one byte, a FIXED value its table size, a T element has none.
	bytes value(uint8_t tag) const
	{
		bytes v = from_hex(sample(tag).hex);
		switch (kind(tag)) {
		case TLV_TYPE_T:
			v.clear();
			break;
		case TLV_TYPE_TV:
		case TLV_TYPE_SINGLE_TV:
			v.resize(1);
			break;
		case TLV_TYPE_FIXED:
			v.resize(def_->entry[tag].fixed_len);
			break;
		case TLV_TYPE_NONE:
		case TLV_TYPE_LV: {
			char buf[80];
			std::snprintf(buf, sizeof buf,
			              "%s: element 0x%02x has no layout in the table", p_.name,
			              tag);
			fail(buf);
		}
		default:
			break;
		}
		return v;
	}

	// The elements of MD in definition order: the mandatory ones and those
	// the peer requires, or (ALL) every one but those carried alone; and
	// the element at position EXTRA of the definition, when it is not -1,
	// with a value of LEN fill bytes, or with its sample value for a LEN of
	// -1 (beside the mandatory elements only, when it is carried alone).
	std::vector<element> build(const tlv_msg_def *md, bool all, int extra, long len) const
	{
		std::vector<element> out;
		bool extra_alone = extra >= 0 && alone(md->type, md->ies[extra].iei);
		for (unsigned i = 0; i < md->ie_count; i++) {
			uint8_t tag = md->ies[i].iei;
			if (left_out(md->type, tag))
				continue;
			bool take;
			if (md->ies[i].presence == TLV_PRES_M)
				take = true;
			else if (extra_alone)
				take = false;
			else
				take = (all && !alone(md->type, tag)) ||
				       has_difference(md->type, tag,
				                      peer::peer_difference::REQUIRED);
			if ((int)i == extra && len >= 0)
				out.push_back({tag, bytes((size_t)len, (uint8_t)sample(tag).fill)});
			else if ((int)i == extra || take)
				out.push_back({tag, value(tag)});
		}
		return out;
	}

	// PROBE, when not -1: the tag of the element the definition does not
	// list (see probe).
	void emit(const tlv_msg_def *md, const std::string &label, const std::vector<element> &els,
	          int probe = -1) const
	{
		bytes hdr = p_.header(md);
		size_t room = hdr.size();
		for (const auto &e : els)
			room += e.value.size() + 4;
		struct msgb *mb = msgb_alloc(room, "peer");
		if (!mb)
			fail("out of memory");
		std::memcpy(msgb_put(mb, hdr.size()), hdr.data(), hdr.size());
		for (const auto &e : els) {
			int rc = tlv_encode_one(mb, def_, e.tag, e.value.size(), e.value.data());
			if (rc < 0) {
				char buf[160];
				std::snprintf(buf, sizeof buf,
				              "%s: cannot encode 0x%02x (%zu bytes): %s",
				              label.c_str(), e.tag, e.value.size(),
				              velk_tlvp_strerror(rc));
				fail(buf);
			}
		}
		const uint8_t *buf = msgb_data(mb);
		size_t n = msgb_length(mb);
		const char *name = md->name;
		for (const auto &pn : p_.peer_names)
			if (pn.type == md->type)
				name = pn.name;
		std::printf("msg %s\nname %s\nhex %s\n", label.c_str(), name,
		            to_hex(buf, n).c_str());
		if (probe >= 0)
			std::printf("probe 0x%02x\n", probe);

		// The library's message parse must find the element run where the
		// header ends. With a changed row it is not asked: it reads with
		// the protocol's own table.
		long run = (long)hdr.size();
		if (def_ == p_.table()) {
			struct tlv_msg m;
			int rc = p_.parse(&m, buf, n);
			if (rc < 0)
				fail(label + ": the library does not read the message: " +
				     velk_tlvp_strerror(rc));
			if (m.ies_offset != (size_t)run)
				fail(label +
				     ": the library reads the elements from another offset");
		}
		struct tlv_cursor cur;
		tlv_cursor_init(&cur, def_, buf + run, n - (size_t)run, 0, 0);
		struct tlv_element el;
		int rc;
		size_t count = 0;
		while ((rc = tlv_next(&cur, &el)) == 1) {
			size_t ofs = (size_t)run + el.offset;
			size_t vofs = el.kind == TLV_TYPE_T ? ofs + 1 : ofs + el.hdr_len;
			std::printf("el 0x%02x %zu %zu %u\n", el.tag, ofs, vofs, el.len);
			peer::print_fields(p_.name, el.tag, ofs, el.val, el.len);
			count++;
		}
		if (rc < 0)
			fail(label + ": the cursor stops: " + velk_tlvp_strerror(rc));
		if (count != els.size())
			fail(label +
			     ": the library reads another number of elements than were written");
		std::printf("end\n");
		msgb_free(mb);
	}
};

} // namespace

// The protocols the generator knows.
static const peer::protocol *const protocols[] = {&peer::bssmap, &peer::rsl, &peer::bssgp};

// parse_row - read a changed row "TAG=KIND" or "TAG=FIXED/LEN" (KIND as
// tlv_kind_name names it) into TABLE. Returns false when it is not one.
static bool parse_row(const char *arg, struct tlv_def *table)
{
	char *end;
	unsigned long tag = std::strtoul(arg, &end, 16);
	if (end == arg || *end != '=' || tag > 255)
		return false;
	std::string kind(end + 1);
	unsigned long fixed_len = 0;
	if (size_t slash = kind.find('/'); slash != std::string::npos) {
		fixed_len = std::strtoul(kind.c_str() + slash + 1, nullptr, 10);
		kind.resize(slash);
	}
	for (int k = TLV_TYPE_FIXED; k <= TLV_TYPE_vTvLV_GAN; k++)
		if (kind == tlv_kind_name((enum tlv_kind)k) && fixed_len <= 255) {
			table->entry[tag].type = (enum tlv_kind)k;
			table->entry[tag].fixed_len = (uint8_t)fixed_len;
			return true;
		}
	return false;
}

int main(int argc, char **argv)
{
	// DTAP has its own generator: positional elements, a table per message.
	if (argc >= 2 && argc <= 3 && !std::strcmp(argv[1], "dtap")) {
		if (argc == 3 && std::strchr(argv[2], '^')) {
			if (!peer::set_changed_field(argv[2]))
				return 2;
			return peer::dtap_generate(nullptr);
		}
		return peer::dtap_generate(argc == 3 ? argv[2] : nullptr);
	}
	for (const peer::protocol *p : protocols) {
		if (argc < 2 || argc > 3 || std::strcmp(argv[1], p->name))
			continue;
		// A changed row: to show that the comparison notices one.
		static struct tlv_def changed;
		changed = *p->table();
		// A changed field coding (TAG.KEY^MASK), likewise.
		const bool field = argc == 3 && std::strchr(argv[2], '^');
		if (field && !peer::set_changed_field(argv[2]))
			break;
		if (argc == 3 && !field && !parse_row(argv[2], &changed))
			break;
		generator(*p, argc == 3 && !field ? &changed : nullptr).run();
		return 0;
	}
	std::fprintf(stderr, "usage: peer_gen PROTOCOL [TAG=KIND | TAG=FIXED/LEN | TAG.KEY^MASK]\n"
	                     "PROTOCOL is one of:");
	for (const peer::protocol *p : protocols)
		std::fprintf(stderr, " %s", p->name);
	std::fprintf(stderr, " dtap\n");
	return 2;
}
