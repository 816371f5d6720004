// SPDX-License-Identifier: Apache-2.0
// Replays inputs through a fuzz target without libFuzzer, so that any
// compiler's build runs the seed corpus and the crash reproducers as
// ordinary tests.
//
// Usage: fuzz_replay_<target> PATH...
// Each PATH is a file or a directory whose files (names starting with a dot
// skipped) are fed in name order. A missing PATH is an error, so that a moved
// corpus cannot pass unnoticed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

namespace {

bool replay(const fs::path &file)
{
	// Named first, so that the input behind a crash is known.
	std::printf("%s\n", file.c_str());
	std::fflush(stdout);
	std::ifstream in(file, std::ios::binary);
	if (!in) {
		std::fprintf(stderr, "cannot read %s\n", file.c_str());
		return false;
	}
	const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
	                              std::istreambuf_iterator<char>());
	std::vector<uint8_t> data(bytes.begin(), bytes.end());
	LLVMFuzzerTestOneInput(data.data(), data.size());
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	size_t count = 0;
	for (int i = 1; i < argc; i++) {
		const fs::path path(argv[i]);
		std::error_code ec;
		if (fs::is_directory(path, ec)) {
			std::vector<fs::path> files;
			for (const auto &entry : fs::directory_iterator(path)) {
				if (entry.is_regular_file() &&
				    entry.path().filename().string().rfind('.', 0) != 0)
					files.push_back(entry.path());
			}
			std::sort(files.begin(), files.end());
			for (const auto &f : files) {
				if (!replay(f))
					return 1;
				count++;
			}
		} else if (fs::is_regular_file(path, ec)) {
			if (!replay(path))
				return 1;
			count++;
		} else {
			std::fprintf(stderr, "no such file or directory: %s\n", argv[i]);
			return 1;
		}
	}
	std::printf("replayed %zu inputs\n", count);
	return 0;
}
