// Animator controller assets: what a sound file reads into, that one parsed controller is shared,
// and the content error every kind of mistake gives (file, JSON pointer, what was expected).

#include "platform/animation/AnimatorController.h"

#include <functional>

#include <gtest/gtest.h>

#include "animation/AnimatorFixture.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/reflect/Registration.h"

namespace test_controller {

// A data asset: another kind for an animator field to name by mistake, and an asset field of a
// state behaviour.
class Note : public zv::Asset {
 public:
  // The value a test reads back to tell that the reference led to this very asset.
  int Number = 0;
};

// A state behaviour with fields of its own.
class Marker : public zv::StateMachineBehaviour {
 public:
  int Power = 0;
  std::shared_ptr<const Note> Remark;
};

}  // namespace test_controller

// The registered name is what the "type" key of an asset file holds, and what error messages call
// the kind.
ZV_REGISTER_DATA_ASSET(test_controller::Note, "TestControllerNote",
                       field("Number", &test_controller::Note::Number));
// Registered as a state behaviour and not as a component, so it may stand in a state's
// "behaviours" list. Remark makes the loader follow an asset reference from inside a controller.
ZV_REGISTER_STATE_BEHAVIOUR(test_controller::Marker, "TestControllerMarker",
                            field("Power", &test_controller::Marker::Power),
                            field("Remark", &test_controller::Marker::Remark));

namespace {

using Controller = zv::AnimatorController;
using Json = nlohmann::json;
using zvtest::AnimatorFixture;

class AnimatorControllerTest : public AnimatorFixture {};

TEST_F(AnimatorControllerTest, ReadsEveryPartOfTheAsset) {
  // BaseController returns a new document on each call, so these edits stay within the test. Index
  // 1 of the states is Walk and index 3 of the transitions is Sit to Idle; the edits give them
  // values that differ from the defaults.
  Json doc = BaseController();
  doc["states"][1]["speed"] = 1.5;
  doc["states"][1]["rootTurn"] = -30;
  doc["states"][1]["behaviours"] = R"([ { "type": "TestControllerMarker", "Power": 4,
                                           "Remark": { "asset": "notes/n.json" } } ])"_json;
  // Must be written before the controller is loaded, because the reference in Remark is resolved
  // then: CreateBehaviour gets no asset database to look it up in later.
  tw.content().Asset("notes/n.json", R"({ "type": "TestControllerNote", "Number": 7 })"_json);
  doc["transitions"][3]["duration"] = 0.25;
  auto c = Controller(doc, "T");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, "AnimatorController");
  // The path is relative to the assets folder, while content errors name the file with "assets/"
  // in front.
  EXPECT_EQ(c->path, "animators/T.controller.json");

  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_EQ(c->parameters()[1].kind, Controller::ParameterKind::Bool);
  // Defaults of every kind are held as a number, so the bool's true reads back as 1.
  EXPECT_EQ(c->parameters()[1].defaultValue, 1);
  EXPECT_EQ(c->parameters()[2].kind, Controller::ParameterKind::Int);
  EXPECT_EQ(c->parameters()[2].defaultValue, 0) << "no default reads 0";
  EXPECT_EQ(c->parameters()[3].kind, Controller::ParameterKind::Trigger);

  EXPECT_EQ(c->defaultState(), c->FindState("Idle"));
  // FindState returns an index into states(), not a pointer, and a name that is not found gives
  // kNone. The index must therefore be known to be valid before it is used like this.
  const Controller::State& walk = c->states()[c->FindState("Walk")];
  EXPECT_TRUE(walk.loop);
  EXPECT_EQ(walk.rootMotion, glm::vec3(0, 0, 1.6f));
  EXPECT_FLOAT_EQ(walk.rootTurn, -30);
  EXPECT_FLOAT_EQ(walk.speed, 1.5f);
  ASSERT_EQ(walk.events.size(), 2u);
  EXPECT_FLOAT_EQ(walk.events[1].time, 0.75f);
  EXPECT_EQ(walk.events[1].call, "ActionEvents");
  EXPECT_EQ(walk.events[1].arg, "StepRight");
  ASSERT_EQ(walk.behaviours.size(), 1u);
  // The state holds only a description of its behaviour. This call builds a separate instance from
  // it, and created keeps that instance alive while marker points into it.
  auto created = c->CreateBehaviour(walk.behaviours[0]);
  auto* marker = dynamic_cast<test_controller::Marker*>(created.get());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Power, 4) << "each instance gets the asset's field values";
  ASSERT_NE(marker->Remark, nullptr) << "assets too, without the asset database";
  EXPECT_EQ(marker->Remark->Number, 7);

  const Controller::State& sit = c->states()[c->FindState("Sit")];
  EXPECT_FALSE(sit.loop);
  EXPECT_FLOAT_EQ(sit.speed, 1.0f) << "speed defaults to 1";
  ASSERT_EQ(sit.transitions.size(), 1u);
  // A state lists its outgoing transitions as indices into the controller's one transitions()
  // array, so getting at one takes two lookups.
  const Controller::Transition& back = c->transitions()[sit.transitions[0]];
  EXPECT_EQ(back.to, c->FindState("Idle"));
  EXPECT_TRUE(back.hasExitTime);
  EXPECT_FLOAT_EQ(back.exitTime, 1.0f);
  EXPECT_FLOAT_EQ(back.duration, 0.25f);
  EXPECT_TRUE(back.when.empty());

  // Transitions from "*" belong to no single state. They are listed here, again as indices, and
  // carry kAnyState as their source.
  ASSERT_EQ(c->anyStateTransitions().size(), 1u);
  const Controller::Transition& fall = c->transitions()[c->anyStateTransitions()[0]];
  EXPECT_EQ(fall.from, Controller::kAnyState);
  ASSERT_EQ(fall.when.size(), 1u);
  EXPECT_EQ(fall.when[0].compare, Controller::Compare::Equal);
  EXPECT_EQ(fall.when[0].value, 0) << "false compares as 0";
  EXPECT_EQ(c->FindState("Nope"), Controller::kNone);
}

