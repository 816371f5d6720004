// SPDX-License-Identifier: Apache-2.0
// A capture read by velk-decode: the frame decoder's records through the
// filters, the decoder and the formatters.

#include "tools/capture/capture.h"

#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "tools/capture/record_format.h"
#include "tools/decode/fields.h"
#include "tools/decode/format.h"
#include "tools/decode/session.h"

namespace velk_capture {

using velk_decode::find_protocol;
using velk_decode::input_form;
using velk_decode::protocol;
using velk_decode::protocols;

namespace {

// The position in this list is the index into protos_ and shown_, and message() indexes the same
// arrays with the numeric value of r.proto. The order here must therefore follow the values of
// msg_proto.
constexpr msg_proto all_protos[] = {msg_proto::bssmap, msg_proto::dtap, msg_proto::rsl,
                                    msg_proto::bssgp};

// A message name as compared by --type: upper case, '-' and '_' as blanks.
std::string name_key(std::string_view s)
{
	// Both sides of a name comparison go through this, so "handover-request" and
	// "HANDOVER_REQUEST" meet as "HANDOVER REQUEST". The cast to unsigned char is needed because
	// toupper is undefined for negative values.
	std::string k;
	for (const char c : s)
		k += c == '-' || c == '_'
		             ? ' '
		             : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return k;
}

// A code of --type: decimal or 0x hex, 0 to 255; -1 when S is not one.
int type_code(std::string_view s)
{
	int base = 10;
	if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
		s.remove_prefix(2);
		base = 16;
	}
	unsigned v = 0;
	const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
	// The whole string has to be consumed, so "12x" is no code, and neither is a bare "0x", whose
	// prefix is only stripped when something follows it. "0xff" gives 255, "256" gives -1.
	if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 255)
		return -1;
	return static_cast<int>(v);
}

// Whether type T of protocol P is one of the --type entries.
bool type_matches(const protocol &p, unsigned t, const std::vector<std::string> &types)
{
	const std::string name = name_key(p.msg_name(static_cast<uint8_t>(t)));
	for (const std::string &e : types) {
		const int code = type_code(e);
		// An entry that reads as a number is compared as a number only; the name is tried just for
		// the others.
		if (code >= 0 ? static_cast<unsigned>(code) == t : name_key(e) == name)
			return true;
	}
	return false;
}

// OPT, with DTAP handed on when there is a decoder for it.
capture_options with_dtap(capture_options opt)
{
	// Overwrites whatever the caller set, so the frame decoder's DTAP setting always agrees with
	// find_protocol().
	opt.stacks.dtap = find_protocol("dtap") != nullptr;
	return opt;
}

// Appends one JSON line to out and leaves the flushing to the caller. In source, quotes and
// backslashes are escaped and control bytes dropped, which keeps the record on one line.
void flush_fault_json(std::string &out, std::string_view source, const fault &f, const char *kind,
                      const std::string &text)
{
	out += "{\"source\":\"";
	for (const char c : source) {
		if (c == '"' || c == '\\')
			out += '\\';
		if (static_cast<unsigned char>(c) < 0x20)
			continue;
		out += c;
	}
	out += "\",\"frame\":" + std::to_string(f.frame) + ",\"fault\":{\"kind\":\"" + kind +
	       "\",\"layer\":\"" + f.layer + "\",\"text\":\"" + text +
	       "\",\"count\":" + std::to_string(f.count) + "}}\n";
}

const char *fault_kind_name(fault_kind k)
{
	switch (k) {
	case fault_kind::snaplen:
		return "snaplen";
	case fault_kind::malformed:
		return "malformed";
	case fault_kind::gap:
		return "gap";
	case fault_kind::lost:
		return "lost";
	}
	// Reached only for a value outside the enumerators above.
	return "?";
}

// A TMSI of --tmsi: hex, 0x optional, 1 to 8 digits; -1 when S is not one.
int64_t tmsi_value(std::string_view s)
{
	if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
		s.remove_prefix(2);
	uint32_t v = 0;
	const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
	// The digit limit applies after the prefix is gone: "0x12345678" passes and "123456789" does
	// not. Eight hex digits fill a uint32_t exactly, and the int64_t result keeps -1 apart from
	// 0xffffffff.
	if (s.empty() || s.size() > 8 || r.ec != std::errc() || r.ptr != s.data() + s.size())
		return -1;
	return v;
}

