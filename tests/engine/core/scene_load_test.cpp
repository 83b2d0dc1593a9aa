// Scene loads: survivors, asynchronous progress, reporting of bad files, and copies of objects.

#include <gtest/gtest.h>

#include "engine/assets/scene_file.h"
#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "tests/engine/core/recorder_fixture.h"
#include "tests/support/test_env.h"

using namespace engine;
using core_test::Recorder;

namespace {

// Writes small scene, template and level files, loads them through a test game and checks the
// scene that results, the hooks that ran and the lines that were logged. The tests cover what
// survives a load, loads spread over frames, files that are refused, content built later on
// demand, and copies of objects and templates. Recorder serves both as a hook logger and as a
// component with fields of several kinds: numbers, text, and references to objects and components.
// Files must be written before the load that names them, and a LogCapture sees only what is logged
// after it is made.
class SceneLoading : public ::testing::Test {
  protected:
    // The event list is shared between tests, so it is emptied here, and Recorder has to be known
    // before a scene file can use it as a component type.
    void SetUp() override {
        core_test::registerRecorder();
        core_test::events().clear();
    }
    testing_support::TestGame t;
};

TEST_F(SceneLoading, SurvivorsMoveToTheNextSceneAndEverythingElseGoes) {
    // Only the root of the Music group carries the flag. Its child Speaker has none and is
    // expected to move along with it, while Menu goes with the old scene.
    t.writeScene("First", R"({"objects": [
        {"name": "Music", "survivesLoads": true, "components": [{"type": "Recorder", "label": "m"}],
         "children": [{"name": "Speaker"}]},
        {"name": "Menu", "components": [{"type": "Recorder", "label": "menu"}]}
    ]})");
    t.writeScene("Second", R"({"objects": [{"name": "Level"}]})");
    ASSERT_TRUE(t.game().loadSceneNow("First"));
    t.frames(1);
    // Refs rather than pointers, because Menu is destroyed by the load and a plain pointer to it
    // could not be tested afterwards.
    Ref<SceneObject> music(t.scene().find("Music")), menu(t.scene().find("Menu"));
    t.game().loadScene("Second");
    t.frames(1);
    EXPECT_EQ(t.scene().name(), "Second");
    ASSERT_TRUE(music);
    // The survivor must point at the scene it now lives in, not at the one it came from.
    EXPECT_EQ(music->scene(), &t.scene());
    EXPECT_NE(t.scene().find("Music/Speaker"), nullptr);
    EXPECT_FALSE(menu);
    // The survivor keeps running without being created or started again.
    core_test::events().clear();
    t.frames(1);
    EXPECT_EQ(core_test::events(), (std::vector<std::string>{"m:frame"}));
}

TEST_F(SceneLoading, ANewSceneStartsAtTheNormalPhysicsStep) {
    t.writeScene("Menu", R"({"objects": []})");
    // A step of 0 stands for whatever the previous scene left in the clock; the load has to put
    // the normal step back by itself.
    t.game().clock().setPhysicsStep(0);  // left paused in slow motion
    ASSERT_TRUE(t.game().loadSceneNow("Menu"));
    EXPECT_EQ(t.game().clock().physicsStep(), t.game().clock().normalPhysicsStep());
}

TEST_F(SceneLoading, AsynchronousProgressNeverGoesBackAndEndsDone) {
    std::string objects;
    // 300 objects named O0 to O299, with a comma before each but the first, so that the list stays
    // valid JSON.
    for (int i = 0; i < 300; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    t.writeScene("Big", "{\"objects\": [" + objects + "]}");
    auto op = t.game().loadSceneAsync("Big");
    // Holds the finished load back, so that the state "all loaded, not yet shown" can be observed
    // for several frames.
    op->allowSceneActivation = false;
    float last = 0;
    int framesAtOne = 0;
    // Runs until progress has been 1 for three frames, and gives up after 100 so that a load that
    // stalls fails the test instead of hanging it. Seeing 1 more than once shows that the load
    // really waits there for permission.
    for (int i = 0; i < 100 && framesAtOne < 3; ++i) {
        t.frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        if (last == 1.0f) ++framesAtOne;
    }
    EXPECT_EQ(last, 1.0f);
    EXPECT_FALSE(op->isDone()) << "activation was not allowed yet";
    EXPECT_NE(t.scene().name(), "Big");
    op->allowSceneActivation = true;
    t.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(t.scene().name(), "Big");
    // Exactly the 300 objects of the file: nothing of the scene before it is left, and nothing was
    // built twice.
    EXPECT_EQ(t.scene().objectCount(), 300u);
}

TEST_F(SceneLoading, ANewerAsynchronousLoadEndsTheOneUnderWayAsFailed) {
    t.writeScene("First", R"({"objects": [{"name": "A"}]})");
    t.writeScene("Second", R"({"objects": [{"name": "B"}]})");
    auto first = t.game().loadSceneAsync("First");
    // Without permission the first load cannot finish by itself, so the done state seen below
    // comes from the second load.
    first->allowSceneActivation = false;
    t.frames(1);
    auto second = t.game().loadSceneAsync("Second");
    // Checked before another frame runs: the older load ends inside the second loadSceneAsync
    // call. It counts as done and failed at once, so code that waits for isDone() does not wait
    // forever and must ask failed() as well.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->failed());
    t.frames(3);
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->failed());
    EXPECT_EQ(t.scene().name(), "Second");
}

