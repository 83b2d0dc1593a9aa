#pragma once
// The consent screen of the main menu. Accepting or declining both start the ad and analytics
// SDKs (once per run, through ZarnAdHandler.initializeSDK); only an acceptance is saved. A
// decline brings the panel back at a later main menu once three level results have been counted.

#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/registry/type_registry.h"

namespace services {

class PrivacyPolicy : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> privacyPanel;
    // Empty in the scene: the address in assets/settings.json ("links.privacyPolicy").
    std::string privacyLink;
    engine::Asset<engine::Template> AnalyticsObj;

    void started() override;

    void acceptPolicy();
    void declinePolicy();
    void togglePrivacyPanel(bool val);
    void visitWebsite();
    void banner();

    static void reflect(engine::TypeBuilder<PrivacyPolicy>& t);

  private:
    void showPanel(bool show);
};

}  // namespace services
