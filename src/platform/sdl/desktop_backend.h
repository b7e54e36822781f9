#pragma once
// The desktop port's factory: the SDL window, sound and input with the desktop's folders,
// files and network, sprites made by a worker pool and kept in the user's cache folder.
#include <filesystem>
#include <memory>

#include "platform/sdl_common/sdl_backend.h"

namespace thimble {

// Opens the window (an invisible software one when `offscreen`) and the sound device.
// Without a window to be had it says why on stderr and leaves every member empty.
SdlBackend makeDesktopBackend(const std::filesystem::path& assets, bool offscreen);

// The desktop's sprite maker for frames saved as PNG files: a pool that keeps nothing on disk.
std::unique_ptr<SpriteMaker> makeDesktopPngSpriteMaker();

// Whether a window can be shown: a display to show it on, or a video driver chosen by hand.
bool displayAvailable();

}  // namespace thimble
