/*
 * Turns a JSON description into an immutable controller whose transitions refer to states and
 * parameters by index. The loader finds and reads the file, fromJson() runs the parser over it,
 * and the parser fills the controller's private lists directly. Problems are collected in one
 * string instead of stopping at the first, and a single one makes the whole result null. Names are
 * resolved against lists filled earlier in the same run, so parameters and states have to be
 * parsed before the entry and the transitions.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/assets/json_file.h"

namespace engine {

// Works on a controller that may be left half filled: after a problem it goes on where it can, to
// report more in one go. That is acceptable because fromJson() hands the controller out only when
// the error text stayed empty.
class ControllerParser {
  public:
    ControllerParser(AnimatorController& out, const std::string& label, std::string& error)
        : c_(out), label_(label), error_(error) {}

    // Appends and never replaces. With label "a.json", a problem at "entry" reads "a.json: entry:
    // ...", a further one follows after "; ", and an empty path leaves its part out.
    void problem(const std::string& path, const std::string& what) {
        error_ += (error_.empty() ? "" : "; ") + label_ + ": " + (path.empty() ? "" : path + ": ") + what;
    }

    void parse(const nlohmann::json& j) {
        if (!j.is_object()) return problem("", "expected an object with \"states\" and \"transitions\"");
        for (auto& [key, value] : j.items())
            if (key != "parameters" && key != "states" && key != "entry" && key != "transitions")
                problem(key,
                        "unknown entry; expected \"parameters\", \"states\", \"entry\" or \"transitions\"");
        // First, because conditions look their names up in the trigger and bool lists.
        if (auto p = j.find("parameters"); p != j.end()) parameters(*p);
        auto s = j.find("states");
        // At least one state is required, which makes the default entry index 0 valid. Parsing
        // ends here because no entry or transition could be resolved without states.
        if (s == j.end() || !s->is_array() || s->empty())
            return problem("states", "expected a list of states");
        for (size_t i = 0; i < s->size(); ++i) state((*s)[i], jsonPath("states", i));
        // Optional: without it, entry_ stays 0 and the first state listed is the entry.
        if (auto e = j.find("entry"); e != j.end()) {
            int index = e->is_string() ? c_.stateIndex(e->get<std::string>()) : -1;
            if (index < 0)
                problem("entry", "expected the name of one of the states, got " + e->dump());
            else
                c_.entry_ = index;
        }
        if (auto t = j.find("transitions"); t != j.end()) {
            if (!t->is_array()) return problem("transitions", "expected a list of transitions");
            for (size_t i = 0; i < t->size(); ++i) transition((*t)[i], jsonPath("transitions", i));
        }
    }

  private:
    // Triggers and bools share one set of names, so a trigger "jump" and a bool "jump" clash
    // although they live in separate lists.
    bool taken(const std::string& name) const {
        return std::find(c_.triggers_.begin(), c_.triggers_.end(), name) != c_.triggers_.end() ||
               std::find(c_.bools_.begin(), c_.bools_.end(), name) != c_.bools_.end();
    }

    void parameters(const nlohmann::json& j) {
        if (!j.is_object()) return problem("parameters", "expected {\"triggers\": [...], \"bools\": {...}}");
        // nlohmann::json walks object keys in sorted order by default, so "bools" is handled
        // before "triggers" and a name used in both is reported at the trigger.
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath("parameters", key);
            if (key == "triggers") {
                if (!value.is_array()) {
                    problem(at, "expected a list of trigger names");
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i) {
                    if (!value[i].is_string())
                        problem(jsonPath(at, i), "expected a name, got " + value[i].dump());
                    else if (taken(value[i].get<std::string>()))
                        problem(jsonPath(at, i), "named twice");
                    else
                        c_.triggers_.push_back(value[i].get<std::string>());
                }
            } else if (key == "bools") {
                if (!value.is_object()) {
                    problem(at, "expected an object of bool name to its starting value");
                    continue;
                }
                // Name and starting value are pushed together, so index i means the same bool in
                // both lists. Animator copies the defaults and then indexes them by the position
                // of the name.
                for (auto& [name, initial] : value.items()) {
                    if (!initial.is_boolean())
                        problem(jsonPath(at, name), "expected true or false, got " + initial.dump());
                    else if (taken(name))
                        problem(jsonPath(at, name), "named twice");
                    else
                        c_.bools_.push_back(name), c_.boolDefaults_.push_back(initial.get<bool>());
                }
            } else {
                problem(at, "unknown entry; expected \"triggers\" or \"bools\"");
            }
        }
    }

    // Adds the state only once it has a unique, non-empty name, since the entry and the
    // transitions find states by name. A bad clip or speed is reported and the remaining keys are
    // still checked.
    void state(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return problem(path, "expected {\"name\": ..., \"clip\": ...}");
        AnimatorController::State s;
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return problem(jsonPath(path, "name"), "expected the state's name");
        s.name = name->get<std::string>();
        // Looks at the states stored so far, so the second of two equal names is the one reported.
        if (c_.stateIndex(s.name) >= 0)
            return problem(jsonPath(path, "name"), "two states are called \"" + s.name + "\"");
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath(path, key);
            if (key == "name") continue;
            if (key == "clip") {
                if (!value.is_string()) {
                    problem(at, "expected the name of an animation clip, got " + value.dump());
                    continue;
                }
                std::string why;
                // The clip is loaded while parsing, so a clip that cannot be loaded fails the
                // controller here and not when the state first plays.
                auto clip = AnimationClip::assetKind().load(value.get<std::string>(), why);
                if (!clip)
                    problem(at, "no animation \"" + value.get<std::string>() + "\" (" + why + ")");
                else
                    s.clip = Asset<AnimationClip>(value.get<std::string>(),
                                                  std::static_pointer_cast<const AnimationClip>(clip));
            } else if (key == "speed") {
                if (value.is_number())
                    s.speed = value.get<float>();
                else
                    problem(at, "expected a number, got " + value.dump());
            } else {
                problem(at, "unknown entry; expected \"name\", \"clip\" or \"speed\"");
            }
        }
        c_.states_.push_back(std::move(s));
    }

    // Gives a state index, kAnyState for "*" where that is allowed, or -2 after reporting a
    // problem. Failure needs its own value because -1 already means any state.
    int stateRef(const nlohmann::json& j, const std::string& path, bool allowAny) {
        if (j.is_string()) {
            // Tested before the names, so in "from" a "*" means any state even if a state has that
            // name. In "to" it is looked up like any other name.
            if (allowAny && j.get<std::string>() == "*") return AnimatorController::Transition::kAnyState;
            int index = c_.stateIndex(j.get<std::string>());
            if (index >= 0) return index;
        }
        problem(path, std::string("expected the name of a state") +
                          (allowAny ? " or \"*\" for any state" : "") + ", got " + j.dump());
        return -2;
    }

    // Resolves the name to its position: with triggers "jump" and "fire", {"trigger": "fire"}
    // gives parameter 1. A condition that fails is reported and not added.
    void condition(const nlohmann::json& j, const std::string& path, AnimatorController::Transition& t) {
        AnimatorController::Condition c;
        // The size test refuses extra keys. contains() has to come before the [] lookup, because
        // on a const json object that operator requires the key to exist.
        if (j.is_object() && j.size() == 1 && j.contains("trigger") && j["trigger"].is_string()) {
            auto& names = c_.triggers_;
            auto it = std::find(names.begin(), names.end(), j["trigger"].get<std::string>());
            if (it == names.end())
                return problem(jsonPath(path, "trigger"), "no trigger called " + j["trigger"].dump());
            c.kind = AnimatorController::Condition::Kind::Trigger;
            c.parameter = static_cast<int>(it - names.begin());
        } else if (j.is_object() && j.size() == 2 && j.contains("bool") && j["bool"].is_string() &&
                   j.contains("is") && j["is"].is_boolean()) {
            auto& names = c_.bools_;
            auto it = std::find(names.begin(), names.end(), j["bool"].get<std::string>());
            if (it == names.end())
                return problem(jsonPath(path, "bool"), "no bool called " + j["bool"].dump());
            c.kind = AnimatorController::Condition::Kind::BoolIs;
            c.parameter = static_cast<int>(it - names.begin());
            c.value = j["is"].get<bool>();
        } else {
            return problem(
                path,
                "expected {\"trigger\": NAME} or {\"bool\": NAME, \"is\": true|false}, got " + j.dump());
        }
        t.conditions.push_back(c);
    }

    // Fields not given keep their defaults: no exit time, and a duration of 0, which switches
    // without blending.
    void transition(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return problem(path, "expected {\"from\": ..., \"to\": ..., \"when\": [...]}");
        AnimatorController::Transition t;
        bool ok = true;
        if (!j.contains("from") || !j.contains("to")) {
            problem(path, "a transition needs \"from\" and \"to\"");
            return;
        }
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath(path, key);
            if (key == "from") {
                t.from = stateRef(value, at, true);
                ok = ok && t.from != -2;
            } else if (key == "to") {
                t.to = stateRef(value, at, false);
                ok = ok && t.to >= 0;
            } else if (key == "when") {
                if (!value.is_array())
                    problem(at, "expected a list of conditions");
                else
                    for (size_t i = 0; i < value.size(); ++i) condition(value[i], jsonPath(at, i), t);
            } else if (key == "exitTime" || key == "duration") {
                // Negative numbers are refused because a negative exitTime internally stands for
                // having none.
                if (!value.is_number() || value.get<float>() < 0) {
                    problem(at, "expected a number of at least 0, got " + value.dump());
                    ok = false;
                } else {
                    (key == "exitTime" ? t.exitTime : t.duration) = value.get<float>();
                }
            } else {
                problem(at,
                        "unknown entry; expected \"from\", \"to\", \"when\", \"exitTime\" or \"duration\"");
            }
        }
        // With neither, the transition would hold on every frame and its source state would be
        // left at once. A transition whose only condition was refused also ends up here and gets
        // this message as a second one.
        if (t.conditions.empty() && t.exitTime < 0) {
            problem(path, "a transition without conditions needs an \"exitTime\"");
            ok = false;
        }
        if (ok) c_.transitions_.push_back(t);
    }

    AnimatorController& c_;
    // Held by reference, as is the error text, so the parser must not outlive the arguments it was
    // built from. fromJson() uses it as a temporary within one statement.
    const std::string& label_;
    std::string& error_;
};

// Also called while states_ is still being filled, to detect duplicates. Its -1 for an unknown
// name equals kAnyState, so callers must check for it before storing the result in a transition.
int AnimatorController::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& j,
                                                                       const std::string& label,
                                                                       std::string& error) {
    // An empty string is the sign of success below and the parser only appends, so text left from
    // an earlier call would make a good file fail.
    error.clear();
    auto c = std::make_shared<AnimatorController>();
    ControllerParser(*c, label, error).parse(j);
    if (!error.empty()) return nullptr;
    return c;
}

AssetKind& AnimatorController::assetKind() {
    // Built on the first call and shared by later ones; the language makes this initialization run
    // once even with several threads. The name "hero" is looked up as animators/hero.json.
    static AssetKind kind = [] {
        AssetKind k("animator");
        k.setLoader([](std::string_view name, std::string& error) -> std::shared_ptr<const void> {
            auto file = AssetKind::locate(std::filesystem::path("animators") / (std::string(name) + ".json"));
            nlohmann::json j;
            if (!readJsonFile(file, j, error)) {
                // Read errors get the file's path here, while fromJson() puts it in front of its
                // own messages as the label.
                error = file.string() + ": " + error;
                return nullptr;
            }
            return fromJson(j, file.string(), error);
        });
        return k;
    }();
    return kind;
}

}  // namespace engine
