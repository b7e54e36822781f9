#pragma once
// Textures kept by key while frames use them; those unused for a few seconds are
// destroyed (unless still wanted), so changing texts and old window sizes do not pile up.
#include <SDL.h>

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
    bool contains(const Key& key) const { return entries_.count(key) != 0; }
    // Ends a frame; textures unused for a few seconds go, unless `keep` names them.
    void endFrame(const std::set<Key>& keep = {}) {
        ++frame_;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames && !keep.count(it->first)) {
                SDL_DestroyTexture(it->second.texture);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void clear() {
        for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
        entries_.clear();
    }

private:
    static constexpr long long kKeepFrames = 300;
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    std::map<Key, Entry> entries_;
    long long frame_ = 0;
};

}  // namespace thimble
