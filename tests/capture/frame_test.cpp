// SPDX-License-Identifier: Apache-2.0
// The frame decoder and the capture run: frames of each link type down to
// their messages, faults with their layer, skipped frames with their
// reason, the filters, the summary and the JSON record.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tools/capture/capture.h"
#include "tools/capture/frame.h"
#include "tools/capture/record_format.h"

using namespace velk_capture;

namespace {

// Turns a vector's text into octets by pairing hex digits and skipping every other character, so
// spaces may group the fields freely. Only lower-case a-f count as digits: an upper-case letter is
// dropped without notice and shifts all that follows.
std::vector<uint8_t> hex(const std::string &s)
{
	std::vector<uint8_t> b;
	// The pending high digit, or -1 when the next digit starts an octet. It survives separators,
	// so "0 8" still gives 08, and a single digit left at the end of the text is lost.
	int hi = -1;
	for (const char c : s) {
		const int v = c >= '0' && c <= '9'   ? c - '0'
		              : c >= 'a' && c <= 'f' ? c - 'a' + 10
		                                     : -1;
		if (v < 0)
			continue;
		if (hi < 0)
			hi = v;
		else {
			b.push_back(static_cast<uint8_t>(hi << 4 | v));
			hi = -1;
		}
	}
	return b;
}

// CLEAR COMMAND behind its BSSAP header, in an SCCP DT1 to reference 1.
const std::string dt1_clear = "06 000001 00 01 06 00 04 20 04 01 09";
// M3UA DATA (OPC 1, DPC 2, SI 3, NI 2, SLS 5) around it.
const std::string m3ua_dt1 =
	"01000101 00000028 0210 001d 00000001 00000002 03 02 00 05 " + dt1_clear + " 000000";
// Ethernet, IPv4 (SCTP), SCTP common header.
const std::string eth_ip = "020000000002 020000000001 0800 ";

std::string ipv4(size_t payload, int proto)
{
	char buf[80];
	std::snprintf(buf, sizeof(buf), "45 00 %04zx 0001 4000 40 %02x 0000 0a000001 0a000002 ",
	              20 + payload, proto);
	return buf;
}

// Wraps the text of one or more chunks in a 12-octet SCTP common header with port 2905 (0b59) on
// both sides, then in IPv4 with protocol 132 and Ethernet. The IP length is measured from the
// converted octets, so spaces in CHUNK do not matter.
std::string sctp_frame(const std::string &chunk)
{
	const std::string sctp = "0b59 0b59 00000001 00000000 " + chunk;
	return eth_ip + ipv4(hex(sctp).size(), 132) + sctp;
}

// Text of a DATA chunk with PPID 3. Its length field counts the 16 header octets plus the payload,
// so the 40 octets of m3ua_dt1 give 56 (0038). No padding is added: to put another chunk behind
// it, the payload has to be a multiple of 4 octets long.
std::string data_chunk(const std::string &payload, uint8_t flags = 3, uint32_t tsn = 1)
{
	// Flags 3 set both the begin and the end bit, which makes the chunk a whole user message that
	// needs no reassembly.
	char buf[80];
	std::snprintf(buf, sizeof(buf), "00 %02x %04zx %08x 0000 0000 00000003 ", flags,
	              16 + hex(payload).size(), tsn);
	return buf + payload;
}

// A fault as reported; its texts copied, as they live for the call only.
struct fault_copy {
	uint64_t frame;
	fault_kind kind;
	std::string layer, why;
	uint64_t count;
};

// A sink that keeps what the decoder reports, for checks after the call. One message adds one
// entry each to records, data and paths, so the same index in all three means the same message.
struct seen final : frame_sink {
	std::vector<record> records;
	std::vector<std::vector<uint8_t>> data;
	std::vector<std::string> paths;
	std::vector<fault_copy> faults;
	std::vector<skip_reason> skips;
	void message(const record &r) override
	{
		records.push_back(r);
		// The stored record copies only the pointer, and feed frees its buffer on return. Payloads
		// are therefore compared through data, which owns its octets, and not through the data
		// pointer of a stored record.
		data.emplace_back(r.data, r.data + r.len);
		paths.push_back(record_path(r));
	}
	void fault(const velk_capture::fault &f) override
	{
		faults.push_back({f.frame, f.kind, f.layer, f.why, f.count});
	}
	void skipped(uint64_t, skip_reason r) override
	{
		skips.push_back(r);
	}
};

// Hands one frame to the decoder as a capture would: the octets kept and, separately, the length
// the frame had on the wire. CUT_TO below the full length imitates a snap length; the default
// keeps the frame whole.
void feed(frame_decoder &d, uint32_t link, const std::string &h, uint64_t number = 1,
          size_t cut_to = SIZE_MAX)
{
	const std::vector<uint8_t> whole = hex(h);
	const size_t n = cut_to < whole.size() ? cut_to : whole.size();
	// The buffer has exactly the kept size, so a read past the end leaves the allocation, where
	// AddressSanitizer can see it; a vector might have spare capacity there. An empty frame still
	// gets one octet, so the pointer is a real one.
	const auto buf = std::make_unique<uint8_t[]>(n ? n : 1);
	std::copy(whole.begin(), whole.begin() + static_cast<long>(n), buf.get());
	d.frame(link, number, 1766654666, 123456000, buf.get(), n, whole.size());
}

} // namespace

