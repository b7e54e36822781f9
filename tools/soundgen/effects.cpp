#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

Samples noiseFor(double seconds, std::uint32_t seed) {
    Noise noise(seed);
    return render(seconds, [&](double) { return noise.next(); });
}

// A burst of band-limited noise that dies away at `decay` per second.
Samples burst(double seconds, std::uint32_t seed, double centreHz, double q, double decay) {
    Samples out = noiseFor(seconds, seed);
    bandPass(out, centreHz, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The decay is applied after the filter, so the filter's own ringing dies away too. At a
        // decay of 220 about a tenth of the level is left after 0.0105 s.
        out[i] *= std::exp(-decay * static_cast<double>(i) / kSampleRate);
    }
    return out;
}

Samples ringing(double seconds, double hz, double decay) {
    Oscillator osc;
    return render(seconds, [&](double t) { return std::exp(-decay * t) * osc.sine(hz); });
}

// Adds `in` at `at` seconds, continuing past the end from the start.
void mixWrapped(Samples& out, const Samples& in, double at, double gain) {
    const std::size_t first = samplesFor(at);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // With 1000 samples in `out` and `first` at 990, in[15] lands on index 5. `out` must not
        // be empty, because the index is taken modulo its size.
        out[(first + i) % out.size()] += gain * in[i];
    }
}

Samples whoosh() {
    constexpr double kLength = 0.45;
    Noise noise(21);
    StateVariableFilter filter;
    return render(kLength, [&](double t) {
        // Goes from 0 to 1 at mid-sound and back. It drives both the loudness, squared for softer
        // ends, and the filter frequency, which climbs from 300 Hz to 300 * 7 = 2100 Hz and
        // returns.
        const double hump = std::sin(kPi * t / kLength);
        return hump * hump * filter.process(noise.next(), 300 * std::pow(7.0, hump), 1.5).band;
    });
}

// Two blade clicks with a metallic ring, silent at both ends so it also repeats as a loop.
Samples snip() {
    // The first click starts at 0.02 s and the last ring ends at 0.1 + 0.1 = 0.2 s, so the edge
    // fades fall on silence and leave the clicks untouched.
    Samples out(samplesFor(0.35), 0.0);
    mixInto(out, burst(0.03, 31, 4200, 1.2, 220), 1.0, samplesFor(0.02));
    mixInto(out, ringing(0.12, 3150, 45), 0.3, samplesFor(0.02));
    mixInto(out, ringing(0.12, 4720, 60), 0.18, samplesFor(0.02));
    mixInto(out, burst(0.025, 32, 5200, 1.5, 300), 0.8, samplesFor(0.1));
    mixInto(out, ringing(0.1, 3900, 55), 0.25, samplesFor(0.1));
    out.resize(samplesFor(0.35));
    fadeEdges(out, 0.002, 0.05);
    return out;
}

Samples steamHiss() {
    constexpr double kLength = 0.8;
    Samples out = noiseFor(kLength, 41);
    highPass(out, 2500);
    lowPass(out, 7000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Rises over the first 0.08 s and falls over the last 0.3 s: at 0.65 s the factor is 0.15
        // / 0.3 = 0.5. The next line adds a 7 Hz flutter of 15% either way.
        const double swell = std::min(1.0, t / 0.08) * std::min(1.0, (kLength - t) / 0.3);
        out[i] *= swell * (1.0 + 0.15 * std::sin(2 * kPi * 7 * t));
    }
    return out;
}

