/*
 * Recognises the content check only as the first argument, with its folder either after '=' or as
 * the next argument. Any other command line returns nothing, which leaves it to the caller, while
 * surplus arguments give the UNREADABLE status.
 */
#include "host/ContentCheckOption.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "hostapi/ContentCheck.h"

#ifndef BW_DEFAULT_CONTENT_DIR
#define BW_DEFAULT_CONTENT_DIR "content"
#endif

namespace host {

std::optional<int> runContentCheckOption(int argc, const char* const* argv) {
    if (argc < 2) return std::nullopt;
    const std::string option = argv[1];
    const std::string prefix = "--check-content=";
    std::string root = BW_DEFAULT_CONTENT_DIR;
    if (option.rfind(prefix, 0) == 0) {
        root = option.substr(prefix.size());
        // The folder is already in the first argument here, so even one more is too many.
        if (argc > 2) {
            std::fprintf(stderr, "blazewing: --check-content takes one folder\n");
            return ContentChecker::UNREADABLE;
        }
    } else if (option == "--check-content") {
        if (argc > 3) {
            std::fprintf(stderr, "blazewing: --check-content takes one folder\n");
            return ContentChecker::UNREADABLE;
        }
        if (argc == 3) root = argv[2];
    } else {
        return std::nullopt;
    }
    return runContentCheck(root, std::cout);
}

}  // namespace host