TEST(FrameDecoder, SigtranStack)
{
	seen s;
	frame_decoder d(stack_config{}, s);
	feed(d, link_ethernet, sctp_frame(data_chunk(m3ua_dt1)));
	ASSERT_EQ(s.records.size(), 1u);
	const record &r = s.records[0];
	EXPECT_EQ(s.paths[0], "eth/ip/sctp/m3ua/sccp/bssap");
	// The message starts at the BSSAP header (00, then length 04), not at the message type 20;
	// bssap_header below records that these two octets are included.
	EXPECT_EQ(s.data[0], hex("00 04 20 04 01 09"));
	EXPECT_EQ(r.proto, msg_proto::bssmap);
	EXPECT_TRUE(r.bssap_header);
	EXPECT_TRUE(r.have_mtp3);
	EXPECT_EQ(r.opc, 1u);
	EXPECT_EQ(r.dpc, 2u);
	EXPECT_EQ(r.sls, 5);
	EXPECT_TRUE(r.have_sccp);
	EXPECT_EQ(r.sccp_type, 0x06);
	EXPECT_TRUE(r.have_dlr);
	EXPECT_EQ(r.dlr, 1u);
	// Ethernet 14, IPv4 20, SCTP common header 12, DATA chunk header 16, then 24 for M3UA (common
	// header 8, parameter header 4, routing label 12) and 7 for the DT1 up to its data: the
	// message starts at octet 93.
	EXPECT_EQ(r.frame_offset, 14 + 20 + 12 + 16 + 24 + 7);
	EXPECT_EQ(record_src(r), "10.0.0.1:2905");
	EXPECT_EQ(record_time(r, true), "2025-12-25T09:24:26.123456Z");
	EXPECT_TRUE(s.faults.empty());
}

