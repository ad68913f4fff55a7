// The scene loader: object keys and fields of every kind, references resolved before any Awake,
// prefab instances, and content errors that name the file and JSON pointer and leave no partial
// scene behind.

#include "platform/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zv::GameObject;
using zvtest::Describe;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

using Json = nlohmann::json;

// Makes the JSON of one TestRecorder component from its fields. The argument is taken by value, so
// the type is added to a copy and the caller's object stays as it was.
Json Rec(Json fields = Json::object()) {
  fields["type"] = "TestRecorder";
  return fields;
}

// Gives each test a new world with the same set of prefabs. Some of them are faulty on purpose:
// writing them reports nothing, and the error turns up when a scene takes the prefab in. Tests of
// good content can therefore share the set with the error cases.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Prefabs are read once and cached, so every test's prefabs are written up front.
    tw.content().Prefab(
        "Student",
        {{"name", "Student"},
         {"components",
          {Rec({{"Count", 1},
                {"Target", {{"ref", "Student/Head"}}},
                {"Peer", {{"ref", "Student/Head"}}}})}},
         {"children",
          {{{"name", "Head"}, {"components", {Rec({{"Target", {{"ref", "Student"}}}})}}}}}});
    // Text where an integer belongs, so the error has to name the prefab's file and not the scene
    // that uses it.
    tw.content().Prefab("Broken", {{"name", "Broken"}, {"components", {Rec({{"Count", "many"}})}}});
    // Refers to a Desk it does not contain. The error case puts a Desk in the scene beside it, to
    // show that a prefab's references do not reach out into the scene.
    tw.content().Prefab(
        "Lonely", {{"name", "Lonely"}, {"components", {Rec({{"Target", {{"ref", "Desk"}}}})}}});
    // Contains itself, so just the nesting limit ends its expansion.
    tw.content().Prefab("Loop", {{"name", "Loop"}, {"children", {{{"prefab", "Loop"}}}}});
    // A prefab within a prefab: the inner Student's references have to resolve inside that
    // Student, though it is no longer at the top.
    tw.content().Prefab("Row", {{"name", "Row"}, {"children", {{{"prefab", "Student"}}}}});
    // Takes itself in three times. Following all branches down 16 levels would mean 3^16, about 43
    // million, instances, so the loader has to give up at the first one that is too deep, and with
    // a single error.
    tw.content().Prefab(
        "Triple",
        {{"name", "Triple"},
         {"children", {{{"prefab", "Triple"}}, {{"prefab", "Triple"}}, {{"prefab", "Triple"}}}}});
    // A chain where each prefab holds five of the next: 5^8 objects at the top.
    for (int level = 0; level < 8; ++level) {
      Json children = Json::array();
      // The last level, 7, gets no children, which ends the chain. Fan0 then stands for 1 + 5 + 25
      // + ... + 5^7 = 97,656 objects in eight levels: far over the object limit but well within
      // the nesting limit, so the two limits are tested apart.
      for (int i = 0; i < 5 && level < 7; ++i) {
        children.push_back({{"prefab", "Fan" + std::to_string(level + 1)}});
      }
      tw.content().Prefab("Fan" + std::to_string(level),
                          {{"name", "Fan"}, {"children", std::move(children)}});
    }
    // Chain0 holds Chain1 and so on to Chain15: the deepest nesting allowed, fine on its own and
    // one level too deep inside Deep.
    for (int level = 0; level < 16; ++level) {
      Json children = Json::array();
      // Chain15 stays empty; it is the sixteenth and last level when Chain0 is used directly.
      if (level < 15) children.push_back({{"prefab", "Chain" + std::to_string(level + 1)}});
      tw.content().Prefab("Chain" + std::to_string(level),
                          {{"name", "Chain"}, {"children", std::move(children)}});
    }
    // Puts Chain0 on the second level, which makes Chain15 the seventeenth. The error is expected
    // in Chain14's file, since that is where the instance that goes too deep is written.
    tw.content().Prefab("Deep", {{"name", "Deep"}, {"children", {{{"prefab", "Chain0"}}}}});
    // Two prefabs of 10,001 objects each, fine on their own, together too many for one instance.
    Json leaves = Json::array();
    // 10,000 leaves and their root make 10,001 objects. Two such halves and the root of Halves
    // come to 20,003, just over the limit of 20,000.
    for (int i = 0; i < 10000; ++i) leaves.push_back({{"name", "Leaf"}});
    tw.content().Prefab("HalfA", {{"name", "Half"}, {"children", leaves}});
    tw.content().Prefab("HalfB", {{"name", "Half"}, {"children", leaves}});
    tw.content().Prefab("Halves", {{"name", "Halves"},
                                   {"children", {{{"prefab", "HalfA"}}, {{"prefab", "HalfB"}}}}});
    // A walker whose agent cannot work: its content check warns for each instance.
    tw.content().Prefab(
        "Walker", {{"name", "Walker"}, {"components", {{{"type", "NavAgent"}, {"radius", -1}}}}});
  }

  // Built with the fixture, before SetUp runs, and destroyed after the test, so no scene or cached
  // prefab of this world passes from one test to the next.
  TestWorld tw;
};

