#pragma once
// The command line, and the options a script carries on its first line
// ("# options: --start 6 --network 0"); the command line wins where both give one.
#include <optional>
#include <string>

#include "platform/simulated_ads/simulated_ads_sdk.h"

namespace thimble {

struct Options {
    bool headless = false, quitAfterFirstFrame = false, offscreen = false, scriptHelp = false, noScreenshots = false;
    std::string script, settings, settingsFrom, assets, record;
    unsigned seed = 1;
    bool seedGiven = false;
    bool settingsFromScript = false;  // --settings-from came from the script's first line: a checked copy  // --seed was on the command line or the script's first line
    int network = -1, start = 0;
    std::string adsMode = "fill";
    std::string lang;  // the texts' language; "": the device's
    SimulatedAdsBehaviour ads;
};

// The options to run with, or nullopt with `exitCode` set: 0 after --help, 2 after an
// error, which is written to stderr.
std::optional<Options> parseOptions(int argc, const char* const* argv, int& exitCode);

}  // namespace thimble
