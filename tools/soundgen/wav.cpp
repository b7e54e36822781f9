/*
 * Stores a sample buffer as a WAV file, with a 44-byte header written field by field ahead of the
 * 16-bit samples.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {
namespace {

// Shifting makes the byte order independent of the host: 22050 (0x5622) is written as 0x22, then
// 0x56.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, kSampleRate, 4);
    putLittleEndian(out, kSampleRate * kBytesPerSample, 4);
    putLittleEndian(out, kBytesPerSample, 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (const double sample : samples) {
        // Clamping first keeps the cast within 16 bits: 1.5 becomes 32767.
        const double scaled = std::round(std::clamp(sample, -1.0, 1.0) * 32767.0);
        putLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(scaled)) & 0xFFFFu, 2);
    }
    return static_cast<bool>(out);
}

}  // namespace soundgen
