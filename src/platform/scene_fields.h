#pragma once
// The scene loader's visitor of a component's fields: each field named in the file is
// read strictly, and a key that no field reads is refused.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/field_values.h"
#include "platform/fields.h"

namespace thimble {

// A reference read now and resolved once every object of the file exists.
struct PendingRef {
    RefSlot slot;
    nlohmann::json value;
    std::string object, field;
};

// The file being built, as the field visitor sees it.
class FileBuild {
public:
    virtual ~FileBuild() = default;
    virtual Template templateNamed(const std::string& name, const Where& w) = 0;
    virtual const std::filesystem::path& assets() const = 0;
    virtual bool hasText(const std::string& key) const = 0;  // English has that text

    std::vector<PendingRef> refs;
    std::string placeObject, placeField;  // what is being read, for faults the JSON library raises
};

class JsonFields : public Fields {
public:
    // `prefix` names the record being read ("clips[0]."), "" for a component's own fields.
    JsonFields(FileBuild& file, const nlohmann::json& j, const std::string& object, std::string prefix = {});

    void field(const char* n, bool& v, const Rule&) override;
    void field(const char* n, int& v, const Rule& r) override;
    void field(const char* n, float& v, const Rule& r) override;
    void field(const char* n, std::string& v, const Rule& r) override;
    void field(const char* n, Vec2& v, const Rule& r) override;
    void field(const char* n, Vec3& v, const Rule& r) override;
    void field(const char* n, Rgba& v, const Rule&) override;
    void field(const char* n, Template& v, const Rule&) override;
    void field(const char* n, std::vector<int>& v, const Rule& r) override;
    void field(const char* n, std::vector<float>& v, const Rule& r) override;
    void field(const char* n, std::vector<std::string>& v, const Rule& r) override;
    void field(const char* n, std::vector<Vec2>& v, const Rule& r) override;
    void field(const char* n, std::vector<Vec3>& v, const Rule& r) override;
    void field(const char* n, std::vector<Rgba>& v, const Rule&) override;
    void field(const char* n, std::vector<Template>& v, const Rule&) override;
    void field(const char* n, std::vector<std::vector<float>>& v, const Rule& r) override;
    void ref(const char* n, RefSlot slot) override;
    void record(const char* n, const std::function<void(Fields&)>& visit) override;
    void records(const char* n, RecordListSlot slot) override;
    void invalid(const char* n, const std::string& why) override;

    void markUsed(const char* n) { used_.insert(n); }
    void refuseUnknown(const std::string& owner) const;  // any key no field has read

private:
    const nlohmann::json* take(const char* n);
    Where at(const char* n) const { return {object_, prefix_ + n}; }
    void nested(const std::string& prefix, const nlohmann::json& x, const std::function<void(Fields&)>& visit);
    template <class T, class F>
    void list(const char* n, std::vector<T>& v, F each);

    FileBuild& file_;
    const nlohmann::json& j_;
    const std::string& object_;
    std::string prefix_;
    std::set<std::string> used_;
};

}  // namespace thimble
