// Writes every sound of the game into the directory named on the command line.
#include "sounds.h"
#include "ogg.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using soundgen::Samples;

// Effects peak here; the music sits lower so it stays behind them.
constexpr double kEffectPeakDbfs = -3.0;
constexpr double kMusicPeakDbfs = -13.0;

struct Clip {
    std::string name;
    Samples samples;
    bool loop;  // loops keep their edges untouched so the seam stays smooth
};

void addSeries(std::vector<Clip>& clips, const std::string& prefix, std::vector<Samples> series,
               const std::vector<int>& loops = {}) {
    for (std::size_t i = 0; i < series.size(); ++i) {
        const bool loop = std::find(loops.begin(), loops.end(), static_cast<int>(i)) != loops.end();
        clips.push_back({prefix + std::to_string(i) + ".ogg", std::move(series[i]), loop});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: thimble_soundgen <output directory>\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);

    std::vector<Clip> clips;
    addSeries(clips, "btn_", soundgen::buttonClicks());
    addSeries(clips, "other_", soundgen::otherEffects(), {1, 3, 4});
    addSeries(clips, "task_", soundgen::taskChimes());
    addSeries(clips, "praise_", soundgen::praiseJingles());

    for (Clip& clip : clips) {
        if (!clip.loop) {
            soundgen::fadeEdges(clip.samples, 0.002, 0.01);
        }
        soundgen::normalisePeak(clip.samples, kEffectPeakDbfs);
    }
    Samples music = soundgen::backgroundMusic();
    soundgen::normalisePeak(music, kMusicPeakDbfs);
    clips.push_back({"music.ogg", std::move(music), true});

    for (const Clip& clip : clips) {
        if (!soundgen::writeOgg(directory / clip.name, clip.samples)) {
            std::cerr << "cannot write " << (directory / clip.name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
