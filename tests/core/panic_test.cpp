// SPDX-License-Identifier: Apache-2.0
// velk_panic and VELK_ASSERT: the message, where it goes, and that the
// process ends with what it had written to stdout already delivered.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/panic.h"

namespace {

struct ChildResult {
	std::string out;
	std::string err;
	int status;
};

std::string drain(int fd)
{
	std::string s;
	char buf[4096];
	ssize_t n;
	while ((n = read(fd, buf, sizeof(buf))) > 0)
		s.append(buf, static_cast<size_t>(n));
	return s;
}

// Runs FN in a child process whose stdout and stderr are pipes (so stdout is
// fully buffered, as in a pipeline), and collects both and the wait status.
template <typename Fn> ChildResult run_child(Fn fn)
{
	int out[2], err[2];
	EXPECT_EQ(pipe(out), 0);
	EXPECT_EQ(pipe(err), 0);
	fflush(nullptr);
	pid_t pid = fork();
	if (pid == 0) {
		dup2(out[1], STDOUT_FILENO);
		dup2(err[1], STDERR_FILENO);
		close(out[0]);
		close(err[0]);
		close(out[1]);
		close(err[1]);
		fn();
		_exit(0);
	}
	close(out[1]);
	close(err[1]);
	// Both pipes stay small here, so reading one after the other is safe.
	ChildResult r;
	r.out = drain(out[0]);
	r.err = drain(err[0]);
	close(out[0]);
	close(err[0]);
	waitpid(pid, &r.status, 0);
	return r;
}

bool aborted(int status)
{
	return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
}

TEST(Panic, FormatsMessageToStderrAndAborts)
{
	auto r = run_child([] { velk_panic("value %d of %s\n", 42, "x"); });
	EXPECT_TRUE(aborted(r.status));
	EXPECT_EQ(r.err, "value 42 of x\n");
	EXPECT_EQ(r.out, "");
}

TEST(Panic, FlushesStdoutBeforeTheMessage)
{
	auto r = run_child([] {
		fputs("progress one\n", stdout);
		fputs("progress two\n", stdout);
		velk_panic("boom\n");
	});
	EXPECT_TRUE(aborted(r.status));
	EXPECT_EQ(r.out, "progress one\nprogress two\n");
	EXPECT_EQ(r.err, "boom\n");
}

TEST(Assert, TrueConditionDoesNothingAndIsEvaluatedOnce)
{
	int calls = 0;
	VELK_ASSERT(++calls == 1);
	EXPECT_EQ(calls, 1);
}

// The assertion and the line it stands on, kept on one line.
// clang-format off
void fail_with_percent() { int x = 7; VELK_ASSERT(x % 2 == 0 && "100%s"); } const int kFailLine = __LINE__;
// clang-format on

TEST(Assert, FalseConditionReportsTextPathAndLine)
{
	auto r = run_child(fail_with_percent);
	EXPECT_TRUE(aborted(r.status));
	// The percent signs of the condition come out as they stand, and the
	// path is relative to the source root however the build was configured.
	EXPECT_EQ(r.err, "Assert failed x % 2 == 0 && \"100%s\" tests/core/panic_test.cpp:" +
	                         std::to_string(kFailLine) + "\n");
}

TEST(Assert, FailedConditionIsEvaluatedOnce)
{
	auto r = run_child([] {
		int calls = 0;
		VELK_ASSERT(++calls == 2);
	});
	EXPECT_TRUE(aborted(r.status));
	EXPECT_NE(r.err.find("Assert failed ++calls == 2 "), std::string::npos) << r.err;
}

} // namespace
