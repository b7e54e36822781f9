/*
 * Decodes UTF-8 into code points and picks the script by looking for one in the Devanagari ranges.
 * A single such letter decides for the whole text.
 */
#include "platform/text_script.h"

#include <algorithm>

namespace thimble {

std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and a stray continuation byte counts as one. E0 A4 95
        // has length 3 and yields 0x0915.
        size_t n = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = n == 1 ? lead : lead & (0xFF >> (n + 1));
        size_t j = i + 1;
        for (; j < i + n && j < utf8.size(); ++j) c = (c << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        out.push_back(c);
        i = j;
    }
    return out;
}

Script scriptOf(std::string_view utf8) {
    std::u32string cs = codePoints(utf8);
    bool devanagari = std::any_of(cs.begin(), cs.end(), [](char32_t c) {
        return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0x1CD0 && c <= 0x1CFF);
    });
    return devanagari ? Script::Devanagari : Script::Latin;
}

}  // namespace thimble