TEST_F(SceneLoaderTest, ReadsObjectKeysAndFieldsOfEveryKind) {
  // The nested braces follow nlohmann's rule: a list made up of pairs that start with a string
  // becomes an object, another list an array. So {"tag", "Player"} is a key with its value, while
  // {1, 2, 3} is a vector.
  tw.Load({{{"name", "Hub"},
            {"tag", "Player"},
            {"layer", "UI"},
            {"position", {1, 2, 3}},
            {"rotation", {0, 90, 0}},
            {"scale", {2, 2, 2}},
            {"rect", {10, 20, 300, 40}},
            {"components",
             {Rec({{"Count", 3},
                   {"Speed", 2.5},
                   {"Label", "hub"},
                   {"Flag", true},
                   {"Offset", {1, 0, -1}},
                   {"Mode", "Loud"},
                   {"Numbers", {4, 5, 6}},
                   {"Target", {{"ref", "Hub/Arm"}}},
                   {"Peer", {{"ref", "Other"}}}})}},
            {"children", {{{"name", "Arm"}, {"active", false}}}}},
           {{"name", "Other"},
            {"components",
             {Rec({{"enabled", false},
                   {"Peer", {{"ref", "Hub"}, {"component", "TestRecorder"}}},
                   {"Target", nullptr}})}}}});
  GameObject* hub = tw.Find("Hub");
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->tag, "Player");
  // Content names the layer and the object keeps its number, which is 1 for "UI" in the test
  // project.
  EXPECT_EQ(hub->layer, 1);
  EXPECT_EQ(hub->transform()->localPosition, glm::vec3(1, 2, 3));
  EXPECT_NEAR(hub->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(hub->transform()->localScale, glm::vec3(2, 2, 2));
  // The "rect" key alone gives the object its RectTransform; none is listed among the components,
  // where it would be an error.
  ASSERT_NE(zv::RectTransform::Of(*hub), nullptr);
  EXPECT_EQ(zv::RectTransform::Of(*hub)->rect, glm::vec4(10, 20, 300, 40));
  EXPECT_FALSE(tw.Find("Hub/Arm")->activeSelf());

  Recorder* r = hub->GetComponent<Recorder>();
  EXPECT_EQ(r->Count, 3);
  EXPECT_FLOAT_EQ(r->Speed, 2.5f);
  EXPECT_EQ(r->Label, "hub");
  EXPECT_TRUE(r->Flag);
  EXPECT_EQ(r->Offset, glm::vec3(1, 0, -1));
  EXPECT_EQ(r->Mode, zvtest::RecorderMode::Loud);
  EXPECT_THAT(r->Numbers, ElementsAre(4, 5, 6));
  // Arm is inactive and is still found, so a reference does not depend on its target being active.
  EXPECT_EQ(r->Target.Get(), tw.Find("Hub/Arm"));
  // Hub and Other refer to each other, so one of them has to name an object that comes later in
  // the file. That works because references are resolved once the objects are there.
  EXPECT_EQ(r->Peer.Get(), tw.Get<Recorder>("Other")) << "the one recorder on Other";

  Recorder* other = tw.Get<Recorder>("Other");
  EXPECT_FALSE(other->enabled());
  // This reference names the component it wants, unlike Hub's, and has to reach the same kind of
  // target. An object with several recorders needs the name, as one of the error cases shows.
  EXPECT_EQ(other->Peer.Get(), r);
  EXPECT_FALSE(other->Target);
  EXPECT_EQ(other->Count, 0) << "fields not given keep a new component's defaults";
  EXPECT_FLOAT_EQ(other->Speed, 1.0f);
}

