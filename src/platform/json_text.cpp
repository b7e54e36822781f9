/*
 * Turns files into text and text into parsed JSON, reporting a failure as false plus a one-line
 * error instead of an exception. Text is first scanned for faults that the library handles badly
 * or reports without a position, and only then parsed. Both stages express a fault as a byte
 * offset, which is converted to a line and column only when a message is built.
 */
#include "platform/json_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>

namespace thimble {

namespace {

struct TextFault {
    size_t offset;
    std::string message;
};

// What the JSON library would refuse without a position (a number too large for a double),
// or could not take at all (nesting deep enough to exhaust the stack of whatever walks it).
std::optional<TextFault> scan(std::string_view text) {
    // Brackets are only counted, not matched, so a stray closer can take this below zero; the
    // parser reports such text.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return TextFault{i, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = std::min(text.find_first_not_of("0123456789+-.eE", i), text.size());
            std::string token(text.substr(i, end - i));
            errno = 0;
            double value = std::strtod(token.c_str(), nullptr);
            // ERANGE is also set on underflow. The infinity test lets tiny values such as 1e-999
            // through and refuses 1e999.
            if (errno == ERANGE && std::isinf(value)) return TextFault{i, "the number " + token + " is too large"};
            // Steps back to the token's last character because the loop's own increment moves past
            // it.
            i = end - 1;
        }
    }
    return std::nullopt;
}

// Both numbers start at 1 and columns count bytes, so a multi-byte UTF-8 character advances the
// column more than once. An offset past the end gives the end position.
std::string position(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool parseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error) {
    if (auto fault = scan(text)) {
        error = file + ": " + position(text, fault->offset) + ": " + fault->message;
        return false;
    }
    try {
        // A throw here happens before the assignment, so a failed parse leaves out as it was.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[...] parse error at line L, column C: what"; keep what.
        std::string what = e.what();
        size_t colon = what.find(": ", what.find("column"));
        std::string why = colon == std::string::npos ? what : what.substr(colon + 2);
        // The library counts bytes from 1, with 0 for no position, while position() takes an
        // offset from 0.
        error = file + ": " + position(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON (" + why + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return true;
}

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    // Binary mode keeps the bytes unconverted, so reported offsets match the file.
    std::ifstream in(file, std::ios::binary);
    // Opening a directory as a stream can succeed on some platforms, hence the separate test;
    // passing ec keeps it from throwing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return true;
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    return readTextFile(file, text, error) && parseJsonText(text, file.string(), out, error);
}

}  // namespace thimble
