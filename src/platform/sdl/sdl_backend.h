#pragma once
// The desktop backend in one piece: the SDL window, sound and input.
#include <filesystem>
#include <memory>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_renderer.h"

namespace thimble {

struct SdlBackend {
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlPlatform> platform;
};

// Opens the window (an invisible software one when `offscreen`) and the sound device.
// Without a window to be had it says why on stderr and leaves every member empty.
SdlBackend makeSdlBackend(const std::filesystem::path& assets, bool offscreen);

// A software renderer without a visible window, for saving frames as PNG files;
// nullptr (after saying why on stderr) when SDL cannot make one.
std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets);

// Whether a window can be shown: a display to show it on, or a video driver chosen by hand.
bool displayAvailable();

}  // namespace thimble
