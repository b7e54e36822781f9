#pragma once
// Operations of a component that a UI control can call, bound by name in scene files.
#include <functional>
#include <string>
#include <variant>

namespace thimble {

class Component;

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };

// The whole numbers an int operation takes. Asked when a scene file binds a call, once every
// object of the file exists, so it may count what the component's fields name.
struct IntRange {
    int min = 0, max = 0;
};
using IntRangeOf = std::function<IntRange()>;

class Methods {
public:
    using Call = std::function<void(const MethodArg&)>;
    explicit Methods(Component* self) : self_(self) {}
    virtual ~Methods() = default;
    virtual void add(const char* name, ArgKind kind, Call call, IntRangeOf range = {}) = 0;

    template <class C> void operator()(const char* n, void (C::*fn)()) {
        add(n, ArgKind::None, [c = self<C>(), fn](const MethodArg&) { (c->*fn)(); });
    }
    // An int operation names the range it takes: an authored number outside it is a fault.
    template <class C> void operator()(const char* n, void (C::*fn)(int), IntRangeOf range) {
        add(n, ArgKind::Int, [c = self<C>(), fn](const MethodArg& a) { (c->*fn)(std::get<int>(a)); }, std::move(range));
    }
    template <class C> void operator()(const char* n, void (C::*fn)(int), int min, int max) {
        (*this)(n, fn, [min, max] { return IntRange{min, max}; });
    }
    template <class C> void operator()(const char* n, void (C::*fn)(float)) {
        add(n, ArgKind::Float, [c = self<C>(), fn](const MethodArg& a) { (c->*fn)(std::get<float>(a)); });
    }
    template <class C> void operator()(const char* n, void (C::*fn)(bool)) {
        add(n, ArgKind::Bool, [c = self<C>(), fn](const MethodArg& a) { (c->*fn)(std::get<bool>(a)); });
    }
    template <class C> void operator()(const char* n, void (C::*fn)(std::string)) {
        add(n, ArgKind::String, [c = self<C>(), fn](const MethodArg& a) { (c->*fn)(std::get<std::string>(a)); });
    }

private:
    // The cast is unchecked, so C must be the component's real class or one of its bases.
    template <class C> C* self() const { return static_cast<C*>(self_); }
    Component* self_;
};

}  // namespace thimble
