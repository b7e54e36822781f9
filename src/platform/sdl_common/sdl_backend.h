#pragma once
// What each SDL port's factory gives: the window, its sound and its input.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/sdl_common/sdl_audio.h"
#include "platform/sdl_common/sdl_platform.h"
#include "platform/sdl_common/sdl_renderer.h"
#include "platform/sdl_common/sprite_maker.h"

namespace thimble {

struct SdlBackend {
    std::unique_ptr<SdlAudio> audio;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlPlatform> platform;
};

using PlatformMaker = std::function<std::unique_ptr<SdlPlatform>(SdlRenderer&, SdlAudio&)>;

// Opens the window (an invisible software one when `offscreen`) drawing the sprites `maker`
// makes, the sound device (closing as `closing` says), and the port's platform over them.
// Without a window to be had it says why on stderr and leaves every member empty.
SdlBackend makeSdlBackend(const std::filesystem::path& assets, std::unique_ptr<SpriteMaker> maker, bool offscreen,
                          SdlAudio::Closing closing, const PlatformMaker& platform);

// A software renderer without a visible window, for saving frames as PNG files;
// nullptr (after saying why on stderr) when SDL cannot make one.
std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets,
                                                   std::unique_ptr<SpriteMaker> maker);

}  // namespace thimble
