/*
 * Turns dresses into integer settings and back. load() and add() both begin with scan(), which
 * walks the store once, gathers the keys into records, parts the good from the bad and finds the
 * highest number in use. load() then renames the bad records out of the way, while add() writes
 * under the next number and drops the oldest good ones. Records are known by their key's prefix
 * alone, and "WardrobeAside." does not begin with "Wardrobe.", so a record set aside is not read
 * as a dress again.
 */
#include "frame/wardrobe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace thimble {

namespace {

constexpr std::string_view kPrefix = "Wardrobe.";
constexpr std::string_view kAside = "WardrobeAside.";
constexpr int kHighestNumber = 999999999;

// The store holds integers, so a picture is kept as the hash of its file name, which may come out
// negative as an int. A different hash here would make the sprite values already stored name no
// picture, and load() would set their records aside.
int pictureCode(std::string_view sprite) {
    if (sprite.empty()) return 0;
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : sprite) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash);
}

// Clamped first, so that a value outside 0..1 cannot spill into the neighbouring channel when
// packed. For example 0.5 gives 127.5, rounds to 128 and comes back as 128/255.
std::uint32_t channel(float value) { return std::uint32_t(std::lround(std::clamp(value, 0.f, 1.f) * 255)); }

int packTint(Rgba c) {
    return static_cast<int>(channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a));
}

// A red of 128 or more sets the top bit and makes the stored int negative; the cast to unsigned
// brings back the same 32 bits.
Rgba unpackTint(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    auto at = [bits](int shift) { return float((bits >> shift) & 0xFF) / 255.f; };
    return {at(24), at(16), at(8), at(0)};
}

// The number of "N.rest" (a plain decimal from 1 on), or 0 when it is not one.
int recordNumber(std::string_view afterPrefix) {
    const std::string_view digits = afterPrefix.substr(0, afterPrefix.find('.'));
    int number = 0;
    // A leading zero is refused so that a number has one spelling; "7" and "07" would otherwise be
    // two records with the same number.
    if (digits.empty() || digits[0] == '0') return 0;
    // from_chars succeeds as soon as it has read some digits, so the comparison with the end is
    // what refuses "12x".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number > kHighestNumber) return 0;
    return number;
}

// Cuts "Wardrobe.7.road" down to "Wardrobe.7". With no dot after the number the whole key comes
// back, which is how scan() notices a key without a field.
std::string recordName(std::string_view key) {
    const std::size_t dot = key.find('.', kPrefix.size());
    return std::string(key.substr(0, dot));
}

}  // namespace

Rgba keptTint(Rgba tint) { return unpackTint(packTint(tint)); }

Wardrobe wardrobeOf(Engine& engine) { return Wardrobe(engine.settings(), engine.log(), engine.assets() / "sprites"); }

Wardrobe::Wardrobe(SettingsStore& store, Log& log, std::filesystem::path sprites)
    : store_(store), log_(log), sprites_(std::move(sprites)) {}

const std::map<int, std::string>& Wardrobe::pictures() {
    if (listed_) return pictures_;
    // Set before the folder is read, so a listing that fails is not tried again by this object;
    // the error ends the loop and what was found so far stays.
    listed_ = true;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(sprites_, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->path().extension() == ".svg") pictures_.emplace(pictureCode(name), name);
    }
    return pictures_;
}

