// Commands run through the shell with popen: the tests name shell redirections themselves,
// and the program's own output is read to its end before the exit code is taken.

#include "support/ProcessRunner.h"

#include <sys/wait.h>

#include <cstdio>

namespace bwtest {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProcessResult runShell(const std::string& commandLine) {
    ProcessResult result;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const std::vector<std::string>& headlessDrivers() {
    static const std::vector<std::string> settings = {"SDL_VIDEODRIVER=dummy",
                                                      "SDL_AUDIODRIVER=dummy"};
    return settings;
}

ProcessResult runBlazewing(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment,
                           const std::string& workingDir) {
    std::string command;
    if (!workingDir.empty()) command = "cd " + shellQuoted(workingDir) + " && ";
    command += "env";
    for (const std::string& setting : environment) command += " " + shellQuoted(setting);
    command += " " + shellQuoted(BW_BLAZEWING_EXE);
    for (const std::string& arg : args) command += " " + shellQuoted(arg);
    return runShell(command + " 2>&1");
}

}  // namespace bwtest
