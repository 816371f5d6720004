// SPDX-License-Identifier: Apache-2.0
// The capture options of velk-decode.

#include "tools/capture/cli.h"

#ifdef VELK_DECODE_PCAP
#include "tools/capture/pcap_in.h"
#endif

namespace velk_capture {

// Declares the command-line options for captures and runs one capture with them.
// add_capture_options ties the options to fields of a capture_cli, which are filled when the
// program parses its arguments; run_capture then copies them into capture_options, feeds the file
// through a capture_run and returns its status. VELK_DECODE_PCAP decides at build time whether
// files can be read; without it run_capture still links and reports an input error.
bool have_pcap()
{
#ifdef VELK_DECODE_PCAP
	return true;
#else
	return false;
#endif
}

// CLI11 keeps references to the fields of C and writes them during parsing, so C must outlive the
// parse of APP.
void add_capture_options(CLI::App &app, capture_cli &c)
{
	// Without libpcap, -r is not registered at all and c.read stays empty.
	if (have_pcap())
		app.add_option("-r,--read", c.read,
		               "read the capture FILE (pcap or pcapng; - for standard input)")
			->type_name("FILE");
	// VALUES is a generic reference, so one helper serves lists of any element type; the delimiter
	// turns 2905,2906 into two entries.
	const auto list = [&](const char *name, auto &values, const char *help) {
		app.add_option(name, values, help)
			->delimiter(',')
			->type_name("LIST")
			->group("Capture stacks");
	};
	list("--m3ua-ppid", c.stacks.m3ua_ppids, "SCTP PPIDs read as M3UA (default 3)");
	list("--m3ua-port", c.stacks.m3ua_ports, "SCTP ports read as M3UA (default 2905)");
	list("--m2pa-ppid", c.stacks.m2pa_ppids, "SCTP PPIDs read as M2PA (default 5)");
	list("--m2pa-port", c.stacks.m2pa_ports, "SCTP ports read as M2PA (default none)");
	list("--ipa-port", c.stacks.ipa_ports, "TCP ports read as IPA (default 3002,3003,5000)");
	list("--ns-port", c.stacks.ns_ports, "UDP ports read as NS (default 23000)");
	app.add_option("--only", c.only,
	               "show only the messages of these protocols: bssmap, dtap, rsl, bssgp")
		->delimiter(',')
		->type_name("LIST");
	app.add_option("--type", c.types,
	               "show only these message types, by name (ASSIGNMENT-REQUEST) or code "
	               "(0x01)")
		->delimiter(',')
		->type_name("LIST");
	app.add_option("--imsi", c.imsis,
	               "with -r, show only the messages carrying one of these IMSIs (digits)")
		->delimiter(',')
		->type_name("LIST");
	app.add_option("--tmsi", c.tmsis,
	               "with -r, show only the messages carrying one of these TMSIs (hex)")
		->delimiter(',')
		->type_name("LIST");
	app.add_flag("--stats", c.stats,
	             "print no messages, only a summary at the end (counts per protocol and "
	             "message type, check result, error; frames skipped by reason)");
	app.add_flag("--line-buffered", c.line_buffered,
	             "write each message out as soon as it is decoded, also into a pipe");
}

int run_capture(const capture_cli &c, bool json, bool full, bool values, velk_decode::stats *st,
                const capture_run::sink_fn &sink)
{
	capture_options opt;
	opt.stacks = c.stacks;
	opt.only = c.only;
	opt.types = c.types;
	opt.imsis = c.imsis;
	opt.tmsis = c.tmsis;
	opt.json = json;
	opt.full = full;
	opt.values = values;
	opt.stats_only = c.stats;
	opt.flush_each = c.line_buffered;
	capture_run run(opt, c.read == "-" ? "stdin" : c.read, st, sink);
#ifdef VELK_DECODE_PCAP
	// The file name is put in front only when ERR does not already begin with it: for x.pcap,
	// "truncated" becomes "x.pcap: truncated".
	std::string err;
	// libpcap's message may name the file itself.
	if (!read_pcap(c.read, run, &err))
		run.input_error(err.rfind(c.read + ":", 0) == 0 ? err : c.read + ": " + err);
#else
	run.input_error("this velk-decode was built without libpcap: capture files are not read");
#endif
	// Hands over what the run still holds in out and err, before RUN goes out of scope.
	run.flush();
	return run.status();
}

} // namespace velk_capture
