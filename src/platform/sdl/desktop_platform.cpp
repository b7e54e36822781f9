#include "platform/sdl/desktop_platform.h"

#include <SDL.h>

#include "platform/posix/network_interfaces.h"

namespace thimble {

int DesktopPlatform::probeNetwork() { return probeNetworkReachability(); }

// Without a folder from SDL (no home folder), the settings live in the working folder.
std::filesystem::path DesktopPlatform::userDataFolder() {
    char* path = SDL_GetPrefPath("", "thimble");
    if (path == nullptr) return ".";
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace thimble