TEST(FrameDecoder, OtherStacks)
{
	// One frame and its single expected outcome: a message with this layer path, or a skip with
	// this reason. WHY is compared only where PATH is null, so rows with a path leave it empty.
	struct row {
		const char *label;
		uint32_t link;
		std::string frame;
		const char *path; // null: skipped
		skip_reason why;
	};
	const std::string ns_bssgp = "00 00 0002 22 04 82 00 02 07 81 08";
	const std::string udp = "59d8 59d8 0013 0000 " + ns_bssgp;
	const std::string rsl = "08 21 01 0a";
	const std::string tcp = "9c40 0bbb 00000001 00000000 5018 ffff 0000 0000 0003 00 0801 0a";
	// The MTP3 rows share one routing label, 02400050, read little-endian as DPC 2, OPC 1, SLS 5.
	// The low four bits of the octet before it choose the user part: 83 is SCCP (3), while 85 (5)
	// is skipped.
	const row rows[] = {
		{"ns", link_ethernet, eth_ip + ipv4(19, 17) + udp, "eth/ip/udp/ns/bssgp", {}},
		{"ns alive", link_ethernet, eth_ip + ipv4(9, 17) + "59d8 59d8 0009 0000 0a",
	         nullptr, skip_reason::ns_control},
		{"udp other port", link_ethernet, eth_ip + ipv4(9, 17) + "0035 0035 0009 0000 0a",
	         nullptr, skip_reason::udp_port},
		{"ipa rsl", link_ethernet, eth_ip + ipv4(26, 6) + tcp, "eth/ip/tcp/ipa/rsl", {}},
		{"lapd rsl", link_lapd, "00 03 00 00 " + rsl, "lapd/rsl", {}},
		{"lapd oml", link_lapd, "f8 03 00 00 10 01", nullptr, skip_reason::lapd_other},
		{"mtp3", link_mtp3, "83 02400050 " + dt1_clear, "mtp3/sccp/bssap", {}},
		{"mtp3 isup", link_mtp3, "85 02400050 0102", nullptr, skip_reason::mtp3_not_sccp},
		{"mtp2",
	         link_mtp2,
	         "81 81 0f 83 02400050 " + dt1_clear,
	         "mtp2/mtp3/sccp/bssap",
	         {}},
		{"mtp2 with pseudo-header",
	         link_mtp2_phdr,
	         "00 00 0000 81 81 0f 83 02400050 " + dt1_clear,
	         "mtp2/mtp3/sccp/bssap",
	         {}},
		{"mtp2 fisu", link_mtp2, "81 81 00", nullptr, skip_reason::mtp2_other},
		{"sccp rlc", link_mtp3, "83 02400050 05 000001 000002", nullptr,
	         skip_reason::sccp_no_data},
		{"arp", link_ethernet, "020000000002 020000000001 0806 0001 0800", nullptr,
	         skip_reason::not_ip},
		{"unknown link type", 105, "00", nullptr, skip_reason::link_type},
		{"sctp sack", link_ethernet, sctp_frame("03 00 0010 00000001 0000ffff 0000 0000"),
	         nullptr, skip_reason::sctp_no_data},
		{"m3ua aspup", link_ethernet, sctp_frame(data_chunk("01000301 00000008")), nullptr,
	         skip_reason::m3ua_other},
		{"dtap without its decoder", link_mtp3,
	         "83 02400050 06 000001 00 01 05 01 00 02 05 08", nullptr, skip_reason::bssap_dtap},
	};
	for (const row &r : rows) {
		seen s;
		// A new decoder for each row, so that no stream or reassembly state from one link type
		// reaches the next.
		frame_decoder d(stack_config{}, s);
		feed(d, r.link, r.frame);
		// A frame that is merely of no interest has to end as a skip; a fault is kept for one that
		// cannot be read.
		EXPECT_TRUE(s.faults.empty())
			<< r.label << ": " << (s.faults.empty() ? "" : s.faults[0].why);
		if (r.path) {
			ASSERT_EQ(s.paths.size(), 1u) << r.label;
			EXPECT_EQ(s.paths[0], r.path) << r.label;
			EXPECT_TRUE(s.skips.empty()) << r.label;
		} else {
			EXPECT_TRUE(s.records.empty()) << r.label;
			ASSERT_EQ(s.skips.size(), 1u) << r.label;
			EXPECT_EQ(s.skips[0], r.why)
				<< r.label << ": " << skip_reason_text(s.skips[0]);
		}
	}
}

