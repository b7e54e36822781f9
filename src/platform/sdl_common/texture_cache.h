#pragma once
// Textures kept by key while frames use them; those unused for a few seconds are
// destroyed (unless still wanted), so changing texts and old window sizes do not pile up.
// When the scene changes, what no frame of the new scene used goes a few frames later
// (once the scenes after it have said what they need), so the last scene's textures
// never stay on beside the new one's and memory stays flat.
#include <SDL.h>

#include <iterator>
#include <map>
#include <set>

namespace thimble {

template <class Key>
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache() { clear(); }

    SDL_Texture* find(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    void put(const Key& key, SDL_Texture* texture) {
        auto& e = entries_[key];
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = {texture, frame_};
    }
    // How many frames a texture stays unused before it goes (tests shorten it).
    void setKeepFrames(long long frames) { keepFrames_ = frames; }
    bool contains(const Key& key) const { return entries_.count(key) != 0; }
    // The texture under the key next after `key` in order (else the one before) when `alike`
    // holds for that key, marked used; nullptr when neither is alike.
    template <class Alike> SDL_Texture* nearest(const Key& key, Alike alike) {
        auto after = entries_.lower_bound(key);
        auto pick = after != entries_.end() && alike(after->first) ? after : entries_.end();
        if (pick == entries_.end() && after != entries_.begin() && alike(std::prev(after)->first)) pick = std::prev(after);
        if (pick == entries_.end()) return nullptr;
        pick->second.lastUsed = frame_;
        return pick->second.texture;
    }
    size_t size() const { return entries_.size(); }
    // The scene changed: a few frames on, every texture no frame since used goes.
    void sweep() {
        sweepFrom_ = frame_;
        sweepAt_ = frame_ + kSweepDelayFrames;
    }
    // Ends a frame; textures unused for a few seconds (or since the scene changed, when
    // the sweep comes) go, unless `keep` names them. True in the frame a sweep came.
    bool endFrame(const std::set<Key>& keep = {}) {
        bool sweeping = frame_ == sweepAt_;
        for (auto it = entries_.begin(); it != entries_.end();) {
            long long lastUsed = it->second.lastUsed;
            bool unused = frame_ - lastUsed >= keepFrames_ || (sweeping && lastUsed < sweepFrom_);
            if (unused && !keep.count(it->first)) {
                SDL_DestroyTexture(it->second.texture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        ++frame_;
        return sweeping;
    }
    void clear() {
        for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
        entries_.clear();
    }

private:
    static constexpr long long kSweepDelayFrames = 10;  // the next scenes are named one a frame
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    std::map<Key, Entry> entries_;
    long long frame_ = 0;
    long long keepFrames_ = 300;
    long long sweepFrom_ = -1, sweepAt_ = -1;
};

}  // namespace thimble
