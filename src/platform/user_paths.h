#pragma once
// Where the game keeps the user's own files.
#include <filesystem>

namespace thimble {

// $XDG_DATA_HOME/thimble/settings.txt, else ~/.local/share/thimble/settings.txt, else ./thimble-settings.txt.
std::filesystem::path defaultSettingsFile();

}  // namespace thimble
