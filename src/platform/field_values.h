#pragma once
// Single values of a scene file read strictly: the type the field wants, a finite number
// that fits that type and its rule, a colour, a named file that exists. A fault throws
// LoadFault naming the object and the field.
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/fields.h"
#include "platform/math.h"

namespace thimble {

// Thrown while a file is read; becomes the file's one error line.
struct LoadFault {
    std::string object, field, message;
};

// The object and field being read, for the faults of one value.
struct Where {
    const std::string& object;
    std::string field;
    [[noreturn]] void fail(std::string message) const { throw LoadFault{object, field, std::move(message)}; }
    [[noreturn]] void wrongType(const char* wanted, const nlohmann::json& got) const;
};

bool readBool(const nlohmann::json& j, const Where& w);
int readInt(const nlohmann::json& j, const Where& w, const Rule& rule = {});
float readFloat(const nlohmann::json& j, const Where& w, const Rule& rule = {});
Vec2 readVec2(const nlohmann::json& j, const Where& w, const Rule& rule = {});  // [x, y], or one number for both
Vec3 readVec3(const nlohmann::json& j, const Where& w, const Rule& rule = {});  // [x, y] or [x, y, z]
Rgba readColour(const nlohmann::json& j, const Where& w);
// A string; one that names a sprite or a sound must name a file under `assets`.
std::string readString(const nlohmann::json& j, const Where& w, const Rule& rule, const std::filesystem::path& assets);

}  // namespace thimble
