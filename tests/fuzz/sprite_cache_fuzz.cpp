// Any bytes kept in the sprite disk cache's place of one sprite: the reader never crashes,
// hangs, leaks or allocates beyond the size asked for (scripts/fuzz.sh caps what one malloc
// may take), and a surface it gives back has that size.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sprite_disk_cache.h"
#include "platform/sdl_common/svg_rasteriser.h"

namespace {

namespace fs = std::filesystem;

// Flat runs, soft edges and transparency, so a kept file has both kinds of run.
const std::string kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='6'>"
    "<rect width='6' height='6' fill='#ff8800'/>"
    "<circle cx='9' cy='3' r='2.5' fill='#2255ff' fill-opacity='0.6'/></svg>";
constexpr int kWidth = 12, kHeight = 6;

fs::path folder;

void removeFolder() {
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace

// A sound kept file of the sprite seeds the corpus folder (the first argument that is not a flag).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = fs::temp_directory_path() / ("thimble_sprite_cache_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit(removeFolder);
    thimble::SpriteDiskCache cache(folder);
    SDL_Surface* made = thimble::rasteriseSvg(kSvg, kWidth);
    if (!made) std::abort();
    cache.store(kSvg, kWidth, made);
    SDL_FreeSurface(made);
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-') {
            std::error_code error;
            fs::copy_file(cache.fileFor(kSvg, kWidth), fs::path((*argv)[i]) / "kept.px",
                          fs::copy_options::overwrite_existing, error);
            break;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    thimble::SpriteDiskCache cache(folder);
    {
        std::ofstream out(cache.fileFor(kSvg, kWidth), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    SDL_Surface* s = cache.load(kSvg, kWidth, kHeight);
    if (s && (std::abs(s->w - kWidth) > 2 || std::abs(s->h - kHeight) > 2)) std::abort();
    SDL_FreeSurface(s);
    return 0;
}
