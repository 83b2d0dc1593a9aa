/*
 * The first copy created claims the static reference and attaches the SDK; one created while that
 * reference holds switches itself off and returns early.
 */
#include "services/analytics/sdk/analytics_setup.h"

#include "engine/core/scene_object.h"
#include "services/analytics/sdk/analytics_sdk.h"

namespace services {

engine::Ref<AnalyticsSetup> AnalyticsSetup::instance;

void AnalyticsSetup::created() {
    if (instance && instance.get() != this) {
        object().setActive(false);
        destroy(object());
        return;
    }
    instance = this;
    object().markSurvivesLoads();
    AnalyticsSdk::of(game());
}

}  // namespace services
