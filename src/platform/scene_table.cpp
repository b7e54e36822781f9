#include "platform/scene_table.h"

#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace thimble {

std::vector<std::string> readSceneTable(const std::filesystem::path& assets, std::string& error) {
    std::filesystem::path file = assets / "scenes" / "build.json";
    nlohmann::json j;
    if (!readJsonFile(file, j, error)) {
        error += ": no scene can be loaded";
        return {};
    }
    auto fault = [&](const std::string& field, const std::string& message) {
        error = file.string() + ": field \"" + field + "\": " + message;
        return std::vector<std::string>{};
    };
    if (!j.is_object()) return fault("scenes", "the build table is an object with a \"scenes\" list");
    for (auto& [k, v] : j.items()) {
        if (k == "comment" && !v.is_string()) return fault(k, std::string("expected a string, found ") + v.type_name());
        if (k != "comment" && k != "scenes") return fault(k, "unknown field of the build table");
    }
    auto scenes = j.find("scenes");
    if (scenes == j.end() || !scenes->is_array()) return fault("scenes", "expected a list of scene files");
    if (scenes->empty()) return fault("scenes", "lists no scene");
    std::vector<std::string> table;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& e = (*scenes)[i];
        std::string field = "scenes[" + std::to_string(i) + "]";
        if (!e.is_string()) return fault(field, std::string("expected a scene file name, found ") + e.type_name());
        const std::string& name = e.get_ref<const std::string&>();
        if (name.empty()) return fault(field, "expected a scene file name, found \"\"");
        table.push_back(name);
    }
    return table;
}

}  // namespace thimble
