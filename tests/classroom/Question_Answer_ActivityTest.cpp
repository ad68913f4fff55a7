// Questions to the class answered by touch: each question is read before answering opens, only the
// student under the arrow is accepted (a later student, one who has answered, a desk are not), the
// answer and the applause follow, the next question comes 3 s later, and 2 s after the last answer
// the screen fades and the award cut-scene runs its applause and award.

#include "classroom/Question_Answer_Activity.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/Player_refrence.h"
#include "classroom/QuestionsFixture.h"
#include "level/ActivityManager.h"
#include "level/FirstLevel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Not a gtest fixture itself: the suites combine it with either Test or TestWithParam.
// TestWithParam already derives from Test, so deriving here as well would give the parameterised
// suite two Test bases.
class QuestionsTestBase {
 protected:
  // The members are already built when this body runs, so the assets are in the world's content
  // before a test can load a level that names them.
  QuestionsTestBase() {
    test::WriteBeep(tw);
    test::WriteQuestionAssets(tw);
  }
  QuestionsTestBase(const QuestionsTestBase&) = delete;
  QuestionsTestBase& operator=(const QuestionsTestBase&) = delete;

  // Takes the level as JSON so that a test can alter it first. The activity returned belongs to
  // the loaded level, so the reference is good only while that level stays loaded.
  Question_Answer_Activity& Load(const nlohmann::json& level) {
    tw.Load(level);
    tw.Frames(1);
    return *tw.Get<Question_Answer_Activity>("Questions");
  }
  // Puts the pointer over a point of the room and runs one frame.
  void PointAt(const glm::vec3& where) {
    // The pixel is computed with the grading controller's own camera, the one that turns touches
    // into rays, so this helper needs a level that still has its "cam" entry. The pointer stays
    // where it is put during later frames, until the next call.
    const zv::Camera& cam = *Player_refrence::Instance()->camera();
    zv::Input::SetPointerPosition(test::PixelOf(cam, where, tw->project()));
    tw.Frames(1);
  }
  // Aims 1 m above the student's feet, inside a collider that reaches from the floor to 1.6 m.
  void TouchKid(int i) { PointAt(test::KidPosition(i) + glm::vec3(0, 1, 0)); }
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] std::string Text(const std::string& path) const {
    return tw.Get<zv::Text>(path)->text;
  }
  [[nodiscard]] bool Clapping(const std::string& path) const {
    return tw.Get<zv::Animator>(path)->GetBool("clap");
  }
  [[nodiscard]] static std::string Kid(int i) { return "Class/Kid" + std::to_string(i); }
  // Entries of this level whose text holds `part`.
  [[nodiscard]] int Lines(zv::LogLevel level, const std::string& part) const {
    // Matches part of a message, for lines whose beginning a test doesn't spell out.
    int n = 0;
    for (const zv::LogEntry& e : log.Entries()) {
      if (e.level == level && e.text.find(part) != std::string::npos) ++n;
    }
    return n;
  }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

class QuestionRoundTest : public QuestionsTestBase, public ::testing::TestWithParam<int> {};

