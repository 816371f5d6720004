// SPDX-License-Identifier: Apache-2.0
// The summary: counted in flat arrays while reading (a message costs a few
// increments), named only when printed.

#include "tools/decode/stats.h"

#include <nlohmann/json.hpp>

#include "tools/decode/format.h"

namespace velk_decode {

namespace {

// Counts decoded messages in fixed slots and turns the counts into text or JSON at the end. add()
// files each message under its protocol's row index and type octet, then under a check result or,
// when the parse failed, under this extra last slot and its error code. The two formatters only
// read the counts; they fetch protocol names again by the same index, so the protocol table's
// order must not change between counting and printing.
constexpr unsigned not_parsed = 4;

const char *check_name(unsigned i)
{
	return i == not_parsed ? "not parsed" : check_result_name(static_cast<int>(i));
}

// Pads the label so that counts line up: "  messages decoded" is 18 characters and gets 30 spaces.
// A longer label is not cut; its count just moves right.
void row(std::string &out, const std::string &what, uint64_t n)
{
	std::string line = "  " + what;
	if (line.size() < 48)
		line.append(48 - line.size(), ' ');
	out += line + " " + std::to_string(n) + "\n";
}

std::string type_label(const protocol &p, unsigned type)
{
	// Types stay below 256, so the text is four characters and a terminator.
	char code[8];
	std::snprintf(code, sizeof(code), "0x%02x", type);
	return std::string(p.msg_name(static_cast<uint8_t>(type))) + " (" + code + ")";
}

} // namespace

stats::stats() : protos_(protocols().size())
{
}

void stats::add(const decoded &d)
{
	messages_++;
	// The distance from the first row is the index, so d.proto must point into the table of
	// protocols(): the rsl row gives 1.
	const size_t i = static_cast<size_t>(d.proto - protocols().data());
	if (i < protos_.size()) {
		per_proto &p = protos_[i];
		p.total++;
		if (d.have_type)
			p.types[d.type]++;
		else
			p.no_type++;
	}
	// A message that parsed but was not checked adds to no slot, so the check counts can sum to
	// less than messages_. The bound of 4 keeps results out of the "not parsed" slot.
	if (d.rc < 0) {
		checks_[not_parsed]++;
		errors_[d.rc]++;
	} else if (d.checked && d.report.result >= 0 && d.report.result < 4) {
		checks_[static_cast<size_t>(d.report.result)]++;
	}
}

void stats::format_human(bool capture, std::string &out) const
{
	out += "summary\n";
	if (capture) {
		// The total is summed from the counts by reason, so the two cannot disagree.
		uint64_t skipped = 0;
		for (const auto &[why, n] : skipped_)
			skipped += n;
		row(out, "frames read", frames_);
		row(out, "frames with nothing of ours", skipped);
	}
	row(out, "messages decoded", messages_);
	if (filtered_)
		row(out, "messages left out by the filters", filtered_);
	const auto protos = protocols();
	for (size_t i = 0; i < protos_.size(); i++) {
		const per_proto &p = protos_[i];
		if (!p.total)
			continue;
		out += "messages of " + std::string(protos[i].name) + "\n";
		for (unsigned t = 0; t < 256; t++)
			if (p.types[t])
				row(out, type_label(protos[i], t), p.types[t]);
		if (p.no_type)
			row(out, "(cut before the type)", p.no_type);
	}
	if (messages_) {
		out += "check results\n";
		for (unsigned i = 0; i < checks_.size(); i++)
			if (checks_[i])
				row(out, check_name(i), checks_[i]);
	}
	if (!errors_.empty()) {
		out += "errors\n";
		// The map runs in ascending order and holds only negative codes, so -5 is listed before
		// -1.
		for (const auto &[code, n] : errors_)
			row(out, velk_tlvp_strerror(code), n);
	}
	if (!skipped_.empty()) {
		out += "frames skipped\n";
		for (const auto &[why, n] : skipped_)
			row(out, why, n);
	}
	if (!faults_.empty()) {
		out += "faults\n";
		for (const auto &[what, n] : faults_)
			row(out, what, n);
	}
}

void stats::format_json(bool capture, std::string &out) const
{
	using json = nlohmann::ordered_json;
	// The ordered variant keeps keys in the order they are assigned below. Unlike the tables,
	// "protocols", "checks" and "errors" appear even when empty, while skip reasons and faults are
	// given only for a capture.
	json j;
	if (capture) {
		uint64_t skipped = 0;
		for (const auto &[why, n] : skipped_)
			skipped += n;
		j["frames"] = frames_;
		j["frames_skipped"] = skipped;
	}
	j["messages"] = messages_;
	j["filtered"] = filtered_;
	json per = json::object();
	const auto protos = protocols();
	for (size_t i = 0; i < protos_.size(); i++) {
		const per_proto &p = protos_[i];
		if (!p.total)
			continue;
		json types = json::array();
		// Each entry is a list of name and value pairs, which the library builds into an object.
		// Types without messages are left out.
		for (unsigned t = 0; t < 256; t++)
			if (p.types[t])
				types.push_back(
					{{"type", t},
				         {"name", protos[i].msg_name(static_cast<uint8_t>(t))},
				         {"count", p.types[t]}});
		per[protos[i].name] = {
			{"count", p.total}, {"no_type", p.no_type}, {"types", types}};
	}
	j["protocols"] = per;
	json checks = json::object();
	for (unsigned i = 0; i < checks_.size(); i++)
		if (checks_[i])
			checks[check_name(i)] = checks_[i];
	j["checks"] = checks;
	json errors = json::array();
	for (const auto &[code, n] : errors_)
		errors.push_back(
			{{"code", code}, {"text", velk_tlvp_strerror(code)}, {"count", n}});
	j["errors"] = errors;
	if (capture) {
		json sk = json::object();
		for (const auto &[why, n] : skipped_)
			sk[why] = n;
		j["skipped"] = sk;
		json fa = json::object();
		for (const auto &[what, n] : faults_)
			fa[what] = n;
		j["faults"] = fa;
	}
	// Without an indent argument dump() adds no line breaks, so the summary takes a single line.
	out += json{{"summary", j}}.dump();
	out += '\n';
}

} // namespace velk_decode