// Whether the decoded fields J hold one of the identities: an "imsi" or the
// "digits" of a Mobile Identity of type IMSI, a "tmsi" (or "p_tmsi", ...).
bool holds_identity(const nlohmann::ordered_json &j, const std::vector<std::string> &imsis,
                    const std::vector<uint64_t> &tmsis)
{
	if (j.is_array()) {
		for (const auto &e : j)
			if (holds_identity(e, imsis, tmsis))
				return true;
		return false;
	}
	if (!j.is_object())
		return false;
	// "digits" also occurs in identities of other types, so it counts as an IMSI only when the
	// same object says so in type_name.
	const bool imsi_form = j.contains("type_name") && j["type_name"] == "IMSI";
	for (auto it = j.begin(); it != j.end(); ++it) {
		const std::string &k = it.key();
		const auto &v = it.value();
		if (v.is_string() && (k == "imsi" || (imsi_form && k == "digits"))) {
			for (const std::string &i : imsis)
				if (v.get_ref<const std::string &>() == i)
					return true;
		} else if (v.is_number_unsigned() && k.size() >= 4 &&
		           k.compare(k.size() - 4, 4, "tmsi") == 0) {
			for (const uint64_t t : tmsis)
				if (v.get<uint64_t>() == t)
					return true;
		} else if ((v.is_object() || v.is_array()) && holds_identity(v, imsis, tmsis)) {
			return true;
		}
	}
	return false;
}

} // namespace

// Stops at the first bad entry and describes it in *what, which is left untouched when all entries
// pass.
bool check_identities(const std::vector<std::string> &imsis, const std::vector<std::string> &tmsis,
                      std::string *what)
{
	for (const std::string &i : imsis) {
		bool digits = i.size() >= 5 && i.size() <= 15;
		for (const char c : i)
			digits = digits && c >= '0' && c <= '9';
		if (!digits) {
			*what = "--imsi " + i + ": not 5 to 15 digits";
			return false;
		}
	}
	for (const std::string &t : tmsis)
		if (tmsi_value(t) < 0) {
			*what = "--tmsi " + t + ": not 1 to 8 hex digits";
			return false;
		}
	return true;
}

bool check_filters(const std::vector<std::string> &only, const std::vector<std::string> &types,
                   std::string *what)
{
	for (const std::string &n : only) {
		bool known = false;
		for (const msg_proto p : all_protos)
			known = known || n == msg_proto_name(p);
		if (!known) {
			*what = "--only " + n + ": not one of bssmap, dtap, rsl, bssgp";
			return false;
		}
	}
	for (const std::string &e : types) {
		if (type_code(e) >= 0)
			continue;
		bool known = false;
		// A name is looked up in every protocol, whatever --only selects. type_matches() gets a
		// list of just this entry, and the search ends at the first hit.
		for (const protocol &p : protocols())
			for (unsigned t = 0; t < 256 && !known; t++)
				known = type_matches(p, t, {e});
		if (!known) {
			*what = "--type " + e + ": no message type of that name";
			return false;
		}
	}
	return true;
}

// The decoder gets opt_.stacks after with_dtap() has adjusted it, and *this as the receiver of its
// records, so opt_ has to be initialised before decoder_.
capture_run::capture_run(const capture_options &opt, std::string source, velk_decode::stats *st,
                         sink_fn sink)
    : opt_(with_dtap(opt)), source_(std::move(source)), stats_(st), sink_(std::move(sink)),
      decoder_(opt_.stacks, *this), msg_(std::make_unique<tlv_msg>())
{
	for (size_t i = 0; i < 4; i++) {
		protos_[i] = find_protocol(msg_proto_name(all_protos[i]));
		bool shown = opt_.only.empty();
		for (const std::string &n : opt_.only)
			shown = shown || n == msg_proto_name(all_protos[i]);
		// A protocol without a decoder is never shown, which is what lets message() dereference
		// protos_[pi] without a null check.
		shown_[i] = shown && protos_[i];
	}
	for (const std::string &t : opt_.tmsis)
		if (tmsi_value(t) >= 0)
			tmsis_.push_back(static_cast<uint64_t>(tmsi_value(t)));
	// One row per entry of protocols(), in that order and not in the order of all_protos. The
	// names are matched once here, so each message costs a single lookup. An empty types_ means no
	// type filter.
	if (!opt_.types.empty()) {
		types_.resize(protocols().size());
		for (size_t i = 0; i < protocols().size(); i++)
			for (unsigned t = 0; t < 256; t++)
				types_[i][t] = type_matches(protocols()[i], t, opt_.types);
	}
}

// Does not flush: pending text reaches the sink through finish().
capture_run::~capture_run() = default;

void capture_run::frame(uint32_t linktype, uint64_t number, int64_t sec, uint32_t nsec,
                        const uint8_t *p, size_t caplen, size_t origlen)
{
	if (stats_)
		stats_->frame();
	decoder_.frame(linktype, number, sec, nsec, p, caplen, origlen);
}

