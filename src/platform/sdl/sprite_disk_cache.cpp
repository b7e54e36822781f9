#include "platform/sdl/sprite_disk_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/posix/regular_file.h"
#include "platform/sdl_common/surface_format.h"

namespace thimble {

namespace {

constexpr char kMagic[8] = {'T', 'H', 'M', 'B', 'P', 'X', '0', '2'};
constexpr std::uint32_t kRepeat = 0x80000000u;  // a run of one pixel; else that many pixels follow
constexpr std::uint32_t kMaxRun = kRepeat - 1;

// The pixels are kept as runs: a backdrop of flat colours shrinks about tenfold.
struct Header {
    char magic[8];
    std::uint64_t svgHash;
    std::uint64_t check;       // of the header (this field as zero) and the runs
    std::uint32_t width;       // as asked of the rasteriser
    std::uint32_t w, h;        // as it made them
    std::uint32_t format;
    std::uint32_t rasteriser;  // SDL_image's version: another may draw other pixels
    std::uint32_t bodyWords;
};
// The header is hashed and written as raw bytes. 3 * 8 + 6 * 4 = 48 shows there is no padding,
// whose bytes could differ between equal headers.
static_assert(sizeof(Header) == 48);

std::uint64_t fnv1a(const void* data, size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// A word a step over the runs: a backdrop is checked in well under a millisecond.
std::uint64_t checkOf(Header header, const std::vector<std::uint32_t>& runs) {
    // The header is a copy, so the caller's check stays as it was. Zeroing it lets store() and
    // load() hash the same bytes.
    header.check = 0;
    std::uint64_t h = fnv1a(&header, sizeof header);
    for (std::uint32_t w : runs) h = (h ^ w) * 0x100000001b3ull;
    return h;
}

// Pixels A A A B C C become 0x80000003 A, 1 B, 0x80000002 C. No run takes more than two words per
// pixel, the bound load() relies on.
std::vector<std::uint32_t> encodeRuns(const std::uint32_t* px, size_t n) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && px[j] == px[i] && j - i < kMaxRun) ++j;
        if (j - i >= 2) {
            out.push_back(kRepeat | std::uint32_t(j - i));
            out.push_back(px[i]);
        } else {
            while (j < n && j - i < kMaxRun && (j + 1 == n || px[j] != px[j + 1])) ++j;
            // The literal run stopped just before the next equal pair, which then starts a repeat
            // of its own. The j + 1 == n test takes in the last pixel without reading past the
            // end.
            out.push_back(std::uint32_t(j - i));
            out.insert(out.end(), px + i, px + j);
        }
        i = j;
    }
    return out;
}

// False unless the runs make exactly n pixels.
bool decodeRuns(const std::vector<std::uint32_t>& runs, std::uint32_t* px, size_t n) {
    size_t at = 0, k = 0;
    while (at < n) {
        if (k == runs.size()) return false;
        std::uint32_t word = runs[k++];
        size_t count = word & kMaxRun;
        // A zero count would never advance, and one above n - at would write past the pixels.
        if (count == 0 || count > n - at) return false;
        if (word & kRepeat) {
            if (k == runs.size()) return false;
            std::fill_n(px + at, count, runs[k++]);
        } else {
            if (runs.size() - k < count) return false;
            std::copy_n(runs.begin() + std::ptrdiff_t(k), count, px + at);
            k += count;
        }
        at += count;
    }
    // Words left over mean the runs do not belong to this size.
    return k == runs.size();
}

std::uint32_t rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    return std::uint32_t(SDL_VERSIONNUM(v->major, v->minor, v->patch));
}

// The rasteriser rounds the sides up from its own reading of the document's size.
bool near(std::uint32_t made, int asked) { return made > 0 && std::abs(std::int64_t(made) - asked) <= 2; }

