// SPDX-License-Identifier: Apache-2.0
// velk-decode: hex messages in, an annotated listing (or JSON Lines) out.
// The work is done by the library in tools/decode/; this file reads the
// command line, opens the inputs and writes the output.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/version.h"
#include "tools/capture/cli.h"
#include "tools/decode/session.h"
#include "tools/decode/stats.h"

using namespace velk_decode;

namespace {

// Shown by --help after the options. It restates JSON keys, limits and exit statuses that other
// code sets, so a change to those has to be carried into this text by hand.
const char *const footer =
	R"(Input: one message in hex per argument, or per line of the files named with
-f (standard input when neither is given). Upper or lower case; bytes may be
separated by spaces, tabs, colons or commas and carry a 0x prefix; blank
lines and everything from '#' on are skipped. A line holds at most 64 KiB
of bytes and 1 MiB (1048576) of characters; a longer one is reported and
skipped. Hex dumps as tshark -x, hexdump -C, xxd and od -A x -t x1 print
them are read too: the offset column and the ASCII gutter are dropped, and
the lines of one dump (up to a blank line, or an offset starting again at 0)
are one message. With -r, a capture file (pcap or pcapng) is read instead,
down the SIGTRAN, IPA, NS and LAPD stacks to the messages they carry.

Example:
  echo '01 0b 03 01 08 01 01 00 21 0a 09 03 01 23 45 67 89 ab cd ef' | velk-decode
  velk-decode --json -f trace.hex | jq .name

JSON Lines (--json): one object per message, and one per input line that
holds no message (bad hex, an over-long line, an empty argument), keys
always present, in order:
  source, line      where the message came from ("argument" and its number
                    for a message given as an argument)
  proto, form       the protocol; "message", "ies" or the header option
  length            bytes of the message
  header            hex of the bytes before the elements, type included
                    (null for --ies or a message cut in its header)
  type, name        message type code and name (null as for header)
  header_fields     header fields coded as element values, as elements
                    (BSSGP DL- and UL-UNITDATA: TLLI, QoS Profile); [] for
                    other messages
  elements          [{offset, iei, name, role, layout, length, value (hex),
                    unexpected, fields, fields_error}] in wire order, up to
                    the fault if any; role: null, or what the message
                    names this occurrence ("serving", "target" for the two
                    Cell Identifiers of a HANDOVER REQUEST); fields: null,
                    or the decoded value of
                    an element the library's value layer covers (below);
                    fields_error: null, or {code, text} for a value that
                    does not decode
  check             null, or {result ("valid", "unknown type", "missing
                    element", "unexpected element", "repeated element",
                    "bad length"), missing [{iei, name}], missing_count,
                    unexpected, repeated (carried more often than the type
                    allows; among the unexpected too), misplaced (out of
                    the standard's order), each
                    [{iei, name, offset}] with its _count, bad_length
                    [{iei, name, offset, length, min_len, max_len}] and
                    bad_length_count}; the lists hold 32 entries at most
  error             null, or {offset, tag (null in a header field), name,
                    code, text}; for a line that holds no message {line,
                    column (null when the fault has none), text}, with
                    length, header, type, name and check null
  ok                the message parsed, its covered values decoded and it
                    passed its check (false for a line that holds no
                    message)
Offsets count from the first byte of the line.

Fields (listed under each element; --raw leaves them out): one key per
field, lower case with underscores. Numbers are JSON numbers; a coded value
gives its number under its key and its name under KEY_name ("cause": 9,
"cause_name": "Call control"); flags are true or false; digits a string
("26201"); octet strings hex; IP addresses text; nested parts objects;
lists arrays. A field that does not apply to the value (one cell
discriminator's) is left out. velk-encode reads the same keys back.

Elements out of the standard's order are shown (listing and check.misplaced)
but do not fail the message unless --strict is given: tshark reports them
as warnings, and equipment in the field sends them.

Exit status: 0 every message parsed, its values decoded and it passed its
check, 1 some did not, 2 a usage or input error (bad hex, an over-long
line, an unreadable file).)";

void write_all(std::FILE *f, std::string_view s)
{
	// A failed write is not reported here: stdio keeps the stream's error flag set, and the run
	// tests it for standard output once at the end.
	if (!s.empty())
		std::fwrite(s.data(), 1, s.size(), f);
}

// Reads FILE through the line reader into S. The bytes are read with
// read(2), which returns what has arrived, so that each line is decoded as
// soon as it is there (a pipe fed slowly, a terminal); one end of file from
// a terminal ends the input.
void read_file(session &s, std::FILE *f, std::string_view name)
{
	// Reading the descriptor bypasses stdio's buffer, so nothing may have been read through F
	// before; what stdio had already taken in would not reach the reader.
	const int fd = fileno(f);
	// The callback returns the number of bytes read, 0 at the end of the input, or a negated errno
	// on failure.
	line_reader reader(
		[fd](char *buf, size_t cap) -> long {
			for (;;) {
				const ssize_t got = ::read(fd, buf, cap);
				if (got >= 0)
					return static_cast<long>(got);
				// A signal that interrupts the read is no fault, so the call is repeated. Should
				// errno be 0, -1 is returned, because a plain 0 would pass for the end of the
				// input.
				if (errno != EINTR)
					return errno ? -static_cast<long>(errno) : -1;
			}
		},
		max_line_chars);
	s.lines(reader, name);
}

// What the command line asks for.
struct command_line {
	std::vector<std::string> hex_args; // messages given as arguments
	std::vector<std::string> files;    // -f; "-" is standard input
	options opt;
	velk_capture::capture_cli capture; // -r, its stacks, filters, --stats
};

// Reads the command line into CL. Returns -1 when the run is to go on, or
// the exit status to leave with at once (--help, --version, a usage error,
// the message printed).
int parse_command_line(int argc, char **argv, command_line &cl)
{
	CLI::App app("velk-decode: decode GSM signalling messages given in hex", "velk-decode");
	app.footer(footer);

	// The first entry of protocols() is the default, so reordering that list changes what a run
	// without --proto does.
	std::string proto_name = protocols()[0].name;
	bool ies = false;
	bool raw = false;
	bool version = false;

	std::vector<std::string> proto_names;
	std::string proto_help = "protocol of the messages:";
	for (const protocol &p : protocols()) {
		// IsMember below checks --proto against these names, so the find_protocol call after
		// parsing is given a name that came from protocols() itself.
		proto_names.push_back(p.name);
		proto_help += std::string(" ") + p.name + " (" + p.title + ")";
	}
	proto_help += "; default " + proto_name;

	app.add_option("hex", cl.hex_args, "messages in hex, one per argument");
	// Without allow_extra_args(false) this vector option would swallow the words after it: in "-f
	// a.hex 0103" the 0103 has to stay a hex argument. A second file needs a second -f.
	app.add_option("-f,--file", cl.files,
	               "read messages from FILE, one per line; - for standard input")
		->type_name("FILE")
		->allow_extra_args(false);
	app.add_option("--proto", proto_name, proto_help)
		->type_name("NAME")
		->check(CLI::IsMember(proto_names));
	// One flag per transport header the protocols know.
	std::map<std::string, bool> header_flags;
	// CLI11 keeps a reference to each flag's bool until parsing, which works because a std::map
	// does not move its entries when others are added. The count test registers an option that
	// several protocols share just once, as CLI11 refuses a name given twice.
	for (const protocol &p : protocols())
		if (p.header && !header_flags.count(p.header->option))
			app.add_flag(std::string("--") + p.header->option,
			             header_flags[p.header->option], p.header->help);
	app.add_flag("--ies", ies, "each line is a bare run of elements, without a message type");
	app.add_flag("--json", cl.opt.json, "JSON Lines: one JSON object per message");
	app.add_flag("--full", cl.opt.full,
	             "show long values in full (the listing cuts them at 16 bytes)");
	app.add_flag("--strict", cl.opt.strict,
	             "elements out of the standard's order fail the message (exit status 1)");
	app.add_flag("--raw", raw, "show element values in hex only, without their fields");
	app.add_flag("--version", version, "print the version of the velk library and exit");
	velk_capture::add_capture_options(app, cl.capture);

	// CallForHelp is itself a ParseError, so its handler has to stand first or --help would be
	// reported as a usage error. app.exit prints the help and returns 0, which main takes as an
	// early end.
	try {
		app.parse(argc, argv);
	} catch (const CLI::CallForHelp &e) {
		return app.exit(e);
	} catch (const CLI::ParseError &e) {
		std::fprintf(stderr, "velk-decode: %s\nTry 'velk-decode --help' for the options.\n",
		             e.what());
		return exit_input;
	}
	// Tested after a successful parse but before the checks on combinations, so --version prints
	// even beside flags that conflict.
	if (version) {
		std::printf("velk-decode %s\n", velk_version());
		return exit_ok;
	}

	cl.opt.proto = find_protocol(proto_name);
	cl.opt.values = !raw;
	std::string header_opt;
	// header_opt holds the header flag met so far, so a second one, or --ies beside the first, is
	// a conflict: "--bssap --ies" is reported as "--bssap cannot be combined with --ies".
	for (const auto &[name, set] : header_flags) {
		if (!set)
			continue;
		if (!header_opt.empty() || ies) {
			std::fprintf(stderr, "velk-decode: --%s cannot be combined with --%s\n",
			             name.c_str(), header_opt.empty() ? "ies" : header_opt.c_str());
			return exit_input;
		}
		header_opt = name;
	}
	if (!header_opt.empty()) {
		// The null test comes first, since a protocol without a transport header has no option to
		// compare with. The flags of all protocols are registered together, so a mismatch with
		// --proto shows up only here.
		if (!cl.opt.proto->header || header_opt != cl.opt.proto->header->option) {
			std::fprintf(stderr, "velk-decode: --%s does not apply to --proto %s\n",
			             header_opt.c_str(), cl.opt.proto->name);
			return exit_input;
		}
		cl.opt.form = input_form::header;
	} else if (ies) {
		cl.opt.form = input_form::ies;
	}
	std::string bad_filter;
	// Done whether or not -r is given, so a malformed filter is refused for hex input too.
	if (!velk_capture::check_filters(cl.capture.only, cl.capture.types, &bad_filter) ||
	    !velk_capture::check_identities(cl.capture.imsis, cl.capture.tmsis, &bad_filter)) {
		std::fprintf(stderr, "velk-decode: %s\n", bad_filter.c_str());
		return exit_input;
	}
	// A capture run returns before standard input is filled in as the default, so it leaves
	// cl.files empty.
	if (!cl.capture.read.empty()) {
		if (!cl.hex_args.empty() || !cl.files.empty()) {
			std::fprintf(stderr, "velk-decode: -r cannot be combined with hex "
			                     "messages or -f\n");
			return exit_input;
		}
		return -1;
	}
	if (cl.hex_args.empty() && cl.files.empty())
		cl.files.push_back("-");
	return -1;
}

// The summary of --stats onto standard output.
void write_stats(const stats &st, bool json, bool capture)
{
	std::string sum;
	if (json)
		st.format_json(capture, sum);
	else
		st.format_human(capture, sum);
	write_all(stdout, sum);
}

// Reads the capture of -r onto standard output and standard error.
int run_capture(const command_line &cl)
{
	stats st;
	// Each record goes out as it is decoded to a terminal, and to a pipe
	// with --line-buffered.
	const bool each = cl.capture.line_buffered || isatty(fileno(stdout));
	// CL is const and a terminal counts as --line-buffered, so a copy carries the outcome of both
	// tests to the capture reader.
	velk_capture::capture_cli c = cl.capture;
	c.line_buffered = each;
	// The statistics pointer is null unless --stats was given. The sink flushes standard output
	// before it writes error text, so on a terminal that shows both, a fault appears behind the
	// records that came before it.
	const int rc = velk_capture::run_capture(
		c, cl.opt.json, cl.opt.full, cl.opt.values, cl.capture.stats ? &st : nullptr,
		[each](std::string_view out, std::string_view err) {
			write_all(stdout, out);
			if (each || !err.empty())
				std::fflush(stdout);
			write_all(stderr, err);
		});
	if (cl.capture.stats)
		write_stats(st, cl.opt.json, true);
	// fflush brings out a failure on the last buffered bytes, ferror one from an earlier write,
	// such as on a full disk. Either replaces rc with status 2.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fprintf(stderr, "velk-decode: cannot write the output: %s\n",
		             std::strerror(errno));
		return exit_input;
	}
	return rc;
}

