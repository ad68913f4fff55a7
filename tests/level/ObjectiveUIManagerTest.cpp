// ObjectiveUIManager with ObjectiveUISet and ObjectiveUI: replacing the list behind the
// objective-updated indicator, marks by number, two sets during one indicator, an empty set, slowed
// game time, and the list's fade in focus mode.

#include "level/ObjectiveUIManager.h"

#include <gtest/gtest.h>

#include "level/CameraRigFixture.h"
#include "level/ObjectiveUI.h"
#include "level/ObjectiveUISet.h"
#include "level/UIManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"

namespace game {
namespace {

using zvtest::Journal;

// Fixture around one manager, its hidden row prefab and three sets. Stage1 has three records, two
// of them sharing ID 2, Stage2 has one record that is already complete, and Empty has none. The
// UIManager whose focus mode is read comes with the rig level.
class ObjectiveUIManagerTest : public ::testing::Test {
 protected:
  // Must run before the other helpers, which look their objects up in the loaded world. The
  // returned reference points into that world and lives no longer than the manager object does.
  ObjectiveUIManager& Start() {
    test::WriteBeep(tw);
    tw.Load(test::RigLevel(nlohmann::json::parse(R"([
      { "name": "Objectives", "components": [ { "type": "ObjectiveUIManager",
          "m_ObjectiUIPrefab": { "ref": "Objectives/Row" }, "ObjectiveContainer": { "ref": "Objectives/List" },
          "ObjectGroup": { "ref": "Objectives" }, "ObjectiveUpdatedObject": { "ref": "Objectives/Updated" } },
          { "type": "CanvasGroup" } ],
        "children": [
          { "name": "List", "components": [ { "type": "VerticalLayoutGroup", "spacing": 4 } ] },
          { "name": "Updated" },
          { "name": "Row", "active": false, "rect": [0, 0, 300, 30],
            "components": [ { "type": "ObjectiveUI", "m_ObjectTxt": { "ref": "Objectives/Row/Text" },
                              "m_CompleteImage": { "ref": "Objectives/Row/Mark" } } ],
            "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                          { "name": "Mark", "components": [ { "type": "Image" } ] } ] } ] },
      { "name": "Stage1", "components": [ { "type": "ObjectiveUISet", "OnObjectiveUpdate": [
          { "ref": "StartLog", "component": "TestRecorder", "call": "Ping" } ],
          "ObjectiveToSet": [ { "m_ObjectiveID": 1, "m_Objective": "Greet the class" },
                              { "m_ObjectiveID": 2, "m_Objective": "Open the book" },
                              { "m_ObjectiveID": 2, "m_Objective": "Read page one" } ] } ] },
      { "name": "Stage2", "components": [ { "type": "ObjectiveUISet",
          "ObjectiveToSet": [ { "m_ObjectiveID": 3, "m_Objective": "Collect the papers", "StatusComplete": true } ] } ] },
      { "name": "Empty", "components": [ { "type": "ObjectiveUISet" } ] }
    ])")));
    tw.Frames(2);
    // Drops whatever loading and the first frames recorded, so later counts belong to the test's
    // own calls.
    Journal::Clear();
    return *tw.Get<ObjectiveUIManager>("Objectives");
  }
  ObjectiveUISet& Set(const char* name) { return *tw.Get<ObjectiveUISet>(name); }
  bool Indicator() { return tw.Find("Objectives/Updated")->activeSelf(); }
  bool FocusMode() { return UIManager::Instance()->isFocus; }
  // Skips empty entries, so the result can be shorter than CurrentObjective.
  std::vector<std::string> Rows(ObjectiveUIManager& m) {
    std::vector<std::string> texts;
    for (const auto& row : m.CurrentObjective) {
      if (row) texts.push_back(row->m_ObjectTxt->text);
    }
    return texts;
  }
  // The index must lie within CurrentObjective, which stays empty until the indicator's time is
  // over.
  glm::vec4 Mark(ObjectiveUIManager& m, size_t i) {
    return m.CurrentObjective[i]->m_CompleteImage->color;
  }

  zvtest::TestWorld tw;
};

const glm::vec4 kGreen(0, 1, 0, 1);
const glm::vec4 kWhite(1, 1, 1, 1);

TEST_F(ObjectiveUIManagerTest, ASetShowsTheIndicatorInFocusModeThenItsRows) {
  ObjectiveUIManager& m = Start();
  EXPECT_FALSE(Indicator());  // hidden from the start
  // Set fires OnObjectiveUpdate and shows the indicator before it returns, so no frame is needed
  // before the checks below.
  Set("Stage1").Set();
  EXPECT_EQ(Journal::Matching("StartLog.Ping").size(), 1u);
  EXPECT_TRUE(Indicator());
  EXPECT_TRUE(m.isUpdateding);
  EXPECT_TRUE(FocusMode());
  // The indicator lasts five seconds: at 4.9 s there are no rows yet, at 5.1 s they are all there.
  tw.Seconds(4.9);
  EXPECT_TRUE(m.CurrentObjective.empty());
  tw.Seconds(0.2);
  EXPECT_FALSE(Indicator());
  EXPECT_FALSE(m.isUpdateding);
  EXPECT_FALSE(FocusMode());
  EXPECT_EQ(Rows(m),
            (std::vector<std::string>{"Greet the class", "Open the book", "Read page one"}));
  EXPECT_EQ(m.CurrentObjective[0]->gameObject()->name, "Greet the class");
  EXPECT_EQ(m.CurrentObjective[0]->gameObject()->transform()->parent(),
            tw.Find("Objectives/List")->transform());
  // The record also points to the row made for it, which is how a later status change finds the
  // mark to recolour.
  EXPECT_EQ(Set("Stage1").ObjectiveToSet[1].m_ObjectiveUI.Get(), m.CurrentObjective[1].Get());
  EXPECT_EQ(Mark(m, 0), kWhite);
  tw.Frames(1);  // the layout stacks them
  // One row height of 30 plus the spacing of 4.
  EXPECT_FLOAT_EQ(m.CurrentObjective[1]->transform()->localPosition.y, 34.0f);
}

TEST_F(ObjectiveUIManagerTest, OneNumberMarksEveryRecordThatHasItAndMarksMadeEarlyShowLater) {
  ObjectiveUIManager& m = Start();
  Set("Stage1").Set();
  // The record keeps the status, and the row built from it after the indicator takes its colour
  // from there.
  Set("Stage1").ObjectiveStatusComplete(1);  // before its row exists
  tw.Seconds(5.1);
  EXPECT_EQ(Mark(m, 0), kGreen);
  // The records at indexes 1 and 2 both carry ID 2, so one call turns two marks green.
  Set("Stage1").ObjectiveStatusComplete(2);
  EXPECT_EQ(Mark(m, 1), kGreen);
  EXPECT_EQ(Mark(m, 2), kGreen);
  Set("Stage2").Set();  // a set completed in its data shows green at once
  tw.Seconds(5.1);
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"Collect the papers"}));
  EXPECT_EQ(Mark(m, 0), kGreen);
  // Counts the container's children as well, since the manager's list alone would not reveal old
  // row objects left in the scene.
  EXPECT_EQ(tw.Find("Objectives/List")->transform()->childCount(), 1);  // old rows destroyed
}

TEST_F(ObjectiveUIManagerTest, AnEmptySetClearsTheListBehindTheIndicator) {
  ObjectiveUIManager& m = Start();
  Set("Stage2").Set();
  tw.Seconds(5.1);
  Set("Empty").Set();
  // Old rows go at the call itself, while new rows wait for the indicator to end.
  EXPECT_TRUE(m.CurrentObjective.empty());
  tw.Seconds(4.9);
  EXPECT_TRUE(Indicator());
  tw.Seconds(0.2);
  EXPECT_FALSE(Indicator());
  EXPECT_TRUE(m.CurrentObjective.empty());
}

// Each Set starts its own five-second routine, here at 0 s and at 2 s. The second call clears a
// list that is still empty, so it removes nothing. At 5.1 s the first routine adds its three rows
// and ends focus and indicator for both, and at 7.1 s the second adds its row behind them.
TEST_F(ObjectiveUIManagerTest, TwoSetsDuringOneIndicatorListBothAndTheFirstEndsFocusEarly) {
  ObjectiveUIManager& m = Start();
  Set("Stage1").Set();
  tw.Seconds(2.0);
  Set("Stage2").Set();
  tw.Seconds(3.1);  // the first routine's wait is over
  EXPECT_FALSE(FocusMode());
  EXPECT_FALSE(Indicator());  // the first hides it although the second's time runs on
  EXPECT_EQ(Rows(m).size(), 3u);
  tw.Seconds(2.0);
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"Greet the class", "Open the book", "Read page one",
                                               "Collect the papers"}));
}

