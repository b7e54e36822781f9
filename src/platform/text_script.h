#pragma once
// Which writing system a text is in, so that it is drawn with a face that has its letters
// and shaped by that script's rules.
#include <string>
#include <string_view>

namespace thimble {

enum class Script { Latin, Devanagari };

// The text's code points (a malformed sequence gives what its bits say, never more bytes).
std::u32string codePoints(std::string_view utf8);

// Devanagari when any letter is (digits and punctuation are shared), else Latin.
Script scriptOf(std::string_view utf8);

}  // namespace thimble
