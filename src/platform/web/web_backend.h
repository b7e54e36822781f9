#pragma once
// The browser port's factory: the SDL canvas, sound and input with the page's network and
// IndexedDB files; sprites made in each frame's budget, none kept between visits.
#include <filesystem>
#include <memory>

#include "platform/sdl_common/sdl_backend.h"

namespace thimble {

// Without a canvas to be had it says why on stderr and leaves every member empty.
SdlBackend makeWebBackend(const std::filesystem::path& assets);

std::unique_ptr<SpriteMaker> makeWebSpriteMaker();  // a page's: a few sprites in each frame's budget
// What the last sprite maker made has cost since start, for the page's frame figures.
double webSpriteSeconds();
long long webSpritesMade();

}  // namespace thimble