TEST_F(AnimatorControllerTest, WithoutADefaultTheFirstStateStarts) {
  Json doc = BaseController();
  doc.erase("default");
  // Moves Sit to the front, so a reader that fell back on Idle by name or on a fixed index would
  // be caught. The transitions name their states and stay valid after the swap.
  std::swap(doc["states"][0], doc["states"][2]);
  auto c = Controller(doc, "T");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->states()[c->defaultState()].name, "Sit");
}

TEST_F(AnimatorControllerTest, OneParsedControllerIsSharedByEveryAnimatorThatNamesIt) {
  WriteController(BaseController());
  tw.Load(R"([
    { "name": "A", "components": [ { "type": "Animator",
        "controller": { "asset": "animators/T.controller.json" } } ] },
    { "name": "B", "components": [ { "type": "Animator",
        "controller": { "asset": "animators/T.controller.json" } } ] } ])"_json);
  auto* a = tw.Get<zv::Animator>("A");
  auto* b = tw.Get<zv::Animator>("B");
  ASSERT_TRUE(a && b);
  ASSERT_NE(a->controller, nullptr);
  // Comparing the pointers, not the contents, shows that the second animator got the same object
  // and not an equal copy.
  EXPECT_EQ(a->controller, b->controller);
}

TEST_F(AnimatorControllerTest, AnAnimatorFieldNamingAnotherKindOfAssetIsAContentError) {
  tw.content().Asset("notes/n.json", R"({ "type": "TestControllerNote", "Number": 1 })"_json);
  // Build hands the content errors back through its argument, so the test can inspect a scene that
  // is meant to fail.
  zv::ContentErrors errors;
  tw.Build(R"([ { "name": "A", "components": [ { "type": "Animator",
        "controller": { "asset": "notes/n.json" } } ] } ])"_json,
           errors);
  ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
  // The pointer leads to the field in the scene that names the asset, since the note itself is
  // sound.
  EXPECT_EQ(errors[0].path, "/objects/0/components/0/controller");
  EXPECT_NE(errors[0].message.find("of kind AnimatorController, but \"notes/n.json\" is a "
                                   "TestControllerNote"),
            std::string::npos)
      << errors[0].message;
}