// Plays the whole round with n students. The test stands in for the player and for the end of each
// conversation; everything else, such as reading time, applause, the next question and the award,
// has to come from the activity as time passes.
TEST_P(QuestionRoundTest, EveryQuestionIsAnsweredByTouchingTheArrowedStudentThenTheAwardPlays) {
  const int n = GetParam();
  Question_Answer_Activity& qa = Load(test::QuestionsLevel(n));
  qa.Startquestion();
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("question " + std::to_string(k + 1));
    // From the second pass on, the activity has asked this question by itself during the waits at
    // the end of the pass before.
    EXPECT_EQ(qa.question_no, k);
    EXPECT_TRUE(tw.Get<zv::Animator>("Teacher")->GetBool("talk"));
    qa.question();  // the teacher's conversation has ended
    EXPECT_FALSE(tw.Get<zv::Animator>("Teacher")->GetBool("talk"));
    EXPECT_TRUE(Active("Questions/QCam"));
    EXPECT_TRUE(Active("Questions/Panel"));
    EXPECT_EQ(Text("Questions/Panel/Question"), "Question " + std::to_string(k) + "?");

    // The touch lands on the right student, but the arrow isn't up yet, so it must not count.
    TouchKid(k);
    EXPECT_EQ(qa.CurrentQuestion, k) << "no touch counts while the question is read";
    PointAt({0, 5, 20});  // away again: a pointer left on the student would answer at once
    // Reading takes 4 s. The two pointer moves above used a frame each, so after 3.8 s it is still
    // running, and 0.2 s more takes it just past the end.
    tw.Seconds(3.8);
    EXPECT_FALSE(Active(Kid(k) + "/Arrow"));
    tw.Seconds(0.2);
    EXPECT_TRUE(Active(Kid(k) + "/Arrow"));
    EXPECT_TRUE(Active("Questions/ACam"));
    EXPECT_FALSE(Active("Questions/QCam"));
    EXPECT_EQ(Text("Questions/Hint"), Question_Answer_Activity::kTouchInstruction);

    // The first student has nobody before and the last nobody after. With three students and k =
    // 1, students 2 and 0 are both tried and both refused.
    if (k + 1 < n) TouchKid(k + 1);
    if (k > 0) TouchKid(k - 1);
    // The desk's collider is 0.8 m high, so a point at 0.6 m hits it.
    PointAt({0, 0.6f, 4});  // the desk
    // This ray climbs from 1.5 m to 5 m and is already about 2.5 m up at the row of students,
    // above their 1.6 m colliders.
    PointAt({0, 5, 20});    // nothing at all
    EXPECT_EQ(qa.CurrentQuestion, k) << "only the arrowed student answers";
    EXPECT_TRUE(qa.check);

    TouchKid(k);
    EXPECT_FALSE(qa.check);
    EXPECT_EQ(qa.CurrentQuestion, k + 1);
    EXPECT_EQ(Text("Questions/Panel/Count"), std::to_string(k + 1));
    EXPECT_EQ(Text(Kid(k) + "/Label"), "Answer " + std::to_string(k));
    EXPECT_FALSE(Active(Kid(k) + "/Arrow"));
    EXPECT_FALSE(Active("Questions/ACam"));
    EXPECT_EQ(Text("Questions/Hint"), "");
    EXPECT_TRUE(tw.Get<zv::AudioSource>("Questions/Clap")->isPlaying());
    // Everyone applauds except the student who answered.
    for (int other = 0; other < n; ++other) {
      EXPECT_EQ(Clapping(Kid(other)), other != k) << "student " << other;
    }
    EXPECT_TRUE(Clapping("Class/Audience"));
    tw.Frames(1);
    EXPECT_TRUE(Active("Questions/ShotCam" + std::to_string(k))) << "the shot on who answered";

    // The next question comes 3 s after the answer, so the checks sit at about 2.9 and 3.1 s. The
    // further 1.0 s then passes the point where the applause stops. The last question has no
    // successor and is checked after the loop.
    if (k + 1 < n) {
      tw.Seconds(2.9);
      EXPECT_EQ(Text(Kid(k) + "/Label"), "Answer " + std::to_string(k));
      tw.Seconds(0.2);
      EXPECT_EQ(Text(Kid(k) + "/Label"), "") << "emptied as the next question is asked";
      EXPECT_FALSE(Active("Questions/ShotCam" + std::to_string(k)));
      EXPECT_TRUE(Clapping("Class/Audience"));
      tw.Seconds(1.0);
      EXPECT_FALSE(Clapping("Class/Audience")) << "the applause stops 1 s into the question";
      EXPECT_FALSE(Clapping(Kid(k + 1)));
    }
  }

  // Brackets the 2 s between the last answer and the end of the activity: the panel is still up at
  // 1.9 s and gone at 2.1 s.
  tw.Seconds(1.9);
  EXPECT_TRUE(Active("Questions/Panel"));
  EXPECT_TRUE(qa.enabled());
  tw.Seconds(0.2);
  EXPECT_FALSE(Active("Questions/Panel"));
  EXPECT_FALSE(qa.enabled()) << "the touch test ends with the activity";
  EXPECT_GT(tw.Get<zv::CanvasGroup>("HUD/Fade/Cover")->alpha(), 0.9f) << "the screen fades";
  EXPECT_EQ(tw.Get<zv::CutscenePlayer>("Award")->state(), zv::PlayState::Playing);
  EXPECT_EQ(Text(Kid(n - 1) + "/Label"), "Answer " + std::to_string(n - 1)) << "the last stays";
  EXPECT_TRUE(Clapping(Kid(0))) << "nothing here stops the last applause";

  // This "Kid1" is a root object from the grading level, listed on the relay; it is not
  // "Class/Kid1", who has been applauding in the class.
  EXPECT_FALSE(Clapping("Kid1"));
  // The cut-scene starts the applause at 0.5 s and shows the trophy at 2 s, so 0.6 s falls between
  // the two and 1.5 s more goes past the second.
  tw.Seconds(0.6);
  EXPECT_TRUE(Clapping("Kid1")) << "the award group applauds as the cut-scene says";
  EXPECT_FALSE(Active("Grading/Trophy"));
  tw.Seconds(1.5);
  EXPECT_TRUE(Active("Grading/Trophy"));
  EXPECT_EQ(Lines(zv::LogLevel::Error, ""), 0) << log.Dump();
}

