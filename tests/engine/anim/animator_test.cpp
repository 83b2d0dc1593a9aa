// Animator: triggers fire once, bools hold, blends between states, the inverse-kinematics pass
// and the arm reaching for the right-hand goal, and the controller file's error reports.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/registry/type_registry.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Holds the figure's "Body" at height `y`.
std::string pose(const char* name, float length, bool loop, float y) {
    // The track has a single key at time 0, so the height is the same throughout the clip. Body's
    // height therefore tells which state is playing, and during a blend how far it has come: half
    // way from Idle at 0 to Walk at 1 is 0.5.
    return std::string(R"({"name": ")") + name + R"(", "length": )" + std::to_string(length) +
           R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "tracks": [{"path": "Body", "position": [[0, [0, )" + std::to_string(y) + ", 0]]]}]}";
}

// Each way of leaving a state occurs here: by a bool with a half-second blend, by a trigger from
// any state, and by time alone. isDead is accepted from Walk and nowhere else, which the test of a
// waiting trigger depends on. Cheer has no condition on its way out and leaves when its clip has
// played once.
const char* const kGirl = R"({
  "parameters": {"triggers": ["star3", "isDead"], "bools": {"isWalking": false}},
  "states": [
    {"name": "Idle", "clip": "girl_idle"},
    {"name": "Walk", "clip": "girl_walk"},
    {"name": "Cheer", "clip": "girl_cheer"},
    {"name": "Dead", "clip": "girl_dead"}
  ],
  "entry": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Walk", "when": [{"bool": "isWalking", "is": true}], "duration": 0.5},
    {"from": "Walk", "to": "Idle", "when": [{"bool": "isWalking", "is": false}], "duration": 0.5},
    {"from": "*", "to": "Cheer", "when": [{"trigger": "star3"}]},
    {"from": "Cheer", "to": "Idle", "exitTime": 1},
    {"from": "Walk", "to": "Dead", "when": [{"trigger": "isDead"}]}
  ]
})";

class AnimatorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The four heights differ, so a wrong state cannot pass for the right one. The clips and
        // the controller must be written before the controller is loaded below, because it refers
        // to the clips by name.
        t.assets().write("animations/girl_idle.json", pose("Idle", 1, true, 0));
        t.assets().write("animations/girl_walk.json", pose("Walk", 1, true, 1));
        t.assets().write("animations/girl_cheer.json", pose("Cheer", 0.5f, false, 2));
        t.assets().write("animations/girl_dead.json", pose("Dead", 1, false, -1));
        t.assets().write("animators/girl.json", kGirl);
        SceneObject& girl = t.scene().createObject("Girl");
        // The name has to match the path in the clips' tracks, which is looked up below the object
        // that has the Animator.
        body = &t.scene().createObject("Body", &girl.transform()).transform();
        animator = &girl.addComponent<Animator>();
        animator->controller = Asset<AnimatorController>::load("girl");
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty controller.
        ASSERT_TRUE(animator->controller);
    }

    testing_support::TestGame t;
    Transform* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, ATriggerFiresItsTransitionOnce) {
    t.frames(1);
    EXPECT_EQ(animator->stateName(), "Idle");
    animator->setTrigger("star3");
    t.frames(1);
    EXPECT_EQ(animator->stateName(), "Cheer");
    // The transition to Cheer gives no duration, so the full height of 2 is there after a single
    // frame, without a blend.
    EXPECT_NEAR(body->localPosition().y, 2, 1e-4);
    // The cheer ends (0.5 s) and hands back to Idle, and the used trigger does not send it back.
    t.frames(31);
    EXPECT_EQ(animator->stateName(), "Idle");
    // Another second passes in Idle. A trigger that was still set would start the cheer again
    // during this time.
    t.frames(60);
    EXPECT_EQ(animator->stateName(), "Idle");
    EXPECT_NEAR(body->localPosition().y, 0, 1e-4);
}

TEST_F(AnimatorFixture, ATriggerNoTransitionCanTakeYetWaitsUntilOneCan) {
    animator->setTrigger("isDead");  // only a walker can die here
    t.frames(10);
    EXPECT_EQ(animator->stateName(), "Idle");
    animator->setBool("isWalking", true);
    // The blend takes 30 frames, and the two more let the trigger that was set in Idle act from
    // Walk. Had it been dropped when no transition could use it, the state would stay Walk.
    t.frames(32);  // the half-second blend into Walk, then the waiting trigger
    EXPECT_EQ(animator->stateName(), "Dead");
}