// The header fits what was asked and the file's own length before anything is allocated:
// the pixels can be no more than the asked size, the runs no more than the file holds.
bool fits(const Header& h, const std::string& svg, int width, int height, std::uint64_t fileBytes) {
    std::uint64_t pixels = std::uint64_t(h.w) * h.h;
    return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.svgHash == fnv1a(svg.data(), svg.size()) &&
           width > 0 && height > 0 && h.width == std::uint32_t(width) && near(h.w, width) && near(h.h, height) &&
           h.rasteriser == rasteriserVersion() &&
           SDL_BYTESPERPIXEL(h.format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(h.format) && h.bodyWords > 0 &&
           h.bodyWords <= 2 * pixels && fileBytes == sizeof(Header) + 4ull * h.bodyWords;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The name holds the content hash and width alone. A file from another rasteriser version
// therefore has the same path: load() refuses it and the next store() replaces it.
std::filesystem::path SpriteDiskCache::fileFor(const std::string& svg, int width) const {
    char name[48];
    std::snprintf(name, sizeof name, "%016llx-%d.px", static_cast<unsigned long long>(fnv1a(svg.data(), svg.size())),
                  width);
    return folder_ / name;
}

SDL_Surface* SpriteDiskCache::load(const std::string& svg, int width, int height) const {
    if (folder_.empty()) return nullptr;
    RegularFile in(fileFor(svg, width));
    Header h;
    if (!in.read(&h, sizeof h) || !fits(h, svg, width, height, in.size())) return nullptr;
    std::vector<std::uint32_t> runs(h.bodyWords);
    if (!in.read(runs.data(), 4 * runs.size()) || checkOf(h, runs) != h.check) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(h.w), int(h.h), 32, h.format);
    if (s && (s->pitch != s->w * 4 || !decodeRuns(runs, static_cast<std::uint32_t*>(s->pixels), size_t(h.w) * h.h))) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (s) in.touch();  // lately used: the last to go when the folder is pruned
    return s;
}

// Written aside and renamed into place, so a reader (another run too) never sees half a file.
void SpriteDiskCache::store(const std::string& svg, int width, const SDL_Surface* pixels) const {
    if (folder_.empty() || !pixels) return;
    SurfaceFormat format = surfaceFormat(pixels);
    if (format.bytesPerPixel != 4 || pixels->pitch != pixels->w * 4) return;
    std::vector<std::uint32_t> runs =
        encodeRuns(static_cast<const std::uint32_t*>(pixels->pixels), size_t(pixels->w) * size_t(pixels->h));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.svgHash = fnv1a(svg.data(), svg.size());
    h.width = std::uint32_t(width);
    h.w = std::uint32_t(pixels->w);
    h.h = std::uint32_t(pixels->h);
    h.format = format.format;
    h.rasteriser = rasteriserVersion();
    h.bodyWords = std::uint32_t(runs.size());
    h.check = checkOf(h, runs);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::filesystem::path file = fileFor(svg, width);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%lu-%llu", static_cast<unsigned long>(SDL_ThreadID()),
                  static_cast<unsigned long long>(SDL_GetPerformanceCounter()));
    std::filesystem::path aside = file;
    aside += suffix;
    bool written = false;
    if (File out{std::fopen(aside.string().c_str(), "wbx")}) {
        written = std::fwrite(&h, sizeof h, 1, out.get()) == 1 &&
                  std::fwrite(runs.data(), 4, runs.size(), out.get()) == runs.size();
        written = std::fclose(out.release()) == 0 && written;
    }
    if (written) {
        std::filesystem::rename(aside, file, error);
        if (error) {  // a folder in the way: it goes, and the file takes its place
            std::filesystem::remove_all(file, error);
            std::filesystem::rename(aside, file, error);
        }
    }
    if (!written || error) std::filesystem::remove(aside, error);
}

// Only regular files count and go; the oldest modification time first (loads refresh it).
void SpriteDiskCache::prune(const std::filesystem::path& folder, std::uint64_t capBytes) {
    struct Kept {
        std::filesystem::file_time_type used;
        std::uint64_t bytes;
        std::filesystem::path file;
    };
    std::vector<Kept> kept;
    std::uint64_t total = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::end(it);
         it.increment(error)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        std::uint64_t bytes = it->file_size(e);
        auto used = it->last_write_time(e);
        if (e) continue;
        kept.push_back({used, bytes, it->path()});
        total += bytes;
    }
    if (total <= capBytes) return;
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : kept) {
        if (total <= capBytes) break;
        if (std::filesystem::remove(k.file, error)) total -= k.bytes;
    }
}

}  // namespace thimble