// Five uses every answer tag there is, and three checks that a shorter list ends after its own
// last question. A larger count would run past kAnswerTags.
INSTANTIATE_TEST_SUITE_P(Counts, QuestionRoundTest, ::testing::Values(3, 5));

class QuestionsTest : public QuestionsTestBase, public ::testing::Test {};

TEST_F(QuestionsTest, TheFifthStudentAnswersOnlyAfterTheFourBefore) {
  Question_Answer_Activity& qa = Load(test::QuestionsLevel(5));
  // Jumps straight to the last question and opens answering without the reading time, leaving the
  // flags of the four earlier students unset.
  qa.question_no = 4;
  qa.StartAnwser();
  TouchKid(4);
  EXPECT_EQ(qa.CurrentQuestion, 0) << "\"fifth\" without the four before it";
  qa.first = qa.second = qa.third = qa.forth = true;
  TouchKid(4);
  // CurrentQuestion goes from 0 to 1 although question_no is 4: it counts accepted answers and
  // isn't the index of the question being asked.
  EXPECT_EQ(qa.CurrentQuestion, 1);
  EXPECT_TRUE(qa.fifth);
}

TEST_F(QuestionsTest, WithoutTheControllersCameraTouchesAreReportedOnceAndNothingAnswers) {
  nlohmann::json level = test::QuestionsLevel(3);
  for (auto& o : level) {
    // Without "cam" the controller has no camera to offer. PointAt needs that camera, so this test
    // just lets frames run.
    if (o["name"] == "Grading") o["components"][0].erase("cam");
  }
  Question_Answer_Activity& qa = Load(level);
  qa.StartAnwser();
  // Thirty frames of waiting must give one error line, not thirty; opening answering again allows
  // one more.
  tw.Frames(30);
  EXPECT_EQ(qa.CurrentQuestion, 0);
  EXPECT_TRUE(qa.check);
  EXPECT_EQ(log.Count(zv::LogLevel::Error,
                      "Question_Answer_Activity on Questions: no grading controller camera to turn "
                      "touches into rays"),
            1);
  qa.StartAnwser();  // the next wait is reported again
  tw.Frames(5);
  EXPECT_EQ(log.Count(zv::LogLevel::Error,
                      "Question_Answer_Activity on Questions: no grading controller camera to turn "
                      "touches into rays"),
            2);
}

