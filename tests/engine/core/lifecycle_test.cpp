// Hook order, deferred destruction, delayed calls and routines.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "tests/engine/core/recorder_fixture.h"
#include "tests/support/test_env.h"

using namespace engine;
using core_test::events;
using core_test::Recorder;

namespace {

// Steps a test game frame by frame and checks when components get their hooks, when destroyed
// things go, and when delayed calls and routines run. Recorder components log their hooks as
// "label:hook" in one list shared through core_test::events(). The order tests build a scene,
// clear the list, run frames and compare the list as a whole, so a missing, extra or misplaced
// hook fails. Small helper components act in the middle of a frame, to show the order inside it.
// The timing tests count frames of 1/60 s against a clock whose scale they set.
class Lifecycle : public ::testing::Test {
  protected:
    // The event list is shared by the tests, so each starts by emptying it. Recorder is registered
    // here so that the scene files and templates of the tests can name it.
    void SetUp() override {
        core_test::registerRecorder();
        events().clear();
    }
    // The label is set after addComponent returns, so a hook that runs inside that call cannot
    // carry it. Tests that compare whole lists clear the events after using this.
    Recorder& add(const std::string& name, const std::string& label, Transform* parent = nullptr) {
        auto& r = t.scene().createObject(name, parent).addComponent<Recorder>();
        r.label = label;
        return r;
    }
    testing_support::TestGame t;
};

// Spawns a copy of a template during its frame() on the first frame it runs.
class SpawnOnFrame : public Component {
  public:
    // Must be set before the first frame: frame() dereferences it without a check.
    std::shared_ptr<const Template> tmpl;
    SceneObject* spawned = nullptr;
    // The spawned pointer doubles as the flag that limits this to one copy. The two markers
    // bracket the call, so whatever is logged between them ran inside instantiate().
    void frame() override {
        if (spawned) return;
        events().push_back("spawner:before");
        spawned = scene()->instantiate(*tmpl, Vec3(0), kIdentity);
        events().push_back("spawner:after");
    }
};

TEST_F(Lifecycle, LoadedSceneCreatesEverythingBeforeTheFirstStartAndStartsBeforeTheFirstFrame) {
    // D's component is disabled: it is created but not enabled, started or given frames. C is
    // inactive, so it gets no hook at all until its activation below.
    t.writeScene("Order", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]},
        {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]},
        {"name": "D", "components": [{"type": "Recorder", "label": "d", "enabled": false}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Order"));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled", "d:created"}));
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"a:started", "b:started", "a:frame", "b:frame"}));

    // An inactive object is created on its first activation and started before its next frame.
    events().clear();
    t.scene().find("C")->setActive(true);
    EXPECT_EQ(events(), (std::vector<std::string>{"c:created", "c:enabled"}));
    events().clear();
    t.frames(1);
    // c is started ahead of all the frame hooks, yet takes its own frame last, because it was
    // created after a and b.
    EXPECT_EQ(events(), (std::vector<std::string>{"c:started", "a:frame", "b:frame", "c:frame"}));
}

TEST_F(Lifecycle, ObjectInstantiatedMidFrameIsCreatedAtOnceAndStartedBeforeItsFirstFrame) {
    std::string error;
    auto tmpl = Template::fromText(
        "X", R"({"name": "X", "components": [{"type": "Recorder", "label": "x"}]})", error);
    ASSERT_TRUE(tmpl) << error;
    auto& spawner = t.scene().createObject("Spawner").addComponent<SpawnOnFrame>();
    spawner.tmpl = tmpl;
    // The copy gets neither started nor frame in the frame that spawned it; both come in the next
    // one.
    t.frames(1);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"spawner:before", "x:created", "x:enabled", "spawner:after"}));
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"x:started", "x:frame"}));
}

// Switches its targets on or off during frame(), once.
class SwitchOnFrame : public Component {
  public:
    std::vector<Ref<Component>> enable, disable;
    // Enabling goes before disabling, which fixes the order of the logged events. The lists are
    // then emptied, so later frames log switch:frame and change nothing.
    void frame() override {
        events().push_back("switch:frame");
        for (auto& r : enable)
            if (Component* c = r.get()) c->setEnabled(true);
        for (auto& r : disable)
            if (Component* c = r.get()) c->setEnabled(false);
        enable.clear();
        disable.clear();
    }
};

