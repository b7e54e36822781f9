/*
 * Picks the user's data and cache folders from the XDG variables, or else from fixed places under
 * HOME.
 */
#include "platform/posix/xdg_data_folder.h"

#include <cstdlib>

namespace thimble {

namespace {

// An unset, empty or relative variable is ignored, as the XDG base directory rules ask.
std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    // With XDG_DATA_HOME set to "data", a relative path, the result is empty and xdgDataFolder()
    // goes on to HOME.
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path xdgDataFolder() {
    const std::filesystem::path dataHome = absoluteFromEnvironment("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome / "thimble";
    const std::filesystem::path home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home / ".local" / "share" / "thimble";
    return ".";
}

std::filesystem::path xdgCacheFolder() {
    const std::filesystem::path cacheHome = absoluteFromEnvironment("XDG_CACHE_HOME");
    if (!cacheHome.empty()) return cacheHome / "thimble";
    const std::filesystem::path home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home / ".cache" / "thimble";
    // Empty means no cache folder was found; a name joined to it would land in the current folder.
    return {};
}

}  // namespace thimble
