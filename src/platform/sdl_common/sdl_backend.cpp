#include "platform/sdl_common/sdl_backend.h"

#include <cstdio>
#include <stdexcept>


namespace thimble {

std::unique_ptr<Renderer> makeOffscreenPngRenderer(const std::filesystem::path& assets,
                                                   std::unique_ptr<SpriteMaker> maker) {
    try {
        return std::make_unique<SdlRenderer>(assets / "sprites", assets / "fonts", std::move(maker), true);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "thimble: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace thimble
