/*
 * Builds clips as buffers of doubles: notes are summed in sample by sample, then filters, echo,
 * fades and peak scaling rework the whole buffer in place. A note's instrument selects a table of
 * partials and an envelope, from one of two families: struck sounds that die away by themselves
 * and sustained ones shaped by adsr. Noise, Oscillator and StateVariableFilter carry state from
 * call to call, so they must be stepped once per sample, in order. The wrap and circular options
 * treat the buffer as a ring, which lets a loop's end run into its start. Nothing limits the sums
 * on the way, so normalisePeak belongs after the steps that change the level.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace soundgen {
namespace {

// Partials above this would fold back below the Nyquist limit as harsh aliases.
constexpr double kHighestPartialHz = 10000.0;

// One sine of a note: ratio multiplies the note's frequency, so {2, 0.25, 6} at 440 Hz is a
// quarter-strength sine at 880 Hz that shrinks by exp(-6) each second.
struct Partial {
    double ratio;
    double amplitude;
    double decayPerSecond;
};

// The span points into the constexpr tables below, which live as long as the program, so a voice
// can be returned by value. Attack and tail are in seconds.
struct Struck {
    std::span<const Partial> partials;
    double attack;
    double tail;
};

struct Sustained {
    std::span<const Partial> harmonics;  // decayPerSecond unused: the envelope shapes these
    double attack;
    double decay;
    double sustain;
    double release;
    double vibratoHz;
    double vibratoDepth;  // fraction of the pitch
};

// In the struck tables the higher partials decay faster, so a note starts bright and mellows as it
// rings.
constexpr std::array<Partial, 4> kMusicBox{{{1, 1, 3}, {2, 0.25, 6}, {3, 0.1, 9}, {5.95, 0.05, 14}}};
constexpr std::array<Partial, 3> kMarimba{{{1, 1, 5}, {3.93, 0.3, 18}, {9.2, 0.06, 40}}};
constexpr std::array<Partial, 4> kBell{{{1, 1, 2.5}, {2.76, 0.4, 5}, {5.4, 0.18, 9}, {8.93, 0.08, 14}}};
constexpr std::array<Partial, 3> kXylophone{{{1, 1, 9}, {3, 0.35, 20}, {6, 0.1, 35}}};
constexpr std::array<Partial, 7> kHarp{
    {{1, 1, 2.5}, {2, 0.45, 4}, {3, 0.25, 5.5}, {4, 0.15, 7}, {5, 0.09, 8.5}, {6, 0.05, 10}, {7, 0.03, 11.5}}};

// These amplitudes follow the same n to the power -1.6 roll-off as Oscillator::softSquare: 3 gives
// 0.17, 5 gives 0.076.
constexpr std::array<Partial, 5> kSoftSquare{
    {{1, 1, 0}, {3, 0.17, 0}, {5, 0.076, 0}, {7, 0.044, 0}, {9, 0.03, 0}}};
constexpr std::array<Partial, 3> kFlute{{{1, 1, 0}, {2, 0.2, 0}, {3, 0.07, 0}}};
constexpr std::array<Partial, 5> kOrgan{{{1, 1, 0}, {2, 0.5, 0}, {3, 0.28, 0}, {4, 0.14, 0}, {6, 0.07, 0}}};
constexpr std::array<Partial, 1> kWhistle{{{1, 1, 0}}};
constexpr std::array<Partial, 6> kBrass{
    {{1, 1, 0}, {2, 0.45, 0}, {3, 0.28, 0}, {4, 0.18, 0}, {5, 0.11, 0}, {6, 0.07, 0}}};
// The two slightly detuned partials drift against the first, about 1.3 Hz away at 440 Hz, and the
// slow beating keeps a held note moving.
constexpr std::array<Partial, 4> kPad{{{1, 0.5, 0}, {1.003, 0.35, 0}, {0.997, 0.35, 0}, {2, 0.12, 0}}};
constexpr std::array<Partial, 3> kBass{{{1, 1, 0}, {2, 0.3, 0}, {3, 0.08, 0}}};

// Decides which of the two lookups below is valid for an instrument. A new struck instrument needs
// a case here and in struckVoice; without the first it would play as the bass, the default of
// sustainedVoice.
bool isStruck(Instrument instrument) {
    switch (instrument) {
        case Instrument::MusicBox:
        case Instrument::Marimba:
        case Instrument::Bell:
        case Instrument::Harp:
        case Instrument::Xylophone:
            return true;
        default:
            return false;
    }
}

// Call only when isStruck is true, because the default case hands the xylophone to whatever is not
// listed.
Struck struckVoice(Instrument instrument) {
    switch (instrument) {
        case Instrument::MusicBox:
            return {kMusicBox, 0.002, 1.2};
        case Instrument::Marimba:
            return {kMarimba, 0.003, 0.6};
        case Instrument::Bell:
            return {kBell, 0.001, 1.2};
        case Instrument::Harp:
            return {kHarp, 0.003, 0.9};
        default:
            return {kXylophone, 0.001, 0.35};
    }
}

Sustained sustainedVoice(Instrument instrument) {
    switch (instrument) {
        case Instrument::SoftSquare:
            return {kSoftSquare, 0.008, 0.08, 0.6, 0.08, 0, 0};
        case Instrument::Flute:
            return {kFlute, 0.04, 0.1, 0.8, 0.1, 5.0, 0.004};
        case Instrument::Organ:
            return {kOrgan, 0.01, 0.05, 0.9, 0.06, 0, 0};
        case Instrument::Whistle:
            return {kWhistle, 0.03, 0.05, 1.0, 0.08, 6.0, 0.01};
        case Instrument::Brass:
            return {kBrass, 0.03, 0.1, 0.7, 0.1, 5.0, 0.003};
        case Instrument::Pad:
            return {kPad, 0.4, 0.3, 0.8, 0.6, 0, 0};
        default:
            return {kBass, 0.01, 0.3, 0.5, 0.1, 0, 0};
    }
}

// The phase comes straight from t, which works because the pitch is constant. The held length
// matters only through total, which sets where the fade begins: a music box note held 0.5 s lasts
// 1.7 s and starts fading at 1.19 s.
double struckSample(const Struck& voice, double hz, double t, double total) {
    double sum = 0.0;
    for (const Partial& p : voice.partials) {
        if (hz * p.ratio > kHighestPartialHz) {
            continue;
        }
        sum += p.amplitude * std::exp(-p.decayPerSecond * t) * std::sin(2 * kPi * hz * p.ratio * t);
    }
    const double attack = std::min(1.0, t / voice.attack);
    // The last 30% fades to silence, so a note never ends on a click.
    const double fadeStart = total * 0.7;
    // Half a cosine wave takes the gain from 1 at fadeStart through 0.5 midway to 0 at total.
    const double fade = t < fadeStart ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - fadeStart) / (total - fadeStart));
    return sum * attack * fade;
}

double sustainedSample(const Sustained& voice, double hz, double t, double held) {
    // Phase of a sinusoidal vibrato, integrated so the pitch wobbles without jumps.
    const double vibrato =
        voice.vibratoHz > 0 ? -voice.vibratoDepth / voice.vibratoHz * std::cos(2 * kPi * voice.vibratoHz * t) : 0.0;
    double sum = 0.0;
    for (const Partial& p : voice.harmonics) {
        const double partialHz = hz * p.ratio;
        if (partialHz > kHighestPartialHz) {
            continue;
        }
        sum += p.amplitude * std::sin(2 * kPi * partialHz * (t + vibrato));
    }
    return sum * adsr(t, held, voice.attack, voice.decay, voice.sustain, voice.release);
}

// The step must keep its filter state between calls, since the circular case relies on the second
// pass starting where the first one ended. The first pass discards its output and leaves the
// samples unchanged.
template <typename Step>
void runFilter(Samples& samples, bool circular, Step step) {
    if (circular) {
        // A first pass settles the filter on the loop's end, so its start continues from there.
        for (const double s : samples) {
            step(s);
        }
    }
    for (double& s : samples) {
        s = step(s);
    }
}

}  // namespace

// Rounds to the nearest sample, so 0.002 s (44.1 samples) gives 44. Seconds must not be negative,
// as the result is unsigned.
std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Equal temperament around note 69 at 440 Hz: 81 gives 880 and 57 gives 220. Fractional notes give
// the pitches in between.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A xorshift step, which would stay at zero forever from a zero state; the constructor rules that
// out. Dividing by half the largest 32-bit value and subtracting 1 maps the state onto -1 to 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

// Returns the phase before the step, in cycles from 0 up to 1. At 441 Hz each call adds 0.02, so a
// cycle takes 50 calls; dropping whole cycles keeps precision in long sounds.
double Oscillator::advance(double hz) {
    const double current = phase_;
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return current;
}

double Oscillator::sine(double hz) {
    return std::sin(2 * kPi * advance(hz));
}

// Starts at -1 for phase 0, peaks at 1 for phase 0.5 and falls back.
double Oscillator::triangle(double hz) {
    const double p = advance(hz);
    return 1.0 - 4.0 * std::abs(p - 0.5);
}

double Oscillator::softSquare(double hz) {
    const double p = advance(hz);
    double sum = 0.0;
    // High pitches get fewer harmonics: at 1500 Hz the loop stops before n = 7, which would be
    // 10500 Hz.
    for (int n = 1; n <= 9 && hz * n < kHighestPartialHz; n += 2) {
        sum += std::sin(2 * kPi * n * p) / std::pow(n, 1.6);
    }
    return sum;
}

StateVariableFilter::Outputs StateVariableFilter::process(double input, double cutoffHz, double q) {
    // The clamp keeps the tangent finite and positive, since it grows without bound as the cutoff
    // nears half the sample rate.
    const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, kSampleRate * 0.45) / kSampleRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both integrator states advance only after v1 and v2 are worked out from the old ones.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, input - k * v1 - v2};
}

// A stage of zero length is skipped by its comparison, so it never causes a division by zero.
double adsr(double t, double held, double attack, double decay, double sustain, double release) {
    auto level = [&](double at) {
        if (at < attack) {
            return at / attack;
        }
        if (at < attack + decay) {
            return 1.0 - (1.0 - sustain) * (at - attack) / decay;
        }
        return sustain;
    };
    if (t < held) {
        return level(t);
    }
    if (t < held + release) {
        // The release falls from the level actually reached: with a 0.04 s attack, a note held
        // 0.02 s fades from 0.5 rather than jumping to the sustain level.
        return level(held) * (1.0 - (t - held) / release);
    }
    return 0.0;
}

double tailOf(Instrument instrument) {
    return isStruck(instrument) ? struckVoice(instrument).tail : sustainedVoice(instrument).release;
}

// Adds to what is already in the buffer, so notes can overlap in any order. With wrap the buffer
// must already have its full loop length, because it is not grown and the index is taken modulo
// its size.
void addNote(Samples& out, const Note& note, bool wrap) {
    const double hz = midiToHz(note.midi);
    const double total = note.length + tailOf(note.instrument);
    const std::size_t count = samplesFor(total);
    const std::size_t first = samplesFor(note.start);
    if (!wrap && out.size() < first + count) {
        out.resize(first + count, 0.0);
    }
    const bool struck = isStruck(note.instrument);
    const Struck struckV = struck ? struckVoice(note.instrument) : Struck{};
    const Sustained sustainedV = struck ? Sustained{} : sustainedVoice(note.instrument);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double s = struck ? struckSample(struckV, hz, t, total) : sustainedSample(sustainedV, hz, t, note.length);
        out[(first + i) % out.size()] += note.gain * s;
    }
}

void lowPass(Samples& samples, double cutoffHz, bool circular) {
    StateVariableFilter filter;
    runFilter(samples, circular, [&](double s) { return filter.process(s, cutoffHz, 0.707).low; });
}

void highPass(Samples& samples, double cutoffHz, bool circular) {
    StateVariableFilter filter;
    runFilter(samples, circular, [&](double s) { return filter.process(s, cutoffHz, 0.707).high; });
}

void bandPass(Samples& samples, double centreHz, double q, bool circular) {
    StateVariableFilter filter;
    runFilter(samples, circular, [&](double s) { return filter.process(s, centreHz, q).band; });
}

// Echoes collect in a separate buffer, so mix scales only the repeats. A single 1 at index 0 with
// delay 3 and feedback 0.5 gives echoes of 1, 0.5 and 0.25 at indices 3, 6 and 9. A delay of zero
// or of at least the whole buffer leaves the samples as they are.
void addEcho(Samples& samples, double delaySeconds, double feedback, double mix, bool circular) {
    const std::size_t delay = samplesFor(delaySeconds);
    const std::size_t n = samples.size();
    if (delay == 0 || delay >= n) {
        return;
    }
    Samples echoes(n, 0.0);
    // Going round a loop several times lets the repeats of its end reach its start.
    const int passes = circular ? 8 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!circular && i < delay) {
                continue;
            }
            // In a ring of 10 with delay 3, index 1 reads index 8, whose echo was filled in by the
            // previous pass.
            const std::size_t from = (i + n - delay) % n;
            echoes[i] = samples[from] + feedback * echoes[from];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] += mix * echoes[i];
    }
}

void fadeEdges(Samples& samples, double inSeconds, double outSeconds) {
    const std::size_t n = samples.size();
    // Fades longer than the clip are cut to its length; the two may then overlap and multiply.
    const std::size_t in = std::min(n, samplesFor(inSeconds));
    const std::size_t out = std::min(n, samplesFor(outSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
    }
}

// Scales by one factor, so the balance within the clip is kept: at -3 dBFS the target is 0.708,
// and a peak of 2 gives a gain of 0.354. Silence is left alone, as it would divide by zero.
void normalisePeak(Samples& samples, double peakDbfs) {
    double peak = 0.0;
    for (const double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak == 0.0) {
        return;
    }
    const double gain = std::pow(10.0, peakDbfs / 20.0) / peak;
    for (double& s : samples) {
        s *= gain;
    }
}

// Grows out with silence when needed and never shortens it. The two buffers must be distinct if
// offset is above zero, since growing out would also grow in.
void mixInto(Samples& out, const Samples& in, double gain, std::size_t offset) {
    if (out.size() < offset + in.size()) {
        out.resize(offset + in.size(), 0.0);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[offset + i] += gain * in[i];
    }
}

}  // namespace soundgen
