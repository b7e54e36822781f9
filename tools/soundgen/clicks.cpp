#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// Pitch that glides from `from` to `to` and settles there at `rate` per second.
double glide(double from, double to, double rate, double t) {
    return to + (from - to) * std::exp(-rate * t);
}

Samples tick() {
    Oscillator a;
    Oscillator b;
    return render(0.04, [&](double t) { return std::exp(-t * 120) * (a.sine(2000) + 0.3 * b.sine(4100)); });
}

Samples pop() {
    Oscillator osc;
    return render(0.045, [&](double t) { return std::exp(-t * 60) * osc.sine(glide(900, 250, 80, t)); });
}

Samples woodKnock() {
    Noise noise(11);
    Samples knock = render(0.035, [&](double t) { return noise.next() * std::exp(-t * 600); });
    bandPass(knock, 2500, 2.0);
    Oscillator osc;
    Samples body = render(0.035, [&](double t) { return std::exp(-t * 110) * osc.sine(1046); });
    mixInto(body, knock, 0.6);
    return body;
}

Samples softTap() {
    Noise noise(12);
    Samples tap = render(0.055, [&](double t) { return noise.next() * std::exp(-t * 90); });
    lowPass(tap, 1200);
    Oscillator osc;
    mixInto(tap, render(0.055, [&](double t) { return 0.5 * std::exp(-t * 70) * osc.sine(500); }), 1.0);
    return tap;
}

// The friendly rising "bloop" of navigation and choice controls.
Samples bloop() {
    Oscillator base;
    Oscillator octave;
    return render(0.08, [&](double t) {
        const double hz = 380 * std::pow(820.0 / 380.0, t / 0.08);
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 30);
        return envelope * (base.sine(hz) + 0.15 * octave.sine(2 * hz));
    });
}

// The light "pop" of a pick-up or a step along a line.
Samples lightPop() {
    Oscillator osc;
    Noise noise(13);
    return render(0.04, [&](double t) {
        const double click = t < 0.003 ? 0.3 * noise.next() : 0.0;
        return std::exp(-t * 90) * osc.sine(glide(1400, 700, 120, t)) + click;
    });
}

}  // namespace

std::vector<Samples> buttonClicks() {
    return {tick(), pop(), woodKnock(), softTap(), bloop(), lightPop()};
}

}  // namespace soundgen
