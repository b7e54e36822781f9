/*
 * Plays an object's sound through the engine's audio device, following one voice at a time in
 * voice_, where -1 means none.
 */
#include "platform/audio_channel.h"

#include "platform/engine.h"

namespace thimble {

THIMBLE_COMPONENT(AudioChannel);

void AudioChannel::start() {
    if (playOnStart) play();
}

void AudioChannel::play() {
    stop();
    if (!enabled || !clip) return;
    voice_ = engine().audio().play(clip.name, loop, volume);
}

void AudioChannel::stop() {
    if (voice_ >= 0) engine().audio().stop(voice_);
    voice_ = -1;
}

// The voice id is not kept, so stop() and isPlaying() do not cover one-shots.
void AudioChannel::playOneShot(const SoundClip& c) {
    if (!enabled || !c) return;
    engine().audio().play(c.name, false, volume);
}

void AudioChannel::setEnabled(bool on) {
    if (!on) stop();
    enabled = on;
}

bool AudioChannel::isPlaying() const { return voice_ >= 0 && engine().audio().playing(voice_); }

}  // namespace thimble
