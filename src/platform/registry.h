#pragma once
// Component types by name, so scene files can create them. Each component's .cpp
// registers itself with THIMBLE_COMPONENT; the class body declares THIMBLE_TYPE.
#include <memory>
#include <string_view>

#include "platform/object.h"

namespace thimble {

using ComponentFactory = std::unique_ptr<Component> (*)();
bool registerComponent(const char* name, ComponentFactory factory);
std::unique_ptr<Component> createComponent(std::string_view name);  // nullptr when unknown

}  // namespace thimble

#define THIMBLE_TYPE(T)                                   \
    static constexpr const char* kTypeName = #T;          \
    const char* typeName() const override { return #T; }

#define THIMBLE_COMPONENT(T)                                                        \
    [[maybe_unused]] static const bool T##_registered = ::thimble::registerComponent( \
        #T, []() -> std::unique_ptr<::thimble::Component> { return std::make_unique<T>(); })
