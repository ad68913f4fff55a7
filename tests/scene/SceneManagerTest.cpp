// The scene manager: single and additive loads, loads at the end of the frame and asynchronous
// ones, objects kept across loads, load errors, and prefab instances made at run time.

#include "platform/scene/SceneManager.h"

#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/reflect/PrefabRef.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using zv::GameObject;
using zv::LoadSceneMode;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

using Json = nlohmann::json;

// Gives an object a Recorder, which writes the object's lifecycle calls to the Journal under the
// object's own name, as in "Board.Awake".
const Json kRec = {{"type", "TestRecorder"}};

// Keeps the order in which the world lists its scenes, so ElementsAre checks load order as well as
// membership. The persistent scene does not show up here: the first test keeps Music alive in it
// and still expects "Level" alone.
std::vector<std::string> SceneNames(const zv::World& w) {
  std::vector<std::string> out;
  for (const auto& s : w.scenes()) out.push_back(s->name());
  return out;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  // Only writes content files and loads nothing, so each test decides which scene comes first and
  // in which mode.
  void SetUp() override {
    tw.content().Scene("Menu", {{{"name", "Title"}, {"components", {kRec}}},
                                {{"name", "Music"}, {"components", {kRec}}}});
    tw.content().Scene("Level", {{{"name", "Board"}, {"components", {kRec}}}});
    tw.content().Scene("Hud", {{{"name", "Score"}, {"components", {kRec}}}});
    // The recorder's Target is a path that starts at the prefab's own root. An instance placed
    // under Board must therefore resolve it to its own hat, Board/Pawn/Hat, which the Instantiate
    // test checks.
    tw.content().Prefab(
        "Pawn", {{"name", "Pawn"},
                 {"components", {{{"type", "TestRecorder"}, {"Target", {{"ref", "Pawn/Hat"}}}}}},
                 {"children", {{{"name", "Hat"}}}}});
    sm = &tw.scenes();
  }
  TestWorld tw;
  // Borrowed from tw, which lives as long as the fixture; tests must not delete it.
  zv::SceneManager* sm = nullptr;
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheLoadedScenesButKeepsObjectsMarkedToSurvive) {
  ASSERT_NE(sm->LoadSceneNow("Menu"), nullptr);
  ASSERT_NE(sm->LoadSceneNow("Hud", LoadSceneMode::Additive), nullptr);
  tw->DontDestroyOnLoad(tw.Find("Music"));
  // Lets the first frame's calls, such as Start, happen before the journal is cleared, so that
  // what follows comes from the load of Level alone.
  tw.Frames(1);
  Journal::Clear();

  zv::Scene* level = sm->LoadSceneNow("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Level"));
  const auto lines = Journal::Take();
  // The replaced scenes go before the new one wakes; the kept object hears nothing.
  ASSERT_EQ(lines.size(), 6u);
  // Two recorders go (Title and Score) with two calls each, which makes four lines, and Board adds
  // two, six in all. The size is asserted first because begin() + 4 would run past the end of a
  // shorter list. The order among the dying objects is left open; only their coming before Board
  // is fixed.
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 4),
              UnorderedElementsAre("Title.OnDisable", "Title.OnDestroy", "Score.OnDisable",
                                   "Score.OnDestroy"));
  EXPECT_THAT(std::vector(lines.begin() + 4, lines.end()),
              ElementsAre("Board.Awake", "Board.OnEnable"));

  GameObject* music = tw.Find("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->scene()->isPersistent());
  EXPECT_EQ(music->scene(), tw->PersistentScene());
  EXPECT_EQ(tw->ActiveScene(), level);
  // The search by type reaches the persistent scene too, although the world's scene list leaves it
  // out.
  std::vector<std::string> order;
  for (Recorder* r : tw->FindObjectsOfType<Recorder>()) order.push_back(r->name());
  EXPECT_THAT(order, ElementsAre("Board", "Music")) << "loaded scenes first, kept objects last";
}

