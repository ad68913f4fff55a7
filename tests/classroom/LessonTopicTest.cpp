// The lesson on the classroom's board: a level's topic is written when the level's object comes
// on, again each time it does, and replaces what another level wrote; with no board in the
// loaded scenes it is an error line and nothing else happens.

#include "classroom/LessonTopic.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/Chalkboard.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Two levels, switched off until they start, each with its lesson; and, if asked, the board.
nlohmann::json Levels(bool withBoard) {
  nlohmann::json level = nlohmann::json::parse(R"([
    { "name": "Fractions", "active": false, "children": [
      { "name": "Lesson", "components": [ { "type": "LessonTopic", "text": "Today:\nfractions" } ] } ] },
    { "name": "Plants", "active": false, "children": [
      { "name": "Lesson", "components": [ { "type": "LessonTopic", "text": "Plants" } ] } ] }
  ])");
  if (withBoard) {
    level.push_back(nlohmann::json::parse(R"(
      { "name": "Board", "components": [ { "type": "Text", "text": "" }, { "type": "Chalkboard" } ] })"));
  }
  return level;
}

TEST(LessonTopicTest, EachLevelWritesItsLessonOnTheBoardWhenItStarts) {
  zvtest::TestWorld tw;
  tw.Load(Levels(true));
  tw.Frames(1);
  const auto board = [&] { return tw.Get<zv::Text>("Board")->text; };
  EXPECT_EQ(board(), "") << "nothing is written before a level starts";
  tw.Find("Fractions")->SetActive(true);
  EXPECT_EQ(board(), "Today:\nfractions");
  tw.Find("Fractions")->SetActive(false);
  tw.Find("Plants")->SetActive(true);
  EXPECT_EQ(board(), "Plants");
  tw.Get<Chalkboard>("Board")->Write("Scribbles");
  tw.Find("Plants")->SetActive(false);
  tw.Find("Plants")->SetActive(true);
  EXPECT_EQ(board(), "Plants") << "a level that starts again writes its lesson again";
}

TEST(LessonTopicTest, WithoutABoardTheLessonIsAnErrorLine) {
  zvtest::TestWorld tw;
  zv::LogCapture log;
  tw.Load(Levels(false));
  tw.Frames(1);
  tw.Find("Plants")->SetActive(true);
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Error,
              "LessonTopic on Lesson: no Chalkboard in the loaded scenes to write \"Plants\" "
              "on"))
      << log.Dump();
}

}  // namespace
}  // namespace game
