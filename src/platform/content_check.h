#pragma once
// A check over a file's text (64-bit FNV-1a, 16 hex digits), so a file that was cut,
// reordered or edited is told apart from the one that was written. Not a defence against
// someone who forges it, only against damage.
#include <cstdint>
#include <string>
#include <string_view>

namespace thimble {

class ContentCheck {
public:
    void add(std::string_view text) {
        for (unsigned char c : text) hash_ = (hash_ ^ c) * 0x100000001b3ULL;
    }
    std::string hex() const {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out(16, '0');
        for (int i = 0; i < 16; ++i) out[std::size_t(i)] = kDigits[(hash_ >> (60 - 4 * i)) & 0xF];
        return out;
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

inline std::string contentCheck(std::string_view text) {
    ContentCheck check;
    check.add(text);
    return check.hex();
}

}  // namespace thimble
