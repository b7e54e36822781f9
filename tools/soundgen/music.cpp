/*
 * Renders a 16-bar, 32-second loop by layering pad, bass, marimba and music box into one buffer.
 * The bar number selects both the chord in kProgression and the row in kMelody, so the melody
 * needs a row for every chord. Each note's start is computed in seconds from the start of the
 * loop, and the echo and low-pass run once over the finished mix.
 */
#include "sounds.h"

#include <array>
#include <vector>

namespace soundgen {
namespace {

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr double kBar = kBeat * kBeatsPerBar;

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    std::array<int, 3> tones;  // offsets from the root
};

constexpr Chord kC{48, {0, 4, 7}};
constexpr Chord kDm{50, {0, 3, 7}};
constexpr Chord kEm{52, {0, 3, 7}};
constexpr Chord kF{53, {0, 4, 7}};
constexpr Chord kG{55, {0, 4, 7}};
constexpr Chord kAm{57, {0, 3, 7}};

// The last bar leads back to the first, so the loop flows on.
constexpr std::array<Chord, 16> kProgression{kC, kAm, kF, kG, kC, kAm, kDm, kG, kF, kG, kEm, kAm, kF, kC, kDm, kG};

struct MelodyNote {
    int midi;  // 0 is a rest
    double beats;
};

// Four beats a bar in C major, played on the music box.
const std::vector<std::vector<MelodyNote>> kMelody{
    {{76, 1}, {79, 1}, {84, 1}, {79, 1}},
    {{81, 1.5}, {79, 0.5}, {76, 1}, {72, 1}},
    {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
    {{79, 1.5}, {77, 0.5}, {76, 1}, {74, 1}},
    {{76, 1}, {79, 1}, {84, 1}, {88, 1}},
    {{86, 1}, {84, 1}, {81, 2}},
    {{77, 1}, {81, 1}, {86, 1}, {84, 1}},
    {{83, 2}, {79, 1}, {0, 1}},
    {{81, 0.5}, {79, 0.5}, {77, 1}, {81, 1}, {84, 1}},
    {{83, 0.5}, {81, 0.5}, {79, 1}, {83, 1}, {86, 1}},
    {{88, 1.5}, {86, 0.5}, {83, 1}, {79, 1}},
    {{84, 1.5}, {83, 0.5}, {81, 2}},
    {{81, 1}, {84, 1}, {81, 1}, {77, 1}},
    {{79, 1}, {76, 1}, {72, 1}, {76, 1}},
    {{77, 1}, {76, 1}, {74, 1}, {77, 1}},
    {{79, 2}, {74, 1}, {0, 1}},
};

// Chord-tone indices for the marimba's eighth notes; 3 is the root an octave up.
constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 3, 2, 1, 2};
constexpr std::array<int, 8> kArpeggioBridge{0, 2, 3, 2, 1, 2, 3, 1};

// Index 3 is caught before the lookup because `tones` has just three entries. For kAm the indices
// 0 to 3 give 0, 3, 7 and 12.
int chordTone(const Chord& chord, int index) {
    return index == 3 ? 12 : chord.tones[static_cast<std::size_t>(index)];
}

}  // namespace

Samples backgroundMusic() {
    Samples out(samplesFor(kBar * static_cast<double>(kProgression.size())), 0.0);
    for (std::size_t bar = 0; bar < kProgression.size(); ++bar) {
        const Chord& chord = kProgression[bar];
        const double barStart = kBar * static_cast<double>(bar);
        for (const int tone : chord.tones) {
            // The pad is held for 1.7 s of the 2 s bar, so it lets go before the next chord. For
            // kC it plays 60, 64 and 67.
            addNote(out, {barStart, kBar - 0.3, static_cast<double>(chord.root + 12 + tone), Instrument::Pad, 0.12}, true);
        }
        addNote(out, {barStart, kBeat * 1.5, static_cast<double>(chord.root - 12), Instrument::Bass, 0.35}, true);
        // Seven semitones above the first bass note, so the bass alternates root and fifth: 36 and
        // then 43 for kC, the second on beat three.
        addNote(out, {barStart + 2 * kBeat, kBeat * 1.5, static_cast<double>(chord.root - 5), Instrument::Bass, 0.25}, true);

        // Bars count from 0 here, so the bridge pattern covers the ninth to twelfth bars.
        const auto& pattern = (bar >= 8 && bar < 12) ? kArpeggioBridge : kArpeggio;
        for (std::size_t step = 0; step < pattern.size(); ++step) {
            const double midi = chord.root + 12 + chordTone(chord, pattern[step]);
            // Even steps fall on the beat and are louder than the eighths between them.
            const double accent = step % 2 == 0 ? 0.2 : 0.14;
            addNote(out, {barStart + kBeat / 2 * static_cast<double>(step), 0.1, midi, Instrument::Marimba, accent}, true);
        }

        // Restarting from the bar line keeps a row that does not add up to four beats from
        // shifting the bars after it.
        double at = barStart;
        for (const MelodyNote& note : kMelody[bar]) {
            if (note.midi != 0) {
                addNote(out, {at, note.beats * kBeat * 0.8, static_cast<double>(note.midi), Instrument::MusicBox, 0.3}, true);
            }
            // Rests move the time on too; only the note itself is skipped.
            at += note.beats * kBeat;
        }
    }
    addEcho(out, kBeat * 0.75, 0.3, 0.25, true);
    lowPass(out, 6000, true);
    return out;
}

}  // namespace soundgen
