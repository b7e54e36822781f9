#pragma once
// A sound channel of an object: a clip, a loop flag and an enabled flag.
// A disabled channel plays nothing, and enabling it again replays nothing missed.
#include <string>

#include "platform/fields.h"
#include "platform/registry.h"

namespace thimble {

struct SoundClip {
    std::string name;  // file under assets/sounds, e.g. "btn_4.ogg"
    explicit operator bool() const { return !name.empty(); }
};

class AudioChannel : public Component {
public:
    THIMBLE_TYPE(AudioChannel)
    void fields(Fields& f) override {
        f("clip", clip.name, Asset::Sound);
        f("loop", loop);
        f("enabled", enabled);
        f("volume", volume, within(0, 1));
        f("playOnStart", playOnStart);
    }
    void start() override;
    void play();                          // the channel's clip, looping when `loop` is set
    void stop();
    void playOneShot(const SoundClip& c); // on top of whatever plays
    void setEnabled(bool on);             // disabling also silences what the channel plays
    bool isPlaying() const;

    SoundClip clip;
    bool loop = false;
    float volume = 1;
    bool playOnStart = false;

private:
    int voice_ = -1;
};

}  // namespace thimble
