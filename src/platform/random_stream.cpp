#include "platform/random_stream.h"

namespace thimble {

// Rejects the few draws that would make the low numbers likelier than the high ones.
int RandomStream::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = std::uint32_t(std::int64_t(maxExclusive) - minInclusive);
    const std::uint32_t unfair = std::uint32_t(-span) % span;  // 2^32 mod span
    std::uint32_t draw;
    do draw = generator_();
    while (draw < unfair);
    return int(std::int64_t(minInclusive) + draw % span);
}

// The top 24 bits give every float in [0, 1) with an equal step.
float RandomStream::uniform(float a, float b) {
    const float unit = float(generator_() >> 8) * 0x1p-24f;
    return a + (b - a) * unit;
}

}  // namespace thimble
