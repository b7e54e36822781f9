#pragma once

#include "synth.h"

#include <filesystem>

namespace soundgen {

// Writes 16-bit mono PCM at kSampleRate; false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const Samples& samples);

}  // namespace soundgen
