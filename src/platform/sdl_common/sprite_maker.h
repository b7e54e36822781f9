#pragma once
// What turns SVG documents into surfaces for the sprite textures. A port picks its way once:
// the desktop a pool of worker threads, the browser (one thread) a few in each frame's budget.
// Surfaces only: the renderer's own thread turns them into textures.
#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace thimble {

class SpriteMaker {
public:
    using Key = std::pair<std::string, int>;  // file and rasterised width
    struct Job {
        Key key;
        const std::string* svg = nullptr;  // the document, kept alive by the caller until made
        int height = 0;                    // pixels the document's aspect ratio gives at that width
    };
    using Made = std::pair<Key, SDL_Surface*>;  // the surface is the caller's (nullptr: cannot be drawn)

    virtual ~SpriteMaker() = default;  // what is under way is finished first, what was never taken freed

    // One surface per job, in the jobs' order, once all are made; what the look-ahead made or
    // is making of them is taken, never made twice.
    virtual std::vector<SDL_Surface*> makeNow(const std::vector<Job>& jobs) = 0;
    // The look-ahead's queue becomes these, less what is made or under way already.
    virtual void lookAhead(std::vector<Job> jobs) = 0;
    // The next sprite of the look-ahead, or none for now. A maker that makes sprites on the
    // calling thread spends about `seconds` on it (a little more when less is no use).
    virtual std::optional<Made> next(double seconds) = 0;
    // Waits until next() can give every sprite the look-ahead has left.
    virtual void finishLookAhead() = 0;
    virtual long long made() const = 0;  // since start
};

}  // namespace thimble