// Back-and-forth strokes: every modulation repeats a whole number of times in the loop.
Samples scrubbing() {
    constexpr double kLength = 1.0;
    Samples forth = noiseFor(kLength, 51);
    Samples back = noiseFor(kLength, 52);
    bandPass(forth, 1100, 0.9, true);
    bandPass(back, 2000, 0.9, true);
    Samples out(forth.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Squared below, this peaks four times in the loop, at 0.125, 0.375, 0.625 and 0.875 s.
        // The floor of 0.25 keeps some noise between strokes.
        const double stroke = std::sin(kPi * 4 * t / kLength);
        // Crossfades the two noise bands twice per loop: all `forth` at 0 s, all `back` at 0.25 s,
        // `forth` again at 0.5 s.
        const double direction = 0.5 + 0.5 * std::cos(2 * kPi * 2 * t / kLength);
        out[i] = (0.25 + 0.75 * stroke * stroke) * (direction * forth[i] + (1 - direction) * back[i]);
    }
    return out;
}

// Eight stitches over a steady motor hum whose pitch fits the loop a whole number of times.
Samples sewingMachine() {
    constexpr double kLength = 1.2;
    constexpr int kStitches = 8;
    constexpr double kHumCycles = 132;  // 110 Hz
    Samples out = render(kLength, [&](double t) {
        const double phase = 2 * kPi * kHumCycles * t / kLength;
        // The hum swells at every multiple of 0.15 s and dips to half in between, which is where
        // the stitches are placed.
        const double pulse = 0.75 + 0.25 * std::cos(2 * kPi * kStitches * t / kLength);
        // The overtones at two and three times the phase make 264 and 396 cycles, also whole
        // numbers, so they meet at the seam as well.
        return 0.1 * pulse * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
    });
    for (int stitch = 0; stitch < kStitches; ++stitch) {
        // Stitches sit half a beat in, so the seam falls in the quiet between two of them.
        const double at = (stitch + 0.5) * kLength / kStitches;
        // A new oscillator per stitch starts every thump from the same phase. Its pitch drops from
        // 150 Hz towards 90 Hz.
        Oscillator thud;
        Samples thump = render(0.07, [&](double t) { return std::exp(-t * 45) * thud.sine(90 + 60 * std::exp(-t * 60)); });
        mixWrapped(out, thump, at, 0.6);
        mixWrapped(out, burst(0.05, 60 + static_cast<std::uint32_t>(stitch), 2400, 2.0, 120), at, 0.5);
        // The last stitch is at 1.125 s, so its second click starts at 1.195 s and runs past the
        // 1.2 s end; wrapping carries the rest to the start of the loop.
        mixWrapped(out, burst(0.02, 70 + static_cast<std::uint32_t>(stitch), 4200, 3.0, 250), at + 0.07, 0.25);
    }
    return out;
}

Samples chalkScratch() {
    constexpr double kLength = 0.45;
    Samples out = noiseFor(kLength, 81);
    bandPass(out, 2800, 1.4);
    lowPass(out, 5500);
    Noise jitter(82);
    double grain = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Picks a new random level every 12 ms and holds it until the next, which roughens the
        // otherwise smooth stroke.
        if (i % samplesFor(0.012) == 0) {
            grain = 0.55 + 0.45 * std::abs(jitter.next());
        }
        // Two strokes with a short lift of the chalk between them.
        const double stroke = t < 0.2 ? std::sin(kPi * t / 0.2) : (t > 0.23 ? std::sin(kPi * (t - 0.23) / 0.22) : 0.0);
        // Rounding can leave the sine slightly below zero at a stroke's end, and the square root
        // of that would be NaN, hence the clamp.
        out[i] *= grain * std::sqrt(std::max(0.0, stroke));
    }
    return out;
}

// Teeth clicking ever faster over a rising swish, like a tape band pulled out.
Samples tapeZip() {
    constexpr double kLength = 0.4;
    Noise noise(91);
    StateVariableFilter filter;
    Samples out = render(kLength, [&](double t) {
        const double swell = std::sin(kPi * t / kLength);
        return 0.35 * swell * filter.process(noise.next(), 1500 + 2500 * t / kLength, 1.2).band;
    });
    double at = 0.01;
    std::uint32_t seed = 100;
    // Stopping 0.03 s before the end leaves room for a whole 0.012 s click.
    while (at < kLength - 0.03) {
        mixInto(out, burst(0.012, seed++, 3200, 2.5, 500), 0.6, samplesFor(at));
        // The gap shrinks from about 0.025 s at the start to 0.017 s when `at` reaches 0.2 s.
        at += 0.025 - 0.016 * at / kLength;
    }
    out.resize(samplesFor(kLength));
    return out;
}