TEST_F(AnimatorFixture, ABoolHoldsItsStateAndBlendsBetweenTheStates) {
    EXPECT_FALSE(animator->getBool("isWalking"));
    animator->setBool("isWalking", true);
    EXPECT_TRUE(animator->getBool("isWalking"));
    // 15 frames are 0.25 s of the 0.5 s blend, so Body stands half way between 0 and 1.
    t.frames(15);  // a quarter second into the half-second blend: half way
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-3);
    t.frames(120);
    EXPECT_EQ(animator->stateName(), "Walk");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(body->localPosition().y, 1, 1e-4);
    // Unlike a trigger, the bool is not used up by the transition it allowed; it keeps its value
    // until it is set again.
    EXPECT_TRUE(animator->getBool("isWalking"));
    animator->setBool("isWalking", false);
    t.frames(60);
    EXPECT_EQ(animator->stateName(), "Idle");
}

TEST_F(AnimatorFixture, UnknownParametersAreReportedOnceAndChangeNothing) {
    LogCapture log;
    animator->setTrigger("star4");
    animator->setTrigger("star4");
    animator->setBool("isRunning", true);
    EXPECT_FALSE(animator->getBool("isRunning"));
    t.frames(5);
    EXPECT_EQ(animator->stateName(), "Idle");
    // One line for star4 and one for isRunning. Neither the repeated setTrigger nor the getBool
    // adds another.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimatorFixture, SetTriggerAndSetBoolAreReachableByName) {
    const TypeInfo* type = Registry::instance().find("Animator");
    ASSERT_NE(type, nullptr);
    std::string error;
    // The call goes through the type's registry entry, with the method given as text and the
    // arguments as Values. The bool can be read back at once, while the trigger further down shows
    // its effect only after a frame has let the transition happen.
    ASSERT_TRUE(
        type->call(type->self(*animator), "setBool", {Value("isWalking"), Value(true)}, nullptr, error))
        << error;
    EXPECT_TRUE(animator->getBool("isWalking"));
    ASSERT_TRUE(type->call(type->self(*animator), "setTrigger", {Value("star3")}, nullptr, error)) << error;
    t.frames(1);
    EXPECT_EQ(animator->stateName(), "Cheer");
}

// Sets the right hand's goal in every inverse-kinematics pass, as a figure's hand-holding
// component would.
class Reach : public Component {
  public:
    Animator* anim = nullptr;
    Vec3 goal{0};
    float weight = 1;
    // Counts the calls, so the test can tell how many passes ran and that none did while the
    // animator was disabled.
    int passes = 0;
    // The goal and its weight are handed over anew in each pass, so a change made by the test
    // takes effect in the next frame.
    void ikPass() override {
        ++passes;
        anim->setIKPositionWeight(IKGoal::RightHand, weight);
        anim->setIKPosition(IKGoal::RightHand, goal);
    }
};