// Decodes what CL names, arguments first, then the files in their order,
// onto standard output and standard error. Returns the exit status.
int run(const command_line &cl)
{
	if (!cl.capture.read.empty())
		return run_capture(cl);
	stats st;
	// CL is const, so the options are copied before the summary pointer and flush_each are set. ST
	// is declared ahead of the session and so outlives it, which the pointer to it needs.
	options opt = cl.opt;
	if (cl.capture.stats)
		opt.summary = &st;
	// Each message goes out as it is decoded to a terminal, and to a pipe
	// with --line-buffered.
	const bool each = cl.capture.line_buffered || isatty(fileno(stdout));
	opt.flush_each = each;
	session s(opt);
	s.set_sink([each](std::string_view out, std::string_view err) {
		write_all(stdout, out);
		if (each || !err.empty())
			std::fflush(stdout);
		write_all(stderr, err);
	});

	// Arguments are numbered from 1, so the second one is reported as number 2.
	for (size_t i = 0; i < cl.hex_args.size(); i++)
		s.line({"", i + 1, true}, cl.hex_args[i]);
	for (const std::string &name : cl.files) {
		if (name == "-") {
			read_file(s, stdin, "stdin");
			continue;
		}
		std::FILE *f = std::fopen(name.c_str(), "rb");
		if (!f) {
			// A file that cannot be opened does not end the run: the fault goes to the session and
			// the next name is tried.
			s.input_error("cannot open " + name + ": " + std::strerror(errno));
			continue;
		}
		read_file(s, f, name);
		std::fclose(f);
	}
	// Text the session may still hold has to go out before the summary, which is written straight
	// to standard output, and before the final test for write errors.
	s.flush();
	if (cl.capture.stats)
		write_stats(st, cl.opt.json, false);
	// Output that was cut short gives status 2 even when every message decoded, so this test comes
	// before the session's own status is returned.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fprintf(stderr, "velk-decode: cannot write the output: %s\n",
		             std::strerror(errno));
		return exit_input;
	}
	return s.status();
}

} // namespace

int main(int argc, char **argv)
{
	command_line cl;
	const int early = parse_command_line(argc, argv, cl);
	// Status 0 ends the run as well, after --help or --version, hence >= 0; only -1 goes on.
	if (early >= 0)
		return early;
	return run(cl);
}