// The pointers are kept, not copied, so the text behind them must last until the tests run.
// Literals do, and the functions below return text held in static strings.
struct BadFile {
    const char* name;
    const char* text;
    const char* message;  // the logged problem, after "<file>: "
};
// Found by GoogleTest through the argument's namespace; a failing case then shows its name instead
// of the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// 101 objects, each the child of the one before.
const char* tooDeep() {
    static const std::string text = [] {
        std::string open, close;
        // Each turn opens one object and its list of children, and collects the matching closing
        // text. The innermost list stays empty. That is 101 levels, one more than the 100 allowed.
        for (int i = 0; i < 101; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        return R"({"objects": [)" + open + close + "]}";
    }();
    return text.c_str();
}
// A field's value nested 300 lists deep.
const char* deepValue() {
    // The depth is meant to be the problem reported, although a list would also be the wrong type
    // for pings. 300 lists are over the limit of 256 on their own, without counting the levels
    // around them.
    static const std::string text =
        R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "pings": )" +
        std::string(300, '[') + "1" + std::string(300, ']') + "}]}]}";
    return text.c_str();
}
const char* tooDeepProblem() {
    static const std::string text = [] {
        // The outermost object is level 1 and has no ".children[0]" in its path, so 100 of these
        // lead to level 101, the first one that is too deep.
        std::string path = "objects[0]";
        for (int i = 0; i < 100; ++i) path += ".children[0]";
        return path + ": objects nested more than 100 levels deep";
    }();
    return text.c_str();
}