TEST_F(SceneManagerTest, KeepingAChildKeepsItsWholeTree) {
  tw.content().Scene(
      "Nest", {{{"name", "Root"}, {"children", {{{"name", "Leaf"}, {"components", {kRec}}}}}}});
  ASSERT_NE(sm->LoadSceneNow("Nest"), nullptr);
  // The mark is asked for on the child only. Finding "Root/Leaf" by its full path after the load
  // shows that the parent came along and the link between them held.
  tw->DontDestroyOnLoad(tw.Find("Root/Leaf"));
  ASSERT_NE(sm->LoadSceneNow("Level"), nullptr);
  GameObject* leaf = tw.Find("Root/Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(leaf->scene()->isPersistent());
  EXPECT_TRUE(tw.Find("Root")->scene()->isPersistent());
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheOthersInLoadOrder) {
  zv::Scene* menu = sm->LoadSceneNow("Menu");
  sm->LoadSceneNow("Level", LoadSceneMode::Additive);
  sm->LoadSceneNow("Hud", LoadSceneMode::Additive);
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Menu", "Level", "Hud"));
  // An additive load does not take over as the active scene: Menu, loaded first, stays active, and
  // a search by type also meets its first object before those of later scenes.
  EXPECT_EQ(tw->ActiveScene(), menu);
  EXPECT_EQ(tw->FindObjectOfType<Recorder>()->name(), "Title");
  EXPECT_NE(tw->FindScene("Hud"), nullptr);
}

TEST_F(SceneManagerTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
  ASSERT_NE(sm->LoadSceneNow("Menu"), nullptr);
  Journal::Clear();
  Recorder* title = tw.Get<Recorder>("Title");
  title->journalTicks = true;
  // Holds the request to a single one, however often the update handler runs.
  bool asked = false;
  title->onUpdate = [&](Recorder&) {
    if (asked) return;
    asked = true;
    sm->LoadScene("Level");
    EXPECT_EQ(tw->FindScene("Level"), nullptr) << "not while the frame runs";
  };
  tw.Frames(1);
  // Both Start calls appear because Menu was loaded outside a frame and this is its first. Only
  // Title journals its ticks, so Music has no Update line. Title.LateUpdate still comes after the
  // request, then all of Menu goes, and only then does Board wake. Board's Start waits for the
  // next frame.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Title.Start", "Music.Start", "Title.Update", "Title.LateUpdate",
                          "Music.OnDisable", "Music.OnDestroy", "Title.OnDisable",
                          "Title.OnDestroy", "Board.Awake", "Board.OnEnable"));
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Level"));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("Board.Start"));
}

TEST_F(SceneManagerTest, UnloadSceneTakesEffectAtTheEndOfTheFrame) {
  sm->LoadSceneNow("Menu");
  sm->LoadSceneNow("Hud", LoadSceneMode::Additive);
  Journal::Clear();
  // Asked for outside a frame, the unload still waits: the scene can be found until the next frame
  // has run.
  sm->UnloadScene("Hud");
  EXPECT_NE(tw->FindScene("Hud"), nullptr);
  tw.Frames(1);
  EXPECT_EQ(tw->FindScene("Hud"), nullptr);
  // Matching on "Score.On" leaves aside the Score.Start that the frame may journal before the
  // scene goes.
  EXPECT_THAT(Journal::Matching("Score.On"), ElementsAre("Score.OnDisable", "Score.OnDestroy"));
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Menu"));
}

TEST_F(SceneManagerTest, AsyncLoadMovesOneStageAFrameAndIsDoneOnceTheSceneIsActive) {
  sm->LoadSceneNow("Menu");
  Journal::Clear();
  auto op = sm->LoadSceneAsync("Level");
  EXPECT_EQ(op->sceneName(), "Level");
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->isDone());
  const float progress[] = {0.45f, 0.9f, 1.0f};  // read, parsed, built and active
  // Each pass runs one frame and looks at the state after it. After the second, progress is 0.9
  // but Board does not exist and Title still does; after the third, progress is 1.0 and the two
  // have changed places. Code that needs the new objects must wait for isDone(), not for a high
  // progress value.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    tw.Frames(1);
    const bool last = frame == 2;
    EXPECT_FLOAT_EQ(op->progress(), progress[frame]);
    EXPECT_EQ(op->isDone(), last);
    EXPECT_EQ(tw.Find("Board") != nullptr, last) << "objects are made only in the last stage";
    EXPECT_EQ(tw.Find("Title") != nullptr, !last) << "the replaced scene stays until then";
  }
  EXPECT_FALSE(op->failed());
  ASSERT_NE(tw->FindScene("Level"), nullptr);
  EXPECT_TRUE(tw->FindScene("Level")->isLoaded());
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Level"));
  // A superset, since the frame that builds Board may journal further calls of its own.
  EXPECT_THAT(Journal::Matching("Board"),
              ::testing::IsSupersetOf({"Board.Awake", "Board.OnEnable"}));
}

