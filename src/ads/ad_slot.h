#pragma once
// An SDK advert and the handlers subscribed to it, kept together: every handler is taken
// back through the same list it was added to, so none is missed, and a new advert in
// the slot takes back the old one's first.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ads_sdk.h"

namespace thimble {

template <class Ad>
class AdSlot {
public:
    AdSlot() = default;
    AdSlot(const AdSlot&) = delete;
    AdSlot& operator=(const AdSlot&) = delete;
    ~AdSlot() { unsubscribe(); }

    Ad* operator->() const { return ad_.get(); }
    explicit operator bool() const { return ad_ != nullptr; }
    const std::shared_ptr<Ad>& get() const { return ad_; }

    // Holds `ad` (or none) in place of the advert held so far.
    void hold(std::shared_ptr<Ad> ad) {
        unsubscribe();
        ad_ = std::move(ad);
    }
    // Adds a handler to an event of the advert held.
    template <class... Args>
    void subscribe(AdEvent<Args...> Ad::*event, std::function<void(Args...)> handler) {
        ((*ad_).*event).subscribe(this, std::move(handler));
        subscribed_.push_back([ad = ad_, event, this] { ((*ad).*event).unsubscribe(this); });
    }
    // Takes back every handler added so far.
    void unsubscribe() {
        for (auto& take : subscribed_) take();
        subscribed_.clear();
    }

private:
    std::shared_ptr<Ad> ad_;
    std::vector<std::function<void()>> subscribed_;
};

}  // namespace thimble