// Only components enabled on active objects are walked each frame; switched off and on again, by
// itself or with its object, a component keeps its place in creation order; and one switched on
// during a walk, after the walk's place, gets that walk's hook (one before it, the next walk's).
TEST_F(Lifecycle, HooksGoToLiveComponentsInCreationOrderWhateverWasSwitchedMeanwhile) {
    Recorder& a = add("A", "a");
    auto& switcher = t.scene().createObject("Switch").addComponent<SwitchOnFrame>();
    Recorder& b = add("B", "b");
    Recorder& c = add("C", "c");
    Recorder& d = add("D", "d");
    // Gets the start hooks out of the way, so that the lists below hold only frames and switches.
    t.frames(1);
    events().clear();
    using Events = std::vector<std::string>;

    b.setEnabled(false);
    c.object().setActive(false);
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(), (Events{"a:frame", "switch:frame", "d:frame"}));

    b.setEnabled(true);
    c.object().setActive(true);
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(), (Events{"a:frame", "switch:frame", "b:frame", "c:frame", "d:frame"}));

    // Switched during the walk: c (after the switch) at once, a (before it) from the next walk.
    a.setEnabled(false);
    c.setEnabled(false);
    switcher.enable = {Ref<Component>(&a), Ref<Component>(&c)};
    // d lies after the switch in the walk, so being switched off there costs it the frame it was
    // about to get.
    switcher.disable = {Ref<Component>(&d)};
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(),
              (Events{"switch:frame", "a:enabled", "c:enabled", "d:disabled", "b:frame", "c:frame"}));
    events().clear();
    t.frames(1);
    EXPECT_EQ(events(), (Events{"a:frame", "switch:frame", "b:frame", "c:frame"}));
}