TEST(FrameDecoder, PortsAndPpidsConfigured)
{
	// PPID 3 on any port reads as M3UA; with the PPID list emptied and the
	// port not listed, nothing does.
	const std::string f = sctp_frame(data_chunk(m3ua_dt1));
	seen a;
	frame_decoder da(stack_config{}, a);
	feed(da, link_ethernet, f);
	EXPECT_EQ(a.records.size(), 1u);
	stack_config cfg;
	cfg.m3ua_ppids.clear();
	// The frame carries port 2905 and PPID 3. Both ways to recognise it must be closed: with the
	// PPID list empty and 9999 as the only port, neither matches, and the chunk is skipped by its
	// port.
	cfg.m3ua_ports = {9999};
	seen b;
	frame_decoder db(cfg, b);
	feed(db, link_ethernet, f);
	EXPECT_TRUE(b.records.empty());
	ASSERT_EQ(b.skips.size(), 1u);
	EXPECT_EQ(b.skips[0], skip_reason::sctp_port);
}

TEST(FrameDecoder, FaultsNameTheirLayer)
{
	struct row {
		const char *label;
		std::string frame;
		// SIZE_MAX leaves the frame whole. This decides the expected kind: octets missing from a
		// cut frame are a snaplen fault, but a length that overruns a whole frame is malformed.
		size_t cut_to;
		fault_kind kind;
		const char *layer;
		size_t records; // read before the fault
	};
	// Two chunks of 56 octets each, with consecutive TSNs. The first row keeps 84 octets behind
	// the SCTP common header, so the first chunk is complete and gives its message, and the second
	// has only 28 of its 56.
	const std::string two = data_chunk(m3ua_dt1, 3, 1) + data_chunk(m3ua_dt1, 3, 2);
	// The chunk length row claims 256 octets where 8 are present. In the last row the Protocol
	// Data parameter is 16 long, which its own header (4) and the routing label (12) use up, so
	// SCCP is handed no octets at all.
	const row rows[] = {
		{"second chunk cut by the snap length", sctp_frame(two), 14 + 20 + 12 + 64 + 20,
	         fault_kind::snaplen, "sctp", 1},
		{"ip header cut", sctp_frame(two), 20, fault_kind::snaplen, "ip", 0},
		{"chunk length beyond a whole frame", sctp_frame("00 03 0100 00000001"), SIZE_MAX,
	         fault_kind::malformed, "sctp", 0},
		{"m3ua version", sctp_frame(data_chunk("02000101 00000008")), SIZE_MAX,
	         fault_kind::malformed, "m3ua", 0},
		{"sccp type",
	         sctp_frame(
			 data_chunk("01000101 00000018 0210 0010 00000001 00000002 03 02 00 05")),
	         SIZE_MAX, fault_kind::malformed, "sccp", 0},
	};
	for (const row &r : rows) {
		seen s;
		frame_decoder d(stack_config{}, s);
		feed(d, link_ethernet, r.frame, 7, r.cut_to);
		ASSERT_EQ(s.faults.size(), 1u) << r.label;
		EXPECT_EQ(s.faults[0].frame, 7u) << r.label;
		EXPECT_EQ(s.faults[0].kind, r.kind) << r.label << ": " << s.faults[0].why;
		EXPECT_EQ(s.faults[0].layer, r.layer) << r.label << ": " << s.faults[0].why;
		EXPECT_EQ(s.records.size(), r.records) << r.label;
		// A frame with a fault must not be counted as skipped as well, not even when a message was
		// read before the fault.
		EXPECT_TRUE(s.skips.empty()) << r.label;
	}
}

