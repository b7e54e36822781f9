// Quitting with sound playing: how long the quit waits for the sound device (SDL's dummy
// driver, which paces its buffers as a sound card does) once the music has played a while.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/sdl_common/sdl_audio.h"

using namespace thimble;

namespace {

void BM_QuitWithMusicPlaying(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path sounds = std::filesystem::path(THIMBLE_SOURCE_ASSETS) / "sounds";
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = std::make_unique<SdlAudio>(sounds, SdlAudio::Closing::Behind);
        if (audio->play("music.ogg", true, 1) < 0 || audio->play("btn_0.ogg", false, 1) < 0) {
            state.SkipWithError("no sound device");
            break;
        }
        SDL_Delay(40);  // a few buffers into the play, as at any quit
        state.ResumeTiming();
        audio.reset();
    }
}
BENCHMARK(BM_QuitWithMusicPlaying)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