TEST_F(QuestionsTest, ListsThatDoNotMatchTheQuestionsAreContentWarnings) {
  nlohmann::json level = test::QuestionsLevel(5);
  for (auto& o : level) {
    if (o["name"] != "Questions") continue;
    auto& q = o["components"][0];
    // Six questions now stand against four answers and the original five arrows, so each list has
    // its own mismatch to report.
    q["questions"].push_back("A sixth question?");
    q["answers"].erase(0);
  }
  // Stored as a named scene and loaded through the scene manager; the warnings expected below
  // include the place in the content, such as "/questions". The load itself must still succeed.
  tw.content().Scene("Quiz", level);
  ASSERT_NE(tw.scenes().LoadSceneNow("Quiz", zv::LoadSceneMode::Single), nullptr);
  EXPECT_EQ(Lines(zv::LogLevel::Warning,
                  "/questions: Question_Answer_Activity on Questions: 6 questions, but only five "
                  "can be answered"),
            1)
      << log.Dump();
  EXPECT_EQ(Lines(zv::LogLevel::Warning,
                  "/answers: Question_Answer_Activity on Questions: 4 entries in answers for 6 "
                  "questions"),
            1)
      << log.Dump();
  EXPECT_EQ(Lines(zv::LogLevel::Warning, "5 entries in child_Arrows for 6 questions"), 1);
}

TEST_F(QuestionsTest, AShortListIsReportedInsteadOfReadPastItsEnd) {
  nlohmann::json level = test::QuestionsLevel(3);
  for (auto& o : level) {
    // Leaves two arrows for three questions, so index 2, the third question, is past the end of
    // the list.
    if (o["name"] == "Questions") o["components"][0]["child_Arrows"].erase(2);
  }
  Question_Answer_Activity& qa = Load(level);
  qa.question_no = 2;
  // The third student is accepted only after the two before, so their flags are set by hand.
  qa.first = qa.second = true;
  qa.StartAnwser();
  TouchKid(2);
  EXPECT_EQ(qa.CurrentQuestion, 1) << "the answer still counts\n" << log.Dump();
  // The message counts questions from one: index 2 is reported as question 3.
  EXPECT_TRUE(log.Has(zv::LogLevel::Error,
                      "Question_Answer_Activity on Questions: no arrow for question 3"));
}

// A level whose questions must be answered within `seconds` of answering opening, with the clock
// "Questions/Clock/Time" on the panel "Questions/Clock".
nlohmann::json TimedLevel(int count, float seconds) {
  nlohmann::json level = test::QuestionsLevel(count);
  for (auto& o : level) {
    if (o["name"] != "Questions") continue;
    auto& q = o["components"][0];
    // With 0 the key is left out altogether while the clock is still connected, so a test can see
    // that the clock stays hidden when there is no limit.
    if (seconds > 0) q["answerSeconds"] = seconds;
    q["answerClock"] = test::Ref("Questions/Clock/Time");
    q["answerClockPanel"] = test::Ref("Questions/Clock");
    o["children"].push_back(
        {{"name", "Clock"},
         {"active", false},
         {"children", {{{"name", "Time"}, {"components", {{{"type", "Text"}}}}}}}});
  }
  return level;
}

class AnswerTimeTest : public QuestionsTestBase, public ::testing::Test {
 protected:
  // Loads the level and starts its activity, which the answer time fails.
  Question_Answer_Activity& Start(const nlohmann::json& level) {
    Question_Answer_Activity& qa = Load(level);
    // Running out of time fails the activity, so it has to be running before the questions begin.
    ActivityManager::Instance()->Init();
    return qa;
  }
  // Asks the current question and waits out its reading time, with the pointer on nobody.
  void AskAndRead(Question_Answer_Activity& qa) {
    PointAt({0, 5, 20});
    qa.question();
    // Just over the 4 s of reading, so that nearly all of the answer time is left when this
    // returns.
    tw.Seconds(4.05);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(qa.check);
  }
  [[nodiscard]] int Failures() const { return log.Count(zv::LogLevel::Info, " On Failed"); }
};