TEST(FrameDecoder, IpaOverTcpSplitsAndGaps)
{
	// Two segments: an RSL message and the first byte of the next, then
	// the rest of it and a whole one; then a segment after a gap that
	// starts inside a message.
	const auto segment = [](uint32_t seq, const std::string &payload, int flags = 0x18) {
		char buf[96];
		std::snprintf(buf, sizeof(buf), "9c40 0bbb %08x 00000000 50%02x ffff 0000 0000 ",
		              seq, flags);
		const std::string tcp = buf + payload;
		return eth_ip + ipv4(hex(tcp).size(), 6) + tcp;
	};
	seen s;
	frame_decoder d(stack_config{}, s);
	// The SYN takes up sequence number 99 itself, so the stream's first data octet is 100.
	feed(d, link_ethernet, segment(99, "", 0x02), 1); // SYN
	// Seven octets, 100 to 106: a full IPA message of six and the first length octet of the next.
	// The following segment therefore starts at 107, and its 11 octets end at 117.
	feed(d, link_ethernet, segment(100, "0003 00 08 01 0a  00"), 1);
	feed(d, link_ethernet, segment(107, "03 00 08 02 0b  0003 00 08 03 0c"), 2);
	// Bytes 118..129 never come.
	feed(d, link_ethernet, segment(130, "01 0a  0003 00 08 04 0d"), 3);
	// The checks come after finish, when no missing segment can still arrive and whatever waited
	// behind the gap must have been dealt with.
	d.finish();
	ASSERT_EQ(s.records.size(), 4u);
	EXPECT_EQ(s.data[0], hex("08 01 0a"));
	EXPECT_EQ(s.records[0].frame_offset, 14 + 20 + 20 + 3);
	EXPECT_EQ(s.data[1], hex("08 02 0b"));
	// A message split over segments is reported under the frame that completes it. No single frame
	// holds all of it, hence the offset of -1 below.
	EXPECT_EQ(s.records[1].frame, 2u);
	EXPECT_EQ(s.records[1].frame_offset, -1); // reassembled
	EXPECT_EQ(s.data[2], hex("08 03 0c"));
	// Behind the 54 octets of Ethernet, IPv4 and TCP headers come 5 that finish the previous
	// message and 3 of IPA header.
	EXPECT_EQ(s.records[2].frame_offset, 14 + 20 + 20 + 5 + 3);
	EXPECT_EQ(s.data[3], hex("08 04 0d"));
	EXPECT_EQ(s.paths[3], "eth/ip/tcp/ipa/rsl");
	// The gap, then the two bytes skipped to the next header.
	ASSERT_EQ(s.faults.size(), 2u);
	EXPECT_EQ(s.faults[0].kind, fault_kind::gap);
	EXPECT_EQ(s.faults[0].layer, "tcp");
	// Octet 118 was expected and 130 arrived, so 12 are missing.
	EXPECT_EQ(s.faults[0].count, 12u);
	EXPECT_EQ(s.faults[1].layer, "ipa");
	EXPECT_EQ(s.faults[1].count, 2u);
}

namespace {

struct run_result {
	std::string out, err;
	int status;
	std::string summary;
};

// Runs the frames through a capture_run as MTP3 link frames, numbered from 1, with time 0 and
// nothing cut off. Output, errors, status and summary come back together, so a test can check all
// that one run produced.
run_result run_capture_frames(capture_options opt, const std::vector<std::string> &frames,
                              bool stats_json = false)
{
	velk_decode::stats st;
	run_result r;
	// The run is given the address of st, and its callback writes into r, so both are declared
	// before it and outlive it. The views passed to the callback are appended to owned strings at
	// once.
	capture_run run(opt, "t.pcap", &st, [&](std::string_view o, std::string_view e) {
		r.out.append(o);
		r.err.append(e);
	});
	uint64_t n = 0;
	for (const std::string &f : frames) {
		const std::vector<uint8_t> b = hex(f);
		run.frame(link_mtp3, ++n, 0, 0, b.data(), b.size(), b.size());
	}
	// Finish comes before the status and the summary are read, so that both cover the whole input.
	run.finish();
	r.status = run.status();
	if (stats_json)
		st.format_json(true, r.summary);
	else
		st.format_human(true, r.summary);
	return r;
}

const std::string mtp3_clear = "83 02400050 " + dt1_clear;
// ASSIGNMENT REQUEST without its mandatory Channel Type: fails its check.
const std::string mtp3_bad = "83 02400050 06 000001 00 01 06 00 04 01 01 00 21";
const std::string mtp3_isup = "85 02400050 0102";
// PAGING by IMSI 262011234567890 and TMSI deadbeef, in a UDT.
const std::string mtp3_paging = "83 02400050 09 00 03 05 07 02 42 fe 02 42 fe 1a"
				" 00 18 52 08 08 29 26 10 21 43 65 87 09 09 04 de ad be ef"
				" 1a 03 05 00 01 24 00";

} // namespace

