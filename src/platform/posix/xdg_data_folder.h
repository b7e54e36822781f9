#pragma once
// Where the game keeps the user's own files on a desktop without SDL (the headless runs),
// and what it may throw away and make again.
#include <filesystem>

namespace thimble {

// $XDG_DATA_HOME/thimble, else ~/.local/share/thimble, else the working folder.
std::filesystem::path xdgDataFolder();
// $XDG_CACHE_HOME/thimble, else ~/.cache/thimble; empty without either.
std::filesystem::path xdgCacheFolder();

}  // namespace thimble
