#pragma once
// The build table, scenes/build.json: build index to scene file, read strictly.
#include <filesystem>
#include <string>
#include <vector>

namespace thimble {

// The scene files by build index; empty with `error` set when the table is missing or damaged.
std::vector<std::string> readSceneTable(const std::filesystem::path& assets, std::string& error);

}  // namespace thimble