TEST(CaptureRun, JsonRecordKeysThenTheDecode)
{
	capture_options opt;
	opt.json = true;
	const run_result r = run_capture_frames(opt, {mtp3_clear});
	// An ordered_json keeps the keys as they were written; the plain json type would sort them,
	// and the comparison of key order below would mean nothing.
	const auto j = nlohmann::ordered_json::parse(r.out);
	std::vector<std::string> keys;
	for (auto it = j.begin(); it != j.end(); ++it)
		keys.push_back(it.key());
	const std::vector<std::string> want = {
		"frame",         "time",     "src",    "dst",   "stack",
		"frame_offset",  "sctp",     "mtp3",   "sccp",  "ipa_stream",
		"bvci",          "lapd",     "source", "line",  "proto",
		"form",          "length",   "header", "type",  "name",
		"header_fields", "elements", "check",  "error", "ok"};
	EXPECT_EQ(keys, want);
	EXPECT_EQ(j["stack"], "mtp3/sccp/bssap");
	EXPECT_EQ(j["src"], "pc 1");
	EXPECT_EQ(j["mtp3"]["dpc"], 2);
	EXPECT_EQ(j["sccp"]["name"], "DT1");
	EXPECT_EQ(j["sccp"]["dlr"], 1);
	// A DT1 has no source local reference. An absent value is written as null and its key kept, as
	// are the sctp and lapd keys of this frame, which has neither layer.
	EXPECT_EQ(j["sccp"]["slr"], nullptr);
	// The 5 octets of MTP3 header and 7 of DT1 header stand before the message.
	EXPECT_EQ(j["frame_offset"], 12);
	EXPECT_EQ(j["name"], "CLEAR COMMAND");
	EXPECT_EQ(j["ok"], true);
	EXPECT_EQ(r.status, 0);
}