void capture_run::finish()
{
	// The decoder ends first, so that anything it still reports goes out with the last flush.
	decoder_.finish();
	flush();
}

// Filters run from cheap to costly: protocol before decoding, then type, then identity. A message
// dropped by one counts as filtered and cannot set failed_, even if it did not decode.
void capture_run::message(const record &r)
{
	const size_t pi = static_cast<size_t>(r.proto);
	if (!shown_[pi]) {
		if (stats_)
			stats_->filtered();
		return;
	}
	const protocol &p = *protos_[pi];
	velk_decode::decode(p, r.bssap_header ? input_form::header : input_form::message, r.data,
	                    r.len, dec_, *msg_, opt_.values);
	if (!types_.empty()) {
		// Recovers the row of types_ from the address of p, which relies on find_protocol()
		// pointing into protocols().
		const size_t i = static_cast<size_t>(&p - protocols().data());
		if (!dec_.have_type || i >= types_.size() || !types_[i][dec_.type]) {
			if (stats_)
				stats_->filtered();
			return;
		}
	}
	if ((!opt_.imsis.empty() || !tmsis_.empty()) && !identity_matches(dec_)) {
		if (stats_)
			stats_->filtered();
		return;
	}
	messages_++;
	if (!dec_.ok())
		failed_ = true;
	if (stats_)
		stats_->add(dec_);
	// messages_ has counted this message by now, whereas records_ counts only those written out.
	if (opt_.stats_only)
		return;
	const velk_decode::origin where{source_, r.frame, false};
	if (opt_.json) {
		out += '{';
		record_json_keys(r, out);
		scratch_.clear();
		velk_decode::format_json(dec_, where, scratch_);
		// Appends scratch_ from index 1, leaving out its opening brace, because out already has
		// one; the record keys and the decoded message thus share one object.
		out.append(scratch_, 1);
	} else {
		if (records_)
			out += '\n';
		record_human(r, out);
		velk_decode::format_human(dec_, where, opt_.full, out);
	}
	records_++;
	if (opt_.flush_each)
		flush();
	else
		drain();
}

// The identity filters look into each element's decoded value, and into
// the messages carried inside elements (a layer 3 message in BSSMAP or RSL).
bool capture_run::identity_matches(const velk_decode::decoded &d) const
{
	// One match is enough, IMSI or TMSI. Elements without a description or whose value failed to
	// decode are passed over.
	for (const velk_decode::element &e : d.elements)
		if (e.desc && e.value_rc == 0 &&
		    holds_identity(velk_decode::fields_json(*e.desc, d.value(e)), opt_.imsis,
		                   tmsis_))
			return true;
	for (const velk_decode::decoded &i : d.inner)
		if (identity_matches(i))
			return true;
	return false;
}

void capture_run::fault(const velk_capture::fault &f)
{
	failed_ = true;
	std::string text = f.why;
	if (f.count)
		text = std::to_string(f.count) + " " + text;
	// The statistics text leaves out the count, so two gaps of 3 and 7 fall under the same entry.
	if (stats_)
		stats_->fault(std::string(f.layer) + ": " + fault_kind_name(f.kind) + ": " + f.why);
	// With JSON output faults join the records in out; otherwise, and with stats_only, they go to
	// err.
	if (opt_.json && !opt_.stats_only) {
		flush_fault_json(out, source_, f, fault_kind_name(f.kind), text);
		if (opt_.flush_each)
			flush();
		else
			drain();
		return;
	}
	err += "velk-decode: " + source_ + ": frame " + std::to_string(f.frame) + ": " + f.layer +
	       ": " + text + "\n";
	drain();
}

void capture_run::skipped(uint64_t, skip_reason r)
{
	if (stats_)
		stats_->skipped(skip_reason_text(r));
}

void capture_run::input_error(std::string_view text)
{
	input_fault_ = true;
	err += "velk-decode: ";
	err.append(text);
	err += '\n';
	drain();
}

int capture_run::status() const
{
	// An input error outranks failed messages and faults.
	if (input_fault_)
		return velk_decode::exit_input;
	return failed_ ? velk_decode::exit_failed : velk_decode::exit_ok;
}

void capture_run::flush()
{
	// Without a sink nothing is cleared, and the text stays in out and err.
	if (sink_ && (!out.empty() || !err.empty())) {
		sink_(out, err);
		out.clear();
		err.clear();
	}
}

void capture_run::drain()
{
	// Any error text forces a flush, handing over the records written before it in the same call.
	// Otherwise output collects until it reaches 65536 bytes.
	if (!err.empty() || out.size() >= 64 * 1024)
		flush();
}

} // namespace velk_capture
