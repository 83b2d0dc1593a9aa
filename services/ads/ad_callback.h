#pragma once
// A callback without arguments for the end of an ad. Bound to a component's method, it holds the
// component weakly: an ad that ends after its scene was replaced finds the component gone, and
// the call is dropped with one log line instead of touching freed memory.
//
//   MobAdsNetwork::instance->ShowRewardedAd(AdCallback::of(*this, &GamePlayManager::testReward),
//                                           AdCallback::of(*this, &GamePlayManager::handleRewardFail));

#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace services {

class AdCallback {
  public:
    AdCallback() = default;
    // A plain function, always reachable.
    AdCallback(std::function<void()> fn);

    template <class C>
    requires std::is_base_of_v<engine::Component, C>
    static AdCallback of(C& component, void (C::*method)()) {
        AdCallback cb;
        engine::Ref<C> target(&component);
        cb.call_ = [target, method] {
            C* c = target.get();
            if (!c) return false;
            (c->*method)();
            return true;
        };
        cb.label_ = component.typeName();
        return cb;
    }

    // Calls the function; false when its component is gone (the call is dropped and logged) or
    // when there is nothing to call.
    bool operator()() const;
    explicit operator bool() const { return static_cast<bool>(call_); }

  private:
    std::function<bool()> call_;
    std::string label_;
};

}  // namespace services