// Reuses the setup of SceneLoading and adds the file under test as parameter.
class LoaderErrors : public SceneLoading, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoaderErrors, ReportTheProblemAndKeepTheCurrentScene) {
    const BadFile& c = GetParam();
    // A good scene is loaded first, so that there is something the failed load could wrongly have
    // thrown away.
    t.writeScene("Good", R"({"objects": [{"name": "Still here"}]})");
    t.writeScene("Bad", c.text);
    ASSERT_TRUE(t.game().loadSceneNow("Good"));
    // Made after the good load, so that only lines logged for the bad file are searched.
    LogCapture log;
    EXPECT_FALSE(t.game().loadSceneNow("Bad"));
    // Messages are compared by their start: the missing template's ends with a scratch path.
    std::string expected = scenePath("Bad").string() + ": " + c.message;
    // rfind() with position 0 can match only at the very start, so this tests for a prefix. Any
    // line may match: a file may log more than one problem, and the table names just one of them.
    bool found = std::any_of(log.lines().begin(), log.lines().end(),
                             [&](const std::string& l) { return l.rfind(expected, 0) == 0; });
    EXPECT_TRUE(found) << "expected: " << expected << "\nlogged:\n" << ::testing::PrintToString(log.lines());
    EXPECT_EQ(t.scene().name(), "Good");
    EXPECT_NE(t.scene().find("Still here"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoaderErrors,
    ::testing::Values(
        BadFile{"malformed", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                "line 2, column 16: malformed JSON (syntax error while parsing object key - unexpected '}'; "
                "expected "
                "string literal)"},
        BadFile{"unknown_type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "objects[0].components[0].type: unknown component type \"Nope\""},
        BadFile{"unknown_field",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                "objects[0].components[0].lable: Recorder has no field \"lable\""},
        BadFile{"wrong_type",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "pings": "two"}]}]})",
                "objects[0].components[0].pings: expected an integer, got \"two\""},
        BadFile{
            "missing_object",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "Nowhere/Else"}]}]})",
            "objects[0].components[0].other: no object at \"Nowhere/Else\""},
        BadFile{
            "missing_component",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "partner": "B"}]}, {"name": "B"}]})",
            "objects[0].components[0].partner: \"B\" has no Recorder component"},
        BadFile{"missing_template", R"({"objects": [{"template": "Ghost"}]})",
                "objects[0].template: no template \"Ghost\" (no file "},
        BadFile{"unknown_key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                "objects[0].postion: unknown key"},
        BadFile{"bad_pose",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "rotation": [1, 2]}]}]})",
                "objects[0].children[0].rotation: expected Euler degrees [x, y, z], got [1,2]"},
        BadFile{"nameless", R"({"objects": [{"tag": "Player"}]})", "objects[0]: an object needs a \"name\""},
        BadFile{"int_out_of_range",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "pings": 3000000000}]}]})",
                "objects[0].components[0].pings: expected an integer from -2147483648 to 2147483647, got "
                "3000000000"},
        BadFile{"float_beyond_float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
                "objects[0].position: expected [x, y, z], got [1e+39,0,0]"},
        BadFile{"number_beyond_double", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 1e999, 0]}]}",
                "line 2, column 33: the number 1e999 is too large"},
        BadFile{"layer_out_of_range", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "objects[0].layer: expected a layer number 0..31 or a layer name, got 4294967296"},
        BadFile{"deferred_not_a_bool", R"({"objects": [{"template": "T", "name": "A", "deferred": 1}]})",
                "objects[0].deferred: expected a bool, got 1"},
        BadFile{"deferred_without_template", R"({"objects": [{"name": "A", "deferred": true}]})",
                "objects[0].deferred: only a template instance can be deferred"},
        BadFile{"deferred_without_name",
                R"({"objects": [{"template": "levels/level-01", "deferred": true}]})",
                "objects[0].deferred: a deferred instance needs a \"name\""},
        BadFile{"deferred_survivor",
                R"({"objects": [{"template": "T", "name": "A", "deferred": true, "survivesLoads": true}]})",
                "objects[0].deferred: a deferred instance cannot survive loads"},
        BadFile{"too_deep", tooDeep(), tooDeepProblem()},
        BadFile{"value_too_deep", deepValue(), "values nested more than 256 levels deep"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SceneLoading, EveryProblemOfAFileIsReported) {
    t.writeScene("Bad", R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "Recorder", "pings": 1.5}]},
        {"name": "B", "layer": "No Such Layer"}
    ]})");
    LogCapture log;
    EXPECT_FALSE(t.game().loadSceneNow("Bad"));
    // One line each for the unknown type, the fractional pings and the unknown layer name. The
    // loader goes on after the first problem, and the exact count also rules out repeats and a
    // closing summary line.
    EXPECT_EQ(log.lines().size(), 3u) << ::testing::PrintToString(log.lines());
}

