#pragma once
// A text of the scene with its places {0}, {1}, ... filled in, each at its first place.
#include <string>
#include <vector>

namespace thimble {

inline std::string fillIn(std::string text, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        // Built up in steps: "{" + std::to_string(i) trips GCC 12's -Wrestrict at -O3.
        std::string place = "{";
        place += std::to_string(i);
        place += '}';
        if (auto at = text.find(place); at != std::string::npos) text.replace(at, place.size(), values[i]);
    }
    return text;
}

}  // namespace thimble
