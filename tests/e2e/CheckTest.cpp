// `zelvora check` over content folders written by the tests, and over the shipped content.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunProcess.h"
#include "support/TempContent.h"

namespace {

using zvtest::RunProcess;

// Runs the real executable's `check` command on one folder and hands back its exit code, standard
// output and standard error. The tests below differ only in the content they prepare and in what
// they expect from these three.
RunProcess::Result Check(const std::filesystem::path& content) {
  return RunProcess::Zelvora({"check", "--content", content.string()}).Run();
}

// A small folder with one of everything, all sound.
void WriteGoodContent(zvtest::TempContent& c) {
  // The scenes' tag "Player" and layer "UI" must be named here, or the content would not be sound.
  // A breakage that replaces project.json therefore repeats the tags and layers.
  c.Project({{"scenes", {"Main", "Menu"}},
             {"tags", {"Untagged", "Player"}},
             {"layers", {"Default", "UI"}}});
  // Row1 comes from the prefab, so the checker meets Row both through this scene and as a file of
  // its own.
  c.Scene("Main", R"([ { "name": "Player", "tag": "Player" },
                       { "prefab": "Row", "name": "Row1" } ])"_json);
  c.Scene("Menu", R"([ { "name": "Canvas", "layer": "UI",
                         "children": [ { "name": "Button" } ] } ])"_json);
  c.Prefab("Row", R"({ "name": "Row", "children": [ { "name": "Label" } ] })"_json);
  c.Write("assets/textures/tile.png", zvtest::TempContent::TinyPng());
  // The summary still says "1 asset" with this file present: it is neither counted nor reported as
  // an unknown file type.
  c.Write("assets/.gitkeep", "");
}

TEST(CheckCommand, SoundContentIsOneSummaryLineAndExitCode0) {
  zvtest::TempContent content;
  WriteGoodContent(content);
  auto r = Check(content.root());
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // Compared whole, so the singular and plural forms count too: "2 scenes" but "1 prefab".
  EXPECT_EQ(r.out, "check: 2 scenes, 1 prefab, 1 asset: no problems\n");
  EXPECT_EQ(r.err, "");
}

// One way to spoil the good content. `file` either replaces one of its files, such as
// scenes/Menu.scene.json, or adds a new one, such as assets/notes.txt.
struct Breakage {
  // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
  const char* what;
  const char* file;  // written relative to the content folder
  const char* text;
  const char* error;  // the start of a line expected on standard error
};

class CheckCommandFinds : public ::testing::TestWithParam<Breakage> {};

TEST_P(CheckCommandFinds, TheFileAndWhereInIt) {
  const Breakage& b = GetParam();
  zvtest::TempContent content;
  WriteGoodContent(content);
  // Written after the good content, because it has to overwrite the sound file of the same path.
  content.Write(b.file, b.text);
  auto r = Check(content.root());
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_TRUE(("\n" + r.err).find("\n" + std::string(b.error)) != std::string::npos) << r.err;
  // With problems found, even the summary goes to standard error.
  EXPECT_EQ(r.out, "");
}

