// Material assets: what a sound document gives, and the one error per problem (with its JSON
// path inside the asset file) that a broken one gives.

#include "platform/render/Material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using zv::Material;
using zvtest::TestWorld;

// Writes material documents into a temporary project, loads them through the scene manager's
// assets and checks the values or the errors that come back. A sound document gives a shared,
// read-only Material; a broken one gives null and adds its problems to the caller's error list.
// This helper also gives null for an asset of another type, because of the cast. The last test
// needs no project: it builds a Material in code and checks that an instance can change without
// touching its source.
std::shared_ptr<const Material> LoadMaterial(TestWorld& tw, const std::string& path,
                                             zv::ContentErrors& errors) {
  return std::dynamic_pointer_cast<const Material>(
      tw.scenes().assets().Load(path, tw->project(), errors));
}

TEST(Material, ReadsShaderColoursAndFloats) {
  TestWorld tw;
  // Paths here are relative to the assets folder; errors name the same file with "assets/" in
  // front. _EmissionColor is all zeros on purpose: HasColor must still find it, since it tells a
  // property that is present from one that merely reads as zero.
  tw.content().Asset("materials/Board.json", json::parse(R"({
    "type": "Material", "shader": "Unlit",
    "colors": { "_Color": [0.1, 0.2, 0.3, 1], "_EmissionColor": [0, 0, 0, 0] },
    "floats": { "_DissolvePower": 0.75 }, "texture": "chalkboard" })"));
  tw.content().Asset("materials/Plain.json",
                     json::parse(R"({ "type": "Material", "shader": "Standard" })"));
  zv::ContentErrors errors;
  auto board = LoadMaterial(tw, "materials/Board.json", errors);
  auto plain = LoadMaterial(tw, "materials/Plain.json", errors);
  ASSERT_TRUE(board && plain) << zvtest::Describe(errors);

  EXPECT_EQ(board->kind, "Material");
  EXPECT_EQ(board->path, "materials/Board.json");
  EXPECT_EQ(board->shader, "Unlit");
  // color() without a name reads _Color. Exact comparison works because both sides are the same
  // decimals rounded to float.
  EXPECT_EQ(board->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_TRUE(board->HasColor("_EmissionColor"));
  EXPECT_EQ(board->GetFloat("_DissolvePower"), 0.75f);
  EXPECT_FALSE(board->isInstance());
  EXPECT_EQ(board->texture, "chalkboard");
  EXPECT_EQ(plain->texture, "") << "plain colour";

  // Properties a material does not have read as zero.
  EXPECT_FALSE(plain->HasColor("_Color"));
  EXPECT_EQ(plain->color(), glm::vec4(0.0f));
  EXPECT_EQ(plain->GetFloat("_DissolvePower"), 0.0f);

  // Comparing shared pointers compares addresses, so this fails if the second load builds an equal
  // but separate material.
  EXPECT_EQ(LoadMaterial(tw, "materials/Board.json", errors), board) << "loaded once, shared";
}

TEST(Material, EachProblemIsOneErrorAtItsPath) {
  // The path is a JSON pointer, in which "~" is written "~0" and "/" is written "~1": the property
  // "a/b~" is reported at "/colors/a~1b~0".
  const struct {
    const char* doc;
    const char* path;
    const char* message;
  } cases[] = {
      {R"({ "type": "Material" })", "/shader", "expected the shader's name"},
      {R"({ "type": "Material", "shader": 3 })", "/shader", "got 3"},
      {R"({ "type": "Material", "shader": "" })", "/shader", "non-empty string"},
      {R"({ "type": "Material", "shader": "S", "colors": [1, 1, 1, 1] })", "/colors",
       "expected an object of property names"},
      {R"({ "type": "Material", "shader": "S", "colors": { "_Color": [1, 1, 1] } })",
       "/colors/_Color", "expected a colour [r, g, b, a]"},
      {R"({ "type": "Material", "shader": "S", "colors": { "a/b~": "red" } })", "/colors/a~1b~0",
       "got \"red\""},
      {R"({ "type": "Material", "shader": "S", "floats": { "_Power": "high" } })", "/floats/_Power",
       "expected a number"},
      {R"({ "type": "Material", "shader": "S", "floats": 1 })", "/floats", "got 1"},
      {R"({ "type": "Material", "shader": "S", "texture": "chalk.png" })", "/texture",
       "expected the name of a generated texture (wood, "},
      {R"({ "type": "Material", "shader": "S", "texture": 1 })", "/texture", "got 1"},
      {R"({ "type": "Material", "shader": "S", "picture": "wood" })", "/picture",
       "\"picture\" is not a field of Material"},
  };
  TestWorld tw;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // All cases share one world and a loaded asset is kept by its path, so each document gets a
    // file name of its own. The error list is new for each case, which lets the count below be
    // exactly one.
    const std::string path = "materials/Bad" + std::to_string(i) + ".json";
    tw.content().Asset(path, json::parse(c.doc));
    zv::ContentErrors errors;
    EXPECT_EQ(LoadMaterial(tw, path, errors), nullptr) << c.doc;
    // This has to stop the test when it fails, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.doc << "\n" << zvtest::Describe(errors);
    EXPECT_EQ(errors[0].file, "assets/" + path);
    EXPECT_EQ(errors[0].path, c.path) << c.doc;
    EXPECT_THAT(errors[0].message, HasSubstr(c.message)) << c.doc;
  }
}

TEST(Material, EveryProblemOfOneDocumentIsReported) {
  TestWorld tw;
  tw.content().Asset("materials/Worse.json", json::parse(R"({
    "type": "Material", "colors": { "_Color": 1, "_Tint": [1, 1, 1, 1] },
    "floats": { "_A": true, "_B": 2 } })"));
  zv::ContentErrors errors;
  EXPECT_EQ(LoadMaterial(tw, "materials/Worse.json", errors), nullptr);
  std::vector<std::string> paths;
  for (const auto& e : errors) paths.push_back(e.path);
  // One bad field must not hide the next. The missing shader, the number given as a colour and the
  // boolean given as a float are each reported, while the sound _Tint and _B are not. The order of
  // the reports is left open.
  EXPECT_THAT(paths, ::testing::UnorderedElementsAre("/colors/_Color", "/floats/_A", "/shader"));
}

TEST(Material, AnInstanceIsAChangeableCopyOfItsSource) {
  Material source;
  source.shader = "Unlit";
  source.path = "materials/Board.json";
  source.SetFloat("_DissolvePower", 0.25f);
  source.SetColor({1.0f, 0.0f, 0.0f, 1.0f});

  auto copy = source.Instantiate();
  EXPECT_TRUE(copy->isInstance());
  EXPECT_EQ(copy->path, source.path);
  EXPECT_EQ(copy->shader, "Unlit");
  // One value is overwritten and one is added, so both kinds of change are shown to stay out of
  // the source; the untouched _Color still matches.
  copy->SetFloat("_DissolvePower", 1.0f);
  copy->SetColor("_EmissionColor", glm::vec4(1.0f));
  EXPECT_EQ(copy->GetFloat("_DissolvePower"), 1.0f);
  EXPECT_EQ(source.GetFloat("_DissolvePower"), 0.25f);
  EXPECT_FALSE(source.HasColor("_EmissionColor"));
  EXPECT_EQ(copy->color(), source.color());
}

}  // namespace
