/*
 * Makes a uniquely named folder, keeps the path of a settings file inside it and removes the
 * folder with its contents on destruction. Both paths stay empty if that fails.
 */
#include "app/temporary_settings.h"

#include <stdlib.h>

#include <fstream>
#include <string>
#include <system_error>

namespace thimble {

TemporarySettings::TemporarySettings() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "thimble-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (error || !::mkdtemp(pattern.data())) return;
    folder_ = pattern;
    file_ = folder_ / "settings.txt";
}

bool TemporarySettings::startWith(const std::string& settings) {
    if (file_.empty()) return false;
    std::ofstream out(file_, std::ios::binary);
    out << settings;
    out.close();
    return bool(out);
}

TemporarySettings::~TemporarySettings() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace thimble
