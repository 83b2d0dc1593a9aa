#pragma once
// The countdown clock of a level: starts from the level's time (1:30 for levels 1 to 3, 3:00 for
// 4 and 5, 5:00 otherwise), runs down in scaled game time and shows "m:ss", then 0:00 for good.
// Running out changes nothing else.

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Label;
}

namespace game {

class Timer : public engine::Component {
  public:
    float timeLeft = 300;
    bool stop = false;
    float minutes = 0;
    float seconds = 0;
    engine::Ref<engine::Label> text;

    static float startTimeOf(int level);
    // "m:ss", each part rounded to the nearest whole number, halves away from zero.
    static std::string format(float minutes, float seconds);

    void started() override;
    void frame() override;
    void startTimer(float from);

    static void reflect(engine::TypeBuilder<Timer>& t);

  private:
    void step();
    void show();
    engine::Routine display();
};

}  // namespace game
