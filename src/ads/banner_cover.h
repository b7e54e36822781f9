#pragma once
// Put on a panel the banner must not cover (the privacy notice, the policy, the grown-up
// check, the wardrobe page, ...): while its object is active, the ads manager keeps the
// banners off the screen.
#include <vector>

#include "platform/registry.h"

namespace thimble {

class BannerCover : public Component {
public:
    THIMBLE_TYPE(BannerCover)
    BannerCover() { covers().push_back(this); }
    ~BannerCover() override { std::erase(covers(), this); }
    BannerCover(const BannerCover&) = delete;
    BannerCover& operator=(const BannerCover&) = delete;

    static bool anyOpen();  // some cover of the scene on show is active in the hierarchy

private:
    static std::vector<BannerCover*>& covers();
};

}  // namespace thimble