const Breakage kBreakages[] = {
    {"PictureThatDoesNotDecode", "assets/textures/tile.png", "\x89PNG\r\n\x1a\n not really a png",
     "assets/textures/tile.png: expected a PNG or JPEG picture (not a PNG or JPEG picture)"},
    {"UnknownComponent", "scenes/Main.scene.json",
     R"({ "scene": "Main", "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
     "scenes/Main.scene.json: /objects/0/components/0/type: \"Nope\" is not a component type"},
    {"UnknownTag", "scenes/Menu.scene.json",
     R"({ "scene": "Menu", "objects": [ { "name": "A" }, { "name": "B", "tag": "Boss" } ] })",
     "scenes/Menu.scene.json: /objects/1/tag: expected a tag named in project.json, got \"Boss\""},
    {"UnknownSceneKey", "scenes/Menu.scene.json",
     R"({ "scene": "Menu", "objects": [ { "name": "A", "children": [ { "name": "B" } ] } ],
          "extra": 1 })",
     "scenes/Menu.scene.json: /extra: \"extra\" is not a scene key"},
    {"NotJson", "scenes/Menu.scene.json", "{ \"scene\": \"Menu\",\n  \"objects\": [ }",
     "scenes/Menu.scene.json: line 2: not valid JSON"},
    {"WrongSceneName", "scenes/Menu.scene.json", R"({ "scene": "Main", "objects": [] })",
     "scenes/Menu.scene.json: /scene: expected the scene's own name \"Menu\""},
    {"MisnamedSceneFile", "scenes/Extra.json", R"({ "scene": "Extra", "objects": [] })",
     "scenes/Extra.json: expected scene files named <Name>.scene.json"},
    {"ListedSceneMissing", "project.json",
     R"({ "scenes": ["Main", "Menu", "Credits"], "tags": ["Untagged", "Player"],
          "layers": ["Default", "UI"] })",
     "project.json: /scenes/2: expected a scene in content/scenes, \"Credits\" is not there"},
    {"UnknownProjectKey", "project.json",
     R"({ "scenes": ["Main"], "tags": ["Untagged", "Player"], "layers": ["Default", "UI"],
          "fps": 60 })",
     "project.json: /fps: \"fps\" is not a project setting"},
    {"BrokenPrefab", "prefabs/Row.prefab.json",
     R"({ "name": "Row", "children": [ { "name": "Label", "active": "yes" } ] })",
     "prefabs/Row.prefab.json: /children/0/active: expected a boolean, got \"yes\""},
    {"UnusedBrokenPrefab", "prefabs/Spare.prefab.json", R"({ "components": [] })",
     "prefabs/Spare.prefab.json: expected one object { \"name\": ..., \"components\": [...] }"},
    {"AssetOfUnknownKind", "assets/data/odd.json", R"({ "type": "Spaceship" })",
     "assets/data/odd.json: /type: \"Spaceship\" is not an asset kind"},
    {"AssetWithoutKind", "assets/data/plain.json", R"({ "speed": 3 })",
     "assets/data/plain.json: /type: expected the asset's kind as a string in \"type\""},
    {"AssetOfUnknownFileType", "assets/notes.txt", "remember the milk",
     "assets/notes.txt: expected a .json, .obj, .png or .wav asset"},
    {"ServiceSettingsNotJson", "platform.json", "{ \"store\": ", "platform.json: line 1: "},
    {"ServiceSettingsWithoutRegion", "platform.json",
     R"({ "product": { "name": "Zelvora", "package": "p", "version": "1", "bundle": 1 },
          "measurement": { "endpoint": "http://127.0.0.1:9", "propertyId": "UA-123456789-01" },
          "store": "http://127.0.0.1:9", "privacyPolicy": "http://127.0.0.1:9/privacy",
          "ads": { "sdkKey": "k", "interstitialId": "0123456789abcdef",
                   "rewardedId": "0123456789abcdef", "bannerId": "0123456789abcdef",
                   "mrecId": "0123456789abcdef",
                   "admobAppId": "ca-app-pub-1234567890123456~1234567890",
                   "simulated": { "latency": 0, "closeAfter": 0 } } })",
     "platform.json: /region: missing"},
};

// The generator names each case after its `what`, so a failure shows the breakage instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Breakages, CheckCommandFinds, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(CheckCommand, ReportsEveryProblemOnceAndCountsThem) {
  zvtest::TempContent content;
  WriteGoodContent(content);
  // The prefab is used by two scenes and checked on its own: its error is still said once.
  content.Prefab("Row", R"({ "name": "Row", "layer": "Water" })"_json);
  // Row's bad layer is now reachable three ways: from Main, from Menu and from its own file. Said
  // once, it makes 2 problems together with the position that lacks its z.
  content.Scene("Menu", R"([ { "prefab": "Row" }, { "name": "A", "position": [1, 2] } ])"_json);
  auto r = Check(content.root());
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  // The whole text is compared, which also fixes the order: the prefab's problem, the scene's,
  // then the summary.
  EXPECT_EQ(r.err,
            "prefabs/Row.prefab.json: /layer: expected a layer named in project.json, got "
            "\"Water\"\n"
            "scenes/Menu.scene.json: /objects/1/position: expected a vector [x, y, z], got [1,2]\n"
            "check: 2 scenes, 1 prefab, 1 asset: 2 problems\n");
}

// Content that loads but will not work as meant is a warning: said once, counted, exit code 0.
TEST(CheckCommand, WarningsAreSaidAndCountedWithoutFailingTheCheck) {
  zvtest::TempContent content;
  WriteGoodContent(content);
  content.Scene("Menu", R"([ { "name": "Lesson", "active": false,
                               "components": [ { "type": "Activity" } ] } ])"_json);
  auto r = Check(content.root());
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  // No summary here: with exit code 0 it goes to standard output, and standard error holds just
  // the warning.
  EXPECT_EQ(r.err,
            "warning: scenes/Menu.scene.json: /objects/0/components/0: Activity on Lesson, which "
            "is inactive in the scene: it never starts (an activity switches itself off when "
            "created and waits for the ActivityManager)\n");
  // Warnings are counted apart, so the line still says "no problems".
  EXPECT_EQ(r.out, "check: 2 scenes, 1 prefab, 1 asset: no problems, 1 warning\n");
}

TEST(CheckCommand, TheShippedContentHasNoProblems) {
  const std::filesystem::path shipped = std::filesystem::path(ZV_SOURCE_DIR) / "content";
  // Without project.json there is nothing to check, so the test is skipped instead of failing.
  if (!std::filesystem::exists(shipped / "project.json")) {
    GTEST_SKIP() << "no shipped content yet: " << shipped << " has no project.json";
  }
  auto r = Check(shipped);
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  // Stricter than the exit code: a warning leaves that at 0 but is written to standard error, so
  // shipped content with a warning fails here.
  EXPECT_EQ(r.err, "");
}

}  // namespace
