#pragma once
// The copy of the settings a recorded run started from, kept beside the recording: the
// settings file's text and a last line with a check over it, so a damaged copy is refused
// by name before the replay starts instead of being set aside as a temporary file.
#include <filesystem>
#include <string>

namespace thimble {

// Copies `settings` to `copy` with its check; false if either cannot be used.
bool writeSettingsCopy(const std::filesystem::path& settings, const std::filesystem::path& copy);

// The settings text a run starts from, read from `file`: a copy's check is verified and
// dropped; a file without one is taken as a plain settings file unless `needsCheck`.
// What is wrong, or "" with `settings` set.
std::string readSettingsCopy(const std::filesystem::path& file, bool needsCheck, std::string& settings);

}  // namespace thimble
