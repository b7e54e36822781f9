#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds);
double midiToHz(double midi);

// White noise in [-1, 1] from a fixed seed; avoids the standard distributions,
// whose output differs between library implementations.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();

private:
    std::uint32_t state_;
};

// Phase-accumulating oscillator, so pitch can sweep without jumps.
class Oscillator {
public:
    double sine(double hz);
    double triangle(double hz);
    // Odd harmonics with a gentle roll-off: square-like but without the buzz.
    double softSquare(double hz);

private:
    double advance(double hz);
    double phase_ = 0.0;
};

// Topology-preserving state-variable filter; stays stable while its cutoff moves.
class StateVariableFilter {
public:
    struct Outputs {
        double low;
        double band;
        double high;
    };
    Outputs process(double input, double cutoffHz, double q);

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

double adsr(double t, double held, double attack, double decay, double sustain, double release);

enum class Instrument { MusicBox, Marimba, Bell, Harp, Xylophone, SoftSquare, Flute, Organ, Whistle, Brass, Pad, Bass };

struct Note {
    double start;   // seconds
    double length;  // seconds the note is held
    double midi;
    Instrument instrument;
    double gain;
};

// Seconds a note keeps sounding after its held length.
double tailOf(Instrument instrument);

// With wrap, the part of a note past the end continues from the start, so a loop has no seam.
void addNote(Samples& out, const Note& note, bool wrap = false);

void lowPass(Samples& samples, double cutoffHz, bool circular = false);
void highPass(Samples& samples, double cutoffHz, bool circular = false);
void bandPass(Samples& samples, double centreHz, double q, bool circular = false);

// Feedback echo; circular keeps feeding the loop's end into its start.
void addEcho(Samples& samples, double delaySeconds, double feedback, double mix, bool circular = false);

void fadeEdges(Samples& samples, double inSeconds, double outSeconds);
void normalisePeak(Samples& samples, double peakDbfs);
void mixInto(Samples& out, const Samples& in, double gain, std::size_t offset = 0);

}  // namespace soundgen
