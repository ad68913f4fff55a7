/*
 * Checks how a textual reference, a path of names with an optional scene name and colon in front,
 * is resolved to an object, and which texts count as well formed. The fixture loads two scenes
 * with clashing names and moves two objects to the kept set, so a result shows which place was
 * searched first.
 */
#include "app/ObjectLookup.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/TestWorld.h"

namespace {

// Three scenes that reuse names, and a kept object that shares one of them.
class ObjectLookupTest : public ::testing::Test {
 protected:
  ObjectLookupTest() {
    first_ = tw_.Load(R"([ { "name": "Door", "children": [ { "name": "Knob" } ] },
                           { "name": "Keep" } ])"_json,
                      "First");
    second_ = tw_.Load(R"([ { "name": "Door", "children": [ { "name": "Knob" },
                                                         { "name": "Hinge" } ] } ])"_json,
                       "Second");
    // Created in First beside the "Keep" loaded there, then moved out, so the name exists once in
    // the scene and once among the kept objects.
    kept_ = tw_.world().CreateGameObject("Keep", first_);
    tw_.world().DontDestroyOnLoad(kept_);
    // No scene has a "Radio", so finding it shows that the kept objects are searched too.
    onlyKept_ = tw_.world().CreateGameObject("Radio", first_);
    tw_.world().DontDestroyOnLoad(onlyKept_);
  }

  zv::GameObject* Find(const char* ref) { return app::ObjectLookup::Find(tw_.world(), ref); }

  zvtest::TestWorld tw_;
  zv::Scene* first_ = nullptr;
  zv::Scene* second_ = nullptr;
  zv::GameObject* kept_ = nullptr;
  zv::GameObject* onlyKept_ = nullptr;
};

TEST_F(ObjectLookupTest, SearchesScenesInLoadOrderThenTheKeptObjects) {
  EXPECT_EQ(Find("Door"), first_->FindPath("Door"));
  // First has a Door but no Hinge under it, so the search must try the whole path in each scene
  // and not settle on the first Door.
  EXPECT_EQ(Find("Door/Hinge"), second_->FindPath("Door/Hinge"));
  EXPECT_EQ(Find("Keep"), first_->FindPath("Keep"));
  EXPECT_EQ(Find("Radio"), onlyKept_);
  EXPECT_EQ(Find("Door/Lock"), nullptr);
}

TEST_F(ObjectLookupTest, ASceneNameBeforeTheColonLooksInThatSceneOnly) {
  EXPECT_EQ(Find("Second:Door/Knob"), second_->FindPath("Door/Knob"));
  EXPECT_EQ(Find("First:Door/Hinge"), nullptr);
  EXPECT_EQ(Find("DontDestroyOnLoad:Keep"), kept_);
  // Not a loaded scene: the whole text is a path, which names nothing here.
  EXPECT_EQ(Find("Third:Door"), nullptr);
}

TEST(ObjectLookup, WellFormedRefs) {
  // Judged on the text alone, with no world loaded. An empty name fails wherever it stands: before
  // or after a slash, between two, or on either side of the colon.
  const std::pair<const char*, bool> cases[] = {
      {"Door", true},
      {"HUD/Panel/Button", true},
      {"Controller:HUD/Panel", true},
      {"Main Camera", true},
      {"", false},
      {"/Door", false},
      {"Door/", false},
      {"HUD//Panel", false},
      {":Door", false},
      {"Scene:", false},
      {"Scene:/Door", false},
  };
  for (const auto& [ref, ok] : cases) EXPECT_EQ(app::ObjectLookup::IsWellFormed(ref), ok) << ref;
}

}  // namespace
