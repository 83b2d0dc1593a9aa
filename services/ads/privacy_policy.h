#pragma once
// The consent screen of the main menu. The first answer of a run starts the ad and analytics
// SDKs (through ZarnAdHandler.initializeSDK), and every answer reaches both: after a decline ads
// still show but are not personalised, and analytics records and sends nothing. The panel can be
// opened again at any time (the main menu's Privacy button) to change the answer.
//
// Saved: "privacy" = 1 for an acceptance. A decline is not saved, and brings the panel back at a
// later main menu once three level results have been counted. Declining after an acceptance
// withdraws it: "privacy" becomes 0, which reads as no acceptance, like a missing key, so the
// next run asks again.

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
