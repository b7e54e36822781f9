#pragma once
// Sound through SDL_mixer: every play takes a free mixer channel. A voice id names
// the channel and how many times it was taken, so an id whose sound ended and whose
// channel now plays another sound is ignored. Without a sound card it stays silent.
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "platform/backend.h"

struct Mix_Chunk;

namespace thimble {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    explicit SdlAudio(std::filesystem::path sounds);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;
    void pauseAll(bool paused) override;
    bool open() const { return open_; }  // a device was opened

private:
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(int voice) const;  // -1 for an unknown or stale voice

    std::filesystem::path sounds_;
    bool open_ = false;
    bool paused_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr for a clip that failed to load
    std::array<int, kChannels> taken_{};        // times each channel was taken
};

}  // namespace thimble