TEST_F(SceneLoading, ABadLevelFileIsReportedAndLeftOutAndTheOtherLevelsLoad) {
    t.assets().write("levels/level-01.json", R"({"name": "Level 01", "children": [{"name": "Robot"}]})");
    t.assets().write("levels/level-02.json",
                     "{\"name\": \"Level 02\",\n \"children\": [{\"name\": \"Tank\",}]}");
    t.assets().write("levels/level-03.json", R"({"name": "Level 03", "children": [
        {"name": "Soldier", "components": [{"type": "Recorder", "pings": "two"}]}]})");
    // System refers into all three levels. References into the two bad ones must not fail the
    // load, though a path to nothing does in the "missing_object" case above.
    t.writeScene("Play", R"({"objects": [
        {"name": "Levels", "children": [
            {"template": "levels/level-01", "name": "Level 01", "active": false, "position": [0, 0, 10]},
            {"template": "levels/level-02", "name": "Level 02", "active": false, "position": [0, 0, 20]},
            {"template": "levels/level-03", "name": "Level 03", "active": false, "position": [0, 0, 30]}]},
        {"name": "System", "components": [{"type": "Recorder", "other": "Levels/Level 03/Soldier",
            "crowd": ["Levels/Level 01/Robot", "Levels/Level 02/Tank", "Levels/Level 03/Soldier"]}]}
    ]})");
    LogCapture log;
    // The load succeeds although two of its templates are bad; the problems show up in the log
    // alone.
    ASSERT_TRUE(t.game().loadSceneNow("Play")) << ::testing::PrintToString(log.lines());
    const std::string scene = scenePath("Play").string();
    const std::string levels = (t.assets().path() / "levels").string();
    const std::vector<std::string> expected = {
        scene + ": objects[0].children[1].template: level \"levels/level-02\" left out: " + levels +
            "/level-02.json: line 2, column 31: malformed JSON",
        scene + ": objects[0].children[2].template: level \"levels/level-03\" left out: " + levels +
            "/level-03.json: children[0].components[0].pings: expected an integer, got \"two\""};
    for (const auto& e : expected)
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.rfind(e, 0) == 0; }))
            << "expected: " << e << "\nlogged:\n"
            << ::testing::PrintToString(log.lines());

    // The groups of the bad levels still exist, so paths to them keep working. They are empty, but
    // have the name, active flag and position the scene file gives them.
    SceneObject* good = t.scene().find("Levels/Level 01");
    SceneObject* bad = t.scene().find("Levels/Level 03");
    ASSERT_TRUE(good && bad && t.scene().find("Levels/Level 02"));
    EXPECT_NE(t.scene().find("Levels/Level 01/Robot"), nullptr);
    EXPECT_EQ(bad->transform().childCount(), 0);
    EXPECT_FALSE(bad->activeSelf());
    EXPECT_EQ(bad->transform().position(), Vec3(0, 0, 30));
    auto* rec = t.scene().find("System")->getComponent<Recorder>();
    // A single reference into a level that was left out stays empty. In a list such an entry is
    // dropped rather than kept as an empty one, so crowd has one element, not three.
    EXPECT_EQ(rec->other.get(), nullptr);
    ASSERT_EQ(rec->crowd.size(), 1u);
    EXPECT_EQ(rec->crowd[0].get(), t.scene().find("Levels/Level 01/Robot"));
}

