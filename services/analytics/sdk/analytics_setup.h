#pragma once
// The analytics SDK's own scene object: it ties the SDK to the running game and survives scene
// loads. The consent screen makes a copy at every acceptance; only the first stays, later copies
// remove themselves.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/registry/type_registry.h"

namespace services {

class AnalyticsSetup : public engine::Component {
  public:
    static engine::Ref<AnalyticsSetup> instance;

    void created() override;

    static void reflect(engine::TypeBuilder<AnalyticsSetup>&) {}
};

}  // namespace services
