#pragma once
// The build table, scenes/build.json: build index to scene file, and which scenes
// follow which, read strictly.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace thimble {

struct SceneTable {
    std::vector<std::string> files;        // scene file by build index
    std::map<int, std::vector<int>> next;  // "next": the scenes each scene can open directly
};

// The table; empty with `error` set when it is missing or damaged.
SceneTable readSceneTable(const std::filesystem::path& assets, std::string& error);

}  // namespace thimble