// Destroys its target during frame() and records whether the target still got its own frame.
class DestroyOnFrame : public Component {
  public:
    Ref<SceneObject> target;
    // Once the target is really gone the Ref is empty, so later frames do nothing here.
    void frame() override {
        if (SceneObject* o = target.get()) {
            scene()->destroy(*o);
            events().push_back("destroyer:destroyed");
        }
    }
};

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndEmptiesEveryRef) {
    auto& destroyer = t.scene().createObject("Destroyer").addComponent<DestroyOnFrame>();
    Recorder& victim = add("Victim", "v");
    Recorder& child = add("Child", "vc", &victim.transform());
    // After the destroying frame, victim and child refer to destroyed components, so the checks go
    // through these Refs instead.
    Ref<SceneObject> objRef(&victim.object());
    Ref<Recorder> compRef(&victim), childRef(&child);
    t.frames(1);  // starts
    destroyer.target = &victim.object();
    events().clear();
    t.frames(1);
    // The victim's own frame still ran in the pass where it was destroyed.
    EXPECT_EQ(events(), (std::vector<std::string>{"destroyer:destroyed", "v:frame", "vc:frame", "v:disabled",
                                                  "vc:disabled"}));
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(t.scene().find("Victim"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterADelayFollowsGameTime) {
    t.game().clock().setScale(0.5f);
    SceneObject& o = t.scene().createObject("Doomed");
    Ref<SceneObject> ref(&o);
    t.scene().destroy(o, 1.0f);
    t.frames(114);  // 1.9 s of real time is 0.95 s of game time
    EXPECT_TRUE(ref);
    // Makes 124 frames: 2.07 s of real time and 1.03 s of game time, past the delay of 1 s.
    t.frames(10);
    EXPECT_FALSE(ref);
}

// The counts stay one frame clear of the due time, so rounding in the summed frame times cannot
// decide a case. At scale 0.5 the call is due at frame 120: 119 frames give 0.99 s of game time,
// 121 give 1.01 s.
struct DelayCase {
    const char* name;
    float scale;
    int frames;  // frames of 1/60 s run after scheduling a call 1 s ahead
    int expectedPings;
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

// Lifecycle already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DelayedCalls : public Lifecycle, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCalls, FollowGameTime) {
    const DelayCase& c = GetParam();
    Recorder& r = add("R", "r");
    t.game().clock().setScale(c.scale);
    r.callLater("Ping", 1.0f);
    t.frames(c.frames);
    EXPECT_EQ(r.pings, c.expectedPings);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCalls,
                         ::testing::Values(DelayCase{"normal_before", 1.0f, 59, 0},
                                           DelayCase{"normal_after", 1.0f, 61, 1},
                                           DelayCase{"half_before", 0.5f, 119, 0},
                                           DelayCase{"half_after", 0.5f, 121, 1},
                                           DelayCase{"held_at_zero", 0.0f, 600, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lifecycle, DelayedCallDiesWithItsComponent) {
    Recorder& r = add("R", "r");
    r.callLater("Ping", 0.5f);
    // Destroys the component alone, not its object. r must not be read afterwards, so the checks
    // use the event list and the scheduler instead of r.pings.
    t.scene().destroy(r);
    t.frames(60);
    EXPECT_EQ(std::count(events().begin(), events().end(), "r:Ping"), 0);
    EXPECT_EQ(t.game().scheduler().pendingCalls(), 0u);
}

TEST_F(Lifecycle, CallsScheduledBeforeASceneLoadNeverRunAfterIt) {
    t.writeScene("Next", R"({"objects": [{"name": "Fresh"}]})");
    Recorder& r = add("R", "r");
    r.callLater("Ping", 0.5f);
    r.callLater("Ping", 1.0f);
    t.game().loadScene("Next");
    t.frames(120);
    EXPECT_NE(t.scene().find("Fresh"), nullptr);
    EXPECT_EQ(std::count(events().begin(), events().end(), "r:Ping"), 0);
}

TEST_F(Lifecycle, ADelayThatIsNotANumberHoldsUpNoOtherCall) {
    Recorder& r = add("R", "r");
    LogCapture log;
    // NaN compares false with every number, so a due time made from it would never count as
    // reached and could upset an ordering by time.
    r.callLater("Ping", std::nanf(""));
    r.callLater("Ping", 0.5f);
    t.frames(60);
    EXPECT_EQ(r.pings, 2) << "the NaN delay ran at once and the other one on time";
    EXPECT_TRUE(log.contains("delayed call: a delay that is not a number counts as none"));
}

TEST_F(Lifecycle, UnknownMethodIsRefusedWithALogLine) {
    Recorder& r = add("R", "r");
    LogCapture log;
    // The name is checked when the call is scheduled, not when it falls due a second later.
    EXPECT_FALSE(t.game().scheduler().callLater(r, "Nope", 1.0f));
    EXPECT_TRUE(log.contains("delayed call: Recorder has no method Nope()"));
}

class Waiter : public Component {
  public:
    bool real = false;
    int steps = 0;
    void started() override { startRoutine(run()); }
    // steps is 1 while the wait is pending and 2 once it is over.
    Routine run() {
        ++steps;
        if (real)
            co_await waitRealSeconds(0.5);
        else
            co_await waitSeconds(0.5);
        ++steps;
    }
};

TEST_F(Lifecycle, ScaledWaitsHoldAtTimeScaleZeroAndRealWaitsDoNot) {
    auto& scaled = t.scene().createObject("Scaled").addComponent<Waiter>();
    auto& real = t.scene().createObject("Real").addComponent<Waiter>();
    real.real = true;
    t.game().clock().setScale(0);
    // One second of real time, twice the wait, while game time stands still. The 40 frames at
    // normal scale further down give 0.67 s, enough for the scaled wait.
    t.frames(60);
    EXPECT_EQ(scaled.steps, 1);
    EXPECT_EQ(real.steps, 2);
    t.game().clock().setScale(1);
    t.frames(40);
    EXPECT_EQ(scaled.steps, 2);
}

TEST_F(Lifecycle, RoutineEndsWithItsComponent) {
    auto& w = t.scene().createObject("W").addComponent<Waiter>();
    t.frames(1);
    EXPECT_EQ(t.game().scheduler().runningRoutines(), 1u);
    EXPECT_EQ(w.steps, 1);
    // w goes with its object, so w.steps is not read again. The 60 frames below outlast the 0.5 s
    // wait that was pending.
    t.scene().destroy(w.object());
    // Were it resumed after this, it would write into a destroyed component (the sanitizer
    // build catches that).
    t.frames(60);
    EXPECT_EQ(t.game().scheduler().runningRoutines(), 0u);
}

}  // namespace
