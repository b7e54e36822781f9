/*
 * Turns the command line into Options through CLI11, in up to three parses. The first reads the
 * command line alone and finds out whether a script is named. The second reads the words of the
 * script's first line alone, so that they can be judged by themselves. The third reads both
 * together, script words first, so that the later command line wins. Validators and helpers report
 * trouble as text, and an empty string means success.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include "platform/script_paths.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/texts.h"

namespace thimble {

namespace {

constexpr const char* kScriptOptions = "# options:";

// The error_code overload keeps a failing lookup from throwing. Opening the file then tests that
// it can be read, which being a regular file does not show.
std::string readableFile(const std::string& path) {
    if (path.empty()) return "an empty path names no file";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return path + " is not a file";
    if (!std::ifstream(path)) return path + " cannot be read";
    return "";
}

// A whole number in [min, max], in decimal, handed on without leading zeros: CLI11's own
// conversion would read "010" as octal.
CLI::Validator wholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long v = 0;
            // from_chars stops at the first character that does not fit, so the end test rejects
            // "12x". A number too large for long long sets error, and a leading plus sign or space
            // is rejected too.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (error == std::errc() && end == text.data() + text.size() && v >= min && v <= max) {
                text = std::to_string(v);
                return "";
            }
            return text + " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        },
        "N");
}

// Only tests the word; parseOptions() parses it again for its value once the final mode is known.
std::string adsMode(const std::string& mode) {
    return parseAdsBehaviour(mode) ? "" : "unknown ads mode " + mode;
}

// Declares every option; returns --seed, so a given seed can be told from the default.
CLI::Option* describe(CLI::App& app, Options& o) {
    // This comes before the options are added, because each one copies the defaults when it is
    // created. The merged parse can repeat an option and relies on the last one counting.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto* headless = app.add_flag("--headless", o.headless, "no window: a fixed 60 Hz clock, nothing shown or heard");
    auto* script = app.add_option("--script", o.script, "play a script headless (see --script-help)")
                       ->check(CLI::Validator(readableFile, "FILE"));
    auto* settings = app.add_option("--settings", o.settings, "the settings file (headless runs use a fresh temporary one)")
        ->check(CLI::Validator([](const std::string& p) { return p.empty() ? "an empty path names no file" : ""; }, "PATH"));
    // The exclusion also holds in the merged parse, so a script's --settings-from together with
    // --settings on the command line is an error.
    app.add_option("--settings-from", o.settingsFrom, "a headless run's temporary settings start as a copy of this file")
        ->check(CLI::Validator(readableFile, "FILE"))
        ->excludes(settings);
    app.add_option("--assets", o.assets, "the folder with scenes/, sprites/, sounds/, prefabs/")->check(CLI::ExistingDirectory);
    auto* seed = app.add_option("--seed", o.seed, "the random seed (a window or the browser without it draws one)")
        ->transform(wholeNumber(0, UINT32_MAX));
    // The default in Options, -1, lies outside this range, so it can only mean that the option was
    // not given.
    app.add_option("--network", o.network, "network reachability: 0 none, 1 carrier data, 2 local network")
        ->transform(wholeNumber(0, 2));
    app.add_option("--start", o.start, "the build index of the scene to start in")->transform(wholeNumber(0, 999));
    app.add_option("--ads", o.adsMode, "the simulated ads SDK: fill|nofill|fail-first:N|slow|noshow|close-early|close-late")
        ->check(CLI::Validator(adsMode, "MODE"));
    app.add_option("--lang", o.lang, "the language of the texts (en, es, fr, de, pt-BR, hi, ...); without it, the device's")
        ->check(CLI::Validator([](const std::string& code) { return isLanguageCode(code) ? "" : code + " is not a language code such as de or pt-BR"; }, "CODE"));
    app.add_option("--record", o.record, "write the play as a script the headless runner replays")
        ->excludes(headless)
        ->excludes(script);
    app.add_flag("--no-screenshots", o.noScreenshots, "a script's screenshot lines write nothing");
    app.add_flag("--offscreen", o.offscreen, "an invisible window");
    app.add_flag("--quit-after-first-frame", o.quitAfterFirstFrame, "one frame, then exit");
    app.add_flag("--script-help", o.scriptHelp, "list the script commands");
    return seed;
}

// Parses `args` (without the program name) into `o`; "" or what is wrong.
std::string parseInto(const std::vector<std::string>& args, Options& o, bool* helpAsked = nullptr) {
    CLI::App app{"Thimble: a tailor's shop for children", "thimble"};
    CLI::Option* seed = describe(app, o);
    std::vector<const char*> argv{"thimble"};
    for (auto& a : args) argv.push_back(a.c_str());
    // CallForHelp derives from ParseError, so its handler has to come first, or asking for help
    // would be returned as an error.
    try {
        app.parse(int(argv.size()), argv.data());
        // The count tells a given --seed 1 from the default, which is 1 as well.
        o.seedGiven = seed->count() > 0;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        if (helpAsked) *helpAsked = true;
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    return "";
}

// The words of the script's "# options:" first line, if it has one.
std::vector<std::string> scriptOptions(const std::string& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    std::vector<std::string> words;
    if (first.rfind(kScriptOptions, 0) != 0) return words;
    std::istringstream rest(first.substr(std::string(kScriptOptions).size()));
    // Words are split at white space with no quoting, so a value here cannot contain a space.
    for (std::string w; rest >> w;) words.push_back(w);
    return words;
}

// The option a word names, with its value when written "--name=value".
bool names(const std::string& word, const std::string& option, std::string* value = nullptr) {
    // The match needs the full name, alone or followed by an equals sign, so --settings-from=a.txt
    // is not taken for --settings.
    if (word == option) return true;
    if (word.rfind(option + "=", 0) != 0) return false;
    if (value) *value = word.substr(option.size() + 1);
    return true;
}

// A script's options may not choose the settings or the assets, and the files they name are
// in the script's folder; the words with those paths made whole, or what is wrong.
std::string keepInScriptFolder(const std::string& script, std::vector<std::string>& words) {
    const std::filesystem::path folder = scriptFolder(script);
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const char* chosen : {"--settings", "--assets"}) {
            if (names(words[i], chosen)) return std::string("a script's options cannot name ") + chosen + "; give it on the command line";
        }
        std::string given;
        // names() accepts both spellings, so the second test separates --settings-from=a.txt from
        // the form whose value is the next word.
        const bool joined = names(words[i], "--settings-from", &given) && words[i] != "--settings-from";
        if (!joined && words[i] != "--settings-from") continue;
        if (!joined) {
            if (i + 1 == words.size()) continue;  // the parser says what is missing
            // Stepping on to the value keeps it from being examined as an option, and makes
            // words[i] below the word to replace.
            given = words[++i];
        }
        std::filesystem::path file;
        if (std::string why = pathInScriptFolder(folder, given, file); !why.empty()) return "--settings-from: " + why;
        words[i] = joined ? "--settings-from=" + file.string() : file.string();
    }
    return "";
}

std::optional<Options> fail(int& exitCode, const std::string& why) {
    std::fprintf(stderr, "thimble: %s\nRun with --help for the options.\n", why.c_str());
    exitCode = 2;
    return std::nullopt;
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, int& exitCode) {
    std::vector<std::string> given(argv + 1, argv + argc);
    Options o;
    bool help = false;
    if (std::string why = parseInto(given, o, &help); !why.empty()) return fail(exitCode, why);
    if (help) {
        exitCode = 0;
        return std::nullopt;
    }
    if (!o.script.empty()) {
        std::vector<std::string> words = scriptOptions(o.script);
        Options alone;
        // Paths are made whole before parsing, since readableFile() would otherwise look for them
        // from the current directory.
        std::string why = keepInScriptFolder(o.script, words);
        if (why.empty()) why = parseInto(words, alone);
        if (why.empty() && (!alone.script.empty() || !alone.record.empty()))
            why = "a script's options cannot name a script or a recording";
        if (!why.empty()) return fail(exitCode, o.script + ":1: " + why);
        // Noted now, because o is reset before the merged parse.
        const bool settingsFromCommandLine = !o.settingsFrom.empty();
        // With --start 6 --network 0 in the script and --start 2 on the command line, the merged
        // words give start 2 and network 0.
        words.insert(words.end(), given.begin(), given.end());
        o = Options{};
        if (why = parseInto(words, o); !why.empty()) return fail(exitCode, why);
        o.settingsFromScript = !settingsFromCommandLine && !o.settingsFrom.empty();
    }
    // The dereference relies on adsMode() having accepted any mode that was given.
    o.ads = *parseAdsBehaviour(o.adsMode);
    return o;
}

}  // namespace thimble