TEST_F(SceneManagerTest, AsyncLoadsFinishInTheOrderTheyWereAskedFor) {
  // Both loads are additive, so neither removes the other's scene and the world's scene order
  // shows which finished first.
  auto first = sm->LoadSceneAsync("Menu", LoadSceneMode::Additive);
  auto second = sm->LoadSceneAsync("Hud", LoadSceneMode::Additive);
  ASSERT_TRUE(tw.FramesUntil([&] { return first->isDone() && second->isDone(); }));
  EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Menu", "Hud"));
  EXPECT_FALSE(sm->busy());
}

TEST_F(SceneManagerTest, FailedLoadsReportOneErrorAndLeaveTheLoadedScenesAlone) {
  tw.content().Write("scenes/Broken.scene.json",
                     "{\n  \"scene\": \"Broken\",\n  \"objects\": [ ,\n}");
  // 1e400 is well-formed JSON but lies beyond the range of a double (about 1.8e308), so it fails
  // as an overflow rather than as bad syntax.
  tw.content().Write("scenes/Huge.scene.json",
                     "{\n  \"scene\": \"Huge\",\n  \"objects\": [ 1e400 ]\n}");
  // Nested far past the depth limit; the pointer names the first value too deep.
  tw.content().Write("scenes/Deep.scene.json", "{ \"scene\": \"Deep\", \"objects\": [ " +
                                                   std::string(100000, '[') +
                                                   std::string(100000, ']') + " ] }");
  // The root object is level 1 and the objects array level 2. With a limit of 128 the loop adds
  // 127 times "/0", which names level 2 + 127 = 129, the first one over.
  std::string deepPath = "/objects";
  for (size_t i = 0; i + 1 < zv::ContentFolder::kMaxJsonDepth; ++i) deepPath += "/0";
  // Too deep and broken: the depth is told, as it comes first; broken before it goes too deep:
  // the broken line is.
  tw.content().Write("scenes/DeepBroken.scene.json",
                     "{ \"scene\": \"DeepBroken\", \"objects\": [ " + std::string(200, '[') + " ,");
  tw.content().Write("scenes/BrokenDeep.scene.json",
                     "{ \"scene\": , \"objects\": [ " + std::string(200, '[') + " ] }");
  // Neither a pipe nor a device is read (a pipe with no writer would block for ever).
  ASSERT_EQ(mkfifo((tw.content().root() / "scenes/Pipe.scene.json").c_str(), 0600), 0);
  // /dev/zero never reaches an end, so reading it would go on without limit. Going through a link
  // shows that the check looks at what the link leads to.
  std::filesystem::create_symlink("/dev/zero", tw.content().root() / "scenes/Zero.scene.json");
  // Gives the failing loads something to lose: each is a single load, which would replace Menu if
  // it succeeded.
  ASSERT_NE(sm->LoadSceneNow("Menu"), nullptr);
  struct Case {
    const char* name;
    std::string file;
    std::string messageStart;
    // JSON pointer to the offending value; empty when the error concerns the file as a whole or
    // its syntax.
    std::string path;
  };
  // Messages are compared by their start only, as the rest can hold parser wording or the content
  // folder's location. The last name would step out of the scenes folder; it is turned down as a
  // name, yet the error still tells the file it would have meant.
  const Case cases[] = {
      {"Broken", "scenes/Broken.scene.json", "line 3: not valid JSON: ", ""},
      {"Huge", "scenes/Huge.scene.json", "line 3: not valid JSON: number overflow", ""},
      {"Deep", "scenes/Deep.scene.json", "nested deeper than 128 levels", deepPath},
      {"DeepBroken", "scenes/DeepBroken.scene.json", "nested deeper than 128 levels", deepPath},
      {"BrokenDeep", "scenes/BrokenDeep.scene.json", "line 1: not valid JSON: ", ""},
      {"Pipe", "scenes/Pipe.scene.json", "cannot be read: not a regular file", ""},
      {"Zero", "scenes/Zero.scene.json", "cannot be read: not a regular file", ""},
      {"Missing", "scenes/Missing.scene.json", "file not found in ", ""},
      {"../Menu", "scenes/../Menu.scene.json", "not a scene name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::LogCapture log;
    // The error list grows from load to load, so each case counts from where it stood. The log
    // capture is new in each pass and must hold exactly one entry.
    const size_t before = sm->errors().size();
    EXPECT_EQ(sm->LoadSceneNow(c.name), nullptr);
    ASSERT_EQ(sm->errors().size(), before + 1);
    const zv::ContentError& e = sm->errors().back();
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.path, c.path);
    EXPECT_THAT(e.message, StartsWith(c.messageStart));
    ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Entries()[0].level, zv::LogLevel::Error);
    // The log line is built from the same error that went into the list, so the two cannot tell
    // different stories.
    EXPECT_EQ(log.Entries()[0].text,
              "Scene '" + std::string(c.name) + "' could not be loaded: " + e.ToString());
    // A failed single load must not have begun to clear the world: Menu and its objects are still
    // there after every case.
    EXPECT_THAT(SceneNames(tw.world()), ElementsAre("Menu"));
    EXPECT_NE(tw.Find("Title"), nullptr);
  }
  // Brackets inside strings, escaped quotes among them, are no nesting.
  tw.content().Write("scenes/Brackets.scene.json",
                     "{ \"scene\": \"Brackets\", \"objects\": [ { \"name\": \"\\\"" +
                         std::string(200, '[') + "\" } ] }");
  // The name is one escaped quote followed by 200 brackets. A depth count that took the escaped
  // quote for the end of the string would see 200 more levels and refuse the file.
  EXPECT_NE(sm->LoadSceneNow("Brackets", LoadSceneMode::Additive), nullptr)
      << zvtest::Describe(sm->errors());
}

