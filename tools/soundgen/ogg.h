#pragma once

#include "synth.h"

#include <filesystem>

namespace soundgen {

// Writes mono Ogg Vorbis at kSampleRate; false when the file cannot be written.
// The stream serial is fixed, so the same samples always give the same bytes.
bool writeOgg(const std::filesystem::path& path, const Samples& samples);

}  // namespace soundgen