TEST_F(SceneLoaderTest, ReferencesAreResolvedBeforeAnyAwake) {
  zv::ContentErrors errors;
  // Building and activating are separate steps here, and the gap between them is where the test
  // hooks into Awake. First stands before the object it refers to, so resolving references object
  // by object would leave its peer empty.
  zv::Scene* scene =
      tw.Build({{{"name", "First"}, {"components", {Rec({{"Peer", {{"ref", "Last"}}}})}}},
                {{"name", "Last"}, {"components", {Rec()}}}},
               errors);
  ASSERT_NE(scene, nullptr) << Describe(errors);
  Recorder* seen = nullptr;
  // Notes what the peer is during Awake itself; looking after activation could not tell a
  // reference resolved in time from one resolved late.
  scene->FindPath("First")->GetComponent<Recorder>()->onAwake = [&](Recorder& r) {
    seen = r.Peer.Get();
  };
  // Awake runs inside this call, so the hook has to be in place before it.
  tw->ActivateScene(scene);
  EXPECT_EQ(seen, scene->FindPath("Last")->GetComponent<Recorder>());
}

// One faulty scene and the single error it must give. The file is the one the fault is written in,
// which for a fault inside a prefab is the prefab's. The path is a JSON pointer within that file,
// and is empty when the error concerns the document as a whole.
struct ErrorCase {
  const char* what;
  Json objects;
  std::string file;
  std::string path;
  std::string message;
};

