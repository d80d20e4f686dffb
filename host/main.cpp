// blazewing: the desktop program. See host/Options.h for the command line.

#include <cstdio>

#include "host/ContentCheckOption.h"
#include "host/Options.h"
#include "host/Program.h"
#include "host/TextFitCheck.h"

int main(int argc, char** argv) {
    // Both checks run before the ordinary parser and give a status only when the command line asks
    // for them. An empty optional falls through to the next step, so a plain run passes both and
    // reaches parseOptions.
    if (auto status = host::runContentCheckOption(argc, argv)) return *status;
    if (auto status = host::runTextFitOption(argc, argv)) return *status;
    host::ParsedOptions parsed = host::parseOptions(argc, argv);
    const char* program = "blazewing";
    switch (parsed.status) {
        case host::ParsedOptions::Status::Help: std::fputs(host::usage(program).c_str(), stdout); return 0;
        case host::ParsedOptions::Status::Error:
            std::fprintf(stderr, "%s: %s\n%s", program, parsed.message.c_str(), host::usage(program).c_str());
            // Usage goes to stderr with its own exit code here, while asking for help prints it to
            // stdout and exits 0.
            return host::kUsageExitCode;
        case host::ParsedOptions::Status::Run: break;
    }
    return host::run(parsed.options);
}
