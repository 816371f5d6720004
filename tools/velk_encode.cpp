// SPDX-License-Identifier: Apache-2.0
// velk-encode: the JSON Lines of velk-decode --json in, one message in hex
// per record out. The work is done in tools/encode/; this file reads the
// command line and the inputs and writes the output.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/version.h"
#include "tools/encode/encode.h"

using namespace velk_encode;

namespace {

// The longest record read, in characters.
constexpr size_t max_record_chars = 64 * 1024 * 1024;

const char *const footer =
	R"(Input: JSON Lines as velk-decode --json writes them, from the files named
(standard input when none is given, or for -). Blank lines are skipped.
Each record gives:
  proto             bssmap, rsl, bssgp or dtap
  form              "message", "ies" (a bare run) or a header option ("bssap")
  header            hex of the bytes before the elements, type included
                    (not read for "ies"); for DTAP the TI or skip indicator,
                    TI extension and N(SD) are written as it gives them
  elements          [{iei, l3, fields or value}]: an element is written from
                    the layer-3 message of its l3 object where it carries
                    one that decoded (an L2 pseudo length before it worked
                    out anew), else from its fields object where one is
                    given (not null), else from its value in hex
Every other key is ignored. A message must carry every mandatory element of
its type and nothing else; its elements are written in the order the
standard gives them, whatever their order in the record. A bare run is
written in the order given.

Output: one line per record, the message in hex.

Example (the round trip):
  velk-decode --json -f trace.hex | velk-encode
  velk-decode --json '20 04 01 09' | sed 's/"cause":9/"cause":1/' | velk-encode

Errors name the file, the line and the JSON key at fault, on standard error.
Exit status: 0 every record was encoded, 1 some message could not be (it
does not meet its definition, or a field cannot be encoded), 2 a usage or
input error (not JSON, not a record velk-decode writes, an unreadable
file).)";

void write_all(std::FILE *f, std::string_view s)
{
	// An empty view may hold a null data pointer, so fwrite is not called for it. The result of
	// fwrite is not looked at here: a failed write leaves the stream's error flag set, and main
	// tests that flag for stdout at the end.
	if (!s.empty())
		std::fwrite(s.data(), 1, s.size(), f);
}

// Leaves f open: main closes what it opened, and stdin is never closed here.
void read_file(session &s, std::FILE *f, std::string_view name)
{
	velk_decode::line_reader reader(
		[f](char *buf, size_t cap) -> long {
			const size_t got = std::fread(buf, 1, cap, f);
			// The error flag is consulted only when nothing was read, so bytes that arrived ahead
			// of a failure are still handed on. A failure goes back as a negative errno, or -1
			// where errno is 0, since a plain 0 would look like the end of the input.
			if (got == 0 && std::ferror(f))
				return errno ? -static_cast<long>(errno) : -1;
			return static_cast<long>(got);
		},
		max_record_chars);
	s.lines(reader, name);
}

} // namespace

int main(int argc, char **argv)
{
	CLI::App app("velk-encode: write GSM signalling messages from velk-decode's JSON Lines",
	             "velk-encode");
	app.footer(footer);
	std::vector<std::string> files;
	bool version = false;
	app.add_option("file", files, "JSON Lines files; - for standard input")->type_name("FILE");
	app.add_flag("--version", version, "print the version of the velk library and exit");
	try {
		// CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
		// would be reported as a usage error.
		app.parse(argc, argv);
	} catch (const CLI::CallForHelp &e) {
		return app.exit(e);
	} catch (const CLI::ParseError &e) {
		std::fprintf(stderr, "velk-encode: %s\nTry 'velk-encode --help' for the options.\n",
		             e.what());
		// Returned in place of app.exit(e), whose codes are CLI11's own and not the statuses the
		// footer promises.
		return exit_input;
	}
	if (version) {
		std::printf("velk-encode %s\n", velk_version());
		return exit_ok;
	}

	session s;
	s.set_sink([](std::string_view out, std::string_view err) {
		write_all(stdout, out);
		// Flushing stdout first keeps the order when both streams go to one terminal or file: the
		// messages written so far appear before the error that follows them.
		if (!err.empty()) {
			std::fflush(stdout);
			write_all(stderr, err);
		}
	});
	if (files.empty())
		files.push_back("-");
	// One session takes all the inputs in turn, so a file that cannot be opened is reported and
	// the next is still read.
	for (const std::string &name : files) {
		if (name == "-") {
			read_file(s, stdin, "stdin");
			continue;
		}
		std::FILE *f = std::fopen(name.c_str(), "rb");
		if (!f) {
			s.input_error("cannot open " + name + ": " + std::strerror(errno));
			continue;
		}
		read_file(s, f, name);
		std::fclose(f);
	}
	// Has to precede the check below, so that whatever the sink is given here is covered by it.
	s.flush();
	// fflush catches a failure in the last buffered bytes, ferror one from an earlier write. On a
	// full disk the run ends with exit_input even if each record was encoded.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fprintf(stderr, "velk-encode: cannot write the output: %s\n",
		             std::strerror(errno));
		return exit_input;
	}
	return s.status();
}
