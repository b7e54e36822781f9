#pragma once
// Sound through SDL_mixer: every play takes a free mixer channel. A voice id names
// the channel and how many times it was taken, so an id whose sound ended and whose
// channel now plays another sound is ignored. Without a sound card it stays silent.
// A long clip (the music) is streamed from its file as it plays rather than decoded
// whole when first played; SDL_mixer streams one clip at a time, and while it does,
// another long clip is decoded as the short ones are. Decoded clips stay after they end,
// up to kIdleBytes of them: past that the least lately played go, so a long play never
// piles up every clip it ever heard.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "platform/backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace thimble {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;
    static constexpr size_t kIdleBytes = 512 * 1024;  // decoded clips kept while none plays them

    // How the device closes when this ends: at once, or behind the caller on a thread of its
    // own, so a quit does not wait for the device's buffers to drain.
    enum class Closing { Now, Behind };
    explicit SdlAudio(std::filesystem::path sounds, Closing closing = Closing::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;
    void pauseAll(bool paused) override;
    // Opens the device, once: the first sound does, so a start that plays nothing (the
    // loading screen) opens none. True when open.
    bool open();
    // Opens the device and every long clip's stream now, for a port whose frames would show
    // the cost (a page at a phone's speed: 48 ms to open the device, 21 to open the music).
    void openAhead();
    size_t decodedBytes() const;  // of every clip held now

private:
    static constexpr int kStream = kChannels;  // the slot after the channels: the streamed clip
    static constexpr int kSlots = kChannels + 1;

    struct Clip {
        Mix_Chunk* chunk = nullptr;  // nullptr for a clip that failed to load
        unsigned long long lastPlayed = 0;
    };
    Mix_Chunk* chunk(const std::string& clip);
    void freeIdleClips();  // the least lately played, until those left fit kIdleBytes
    bool sounding(const Mix_Chunk* chunk) const;
    Mix_Music* stream(const std::string& clip);  // nullptr for a short clip, or one that fails to open
    int playStreamed(Mix_Music* music, bool loop, int volume);
    int slotOf(int voice) const;  // -1 for an unknown or stale voice
    int take(int slot);           // the voice id of a slot's new sound

    std::filesystem::path sounds_;
    Closing closing_;
    bool tried_ = false;
    bool open_ = false;
    bool paused_ = false;
    std::map<std::string, Clip> clips_;
    unsigned long long plays_ = 0;
    std::map<std::string, Mix_Music*> streams_; // nullptr for a short clip or a failed one
    std::array<int, kSlots> taken_{};           // times each slot was taken
};

}  // namespace thimble