TEST_F(SceneLoading, DeferredContentIsBuiltWhenShownOrLookedIntoAndReferencesToItAreSetThen) {
    t.assets().write("levels/level-01.json", R"({"name": "Level 01", "components": [{"type": "Recorder",
        "label": "one"}], "children": [{"name": "Robot", "components": [{"type": "Recorder", "label": "robot"}]}]})");
    t.assets().write("levels/level-02.json", R"({"name": "Level 02", "children": [{"name": "Tank",
        "components": [{"type": "Recorder", "label": "tank"}]}]})");
    // Level 01 and Level 02 are hidden and deferred, so they wait. Shown is deferred too but
    // active, so it is built during the load. Level 01 also has a component and a child of its
    // own, to be joined with those of its template. System's fields name objects inside the
    // waiting groups.
    t.writeScene("Play", R"({"objects": [
        {"name": "Outside"},
        {"name": "Levels", "children": [
            {"template": "levels/level-01", "name": "Level 01", "active": false, "deferred": true,
             "position": [0, 0, 10], "components": [{"type": "Recorder", "pings": 4}],
             "children": [{"name": "Flag"}]},
            {"template": "levels/level-02", "name": "Level 02", "active": false, "deferred": true},
            {"template": "levels/level-02", "name": "Shown", "deferred": true}]},
        {"name": "System", "components": [{"type": "Recorder", "label": "system", "other": "Levels/Level 02/Tank",
            "partner": "Levels/Level 01:Recorder",
            "crowd": ["Levels/Level 01/Robot", "Outside", "Levels/Level 02/Tank"]}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Play"));
    t.frames(1);
    // Finding the group itself does not build its content, as the checks below show; a path that
    // leads inside it does.
    SceneObject* one = t.scene().find("Levels/Level 01");
    SceneObject* outside = t.scene().find("Outside");
    auto* rec = t.scene().find("System")->getComponent<Recorder>();
    ASSERT_TRUE(one && outside && rec);
    // Only the group itself is there, where the file puts it; nothing in it has run.
    EXPECT_TRUE(one->hasDeferredContent());
    EXPECT_EQ(one->transform().childCount(), 0);
    EXPECT_TRUE(one->components().empty());
    EXPECT_EQ(one->transform().position(), Vec3(0, 0, 10));
    EXPECT_EQ(rec->other.get(), nullptr);
    EXPECT_EQ(rec->partner.get(), nullptr);
    // The entries for Robot and Tank are missing for now rather than empty, so code that walks the
    // list before the levels are built sees Outside alone.
    EXPECT_EQ(rec->crowd, (std::vector<Ref<SceneObject>>{outside}));
    // A group shown from the start is built before its hooks run.
    EXPECT_EQ(t.scene().find("Levels/Shown")->transform().childCount(), 1);
    const auto& ev = core_test::events();
    // This tank belongs to Shown, the one group built so far. The missing robot:created shows that
    // Level 01 has run nothing.
    EXPECT_NE(std::find(ev.begin(), ev.end(), "tank:started"), ev.end());
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "robot:created"), ev.end());

    // Shown: the template's root components with the instance's values, its children, then the
    // instance's own; the fields that named into it now point there.
    core_test::events().clear();
    // Builds the content, fills in the waiting references and runs the created and enabled hooks;
    // the started hooks follow in the next frame.
    one->setActive(true);
    t.frames(1);
    EXPECT_FALSE(one->hasDeferredContent());
    ASSERT_EQ(one->transform().childCount(), 2);
    EXPECT_EQ(one->transform().child(0)->object().name(), "Robot");
    EXPECT_EQ(one->transform().child(1)->object().name(), "Flag");
    auto* oneRec = one->getComponent<Recorder>();
    ASSERT_TRUE(oneRec);
    // One Recorder with values from both files: the label comes from the template, and pings from
    // the scene file's entry for the same component type.
    EXPECT_EQ(oneRec->label, "one");
    EXPECT_EQ(oneRec->pings, 4);
    EXPECT_EQ(rec->partner.get(), oneRec);
    SceneObject* robot = t.scene().find("Levels/Level 01/Robot");
    // Robot goes in ahead of Outside, where the file lists it, not at the end. Positions in such a
    // list can therefore shift when a group is built. Tank is still missing, because Level 02 has
    // not been touched.
    EXPECT_EQ(rec->crowd, (std::vector<Ref<SceneObject>>{robot, outside}));
    // Parents come before children in each step. The two new recorders get their frames last,
    // after system and tank, which were already running.
    EXPECT_EQ(core_test::events(),
              (std::vector<std::string>{"one:created", "one:enabled", "robot:created", "robot:enabled",
                                        "one:started", "robot:started", "system:frame", "tank:frame",
                                        "one:frame", "robot:frame"}));

    // Looked into by path (the console, a test): built, still hidden, no hooks.
    core_test::events().clear();
    // Level 02 is inactive, and looking it up must not change that: the tank exists and references
    // to it are set, but its hooks wait until the group is shown.
    SceneObject* tank = t.scene().find("Levels/Level 02/Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->activeInHierarchy());
    EXPECT_EQ(rec->other.get(), tank);
    EXPECT_EQ(rec->crowd, (std::vector<Ref<SceneObject>>{robot, outside, tank}));
    EXPECT_TRUE(core_test::events().empty()) << ::testing::PrintToString(core_test::events());
}

TEST_F(SceneLoading, DeferredContentThatCannotBeBuiltIsLeftOutWithItsReason) {
    t.assets().write("levels/level-01.json",
                     "{\"name\": \"Level 01\",\n \"children\": [{\"name\": \"Tank\",}]}");
    // Sound JSON and a usable template otherwise, but its root sets a position. For deferred
    // content the group already stands in the scene with the pose from the scene file, so a pose
    // in the template is refused.
    t.assets().write("levels/level-02.json", R"({"name": "Level 02", "position": [0, 5, 0],
        "children": [{"name": "Soldier"}]})");
    t.writeScene("Play", R"({"objects": [
        {"name": "Levels", "children": [
            {"template": "levels/level-01", "name": "Level 01", "active": false, "deferred": true},
            {"template": "levels/level-02", "name": "Level 02", "active": false, "deferred": true}]},
        {"name": "System", "components": [{"type": "Recorder", "other": "Levels/Level 02/Soldier",
            "crowd": ["Levels/Level 01/Tank", "Levels/Level 02/Soldier"]}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Play"));
    // Made after the load, so the lines expected below can only come from building the content
    // when a group is shown.
    LogCapture log;
    for (const char* name : {"Levels/Level 01", "Levels/Level 02"}) {
        SceneObject* group = t.scene().find(name);
        ASSERT_TRUE(group);
        // Showing a group whose content cannot be built still makes it active; it just stays
        // empty.
        group->setActive(true);
        EXPECT_TRUE(group->activeInHierarchy());
        EXPECT_EQ(group->transform().childCount(), 0) << name;
    }
    const std::string scene = scenePath("Play").string();
    const std::string levels = (t.assets().path() / "levels").string();
    const std::vector<std::string> expected = {
        scene + ": objects[0].children[0].template: level \"levels/level-01\" left out: " + levels +
            "/level-01.json: line 2, column 31: malformed JSON",
        scene +
            ": objects[0].children[1].template: level \"levels/level-02\" left out: the root of deferred "
            "content "
            "takes its tag, layer, active flag and pose from the scene file"};
    for (const auto& e : expected)
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.rfind(e, 0) == 0; }))
            << "expected: " << e << "\nlogged:\n"
            << ::testing::PrintToString(log.lines());
    auto* rec = t.scene().find("System")->getComponent<Recorder>();
    // The references that waited for these levels stay unset after the failed build: the single
    // one is empty and the list has no entries.
    EXPECT_EQ(rec->other.get(), nullptr);
    EXPECT_TRUE(rec->crowd.empty());
    // A template is copied whole: it cannot defer what it holds.
    std::string error;
    // Fails as a whole, with no template returned and the reason in the error text, so the caller
    // has to test the result before using it.
    EXPECT_EQ(Template::fromText("Holder", R"({"name": "Holder", "children": [
        {"template": "levels/level-02", "name": "Inner", "deferred": true}]})",
                                 error),
              nullptr);
    EXPECT_NE(error.find("children[0].deferred: only a scene file defers content"), std::string::npos)
        << error;
}

