#pragma once
// Sprites rasterised into surfaces on a worker thread while frames go on. The frame
// thread queues them, takes what is done and turns it into textures; a sprite it needs
// now it takes back from the queue (to make it itself) or waits for, so none is ever
// made twice at once. Not in a browser page, which has one thread.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/svg_rasteriser.h"

namespace thimble {

class SvgBackground {
public:
    using Key = std::pair<std::string, int>;  // file and rasterised width
    struct Job {
        Key key;
        SvgJob svg;
    };

    SvgBackground();
    ~SvgBackground();  // waits for the sprite in progress; frees what was never taken
    SvgBackground(const SvgBackground&) = delete;
    SvgBackground& operator=(const SvgBackground&) = delete;

    void replace(std::vector<Job> jobs);  // the queue becomes these (less what is made or under way)
    std::vector<std::pair<Key, SDL_Surface*>> takeDone();  // the caller owns the surfaces
    // A sprite needed now: nullopt when it is neither done nor in progress (and then no
    // longer queued), else its surface (nullptr if it cannot be drawn), waited for if need be.
    std::optional<SDL_Surface*> claim(const Key& key);
    bool making(const Key& key) const;  // in progress now
    void drain();  // waits until nothing is queued or in progress
    long long made() const;

private:
    static int run(void* self);
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::optional<Key> inProgress_;
    std::map<Key, SDL_Surface*> done_;
    long long made_ = 0;
    bool stopping_ = false;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace thimble
