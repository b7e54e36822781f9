/*
 * Answers whether a banner-hiding panel is open, from a shared list that each cover joins when
 * constructed and leaves when destroyed.
 */
#include "ads/banner_cover.h"

#include <algorithm>

#include "platform/object.h"

namespace thimble {

THIMBLE_COMPONENT(BannerCover);

std::vector<BannerCover*>& BannerCover::covers() {
    static std::vector<BannerCover*> all;
    return all;
}

bool BannerCover::anyOpen() {
    // A cover counts only once it has started and while its object is active.
    return std::any_of(covers().begin(), covers().end(),
                       [](const BannerCover* c) { return c->started() && c->object().activeInHierarchy(); });
}

}  // namespace thimble