Wardrobe::Scan Wardrobe::scan() {
    Scan result;
    std::map<std::string, Record> records;
    std::map<std::string, std::map<std::string, int>> fieldsOf;  // "Wardrobe.N" to "PART" to fields seen
    // emplace leaves an existing entry alone, so the first fault found in a record is the one
    // reported.
    auto fault = [&](const std::string& record, const std::string& problem) { result.bad.emplace(record, problem); };

    for (const auto& [key, value] : store_.values()) {
        const std::string_view text = key;
        if (text.starts_with(kAside)) {
            // Numbers set aside count as taken. If add() used one again and that record were
            // damaged later, its renamed keys could overwrite those already lying aside.
            result.highest = std::max(result.highest, recordNumber(text.substr(kAside.size())));
            continue;
        }
        if (!text.starts_with(kPrefix)) continue;
        const std::string name = recordName(text);
        Record& record = records[name];
        record.keys.push_back(key);
        const int number = recordNumber(text.substr(kPrefix.size()));
        result.highest = std::max(result.highest, number);
        if (number == 0) { fault(name, key + ": the record's number is not a whole number from 1 on"); continue; }
        record.number = number;
        if (name.size() == text.size()) { fault(name, key + ": no field"); continue; }
        const std::string rest = key.substr(name.size() + 1);
        if (rest == "road") {
            if (value < 0 || value >= kRoads) fault(name, key + ": no road " + std::to_string(value));
            record.dress.road = value;
            // The empty part name stands for the record itself, and its bit says that the road was
            // seen.
            fieldsOf[name][""] |= 1;
            continue;
        }
        // Split at the last dot, because a part's path may hold dots itself: "a.b.tint" is the
        // field "tint" of the part "a.b".
        const std::size_t dot = rest.rfind('.');
        const std::string part = dot == std::string::npos ? std::string() : rest.substr(0, dot);
        const std::string field = dot == std::string::npos ? rest : rest.substr(dot + 1);
        if (part.empty()) { fault(name, key + ": unknown field"); continue; }
        PartLook& look = record.dress.parts[part];
        if (field == "sprite") {
            const auto found = pictures().find(value);
            if (value != 0 && found == pictures().end()) { fault(name, key + ": no such picture"); continue; }
            look.sprite = value == 0 ? std::string() : found->second;
            fieldsOf[name][part] |= 1;
        } else if (field == "tint") {
            look.tint = unpackTint(value);
            fieldsOf[name][part] |= 2;
        } else if (field == "shown") {
            if (value != 0 && value != 1) fault(name, key + ": shown is neither 0 nor 1");
            look.shown = value == 1;
            fieldsOf[name][part] |= 4;
        } else {
            fault(name, key + ": unknown field");
        }
    }
    // Missing fields can be judged only now that every key has been read. Sprite, tint and shown
    // set the bits 1, 2 and 4, so a whole part has 7; one without its tint has 5 and makes the
    // whole record bad.
    for (auto& [name, record] : records) {
        if (result.bad.count(name)) continue;
        const auto& seen = fieldsOf[name];
        if (!seen.count("")) { fault(name, name + ".road: missing"); continue; }
        for (const auto& [part, mask] : seen)
            if (!part.empty() && mask != 7) { fault(name, name + "." + part + ": a field is missing"); break; }
        if (!result.bad.count(name)) result.good.push_back(std::move(record));
    }
    // The map ordered the records by name as text, where "Wardrobe.10" comes before "Wardrobe.9",
    // so they are sorted again by number.
    std::sort(result.good.begin(), result.good.end(), [](const Record& a, const Record& b) { return a.number > b.number; });
    return result;
}

std::vector<KeptDress> Wardrobe::load() {
    Scan found = scan();
    if (!found.bad.empty()) {
        // All keys of a bad record move, the sound ones too, with their values unchanged:
        // "Wardrobe.3.road" becomes "WardrobeAside.3.road". They are collected first and written
        // after the loop, so the store does not change during the walk.
        std::map<std::string, int> renamed;
        std::vector<std::string> removed;
        for (const auto& [key, value] : store_.values()) {
            if (!std::string_view(key).starts_with(kPrefix) || !found.bad.count(recordName(key))) continue;
            renamed[std::string(kAside) + key.substr(kPrefix.size())] = value;
            removed.push_back(key);
        }
        for (const auto& [name, problem] : found.bad) {
            const std::string aside = std::string(kAside) + name.substr(kPrefix.size());
            log_.error("Wardrobe record " + name + " was damaged (" + problem +
                       ") and was set aside as " + aside);
        }
        store_.SetInts(renamed, removed);
    }
    std::vector<KeptDress> dresses;
    for (Record& record : found.good) {
        // Good records beyond the limit are only passed over here; the next add() removes them.
        if (int(dresses.size()) == kKept) break;
        dresses.push_back(std::move(record.dress));
    }
    return dresses;
}

void Wardrobe::add(const KeptDress& dress) {
    Scan found = scan();
    // In an empty store the highest number is 0, so the first dress becomes number 1.
    const std::string name = std::string(kPrefix) + std::to_string(found.highest + 1);
    std::map<std::string, int> stored{{name + ".road", dress.road}};
    for (const auto& [part, look] : dress.parts) {
        stored[name + "." + part + ".sprite"] = pictureCode(look.sprite);
        stored[name + "." + part + ".tint"] = packTint(look.tint);
        stored[name + "." + part + ".shown"] = look.shown ? 1 : 0;
    }
    std::vector<std::string> removed;
    // The list is newest first and the new dress takes one place, so with kKept at 12 the entries
    // 0 to 10 stay and those from 11 on go. Bad records are not in this list and wait for load().
    for (std::size_t i = kKept - 1; i < found.good.size(); ++i)
        removed.insert(removed.end(), found.good[i].keys.begin(), found.good[i].keys.end());
    store_.SetInts(stored, removed);
}

void Wardrobe::clear() {
    std::vector<std::string> removed;
    // Goes by prefix instead of through scan(), so damaged records are removed as well.
    for (const auto& [key, value] : store_.values())
        if (std::string_view(key).starts_with(kPrefix) || std::string_view(key).starts_with(kAside)) removed.push_back(key);
    store_.SetInts({}, removed);
}

}  // namespace thimble
