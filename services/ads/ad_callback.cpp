/*
 * Runs a stored call and logs a drop only when the call itself returns false.
 */
#include "services/ads/ad_callback.h"

#include "engine/core/log.h"

namespace services {

AdCallback::AdCallback(std::function<void()> fn) {
    // An empty function leaves call_ unset, so the bool conversion stays false.
    if (!fn) return;
    call_ = [fn = std::move(fn)] {
        fn();
        return true;
    };
}

bool AdCallback::operator()() const {
    if (!call_) return false;
    if (call_()) return true;
    engine::Log::info("ads: a callback for " + (label_.empty() ? std::string("a component") : label_) +
                      " came after it was gone; dropped");
    return false;
}

}  // namespace services