// Runs each faulty scene through the same checks in one world. A case that left something behind
// would show in its own counts, as these are taken again before each build.
TEST_F(SceneLoaderTest, EachContentErrorIsReportedOnceWithFileAndPointerAndNoSceneIsLeft) {
  const std::string scene = "scenes/Test.scene.json";
  // A second object without components, as a target for references and a neighbour that shifts the
  // index in the pointer.
  const Json plain = {{"name", "B"}};
  const ErrorCase cases[] = {
      {"unknown component type",
       {{{"name", "A"}, {"components", {{{"type", "TestNope"}}}}}},
       scene,
       "/objects/0/components/0/type",
       "\"TestNope\" is not a component type"},
      {"Transform as a component",
       {{{"name", "A"}, {"components", {{{"type", "Transform"}}}}}},
       scene,
       "/objects/0/components/0/type",
       "\"Transform\" is not a component type (every object has its Transform)"},
      {"RectTransform as a component",
       {{{"name", "A"}, {"components", {{{"type", "RectTransform"}}}}}},
       scene,
       "/objects/0/components/0/type",
       "\"RectTransform\" is not a component type (give the object a \"rect\" instead)"},
      {"unknown field",
       {{{"name", "A"}, {"components", {Rec({{"Colour", 1}})}}}},
       scene,
       "/objects/0/components/0/Colour",
       "\"Colour\" is not a field of TestRecorder"},
      {"text for an integer",
       {{{"name", "A"}, {"components", {Rec({{"Count", "three"}})}}}},
       scene,
       "/objects/0/components/0/Count",
       "expected an integer, got \"three\""},
      {"fraction for an integer",
       {{{"name", "A"}, {"components", {Rec({{"Count", 2.5}})}}}},
       scene,
       "/objects/0/components/0/Count",
       "expected an integer, got 2.5"},
      {"short vector",
       {{{"name", "A"}, {"components", {Rec({{"Offset", {1, 2}}})}}}},
       scene,
       "/objects/0/components/0/Offset",
       "expected a vector [x, y, z], got [1,2]"},
      {"unknown enumeration value",
       {{{"name", "A"}, {"components", {Rec({{"Mode", "Shouty"}})}}}},
       scene,
       "/objects/0/components/0/Mode",
       "expected one of \"Quiet\", \"Loud\", got \"Shouty\""},
      {"bad array element",
       {{{"name", "A"}, {"components", {Rec({{"Numbers", {1, "x"}}})}}}},
       scene,
       "/objects/0/components/0/Numbers/1",
       "expected an integer, got \"x\""},
      {"enabled not a boolean",
       {{{"name", "A"}, {"components", {Rec({{"enabled", "yes"}})}}}},
       scene,
       "/objects/0/components/0/enabled",
       "expected a boolean, got \"yes\""},
      {"reference to nothing",
       {{{"name", "A"}, {"components", {Rec({{"Target", {{"ref", "Nowhere"}}}})}}}},
       scene,
       "/objects/0/components/0/Target",
       "expected a path to an object of this scene, \"Nowhere\" names none"},
      {"reference to a child that is not there",
       {{{"name", "A"}, {"components", {Rec({{"Target", {{"ref", "A/Arm"}}}})}}}},
       scene,
       "/objects/0/components/0/Target",
       "expected a path to an object of this scene, \"A/Arm\" names none"},
      {"referenced object lacks the component",
       {{{"name", "A"}, {"components", {Rec({{"Peer", {{"ref", "B"}}}})}}}, plain},
       scene,
       "/objects/0/components/0/Peer",
       "expected a TestRecorder on B"},
      {"object reference naming a component the object lacks",
       {{{"name", "A"},
         {"components", {Rec({{"Target", {{"ref", "B"}, {"component", "TestOther"}}}})}}},
        plain},
       scene,
       "/objects/0/components/0/Target",
       "expected a TestOther on B"},
      {"referenced object has several",
       {{{"name", "A"}, {"components", {Rec({{"Peer", {{"ref", "B"}}}})}}},
        {{"name", "B"}, {"components", {Rec(), Rec()}}}},
       scene,
       "/objects/0/components/0/Peer",
       "expected one TestRecorder on B (it has several: name the component)"},
      {"reference written as text",
       {{{"name", "A"}, {"components", {Rec({{"Target", "B"}})}}}, plain},
       scene,
       "/objects/0/components/0/Target",
       "expected a reference to GameObject { \"ref\": path } or null, got \"B\""},
      {"reference with a stray key",
       {{{"name", "A"}, {"components", {Rec({{"Target", {{"ref", "B"}, {"as", "x"}}}})}}}, plain},
       scene,
       "/objects/0/components/0/Target/as",
       "expected only \"ref\" and \"component\" in a reference to GameObject"},
      {"tag not in project.json",
       {{{"name", "A"}, {"tag", "Boss"}}},
       scene,
       "/objects/0/tag",
       "expected a tag named in project.json, got \"Boss\""},
      {"layer not in project.json",
       {{{"name", "A"}, {"layer", "Water"}}},
       scene,
       "/objects/0/layer",
       "expected a layer named in project.json, got \"Water\""},
      {"error deep in the tree",
       {{{"name", "A"},
         {"children", {plain, {{"name", "C"}, {"components", {Rec({{"Count", true}})}}}}}}},
       scene,
       "/objects/0/children/1/components/0/Count",
       "expected an integer, got true"},
      {"unknown object key",
       {{{"name", "A"}, {"colour", "red"}}},
       scene,
       "/objects/0/colour",
       "\"colour\" is not an object key"},
      {"object without a name",
       {plain, {{"tag", "Player"}}},
       scene,
       "/objects/1/name",
       "expected the object's name (a string without \"/\")"},
      {"name with a slash",
       {{{"name", "A/B"}}},
       scene,
       "/objects/0/name",
       "expected the object's name (a string without \"/\")"},
      {"position not a vector",
       {{{"name", "A"}, {"position", "up"}}},
       scene,
       "/objects/0/position",
       "expected a vector [x, y, z], got \"up\""},
      {"missing prefab",
       {{{"prefab", "Ghost"}}},
       scene,
       "/objects/0/prefab",
       "expected a prefab in content/prefabs, \"Ghost\" is not there"},
      {"error inside a prefab",
       {{{"prefab", "Broken"}}},
       "prefabs/Broken.prefab.json",
       "/components/0/Count",
       "expected an integer, got \"many\""},
      {"prefab reference leaving the prefab",
       {{{"prefab", "Lonely"}}, {{"name", "Desk"}}},
       "prefabs/Lonely.prefab.json",
       "/components/0/Target",
       "expected a path to an object of this prefab, \"Desk\" names none"},
      {"prefab that contains itself",
       {{{"prefab", "Loop"}}},
       "prefabs/Loop.prefab.json",
       "/children/0/prefab",
       "prefabs nest deeper than 16 levels (does \"Loop\" contain itself?)"},
      {"prefab that takes itself in three times",
       {{{"prefab", "Triple"}}},
       "prefabs/Triple.prefab.json",
       "/children/0/prefab",
       "prefabs nest deeper than 16 levels (does \"Triple\" contain itself?)"},
      {"prefab nested one level deeper than it may be",
       {{{"prefab", "Deep"}}},
       "prefabs/Chain14.prefab.json",
       "/children/0/prefab",
       "prefabs nest deeper than 16 levels (does \"Chain15\" contain itself?)"},
      {"prefabs fine alone that together expand too far",
       {{{"prefab", "Halves"}}},
       "prefabs/Halves.prefab.json",
       "",
       "the prefab expands to more than 20000 objects (prefabs inside it taken in many times "
       "over)"},
      {"prefab chain that fans out",
       {{{"prefab", "Fan0"}}},
       "prefabs/Fan0.prefab.json",
       "",
       "the prefab expands to more than 20000 objects (prefabs inside it taken in many times "
       "over)"},
      {"override of a component the prefab root lacks",
       {{{"prefab", "Student"}, {"fields", {{"TestOther", Json::object()}}}}},
       scene,
       "/objects/0/fields/TestOther",
       "expected a component of the prefab's root, \"TestOther\" is not there"},
      {"override of an unknown field",
       {{{"prefab", "Student"}, {"fields", {{"TestRecorder", {{"Nope", 1}}}}}}},
       scene,
       "/objects/0/fields/TestRecorder/Nope",
       "\"Nope\" is not a field of TestRecorder"},
      {"components on a prefab instance",
       {{{"prefab", "Student"}, {"components", Json::array()}}},
       scene,
       "/objects/0/components",
       "\"components\" cannot be set on a prefab instance"},
  };
  (void)tw.scenes();
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Journal::Clear();
    // Counted before the build, so the comparison afterwards covers the objects made before the
    // error was found, those of a partly expanded prefab included.
    const size_t liveBefore = zv::Object::LiveCount();
    const size_t scenesBefore = tw->scenes().size();
    zv::ContentErrors errors;
    EXPECT_EQ(tw.Build(c.objects, errors), nullptr);
    // Has to be an ASSERT, as the lines below read errors[0]. It ends the whole test, so the cases
    // after a failing one are not run.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, c.file);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
    // The failed scene must not be found by name either, or a later lookup could reach a scene
    // that was given up.
    EXPECT_EQ(tw->FindScene("Test"), nullptr);
    EXPECT_EQ(tw->scenes().size(), scenesBefore);
    EXPECT_EQ(zv::Object::LiveCount(), liveBefore) << "the partial scene's objects are gone";
    // The journal was cleared for this case, so a single line would mean that a component of the
    // refused scene had run.
    EXPECT_THAT(Journal::Lines(), IsEmpty()) << "nothing of a failed scene wakes";
  }
}

