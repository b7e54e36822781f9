#pragma once
// Where the game keeps the user's own files on a desktop without SDL (the headless runs).
#include <filesystem>

namespace thimble {

// $XDG_DATA_HOME/thimble, else ~/.local/share/thimble, else the working folder.
std::filesystem::path xdgDataFolder();

}  // namespace thimble
