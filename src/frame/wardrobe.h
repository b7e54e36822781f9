#pragma once
// The wardrobe: every finished dress, kept in the settings store so it outlives the run.
// A dress is its road and what decoration changed on the figure: for each part (an object
// path below the figure) its picture, its tint and whether it shows. One dress is one record
// of keys, written in one atomic store; the newest kKept are kept.
//
// The keys of dress number N (numbers only grow: the highest is the newest):
//   Wardrobe.N.road          0 maxi, 1 saree
//   Wardrobe.N.PART.sprite   the picture: 32-bit FNV-1a of its file name, 0 for none
//   Wardrobe.N.PART.tint     0xRRGGBBAA
//   Wardrobe.N.PART.shown    0 or 1
// A record that is damaged or unknown (a bad number, a field this version does not write, a
// picture that is not among the sprites) is renamed WardrobeAside.N... with one error naming
// its key, and the other dresses stay.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace thimble {

class Engine;
class Log;
class SettingsStore;

struct PartLook {
    std::string sprite;  // "" for none
    Rgba tint;           // kept at 8 bits a channel
    bool shown = true;
    friend bool operator==(const PartLook&, const PartLook&) = default;
};

struct KeptDress {
    int road = 0;                            // 0 maxi, 1 saree
    std::map<std::string, PartLook> parts;   // by path below the figure
    friend bool operator==(const KeptDress&, const KeptDress&) = default;
};

// A tint as the wardrobe keeps it: each channel rounded to the nearest 1/255.
Rgba keptTint(Rgba tint);

class Wardrobe {
public:
    static constexpr int kKept = 12;
    static constexpr int kRoads = 2;

    // `sprites`: the folder of every picture a part can wear, to name the pictures back.
    Wardrobe(SettingsStore& store, Log& log, std::filesystem::path sprites);

    std::vector<KeptDress> load();   // newest first; damaged records are set aside here
    void add(const KeptDress& dress);  // the newest; the oldest beyond kKept go in the same write
    void clear();                    // every kept dress, and every record set aside

private:
    struct Record {
        int number = 0;
        KeptDress dress;
        std::vector<std::string> keys;
    };
    struct Scan {
        std::vector<Record> good;  // newest first
        std::map<std::string, std::string> bad;  // record name ("Wardrobe.N") to its first fault
        int highest = 0;           // the highest number in use, set aside or not
    };
    Scan scan();
    const std::map<int, std::string>& pictures();

    SettingsStore& store_;
    Log& log_;
    std::filesystem::path sprites_;
    std::map<int, std::string> pictures_;  // hash to file name, read on first need
    bool listed_ = false;
};

// The running game's wardrobe: its settings store, its log and its sprites.
Wardrobe wardrobeOf(Engine& engine);

}  // namespace thimble
