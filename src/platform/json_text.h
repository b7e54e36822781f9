#pragma once
// Reading the game's JSON files (scenes, prefabs, the build table) strictly: a fault
// is one line naming the file and the line and column where it lies.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace thimble {

// Arrays and objects nest at most this deep in any file; deeper files are refused.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`, read from `file`; on a fault returns false with `error` set.
bool parseJsonText(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error);
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
// The whole of `file`; on a fault returns false with `error` naming the file.
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace thimble
