/*
 * Cuts the text with repeated searches from the end of the last separator found.
 */
#include "common/TextSplit.h"

std::vector<std::string> split(std::string text, std::string separator) {
    if (separator.empty()) return {text};
    std::vector<std::string> pieces;
    // Closes the last piece too: "a|" becomes "a||".
    text += separator;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t found = text.find(separator, p);
        if (found == std::string::npos) break;
        pieces.push_back(text.substr(p, found - p));
        p = found + separator.size();
    }
    return pieces;
}