TEST_F(SceneLoading, CopiesRepointInternalReferencesAndKeepOutsideOnes) {
    SceneObject& outside = t.scene().createObject("Outside");
    SceneObject& root = t.scene().createObject("Root");
    SceneObject& child = t.scene().createObject("Child", &root.transform());
    auto& rootRec = root.addComponent<Recorder>();
    auto& childRec = child.addComponent<Recorder>();
    rootRec.label = "root";
    // root refers to its own child and to a component on it, while the child refers to an object
    // outside the group. A copy has to treat the two kinds differently.
    rootRec.other = &child;
    rootRec.partner = &childRec;
    childRec.other = &outside;
    childRec.pings = 7;
    root.transform().setPosition(Vec3(1, 2, 3));

    SceneObject& copy = t.scene().instantiate(root);
    auto* copyRec = copy.getComponent<Recorder>();
    SceneObject* copyChild = &copy.transform().child(0)->object();
    ASSERT_NE(copyRec, nullptr);
    EXPECT_EQ(copyRec->label, "root");
    // Must be the copy's own child. Were it still the original's, a change made through the copy
    // would reach the original.
    EXPECT_EQ(copyRec->other.get(), copyChild);
    EXPECT_EQ(copyRec->partner.get(), copyChild->getComponent<Recorder>());
    // Outside is not part of what was copied, so original and copy share it.
    EXPECT_EQ(copyChild->getComponent<Recorder>()->other.get(), &outside);
    EXPECT_EQ(copyChild->getComponent<Recorder>()->pings, 7);
    EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
}

TEST_F(SceneLoading, TemplateInstancesInAScenePlaceTheTemplateAndOverrideItsFields) {
    t.writeTemplate("Target",
                    R"({"name": "Target", "tag": "enemy", "components": [{"type": "Recorder", "pings": 3}],
                                  "children": [{"name": "Head"}]})");
    // The first instance replaces the name and keeps the template's component values; the second
    // keeps the name Target and changes a value. Both set their own position.
    t.writeScene("Range", R"({"objects": [
        {"template": "Target", "name": "Near", "position": [0, 0, 50]},
        {"template": "Target", "position": [0, 0, 100], "components": [{"type": "Recorder", "pings": 9}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Range"));
    SceneObject* near = t.scene().find("Near");
    // Finds the second instance: the first was renamed to Near, so a single object called Target
    // remains.
    SceneObject* far = t.scene().find("Target");
    ASSERT_TRUE(near && far);
    EXPECT_EQ(near->tag(), "enemy");
    EXPECT_EQ(near->transform().position(), Vec3(0, 0, 50));
    EXPECT_NE(t.scene().find("Near/Head"), nullptr);
    EXPECT_EQ(near->getComponent<Recorder>()->pings, 3);
    // The instance's Recorder entry changes the template's component instead of adding a second
    // one: there is still one, and its pings went from 3 to 9.
    EXPECT_EQ(far->getComponents<Recorder>().size(), 1u);
    EXPECT_EQ(far->getComponent<Recorder>()->pings, 9);
}

}  // namespace