TEST(CaptureRun, FiltersAndSummary)
{
	struct row {
		const char *label;
		std::vector<std::string> only, types;
		size_t shown;
	};
	// Of the three frames fed, the ISUP one never gives a message, so 2 is the most a row can
	// show. Names match in either case and with hyphen, underscore or space between words; codes
	// may be hex (0x20, CLEAR COMMAND) or decimal (1, ASSIGNMENT REQUEST).
	const row rows[] = {
		{"all", {}, {}, 2},
		{"only bssmap", {"bssmap"}, {}, 2},
		{"only rsl", {"rsl"}, {}, 0},
		{"type by name", {}, {"clear-command"}, 1},
		{"type by code", {}, {"0x20"}, 1},
		{"type by decimal code", {}, {"1"}, 1},
		{"two types", {}, {"CLEAR_COMMAND", "ASSIGNMENT REQUEST"}, 2},
	};
	for (const row &r : rows) {
		std::string what;
		ASSERT_TRUE(check_filters(r.only, r.types, &what)) << r.label << ": " << what;
		capture_options opt;
		opt.json = true;
		opt.only = r.only;
		opt.types = r.types;
		const run_result res = run_capture_frames(opt, {mtp3_clear, mtp3_bad, mtp3_isup});
		// JSON output is one line for each message, so the newlines count the messages that passed
		// the filter.
		EXPECT_EQ(static_cast<size_t>(std::count(res.out.begin(), res.out.end(), '\n')),
		          r.shown)
			<< r.label;
	}
	// The subscriber identities, in the decoded values.
	struct id_row {
		std::vector<std::string> imsis, tmsis;
		size_t shown;
	};
	// Only the paging message carries identities, so CLEAR COMMAND drops out of every row here.
	// The last row shows that the two lists are alternatives: its IMSI does not match, but the
	// TMSI alone lets the message through.
	const id_row ids[] = {
		{{"262011234567890"}, {}, 1},
		{{"262011234567891"}, {}, 0},
		{{}, {"deadbeef"}, 1},
		{{}, {"0xDEADBEEF"}, 1},
		{{}, {"1"}, 0},
		{{"999990000000000"}, {"deadbeef"}, 1},
	};
	for (const id_row &r : ids) {
		std::string what;
		ASSERT_TRUE(check_identities(r.imsis, r.tmsis, &what)) << what;
		capture_options opt;
		opt.json = true;
		opt.imsis = r.imsis;
		opt.tmsis = r.tmsis;
		const run_result res = run_capture_frames(opt, {mtp3_clear, mtp3_paging});
		EXPECT_EQ(static_cast<size_t>(std::count(res.out.begin(), res.out.end(), '\n')),
		          r.shown)
			<< (r.imsis.empty() ? r.tmsis[0] : r.imsis[0]);
	}
	std::string what;
	EXPECT_FALSE(check_identities({"2620"}, {}, &what));
	// Nine hex digits are more than the four octets of a TMSI can hold.
	EXPECT_FALSE(check_identities({}, {"123456789"}, &what));
	EXPECT_FALSE(check_identities({}, {"xyz"}, &what));
	EXPECT_FALSE(check_filters({"isup"}, {}, &what));
	EXPECT_FALSE(check_filters({}, {"NO SUCH MESSAGE"}, &what));
	// Reads the text left by the call just above, which must stay the last one to use WHAT: the
	// error has to quote the name that was not found.
	EXPECT_NE(what.find("NO SUCH MESSAGE"), std::string::npos);

	capture_options opt;
	opt.stats_only = true;
	const run_result res = run_capture_frames(opt, {mtp3_clear, mtp3_bad, mtp3_isup}, true);
	EXPECT_TRUE(res.out.empty());
	EXPECT_EQ(res.status, 1); // a message failed its check
	const auto j = nlohmann::json::parse(res.summary)["summary"];
	EXPECT_EQ(j["frames"], 3);
	EXPECT_EQ(j["frames_skipped"], 1);
	// The message that fails its check still counts as a message of its protocol; only the ISUP
	// frame is skipped, so 3 frames split into 2 and 1.
	EXPECT_EQ(j["messages"], 2);
	EXPECT_EQ(j["protocols"]["bssmap"]["count"], 2);
	EXPECT_EQ(j["checks"]["valid"], 1);
	EXPECT_EQ(j["checks"]["missing element"], 1);
	EXPECT_EQ(j["skipped"]["MTP3 user part not SCCP"], 1);
	const run_result human = run_capture_frames(opt, {mtp3_clear, mtp3_bad, mtp3_isup});
	EXPECT_NE(human.summary.find("CLEAR COMMAND (0x20)"), std::string::npos) << human.summary;
	EXPECT_NE(human.summary.find("MTP3 user part not SCCP"), std::string::npos);
}

TEST(CaptureRun, FaultsReported)
{
	// Human: on the error output with the frame and layer; JSON: a record.
	capture_options opt;
	// Octet 15 stands where the SCCP message type belongs and is not a known one, so the fault is
	// raised at that layer after MTP3 has been read.
	const run_result h = run_capture_frames(opt, {"83 02400050 15 00"});
	EXPECT_EQ(h.err, "velk-decode: t.pcap: frame 1: sccp: SCCP message type unknown\n");
	EXPECT_EQ(h.status, 1);
	opt.json = true;
	const run_result j = run_capture_frames(opt, {"83 02400050 15 00"});
	// Parsing the whole output as one object also proves that the fault is the only record
	// written. In JSON mode it goes to the normal output, in line with the messages.
	const auto f = nlohmann::json::parse(j.out);
	EXPECT_EQ(f["frame"], 1);
	EXPECT_EQ(f["fault"]["layer"], "sccp");
	EXPECT_EQ(f["fault"]["kind"], "malformed");
}
