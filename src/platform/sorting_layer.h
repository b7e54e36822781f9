#pragma once
// The one order of what is drawn and touched: by sorting layer ("Default", then "Mold"
// above it), then by order within the layer. Drawing and hit-testing both use it, so
// what is seen on top is what takes a touch.
#include <optional>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace thimble {

// A "layer" field that names no sorting layer would draw on "Default" unseen.
inline std::optional<FieldFault> sortingLayerFault(const std::string& layer) {
    if (layer == "Default" || layer == "Mold") return std::nullopt;
    return FieldFault{"layer", "\"" + layer + "\" is not a sorting layer: \"Default\" or \"Mold\""};
}

inline int sortingLayerRank(std::string_view layer) { return layer == "Mold" ? 1 : 0; }

struct SortKey {
    int layer = 0, order = 0;
    friend bool operator<(SortKey a, SortKey b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; }
    friend bool operator==(SortKey a, SortKey b) = default;
};

inline SortKey sortKey(std::string_view layer, int order) { return {sortingLayerRank(layer), order}; }

}  // namespace thimble
