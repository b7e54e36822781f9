#pragma once
// Random numbers that mean the same on every standard library, so a replay or a seed
// gives the same game everywhere: the PCG generator with the game's own mapping to
// ranges (the standard distributions differ between libraries).
#include <cstdint>
#include <pcg_random.hpp>

namespace thimble {

class RandomStream {
public:
    RandomStream(std::uint64_t seed, std::uint64_t stream) : generator_(seed, stream) {}
    int range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
    float uniform(float a, float b);                // from a towards b, b itself excluded
private:
    pcg32 generator_;
};

}  // namespace thimble
