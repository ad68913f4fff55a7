#include "app/SessionRecorder.h"

#include <gtest/gtest.h>

#include "app/RunnerScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/World.h"
#include "storage/TempDir.h"
#include "support/KillAtStep.h"

namespace {

using zv::storage_test::ReadBytes;
using zv::storage_test::TempDir;

zv::ProjectSettings OneSceneProject() {
  zv::ProjectSettings p;
  p.scenes = {"Main"};
  return p;
}

app::RecordedSession Header() {
  app::RecordedSession h;
  h.seed = 18446744073709551615u;
  h.dt = 1.0 / 60.0;
  h.scene = "Main";
  h.settings = {{"coin", 1000}, {"level", -2}};
  return h;
}

// The recording as the runner reads it; fails the test when it is not a whole script.
app::RunnerScript Read(const std::filesystem::path& file) {
  std::vector<std::string> errors;
  auto script = app::RunnerScript::ParseText(ReadBytes(file), OneSceneProject(), errors);
  EXPECT_TRUE(script.has_value()) << (errors.empty() ? "" : errors[0]) << "\n" << ReadBytes(file);
  return script ? std::move(*script) : app::RunnerScript{};
}

std::vector<std::string> Kinds(const app::RunnerScript& script) {
  std::vector<std::string> out;
  for (const auto& s : script.steps()) out.push_back(s.kind);
  return out;
}

TEST(SessionRecorder, TheFileIsAWholeScriptAfterEveryWriteAndEndsAtTheFrameBegun) {
  TempDir dir;
  zv::World world;
  std::string why;
  auto recorder = app::SessionRecorder::Start(dir / "bug.json", Header(), world, why);
  ASSERT_TRUE(recorder) << why;
  const app::RunnerScript start = Read(dir / "bug.json");
  ASSERT_TRUE(start.recording().has_value());
  EXPECT_EQ(start.recording()->seed, 18446744073709551615u);
  EXPECT_EQ(start.recording()->dt, 1.0 / 60.0);
  EXPECT_EQ(start.recording()->settings, Header().settings);
  EXPECT_EQ(Kinds(start), (std::vector<std::string>{"recording", "quit"}));

  // Endings of every length follow each other: a shorter one must not leave a longer one's tail.
  for (double end : {1.0 / 60.0, 1.0, 123456.78901234567, 2.0}) {
    recorder->FrameStarts(end);
    const app::RunnerScript s = Read(dir / "bug.json");
    ASSERT_EQ(s.steps().size(), 2u);
    EXPECT_EQ(s.steps().back().at, end);
  }
  recorder->Axis("Mouse X", 0.3f);
  recorder->Press("Jump");
  recorder->Pointer(640.5f, 360.25f);
  recorder->Pointer(640.5f, 360.25f);  // the same place again is no news
  recorder->Focus(false);
  recorder->CloseAd();
  const app::RunnerScript s = Read(dir / "bug.json");
  EXPECT_EQ(Kinds(s), (std::vector<std::string>{"recording", "axes", "press", "pointer", "focus",
                                                "closeAd", "quit"}));
  // Values come back exactly as the game had them.
  EXPECT_EQ(s.steps()[1].source["axes"]["Mouse X"].get<float>(), 0.3f);
  EXPECT_EQ(s.steps()[3].source["pointer"][1].get<float>(), 360.25f);
  // Input comes in at the start of the world's current frame (0 here); the run still ends at 2.
  EXPECT_EQ(s.steps()[2].at, 0.0);
  EXPECT_EQ(s.steps().back().at, 2.0);
}

// A long session's file spans many pages; the writes that cross from one to the next go through a
// copy, and the file stays whole with every step in order and nothing left beside it.
TEST(SessionRecorder, ALongRecordingStaysWholeAcrossPagesWithNoCopyLeftBeside) {
  TempDir dir;
  zv::World world;
  std::string why;
  auto recorder = app::SessionRecorder::Start(dir / "bug.json", Header(), world, why);
  ASSERT_TRUE(recorder) << why;
  constexpr int kMoves = 400;  // about 14 KB of pointer steps
  for (int i = 0; i < kMoves; ++i) {
    recorder->Pointer(static_cast<float>(i), 0.5f * static_cast<float>(i));
    recorder->FrameStarts((i + 1) / 60.0);
    const app::RunnerScript s = Read(dir / "bug.json");
    ASSERT_EQ(s.steps().size(), static_cast<size_t>(i + 3)) << "after move " << i;
    ASSERT_EQ(s.steps()[static_cast<size_t>(i + 1)].source["pointer"][0].get<float>(),
              static_cast<float>(i));
    ASSERT_EQ(s.steps().back().at, (i + 1) / 60.0);
  }
  EXPECT_GT(ReadBytes(dir / "bug.json").size(), 3u * 4096u);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bug.json"}));
  recorder->Finish();
  EXPECT_EQ(Read(dir / "bug.json").steps().size(), static_cast<size_t>(kMoves + 2));
}

TEST(SessionRecorder, ScriptStepsAreKeptAsWrittenAtTheTimeTheyRanButNotScreenshots) {
  TempDir dir;
  zv::World world;
  std::vector<std::string> errors;
  auto played = app::RunnerScript::ParseText(
      R"([ { "at": 0.2, "print": { "setting": "coin" } },
           { "at": 0.3, "screenshot": "shot.png" },
           { "at": 0.4, "axes": { "Vertical": -1 } } ])",
      OneSceneProject(), errors);
  ASSERT_TRUE(played) << errors[0];
  std::string why;
  auto recorder = app::SessionRecorder::Start(dir / "bug.json", Header(), world, why);
  ASSERT_TRUE(recorder) << why;
  for (const auto& step : played->steps()) recorder->Record(step, step.at + 0.01);
  recorder->Finish();
  const app::RunnerScript s = Read(dir / "bug.json");
  EXPECT_EQ(Kinds(s), (std::vector<std::string>{"recording", "print", "axes", "quit"}));
  EXPECT_EQ(s.steps()[1].source["print"], played->steps()[0].source["print"]);
  EXPECT_EQ(s.steps()[2].at, 0.4 + 0.01);
  EXPECT_EQ(s.steps()[3].at, 0.4 + 0.01) << "the ending never goes back before a recorded step";
}

