#pragma once
// Scene and template files: JSON object trees with transforms, components and the
// public fields of each component. Any fault gives one error naming the file, the
// object path and the field, and nothing of the faulty file reaches the scene.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/fields.h"
#include "platform/object.h"

namespace thimble {

class Engine;

// Objects nest at most this deep (children inside children); deeper files are refused.
inline constexpr int kMaxObjectDepth = 64;

struct LoadResult {
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::string error;  // empty on success
    explicit operator bool() const { return error.empty(); }
    // What the objects depend on beyond themselves, so a load made early can be told apart
    // from what loading now would make: the references found among the objects already in
    // play, and the files read with a digest of each.
    std::vector<std::pair<std::string, ObjRef>> outside;
    std::vector<std::pair<std::filesystem::path, size_t>> files;
};

class SceneLoader {
public:
    SceneLoader(Engine& engine, std::filesystem::path assets) : engine_(engine), assets_(std::move(assets)) {}

    LoadResult loadFile(const std::filesystem::path& file);  // a scene: its objects, roots in order
    LoadResult loadText(std::string_view text, const std::string& file);  // a scene's text, read from `file`
    LoadResult instantiate(const Template& t);               // one copy of a template
    Template loadPrefab(const std::string& name, std::string& error);  // assets/prefabs/<name>.json
    // Loading now would make the same objects as `earlier` did: its files read the same and
    // each of its references outside itself still finds the same object.
    bool wouldMakeTheSame(const LoadResult& earlier) const;
    // The root object of that name in a scene file, as a template; empty with `error` set if none.
    Template rootObject(const std::filesystem::path& file, const std::string& name, std::string& error);

private:
    LoadResult load(const nlohmann::json& scene, const std::string& file);

    Engine& engine_;
    std::filesystem::path assets_;
};

// The size in world units (100 px per unit) of an SVG under assets/sprites, or (0, 0) if unreadable.
Vec2 spriteNaturalSize(const std::filesystem::path& assets, const std::string& sprite);

}  // namespace thimble
