/*
 * Builds the task chimes and praise jingles as sample buffers. Notes are placed on a timeline in
 * seconds and mixed into one buffer, which then goes through trimmed() to get its exact length and
 * a faded end. The chimes use fixed MIDI notes, while the jingles are written as scale degrees
 * over a root and turned into notes by majorDegree().
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace soundgen {
namespace {

constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};

// Degrees count from 0 and may run past the octave: root 72 with degree 9 gives 72 + 12 * 1 +
// kMajorScale[2] = 88. A degree such as -1 would index before the table.
double majorDegree(int root, int degree) {
    return root + 12 * (degree / 7) + kMajorScale[degree % 7];
}

Samples trimmed(Samples out, double seconds, double fadeOut) {
    // Cuts a long buffer or pads a short one with silence. This comes before the fade, so the fade
    // lies at the new end and a note still ringing there is not chopped off.
    out.resize(samplesFor(seconds), 0.0);
    fadeEdges(out, 0.0, fadeOut);
    return out;
}

// Notes struck one after another, `spacing` seconds apart.
Samples run(Instrument instrument, std::initializer_list<double> notes, double spacing, double seconds) {
    Samples out;
    double at = 0.0;
    for (const double midi : notes) {
        addNote(out, {at, 0.05, midi, instrument, 1.0});
        at += spacing;
    }
    return trimmed(out, seconds, 0.15);
}

Samples fanfare() {
    Samples out;
    const double lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        addNote(out, {0.12 * i, 0.09, lead[i], Instrument::Brass, 0.8});
    }
    // The chord enters at 0.36 s, the next step of the 0.12 s lead-in, with its top note twice as
    // loud as the two below it.
    for (const double midi : {79.0, 76.0, 72.0}) {
        addNote(out, {0.36, 0.65, midi, Instrument::Brass, midi == 79.0 ? 0.8 : 0.4});
    }
    addNote(out, {0.36, 0.05, 84, Instrument::Bell, 0.35});
    addNote(out, {0.46, 0.05, 91, Instrument::Bell, 0.25});
    addNote(out, {0.56, 0.05, 96, Instrument::Bell, 0.2});
    return trimmed(out, 1.2, 0.18);
}

Samples whistleUp() {
    Oscillator osc;
    Samples out = render(0.25, [&](double t) {
        // The pitch rises one octave, from 660 Hz to 1320 Hz over 0.25 s, and the volume ramps up
        // in the first 0.02 s to avoid a hard start.
        return std::min(1.0, t / 0.02) * osc.sine(660 * std::pow(2.0, t / 0.25));
    });
    fadeEdges(out, 0.0, 0.04);
    // The bells enter at 0.22 s, while the sweep is still fading out, so no gap opens between
    // them.
    addNote(out, {0.22, 0.05, 88, Instrument::Bell, 0.9});
    addNote(out, {0.22, 0.05, 100, Instrument::Bell, 0.3});
    return trimmed(out, 0.55, 0.15);
}

Samples marimbaShimmer() {
    Samples out;
    addNote(out, {0, 0.05, 79, Instrument::Marimba, 1.0});
    addNote(out, {0.09, 0.05, 84, Instrument::Marimba, 1.0});
    addNote(out, {0.18, 0.05, 96, Instrument::Bell, 0.35});
    return trimmed(out, 0.5, 0.15);
}

struct Jingle {
    Instrument lead;
    Instrument chord;  // rings the closing triad under the last note
    int root;
    double step;  // seconds per motif note
    std::vector<int> degrees;
};

Samples jingle(const Jingle& j) {
    Samples out;
    double at = 0.0;
    int index = 0;
    const int last = static_cast<int>(j.degrees.size()) - 1;
    for (const int degree : j.degrees) {
        // Notes before the last sound for 80% of their step, which leaves a small gap; the last is
        // held for 0.3 s whatever the step.
        const double held = index == last ? 0.3 : j.step * 0.8;
        addNote(out, {at, held, majorDegree(j.root, degree), j.lead, 1.0});
        if (index == last) {
            for (const int chordDegree : {0, 2, 4}) {
                // The triad is built an octave below the motif's root: root 72 gives 60, 64 and
                // 67.
                addNote(out, {at, 0.3, majorDegree(j.root - 12, chordDegree), j.chord, 0.3});
            }
        } else {
            // `at` does not advance after the last note, so below the loop it still holds that
            // note's start.
            at += j.step;
        }
        ++index;
    }
    addEcho(out, 0.12, 0.25, 0.2);
    // Four notes at a 0.1 s step put the last at 0.3 s, for a length of 0.8 s. The 1.0 s cap takes
    // over once the last note starts later than 0.5 s.
    return trimmed(out, std::min(1.0, at + 0.5), 0.2);
}

}  // namespace

std::vector<Samples> taskChimes() {
    return {
        fanfare(),
        run(Instrument::Bell, {84, 88, 91}, 0.07, 0.5),
        marimbaShimmer(),
        run(Instrument::MusicBox, {86, 90, 93, 98}, 0.06, 0.55),
        run(Instrument::Xylophone, {76, 80, 83, 88}, 0.05, 0.45),
        run(Instrument::Harp, {77, 81, 84, 89}, 0.06, 0.55),
        run(Instrument::Bell, {84, 86, 88, 91, 93}, 0.04, 0.5),
        whistleUp(),
    };
}

std::vector<Samples> praiseJingles() {
    const Jingle jingles[] = {
        {Instrument::MusicBox, Instrument::Harp, 72, 0.1, {0, 2, 4, 7}},
        {Instrument::Marimba, Instrument::Marimba, 65, 0.1, {4, 2, 4, 7}},
        {Instrument::Bell, Instrument::Pad, 79, 0.12, {0, 4, 7, 9}},
        {Instrument::Harp, Instrument::Harp, 74, 0.08, {0, 1, 2, 4, 7}},
        {Instrument::SoftSquare, Instrument::Organ, 72, 0.07, {0, 4, 7, 4, 7}},
        {Instrument::Flute, Instrument::Pad, 70, 0.12, {4, 5, 6, 7}},
        {Instrument::Xylophone, Instrument::Marimba, 69, 0.08, {7, 4, 2, 4, 7}},
        {Instrument::Organ, Instrument::Organ, 75, 0.13, {0, 2, 4}},
        {Instrument::Whistle, Instrument::Pad, 79, 0.2, {4, 7}},
        {Instrument::Brass, Instrument::Brass, 65, 0.09, {0, 0, 4, 7}},
        {Instrument::MusicBox, Instrument::Bell, 76, 0.09, {7, 6, 7, 9}},
        {Instrument::Marimba, Instrument::Bell, 74, 0.08, {0, 2, 4, 2, 7}},
        {Instrument::Harp, Instrument::Pad, 69, 0.1, {2, 4, 7, 9}},
        {Instrument::SoftSquare, Instrument::SoftSquare, 67, 0.08, {7, 4, 0, 4, 7}},
        {Instrument::Bell, Instrument::Harp, 72, 0.09, {4, 2, 0, 4, 7}},
        {Instrument::Flute, Instrument::Xylophone, 77, 0.09, {0, 4, 2, 5, 7}},
    };
    std::vector<Samples> out;
    for (const Jingle& j : jingles) {
        out.push_back(jingle(j));
    }
    return out;
}

}  // namespace soundgen