TEST_F(AnimatorFixture, TheRightArmReachesForTheGoalByItsWeight) {
    // A shoulder at (0, 1.5, 0) with an arm of two 0.3 bones pointing along +X.
    SceneObject& girl = animator->object();
    SceneObject& shoulder = t.scene().createObject("Shoulder", &girl.transform());
    shoulder.transform().setLocalPosition(Vec3(0, 1.5f, 0));
    SceneObject& elbow = t.scene().createObject("Elbow", &shoulder.transform());
    elbow.transform().setLocalPosition(Vec3(0.3f, 0, 0));
    SceneObject& hand = t.scene().createObject("Hand", &elbow.transform());
    hand.transform().setLocalPosition(Vec3(0.3f, 0, 0));
    // The bend also gives the arm a plane to fold in; the direction of the elbow would be
    // undefined for a perfectly straight arm.
    elbow.transform().setLocalRotation(angleAxis(-20, axis::up));  // a slight bend, towards +Z
    animator->rightUpperArm = &shoulder;
    animator->rightLowerArm = &elbow;
    animator->rightHand = &hand;
    Reach& reach = girl.addComponent<Reach>();
    reach.anim = animator;
    // Taken before any frame has run, so this is the arm's own pose. With the 20 degree bend the
    // hand is at about (0.582, 1.5, 0.103): 0.3 + 0.3 * cos 20 along X, and 0.3 * sin 20 along Z.
    const Vec3 rest = hand.transform().position();

    struct Case {
        Vec3 goal;
        float weight;
        Vec3 hand;
    };
    // This goal is about 0.447 from the shoulder, within the arm's full length of 0.6. The other
    // is 3 away, so the hand ends 0.6 from the shoulder, on the line to the goal.
    const Vec3 near(0.2f, 1.5f, 0.4f);
    const Vec3 far(0, 1.5f, 3);
    // With half the weight the hand must end midway between its rest position and the goal, at
    // about (0.391, 1.5, 0.251). The case without weight comes last on purpose of order: it
    // follows a fully stretched arm, so it also shows that a solved pose is not carried over into
    // the next frame.
    const std::vector<Case> cases = {
        {near, 1, near},
        {near, 0.5f, glm::mix(rest, near, 0.5f)},
        {far, 1, Vec3(0, 1.5f, 0.6f)},  // out of reach: the arm stretches towards it
        {near, 0, rest},                // no weight: back to the arm's own pose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goal (" + std::to_string(c.goal.x) + ", " + std::to_string(c.goal.y) + ", " +
                     std::to_string(c.goal.z) + ") weight " + std::to_string(c.weight));
        reach.goal = c.goal;
        reach.weight = c.weight;
        // One frame for each case; the four cases together give the four passes checked after the
        // loop.
        t.frames(1);
        Vec3 got = hand.transform().position();
        EXPECT_NEAR(glm::distance(got, c.hand), 0, 2e-3) << got.x << ", " << got.y << ", " << got.z;
        // The bones keep their lengths.
        EXPECT_NEAR(glm::distance(elbow.transform().position(), shoulder.transform().position()), 0.3f, 1e-4);
        EXPECT_NEAR(glm::distance(got, elbow.transform().position()), 0.3f, 1e-4);
    }
    EXPECT_EQ(reach.passes, 4);
    animator->setEnabled(false);
    t.frames(3);
    EXPECT_EQ(reach.passes, 4) << "a disabled animator runs no pass";
}

TEST(AnimatorControllerFile, ProblemsAreReportedWithTheFileAndPlace) {
    testing_support::TestGame t;
    // The valid controller at the end of the test needs this clip. The cases before it either name
    // no clip or ask for one that does not exist.
    t.assets().write("animations/idle.json", pose("Idle", 1, true, 0));
    struct Bad {
        const char* json;
        const char* message;
    };
    // Each file has one mistake, and the message must give its place in the JSON, with list
    // positions counted from 0. For example, "transitions[0].when[0].trigger" is the trigger in
    // the first condition of the first transition. A repeated name is reported at its second use,
    // as states[1].
    const std::vector<Bad> cases = {
        {R"({"states": []})", "c.json: states: expected a list of states"},
        {R"({"states": [{"name": "Idle", "clip": "nope"}]})", "states[0].clip: no animation \"nope\""},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
         "states[1].name: two states are called \"Idle\""},
        {R"({"states": [{"name": "Idle"}], "entry": "Run"})",
         "entry: expected the name of one of the states"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
         "transitions[0].to: expected the name of a state, got \"Run\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0]: a transition without conditions needs an \"exitTime\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "*", "to": "B", "when": [{"trigger": "go"}]}]})",
         "transitions[0].when[0].trigger: no trigger called \"go\""},
        {R"({"parameters": {"bools": {"walk": 1}}, "states": [{"name": "A"}]})",
         "parameters.bools.walk: expected true or false"},
        {R"({"parameters": {"triggers": ["x"], "bools": {"x": true}}, "states": [{"name": "A"}]})",
         "named twice"},
        {R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "when": [{"bool": "w"}]}]})",
         "transitions[0].when[0]: expected {\"trigger\": NAME} or {\"bool\": NAME, \"is\": true|false}"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A controller with a mistake is refused as a whole: the result is null and the reason is
        // in error.
        EXPECT_EQ(AnimatorController::fromJson(nlohmann::json::parse(c.json), "c.json", error), nullptr);
        // The expected text is searched for inside the message, so a row can leave out the file
        // name that stands in front.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the rejected files: one state with a known clip is enough, so parameters,
    // entry and transitions may be left out. Without this check, a reader that refused everything
    // could pass much of the test.
    auto ok = AnimatorController::fromJson(
        nlohmann::json::parse(R"({"states": [{"name": "Idle", "clip": "idle"}]})"), "c.json", error);
    EXPECT_NE(ok, nullptr) << error;
}

}  // namespace