TEST_F(AnswerTimeTest, RunningOutOfTimeFailsTheLevelOnceAndEndsTheQuestions) {
  Question_Answer_Activity& qa = Start(TimedLevel(3, 3));
  qa.Startquestion();
  PointAt({0, 5, 20});
  qa.question();
  tw.Seconds(3.5);
  EXPECT_FALSE(Active("Questions/Clock")) << "reading the question takes none of the time";
  EXPECT_FALSE(Active("HUD/Failed"));
  // 3.5 and 0.55 s make 4.05 s, so answering has been open for about 0.05 s of its 3 s. The clock
  // shows 00:03 with some 2.95 s left, which means it rounds up.
  tw.Seconds(0.55);
  ASSERT_TRUE(qa.check);
  EXPECT_TRUE(Active("Questions/Clock"));
  EXPECT_EQ(Text("Questions/Clock/Time"), "00:03");
  // About 1.75 s is left after this wait, shown as 00:02. The next 1.6 s leaves roughly 0.15 s,
  // still in time, and the final 0.3 s runs it out.
  tw.Seconds(1.2);
  EXPECT_EQ(Text("Questions/Clock/Time"), "00:02");
  tw.Seconds(1.6);
  EXPECT_FALSE(Active("HUD/Failed"));
  EXPECT_TRUE(qa.check);
  tw.Seconds(0.3);
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_EQ(Text("Questions/Clock/Time"), "00:00");
  EXPECT_FALSE(qa.check);
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Info,
              "Question_Answer_Activity on Questions: question 1 was not answered in time"));

  TouchKid(0);  // too late
  // Long enough for a next question, normally 3 s after an answer, or a second failure to show up
  // if the activity were still going.
  tw.Seconds(10);
  EXPECT_EQ(qa.CurrentQuestion, 0);
  EXPECT_EQ(qa.question_no, 0);
  EXPECT_EQ(Text("Class/Kid0/Label"), "");
  EXPECT_EQ(Failures(), 1) << log.Dump();
  EXPECT_EQ(log.Count(zv::LogLevel::Info, "Lesson Activity Failed"), 1) << log.Dump();
}

TEST_F(AnswerTimeTest, AnAnswerInTimeStopsTheClockAndTheNextQuestionGetsTheFullTime) {
  Question_Answer_Activity& qa = Start(TimedLevel(3, 3));
  qa.Startquestion();
  AskAndRead(qa);
  tw.Seconds(2.5);
  TouchKid(0);
  EXPECT_EQ(qa.CurrentQuestion, 1);
  EXPECT_FALSE(Active("Questions/Clock")) << "answered: the clock goes";
  tw.Seconds(3.1);  // the next question is asked; its conversation takes its time
  EXPECT_EQ(qa.question_no, 1);
  // More than three times the answer time, yet nothing fails: the clock doesn't run until the
  // question has been read.
  tw.Seconds(10);
  EXPECT_FALSE(Active("Questions/Clock"));
  EXPECT_EQ(Failures(), 0);
  AskAndRead(qa);
  EXPECT_EQ(Text("Questions/Clock/Time"), "00:03");
  // 2.5 s went on the first question and 2.8 s go on this one, together more than the 3 s limit,
  // so a clock that carried its time over would have failed here.
  tw.Seconds(2.8);
  TouchKid(1);
  EXPECT_EQ(qa.CurrentQuestion, 2);
  tw.Seconds(20);
  EXPECT_EQ(Failures(), 0) << log.Dump();
}

TEST_F(AnswerTimeTest, WithoutAnAnswerTimeTheClassWaitsAsLongAsItTakes) {
  Question_Answer_Activity& qa = Start(TimedLevel(3, 0));
  qa.Startquestion();
  AskAndRead(qa);
  tw.Seconds(120);
  EXPECT_TRUE(qa.check);
  EXPECT_FALSE(Active("Questions/Clock"));
  EXPECT_EQ(Failures(), 0);
  TouchKid(0);
  EXPECT_EQ(qa.CurrentQuestion, 1);
}

}  // namespace
}  // namespace game