Samples sparkle() {
    constexpr double kNotes[] = {96, 100, 91, 103, 98, 108, 93};  // high C-major pentatonic
    Samples out(samplesFor(0.8), 0.0);
    for (std::size_t i = 0; i < std::size(kNotes); ++i) {
        const double at = 0.06 * static_cast<double>(i);
        // Seven notes start 0.06 s apart, the last at 0.36 s, while the gain falls from 1.0 to
        // 0.52.
        addNote(out, {at, 0.05, kNotes[i], Instrument::Bell, 1.0 - 0.08 * static_cast<double>(i)});
    }
    addEcho(out, 0.09, 0.3, 0.3);
    // The cut and fade come after the echo, so they shape its tail too.
    out.resize(samplesFor(0.8));
    fadeEdges(out, 0.0, 0.2);
    return out;
}

Samples boing() {
    Oscillator body;
    Oscillator edge;
    return render(0.55, [&](double t) {
        // The pitch wobbles 11 times a second around 180 Hz, and the wobble dies away: its first
        // peak, near 0.023 s, is about 236 Hz.
        const double hz = 180 * (1 + 0.35 * std::exp(-5 * t) * std::sin(2 * kPi * 11 * t));
        return std::min(1.0, t / 0.005) * std::exp(-t * 4) * (body.sine(hz) + 0.2 * edge.triangle(2 * hz));
    });
}

Samples pling() {
    Samples out(samplesFor(0.4), 0.0);
    addNote(out, {0, 0.05, 91, Instrument::Bell, 1.0});
    // An octave above the bell and 5 ms later, at a lower gain, so it colours the attack without
    // sounding as a second note.
    addNote(out, {0.005, 0.05, 103, Instrument::Xylophone, 0.3});
    out.resize(samplesFor(0.4));
    fadeEdges(out, 0.0, 0.15);
    return out;
}

// A soft, low "uh-uh": two rounded notes stepping down, the answer to a tap that cannot
// do anything yet. Gentle on purpose: it must never sound like a telling-off.
Samples notYet() {
    Samples out(samplesFor(0.42), 0.0);
    addNote(out, {0, 0.08, 67, Instrument::Marimba, 1.0});
    addNote(out, {0.14, 0.1, 64, Instrument::Marimba, 0.85});
    lowPass(out, 2400);
    out.resize(samplesFor(0.42));
    fadeEdges(out, 0.0, 0.12);
    return out;
}

// A small crowd clapping: claps of band-passed noise at random moments, swelling in and
// dying away over about 2.5 s, so it ends with the celebration.
Samples applause() {
    constexpr double kLength = 2.6;
    Samples out(samplesFor(kLength), 0.0);
    Noise chance(121);
    std::uint32_t seed = 200;
    for (int clap = 0; clap < 170; ++clap) {
        const double u = 0.5 + 0.5 * chance.next();
        const double at = (kLength - 0.15) * std::pow(u, 1.3);
        const double loudness = std::min(1.0, at / 0.25) * std::min(1.0, (kLength - 0.15 - at) / 1.1);
        const double centre = 1300 + 900 * (0.5 + 0.5 * chance.next());
        mixInto(out, burst(0.03, seed++, centre, 1.1, 140), 0.5 * loudness, samplesFor(at));
    }
    out.resize(samplesFor(kLength));
    lowPass(out, 6000);
    return out;
}

}  // namespace

std::vector<Samples> otherEffects() {
    return {whoosh(),       snip(),         steamHiss(), scrubbing(), sewingMachine(),
            chalkScratch(), tapeZip(),      sparkle(),   boing(),     pling(),
            notYet(),       applause()};
}

}  // namespace soundgen