// One mistake in an otherwise sound controller, and the error it must give.
struct ErrorCase {
  const char* what;
  // Runs on a new copy of BaseController, so it may change or erase anything without affecting the
  // other cases.
  std::function<void(Json&)> change;
  // Compared in full, unlike the message, so an error reported on the parent element fails the
  // case.
  const char* path;
  const char* message;  // a part of the message
};

TEST_F(AnimatorControllerTest, EachMistakeGivesOneErrorNamingWhereAndWhatWasExpected) {
  // The indices follow the order in BaseController: states 0 Idle, 1 Walk, 2 Sit; parameters 0
  // Walk, 1 OnGround, 2 pose, 3 Hit; transitions 0 Idle to Walk, 2 Idle to Sit, 3 Sit to Idle, 4
  // Idle to Jump, 6 "*" to Fall. Reordering that document breaks these cases. A missing key is
  // reported at the place where it should stand, such as "/states/0/length" after the length was
  // erased.
  const ErrorCase cases[] = {
      {"unknown top-level key", [](Json& d) { d["layers"] = 1; }, "/layers",
       "\"layers\" is not a key of an animator controller"},
      {"no states",
       [](Json& d) {
         // The default and the transitions name states, so they are removed too; an empty list is
         // then the only mistake left.
         d["states"] = Json::array();
         d.erase("default");
         d.erase("transitions");
       },
       "/states", "non-empty array"},
      {"duplicate state",
       [](Json& d) {
         // The base document has five states, so the added one has index 5. The later of two equal
         // names is the one reported.
         d["states"].push_back({{"name", "Sit"}, {"length", 1}});
       },
       "/states/5/name", "a second state named \"Sit\""},
      {"state called *",
       [](Json& d) {
         d["states"].push_back({{"name", "*"}, {"length", 1}});
       },
       "/states/5/name", "\"*\" stands for any state"},
      {"misspelt state key", [](Json& d) { d["states"][0]["lenght"] = 1; }, "/states/0/lenght",
       "\"lenght\" is not a key of a state"},
      {"length 0", [](Json& d) { d["states"][0]["length"] = 0; }, "/states/0/length",
       "the clip's length in seconds (0.001 to 86400), got 0"},
      {"no length", [](Json& d) { d["states"][0].erase("length"); }, "/states/0/length",
       "the clip's length"},
      {"loop not a boolean", [](Json& d) { d["states"][0]["loop"] = "yes"; }, "/states/0/loop",
       "expected a boolean"},
      {"negative speed", [](Json& d) { d["states"][0]["speed"] = -1; }, "/states/0/speed",
       "a playback multiplier (0 to 1000), got -1"},
      {"speed beyond the limit", [](Json& d) { d["states"][0]["speed"] = 1e20; }, "/states/0/speed",
       "a playback multiplier (0 to 1000), got 1e+20"},
      {"root turn beyond a float", [](Json& d) { d["states"][0]["rootTurn"] = 1e39; },
       "/states/0/rootTurn", "degrees per second (a number), got 1e+39"},
      {"length far under a frame", [](Json& d) { d["states"][0]["length"] = 1e-30; },
       "/states/0/length", "the clip's length in seconds (0.001 to 86400), got 1e-30"},
      {"root motion not a vector", [](Json& d) { d["states"][1]["rootMotion"] = 1.6; },
       "/states/1/rootMotion", "a vector [x, y, z]"},
      {"event past the clip", [](Json& d) { d["states"][1]["events"][0]["time"] = 1.5; },
       "/states/1/events/0/time", "within the clip (0 to 1), got 1.5"},
      {"event without call", [](Json& d) { d["states"][1]["events"][0].erase("call"); },
       "/states/1/events/0/call", "the name of the operation"},
      {"event arg not text", [](Json& d) { d["states"][1]["events"][0]["arg"] = 3; },
       "/states/1/events/0/arg", "a string"},
      {"unregistered behaviour",
       [](Json& d) { d["states"][0]["behaviours"] = R"([ { "type": "NoSuchThing" } ])"_json; },
       "/states/0/behaviours/0/type", "\"NoSuchThing\" is not a registered state-behaviour type"},
      {"a component is no behaviour",
       [](Json& d) { d["states"][0]["behaviours"] = R"([ { "type": "Animator" } ])"_json; },
       "/states/0/behaviours/0/type", "\"Animator\" is not a registered state-behaviour type"},
      {"behaviour field unknown",
       [](Json& d) {
         // A behaviour's fields are checked against its registered ones, so a shortened name is an
         // error and is not skipped.
         d["states"][0]["behaviours"] = R"([ { "type": "TestControllerMarker", "Pow": 1 } ])"_json;
       },
       "/states/0/behaviours/0/Pow", "\"Pow\" is not a field of TestControllerMarker"},
      {"behaviour field of the wrong type",
       [](Json& d) {
         // The name is right here and the value is not: Power is registered as an int and gets
         // text.
         d["states"][0]["behaviours"] =
             R"([ { "type": "TestControllerMarker", "Power": "high" } ])"_json;
       },
       "/states/0/behaviours/0/Power", "expected an integer"},
      {"unknown default", [](Json& d) { d["default"] = "Run"; }, "/default",
       "\"Run\" is not a state of this controller"},
      {"duplicate parameter",
       [](Json& d) {
         // With four parameters in the base document the added one has index 4. It differs in kind
         // from the first "Walk", which shows that the name alone must be unique.
         d["parameters"].push_back({{"name", "Walk"}, {"kind", "bool"}});
       },
       "/parameters/4/name", "a second parameter named \"Walk\""},
      {"unknown parameter kind", [](Json& d) { d["parameters"][0]["kind"] = "double"; },
       "/parameters/0/kind", "\"float\", \"bool\", \"int\" or \"trigger\", got \"double\""},
      {"bool default not a boolean", [](Json& d) { d["parameters"][1]["default"] = 1; },
       "/parameters/1/default", "a boolean as the default of the bool \"OnGround\""},
      {"int default not whole", [](Json& d) { d["parameters"][2]["default"] = 1.5; },
       "/parameters/2/default", "an integer as the default of the int \"pose\""},
      {"int default beyond an int", [](Json& d) { d["parameters"][2]["default"] = 3000000000; },
       "/parameters/2/default", "an integer as the default of the int \"pose\""},
      {"trigger with a default", [](Json& d) { d["parameters"][3]["default"] = true; },
       "/parameters/3/default", "a trigger has no default"},
      {"transition from an unknown state", [](Json& d) { d["transitions"][0]["from"] = "Run"; },
       "/transitions/0/from", "\"Run\" is not a state of this controller"},
      {"transition to an unknown state", [](Json& d) { d["transitions"][0]["to"] = "Run"; },
       "/transitions/0/to", "\"Run\" is not a state of this controller"},
      {"transition to any state", [](Json& d) { d["transitions"][0]["to"] = "*"; },
       "/transitions/0/to", "\"*\" (any state) is only for \"from\""},
      {"neither when nor exitTime", [](Json& d) { d["transitions"][0].erase("when"); },
       "/transitions/0", "needs conditions in \"when\" or an \"exitTime\""},
      {"empty when, no exitTime", [](Json& d) { d["transitions"][0]["when"] = Json::array(); },
       "/transitions/0", "needs conditions in \"when\" or an \"exitTime\""},
      {"negative duration", [](Json& d) { d["transitions"][0]["duration"] = -0.1; },
       "/transitions/0/duration", "at least 0"},
      {"exit time past a clip that stops", [](Json& d) { d["transitions"][3]["exitTime"] = 1.5; },
       "/transitions/3/exitTime", "\"Sit\" does not loop"},
      {"unknown parameter in a condition",
       [](Json& d) { d["transitions"][0]["when"][0][0] = "Speed"; }, "/transitions/0/when/0/0",
       "\"Speed\" is not a parameter of this controller"},
      {"== on a float", [](Json& d) { d["transitions"][0]["when"][0][1] = "=="; },
       "/transitions/0/when/0/1", "the float \"Walk\" is compared with \">\" or \"<\""},
      {"> on a bool", [](Json& d) { d["transitions"][6]["when"][0][1] = ">"; },
       "/transitions/6/when/0/1", "the bool \"OnGround\" is compared with \"==\" or \"!=\""},
      {"unknown operator", [](Json& d) { d["transitions"][2]["when"][0][1] = "=>"; },
       "/transitions/2/when/0/1", "expected \">\", \"<\", \"==\" or \"!=\", got \"=>\""},
      {"bool compared with a number", [](Json& d) { d["transitions"][6]["when"][0][2] = 0; },
       "/transitions/6/when/0/2", "a boolean to compare the bool \"OnGround\" with, got 0"},
      {"int compared with a fraction", [](Json& d) { d["transitions"][2]["when"][0][2] = 1.5; },
       "/transitions/2/when/0/2", "an integer to compare the int \"pose\" with"},
      {"trigger with an operator",
       [](Json& d) { d["transitions"][4]["when"][0] = R"(["Hit", "==", true])"_json; },
       "/transitions/4/when/0", "\"Hit\" is a trigger: write it alone as [\"Hit\"]"},
      {"float written like a trigger",
       [](Json& d) { d["transitions"][0]["when"][0] = R"(["Walk"])"_json; },
       "/transitions/0/when/0", "\"Walk\" is a float: compare it as [\"Walk\", op, value]"},
      {"condition of two parts",
       [](Json& d) { d["transitions"][0]["when"][0] = R"(["Walk", ">"])"_json; },
       "/transitions/0/when/0", "expected a condition [parameter, op, value] or a trigger"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = BaseController();
    c.change(doc);
    // The distance from the start of the array is the index of the case. It gives each case a file
    // name of its own, so none can be handed an asset that was loaded for an earlier one.
    const std::string name = std::string("Bad") + std::to_string(&c - cases);
    WriteController(doc, name);
    zv::ContentErrors errors;
    // One mistake is enough to get no controller at all; a partly read one is never handed out.
    EXPECT_EQ(LoadController("animators/" + name + ".controller.json", errors), nullptr);
    // Exactly one error, so a mistake may not set off further ones. ASSERT also guards the
    // errors[0] below, but it ends the whole test, and the cases after a failing one do not run.
    ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
    EXPECT_EQ(errors[0].file, "assets/animators/" + name + ".controller.json");
    EXPECT_EQ(errors[0].path, c.path);
    // Only a part is compared, so the rest of a message can be reworded without touching the
    // table.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST_F(AnimatorControllerTest, EveryMistakeOfOneFileIsReported) {
  Json doc = BaseController();
  // The three mistakes sit in a state, in a transition's target and in a condition, and none of
  // them causes another. A count of 3 shows that reading goes on past the first mistake and from
  // the states into the transitions.
  doc["states"][0]["length"] = -1;
  doc["transitions"][0]["to"] = "Run";
  doc["transitions"][1]["when"][0][0] = "Speed";
  WriteController(doc, "Many");
  zv::ContentErrors errors;
  EXPECT_EQ(LoadController("animators/Many.controller.json", errors), nullptr);
  EXPECT_EQ(errors.size(), 3u) << zvtest::Describe(errors);
}

}  // namespace
