#pragma once

#include "synth.h"

#include <vector>

namespace soundgen {

// Each returns its clips in the order the game indexes them.
std::vector<Samples> buttonClicks();
std::vector<Samples> otherEffects();
std::vector<Samples> taskChimes();
std::vector<Samples> praiseJingles();

// A loop of whole bars whose note tails wrap into its start.
Samples backgroundMusic();

// Calls makeSample(t) once per sample, in order, so it may keep oscillator state.
template <typename MakeSample>
Samples render(double seconds, MakeSample makeSample) {
    Samples out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = makeSample(static_cast<double>(i) / kSampleRate);
    }
    return out;
}

}  // namespace soundgen