TEST(SessionRecorder, ReplacesAnOlderFileWholeAndRefusesAFolderThatIsNotThere) {
  TempDir dir;
  zv::World world;
  zv::storage_test::WriteBytes(dir / "bug.json", "an older recording");
  std::string why;
  auto recorder = app::SessionRecorder::Start(dir / "bug.json", Header(), world, why);
  ASSERT_TRUE(recorder) << why;
  recorder->Finish();
  Read(dir / "bug.json");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bug.json"})) << "no temporary file is left";

  EXPECT_FALSE(app::SessionRecorder::Start(dir / "missing" / "bug.json", Header(), world, why));
  EXPECT_NE(why.find("missing/bug.json: cannot write the recording"), std::string::npos) << why;
}

// A session killed at any moment leaves a script that replays at least every frame it began.
TEST(SessionRecorder, AKilledSessionLeavesAWholeScriptThroughItsLastFrame) {
  for (int killAfter : {0, 1, 7, 40, 300}) {
    TempDir dir;
    ASSERT_TRUE(zvtest::KillAtStep(killAfter, [&](const auto& reached) {
      zv::log::SetStdoutEnabled(false);
      zv::World world;
      std::string why;
      auto recorder = app::SessionRecorder::Start(dir / "bug.json", Header(), world, why);
      if (!recorder) return;
      for (int frame = 0;; ++frame) {
        recorder->Axis("Horizontal", static_cast<float>(frame % 3 - 1));
        recorder->FrameStarts((frame + 1) / 60.0);
        reached(frame);
      }
    })) << "the child recorded and was killed";
    const app::RunnerScript s = Read(dir / "bug.json");
    ASSERT_GE(s.steps().size(), static_cast<size_t>(killAfter + 3)) << "killed after " << killAfter;
    EXPECT_EQ(s.steps().back().kind, "quit");
    EXPECT_GE(s.steps().back().at, (killAfter + 1) / 60.0) << "killed after " << killAfter;
  }
}

}  // namespace