TEST_F(SceneManagerTest, ASceneLoadedAgainIsReadAsItsFileNowStands) {
  // Each text is the same length as the one before, so only the text itself tells them apart;
  // the broken one must be reported at every load, never stand in for the good one or the
  // other way round. The asynchronous load reads on its worker the same way.
  struct Step {
    const char* text;
    const char* object;  // the object the scene then has; nullptr: the load fails
    bool async;
  };
  // The third step goes back to the first text, the fifth repeats the broken text on the
  // asynchronous path after the direct one has reported it, and the last must recover from it. A
  // result kept from an earlier step would show up as the wrong object or a missing error.
  const Step steps[] = {
      {R"({"scene": "Level", "objects": [{"name": "Board"}]})", "Board", false},
      {R"({"scene": "Level", "objects": [{"name": "Bored"}]})", "Bored", false},
      {R"({"scene": "Level", "objects": [{"name": "Board"}]})", "Board", true},
      {R"({"scene": "Level", "objects": [{"name": "Board"]]})", nullptr, false},
      {R"({"scene": "Level", "objects": [{"name": "Board"]]})", nullptr, true},
      {R"({"scene": "Level", "objects": [{"name": "Bored"}]})", "Bored", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    tw.content().Write("scenes/Level.scene.json", step.text);
    const size_t before = sm->errors().size();
    zv::LogCapture log;
    if (step.async) {
      auto op = sm->LoadSceneAsync("Level");
      ASSERT_TRUE(tw.FramesUntil([&] { return op->isDone(); }));
      EXPECT_EQ(op->failed(), step.object == nullptr);
    } else {
      EXPECT_EQ(sm->LoadSceneNow("Level") != nullptr, step.object != nullptr);
    }
    // After a failed step the previous scene is still loaded, so looking for an object would prove
    // nothing; the failing steps are judged by the error list and the log instead.
    if (step.object) {
      EXPECT_NE(tw.Find(step.object), nullptr);
      EXPECT_EQ(sm->errors().size(), before);
    } else {
      ASSERT_EQ(sm->errors().size(), before + 1);
      EXPECT_EQ(sm->errors().back().file, "scenes/Level.scene.json");
      EXPECT_THAT(sm->errors().back().message, StartsWith("line 1: not valid JSON: "));
      EXPECT_THAT(log.Dump(), HasSubstr("Scene 'Level' could not be loaded"));
    }
  }
}

TEST_F(SceneManagerTest, FailedAsyncLoadIsDoneAndFailed) {
  zv::LogCapture log;
  auto op = sm->LoadSceneAsync("Missing");
  // A load that fails also reaches isDone(), so waiting on it ends either way; the caller must
  // then ask failed() before using the scene.
  ASSERT_TRUE(tw.FramesUntil([&] { return op->isDone(); }));
  EXPECT_TRUE(op->failed());
  ASSERT_FALSE(sm->errors().empty());
  EXPECT_EQ(sm->errors().back().file, "scenes/Missing.scene.json");
  EXPECT_THAT(log.Dump(), HasSubstr("error Scene 'Missing' could not be loaded"));
}

TEST_F(SceneManagerTest, SceneLoadedCallbacksHearEachLoadWithItsMode) {
  std::vector<std::string> heard;
  // The suffix turns a callback that comes before the scene counts as loaded into a visible
  // mismatch. No frame is run below, so the callbacks must have been made by the time LoadSceneNow
  // returns, and the failed load must add no entry.
  sm->onSceneLoaded.push_back([&](zv::Scene& s, LoadSceneMode mode) {
    heard.push_back(s.name() + (mode == LoadSceneMode::Single ? " single" : " additive") +
                    (s.isLoaded() ? "" : " (not loaded)"));
  });
  sm->LoadSceneNow("Menu");
  sm->LoadSceneNow("Hud", LoadSceneMode::Additive);
  sm->LoadSceneNow("Missing");
  EXPECT_THAT(heard, ElementsAre("Menu single", "Hud additive"));
}

TEST_F(SceneManagerTest, InstantiateMakesAPrefabInstanceThatWakesAtOnce) {
  sm->LoadSceneNow("Level");
  GameObject* board = tw.Find("Board");
  Journal::Clear();
  GameObject* pawn = sm->Instantiate(zv::PrefabRef{"Pawn"}, board->transform());
  ASSERT_NE(pawn, nullptr);
  EXPECT_EQ(pawn->Path(), "Board/Pawn");
  EXPECT_EQ(pawn->transform()->parent(), board->transform());
  EXPECT_THAT(Journal::Take(), ElementsAre("Pawn.Awake", "Pawn.OnEnable"));
  EXPECT_EQ(pawn->GetComponent<Recorder>()->Target.Get(), tw.Find("Board/Pawn/Hat"));
  EXPECT_EQ(board->transform()->childCount(), 1) << "no holder is left behind";
  EXPECT_EQ(tw->FindScene("Level")->roots().size(), 1u) << "nor anything of the prefab's check";

  // Without a parent the instance becomes a root object of Level, the only scene loaded here.
  GameObject* loose = sm->Instantiate(zv::PrefabRef{"Pawn"});
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  EXPECT_EQ(loose->scene(), tw->FindScene("Level"));
}

TEST_F(SceneManagerTest, InstanceUnderAnInactiveParentWaitsForItsActivation) {
  sm->LoadSceneNow("Level");
  GameObject* board = tw.Find("Board");
  // Switched off before the journal is cleared, so Board's own OnDisable does not count as a line
  // of the instance.
  board->SetActive(false);
  Journal::Clear();
  GameObject* pawn = sm->Instantiate(zv::PrefabRef{"Pawn"}, board->transform());
  ASSERT_NE(pawn, nullptr);
  EXPECT_THAT(Journal::Lines(), IsEmpty());
  board->SetActive(true);
  // Awake is held back as well as OnEnable while the parent is inactive, and both come in the
  // usual order on activation. The filter drops Board's own OnEnable.
  EXPECT_THAT(Journal::Matching("Pawn"), ElementsAre("Pawn.Awake", "Pawn.OnEnable"));
}

TEST_F(SceneManagerTest, InstantiatingAMissingPrefabLogsAndGivesNothing) {
  sm->LoadSceneNow("Level");
  zv::LogCapture log;
  // Comparing the number of live objects before and after shows that a failed Instantiate leaves
  // no half-made object behind.
  const size_t live = zv::Object::LiveCount();
  EXPECT_EQ(sm->Instantiate(zv::PrefabRef{"Ghost"}), nullptr);
  EXPECT_EQ(sm->Instantiate(zv::PrefabRef{}), nullptr);
  EXPECT_EQ(zv::Object::LiveCount(), live);
  EXPECT_THAT(log.Dump(),
              HasSubstr("expected a prefab in content/prefabs, \"Ghost\" is not there"));
}

}  // namespace
