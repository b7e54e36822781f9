/*
 * Makes a uniquely named folder, hands out a path inside it and removes the whole folder at
 * destruction. If the folder cannot be made, both paths stay empty, which startFrom and the
 * destructor test for.
 */
#include "app/temporary_settings.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace thimble {

TemporarySettings::TemporarySettings() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "thimble-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so pattern must be a modifiable string.
    if (error || !::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    file_ = folder_ / "settings.txt";
}

bool TemporarySettings::startFrom(const std::filesystem::path& settings) {
    std::error_code error;
    return !file_.empty() && std::filesystem::copy_file(settings, file_, error) && !error;
}

TemporarySettings::~TemporarySettings() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace thimble