TEST_F(SceneLoaderTest, ErrorsOfTheDocumentItselfNameItsKeys) {
  // The file is the scene's own in these cases, so just the pointer and the message differ.
  struct Case {
    Json doc;
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {{{"scene", "Test"}}, "", "expected { \"scene\": name, \"objects\": [...] }"},
      {{{"scene", "Other"}, {"objects", Json::array()}},
       "/scene",
       "expected the scene's own name \"Test\""},
      {{{"scene", "Test"}, {"objects", Json::array()}, {"lights", 1}},
       "/lights",
       "\"lights\" is not a scene key"},
  };
  for (const Case& c : cases) {
    zv::ContentErrors errors;
    // Hands the loader a whole document, with its "scene" and "objects" keys, where the other
    // tests pass the objects alone. The faults here are in those outer keys.
    EXPECT_EQ(tw.scenes().loader().BuildScene("Test", c.doc, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
    // An empty pointer is left out along with its separator: "file: message" for the document
    // without objects, "file: /scene: message" for the wrong name.
    EXPECT_EQ(errors[0].ToString(),
              "scenes/Test.scene.json" + (c.path.empty() ? "" : ": " + c.path) + ": " + c.message);
  }
}

TEST_F(SceneLoaderTest, EveryErrorOfAFileIsReported) {
  zv::ContentErrors errors;
  // Three faults of different kinds in one object: a tag the project lacks, text for an integer
  // and a path that names nothing. The loader has to go on after each, so that an author sees them
  // together.
  EXPECT_EQ(tw.Build({{{"name", "A"},
                       {"tag", "Boss"},
                       {"components", {Rec({{"Count", "x"}, {"Peer", {{"ref", "Z"}}}})}}}},
                     errors),
            nullptr);
  std::vector<std::string> paths;
  for (const auto& e : errors) paths.push_back(e.path);
  // The order is checked too. nlohmann::json keeps its keys sorted, which would put "components"
  // before "tag", so the order expected here is the loader's own.
  EXPECT_THAT(paths, ElementsAre("/objects/0/tag", "/objects/0/components/0/Count",
                                 "/objects/0/components/0/Peer"));
}

TEST_F(SceneLoaderTest, PrefabInstancesResolveTheirOwnReferencesAndTakeOverrides) {
  // Both instances get new names, while the prefab's references still say "Student" and
  // "Student/Head". Those paths have to be read by the prefab's own names and lead into the
  // instance they belong to.
  tw.Load(
      {{{"prefab", "Student"},
        {"name", "Student1"},
        {"fields", {{"TestRecorder", {{"Count", 5}, {"Target", {{"ref", "Desk"}}}}}}}},
       {{"prefab", "Student"}, {"name", "Student2"}, {"position", {1, 2, 3}}, {"active", false}},
       {{"name", "Desk"}, {"components", {Rec({{"Peer", {{"ref", "Student2/Head"}}}})}}}});
  Recorder* one = tw.Get<Recorder>("Student1");
  Recorder* two = tw.Get<Recorder>("Student2");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);

  EXPECT_EQ(one->Count, 5) << "overridden";
  EXPECT_EQ(one->Target.Get(), tw.Find("Desk")) << "an override's reference is a scene path";
  EXPECT_EQ(one->Peer.Get(), tw.Get<Recorder>("Student1/Head")) << "its own head, not the other's";
  // The path "Student" names the prefab's root, which the scene calls Student1. Matching it
  // against scene names would find nothing.
  EXPECT_EQ(tw.Get<Recorder>("Student1/Head")->Target.Get(), tw.Find("Student1"));

  // Student1's overrides must not reach the second instance or the cached prefab, so the count
  // here is the prefab's 1 and not 5.
  EXPECT_EQ(two->Count, 1) << "the prefab's own value";
  EXPECT_EQ(two->Target.Get(), tw.Find("Student2/Head"));
  EXPECT_EQ(tw.Get<Recorder>("Student2/Head")->Target.Get(), tw.Find("Student2"));
  EXPECT_EQ(tw.Find("Student2")->transform()->localPosition, glm::vec3(1, 2, 3));
  EXPECT_FALSE(tw.Find("Student2")->activeSelf());

  // In the other direction a scene object can refer to a part of an instance. It uses the name the
  // scene gave, Student2, and the instance being inactive does not matter.
  EXPECT_EQ(tw.Get<Recorder>("Desk")->Peer.Get(), tw.Get<Recorder>("Student2/Head"));
}

// The first instance of a prefab is the one its check built; every instance still has its
// components' content checked, under the name the scene gives it, once the scene is read.
TEST_F(SceneLoaderTest, EveryInstanceOfAPrefabHasItsContentChecked) {
  (void)tw.scenes().loader().TakeWarnings();
  zv::ContentErrors errors;
  // A bad radius is a warning and not an error: the scene is built all the same, and the text is
  // collected apart from the errors. Chain0 comes along to test a prefab at the nesting limit in
  // the same way.
  zv::Scene* scene = tw.Build({{{"prefab", "Walker"}, {"name", "A"}},
                               {{"prefab", "Walker"}, {"name", "B"}},
                               {{"prefab", "Chain0"}}},
                              errors);
  ASSERT_NE(scene, nullptr) << Describe(errors);
  // The whole text is compared, so a third warning, say one for the prefab under its own name
  // Walker, would fail the test as surely as a missing one.
  EXPECT_THAT(Describe(tw.scenes().loader().TakeWarnings()),
              ::testing::StrEq("prefabs/Walker.prefab.json: /components/0: NavAgent on A: radius "
                               "must be > 0\n"
                               "prefabs/Walker.prefab.json: /components/0: NavAgent on B: radius "
                               "must be > 0\n"));
  std::vector<std::string> roots;
  for (const GameObject* o : scene->roots()) roots.push_back(o->name);
  // The third root was given no name in the scene and keeps the prefab's. A further root would be
  // an object left from checking a prefab.
  EXPECT_THAT(roots, ElementsAre("A", "B", "Chain")) << "nothing of the checks is left";
  std::string deepest = "Chain";
  // Adds 15 names to the first, so the path has 16, one for each prefab from Chain0 to Chain15.
  for (int level = 1; level < 16; ++level) deepest += "/Chain";
  const GameObject* last = scene->FindPath(deepest);
  ASSERT_NE(last, nullptr) << "the whole chain is built";
  // No children below the sixteenth level: the chain ends where its last prefab does.
  EXPECT_EQ(last->transform()->childCount(), 0);
}

TEST_F(SceneLoaderTest, PrefabsNestedInPrefabsGetTheirOwnScopes) {
  // Both rows hold a Student of the same name with the same references. Just the instance a
  // reference belongs to tells the two heads apart, so a search by name over the scene could give
  // Row2 the head of Row1.
  tw.Load({{{"prefab", "Row"}, {"name", "Row1"}}, {{"prefab", "Row"}, {"name", "Row2"}}});
  for (const char* row : {"Row1", "Row2"}) {
    const std::string student = std::string(row) + "/Student";
    Recorder* r = tw.Get<Recorder>(student);
    ASSERT_NE(r, nullptr) << row;
    EXPECT_EQ(r->Target.Get(), tw.Find(student + "/Head")) << row;
  }
}

TEST_F(SceneLoaderTest, PrefabInstancesWakeLikeAnyOtherObjectOfTheScene) {
  tw.Load({{{"name", "Before"}, {"components", {Rec()}}},
           {{"prefab", "Student"}, {"name", "S"}},
           {{"name", "After"}, {"components", {Rec()}}}});
  // Objects wake in the order of the file, a parent before its children, and a prefab's objects
  // take their turn where the instance stands. The journal has an object's own name and not its
  // path, hence "Head" and not "S/Head".
  EXPECT_THAT(Journal::Matching("Awake"),
              ElementsAre("Before.Awake", "S.Awake", "Head.Awake", "After.Awake"));
}

}  // namespace
