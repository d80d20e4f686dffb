#pragma once
// Runs a command or the desktop program from a test, collecting what it prints and its exit
// code.
//
//   bwtest::ProcessResult r = bwtest::runBlazewing({"--headless", "--frames", "10"});
//   EXPECT_EQ(r.exitCode, 0) << r.output;

#include <string>
#include <vector>

namespace bwtest {

struct ProcessResult {
    // -1 when the command could not be started or did not exit by itself.
    int exitCode = -1;
    std::string output;
};

// `text` as one word for the shell, in single quotes with its own quotes escaped.
std::string shellQuoted(const std::string& text);

// Runs a shell command line; the output is its standard output (the line may redirect its
// standard error there or away).
ProcessResult runShell(const std::string& commandLine);

// The settings a test starts the program with when it names none: no window or sound device.
const std::vector<std::string>& headlessDrivers();

// Runs the desktop program with `args` (each one word), with the NAME=value settings of
// `environment` for it alone, in `workingDir` (the test's own when empty). The output holds
// standard output and error together.
ProcessResult runBlazewing(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment = headlessDrivers(),
                           const std::string& workingDir = "");

}  // namespace bwtest
