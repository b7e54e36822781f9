/*
 * Turns the build table's JSON into a SceneTable, checking each value before it is stored. The
 * first fault ends the reading with `error` set and an empty table, so a caller gets the whole
 * table or nothing. The scene list is read before "next", because its length is the range that the
 * scene numbers there are checked against.
 */
#include "platform/scene_table.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/json_text.h"

namespace thimble {

SceneTable readSceneTable(const std::filesystem::path& assets, std::string& error) {
    std::filesystem::path file = assets / "scenes" / "build.json";
    nlohmann::json j;
    if (!readJsonFile(file, j, error)) {
        error += ": no scene can be loaded";
        return {};
    }
    // Returns a fresh empty table, so the files and followers gathered before the fault are
    // dropped.
    auto fault = [&](const std::string& field, const std::string& message) {
        error = file.string() + ": field \"" + field + "\": " + message;
        return SceneTable{};
    };
    if (!j.is_object()) return fault("scenes", "the build table is an object with a \"scenes\" list");
    // A misspelt key such as "nxt" is refused here; otherwise it would pass for a table without
    // followers.
    for (auto& [k, v] : j.items()) {
        if (k == "comment" && !v.is_string()) return fault(k, std::string("expected a string, found ") + v.type_name());
        if (k != "comment" && k != "scenes" && k != "next") return fault(k, "unknown field of the build table");
    }
    auto scenes = j.find("scenes");
    if (scenes == j.end() || !scenes->is_array()) return fault("scenes", "expected a list of scene files");
    if (scenes->empty()) return fault("scenes", "lists no scene");
    SceneTable table;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& e = (*scenes)[i];
        std::string field = "scenes[" + std::to_string(i) + "]";
        if (!e.is_string()) return fault(field, std::string("expected a scene file name, found ") + e.type_name());
        const std::string& name = e.get_ref<const std::string&>();
        if (name.empty()) return fault(field, "expected a scene file name, found \"\"");
        // Checked now, so a missing scene is found at start, never when the game is on its way there.
        std::error_code ec;
        // With `ec` passed, a path that cannot be examined counts as missing instead of throwing.
        if (!std::filesystem::is_regular_file(assets / "scenes" / name, ec))
            return fault(field, "no scene file \"" + name + "\" in " + (assets / "scenes").string());
        table.files.push_back(name);
    }
    auto next = j.find("next");
    // "next" is optional: without it the table is complete and `table.next` stays empty.
    if (next == j.end()) return table;
    if (!next->is_object()) return fault("next", "expected an object from scene number to the scenes it opens");
    for (auto& [from, to] : next->items()) {
        std::string field = "next." + from;
        if (from == "comment") continue;
        // At most nine digits, so std::stoi can neither throw nor overflow an int. "12" gives 12;
        // "-1" and "1a" fail the digit test, become -1 and are refused below.
        bool digits = !from.empty() && from.size() < 10 && from.find_first_not_of("0123456789") == std::string::npos;
        int scene = digits ? std::stoi(from) : -1;
        if (scene < 0 || scene >= int(table.files.size())) return fault(field, "expected a scene number of the table");
        if (!to.is_array()) return fault(field, std::string("expected a list of scene numbers, found ") + to.type_name());
        for (const nlohmann::json& e : to) {
            // Compared as the JSON library holds it, so a number too large never wraps into the table.
            if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() >= (long long)table.files.size())
                return fault(field, "expected scene numbers of the table, found " + e.dump());
            // An entry is made only when a number is stored, so a scene with an empty list has no
            // key in `table.next`.
            table.next[scene].push_back(int(e.get<long long>()));
        }
    }
    return table;
}

}  // namespace thimble
