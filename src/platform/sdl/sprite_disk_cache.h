#pragma once
// Rasterised sprites kept in the user's cache folder between runs, so a later start reads
// its first scene's pixels instead of rasterising them again. A file is named by the SVG's
// content and the width, and holds its own check. Every file is read as hostile input: one
// that is not a regular file, damaged, cut short, stale, of another layout or of another size
// than asked is ignored (and written again), and nothing is allocated before its header is
// found to fit the size asked and the file's own length.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace thimble {

constexpr std::uint64_t kSpriteCacheCapBytes = 64ull << 20;

class SpriteDiskCache {
public:
    explicit SpriteDiskCache(std::filesystem::path folder);  // an empty folder keeps nothing

    // The pixels kept for `svg` rasterised `width` wide, which its aspect ratio makes about
    // `height` high (the sides within two pixels of those); nullptr when none are sound.
    SDL_Surface* load(const std::string& svg, int width, int height) const;
    // Keeps them; a folder that cannot be written keeps nothing, and says nothing.
    void store(const std::string& svg, int width, const SDL_Surface* pixels) const;
    std::filesystem::path fileFor(const std::string& svg, int width) const;
    // At start-up: the least lately used files removed until the folder holds at most `capBytes`.
    static void prune(const std::filesystem::path& folder, std::uint64_t capBytes);

private:
    std::filesystem::path folder_;
};

}  // namespace thimble