TEST_F(ObjectiveUIManagerTest, ASetAppliedInFocusModeStillEndsFocusMode) {
  Start();
  // Focus is already on before the set. The routine does not restore that earlier state but
  // switches focus off at its end.
  UIManager::Instance()->Focus(true);
  Set("Stage2").Set();
  tw.Seconds(5.1);
  EXPECT_FALSE(FocusMode());
}

TEST_F(ObjectiveUIManagerTest, AtHalfSpeedTheIndicatorStaysTenSecondsOfRealTime) {
  ObjectiveUIManager& m = Start();
  zv::Time::SetTimeScale(0.5f);
  Set("Stage2").Set();
  // The wait counts game time, while Seconds advances real time: 5 s of game time at scale 0.5
  // take 10 s.
  tw.Seconds(9.9);
  EXPECT_TRUE(Indicator());
  tw.Seconds(0.2);
  EXPECT_FALSE(Indicator());
  EXPECT_EQ(Rows(m).size(), 1u);
  // The scale is set through a static call and not through the fixture, so it is put back here.
  zv::Time::SetTimeScale(1.0f);
}

TEST_F(ObjectiveUIManagerTest, TheListFadesOutInFocusModeInHalfASecond) {
  Start();
  auto* group = tw.Get<zv::CanvasGroup>("Objectives");
  UIManager::Instance()->Focus(true);
  // The fade takes 0.5 s from 1 to 0, so 0.25 s leaves half. The further 0.3 s passes the end,
  // where the alpha must stop at exactly 0.
  tw.Seconds(0.25);
  EXPECT_NEAR(group->alpha(), 0.5f, 0.05f);
  tw.Seconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  UIManager::Instance()->Focus(false);
  tw.Seconds(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

}  // namespace
}  // namespace game
