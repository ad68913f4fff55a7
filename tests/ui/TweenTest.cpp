// Tweens: progress on scaled or real time, delays, loops, restarting a group by id halfway,
// completing everything at once, and which component a fade drives.

#include "platform/ui/Tween.h"

#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using zv::Ease;
using zv::Tween;
using zv::TweenKind;
using zvtest::TestWorld;

// A linear Move tween from (0,0,0) to (10,0,0) over one second, adjusted by `setup` before it
// is attached (an active object's new component is enabled, and so started, at once).
Tween* AddTween(zv::GameObject* o, const std::function<void(Tween&)>& setup = nullptr) {
  auto t = std::make_unique<Tween>();
  t->kind = TweenKind::Move;
  t->from = {0, 0, 0, 0};
  t->to = {10, 0, 0, 0};
  t->duration = 1.0f;
  // Linear makes the expected positions plain fractions: halfway is x = 5, where the default
  // OutQuad would give 7.5.
  t->ease = Ease::Linear;
  // Has to come before AddComponent, which may start the tween: a changed `from`, delay or
  // playOnEnable would otherwise miss that first start.
  if (setup) setup(*t);
  // Taken before the move empties `t`; from then on the object owns the tween and the caller just
  // borrows it.
  Tween* raw = t.get();
  o->AddComponent(std::move(t));
  return raw;
}

float X(const zv::GameObject* o) {
  return o->transform()->localPosition.x;
}

class TweenTest : public ::testing::Test {
 protected:
  TestWorld tw;
};

TEST_F(TweenTest, RunsFromStartToEndThenStopsAndCompletesOnce) {
  zv::GameObject* o = tw->CreateGameObject("Card");
  int completed = 0;
  Tween* t = AddTween(o, [&](Tween& t) { t.onComplete.AddListener([&] { ++completed; }); });
  EXPECT_EQ(X(o), 0.0f) << "the start value applies as soon as it plays";
  tw.Seconds(0.5);
  EXPECT_NEAR(X(o), 5.0f, 1e-4);
  tw.Seconds(0.5);
  EXPECT_EQ(X(o), 10.0f);
  EXPECT_FALSE(t->isPlaying());
  // Runs on for a second after the end, so that a second completion would show in the count.
  tw.Seconds(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  zv::GameObject* scaled = tw->CreateGameObject("Scaled");
  zv::GameObject* real = tw->CreateGameObject("Real");
  AddTween(scaled);
  AddTween(real, [](Tween& t) { t.ignoreTimeScale = true; });
  zv::Time::SetTimeScale(0);
  tw.Seconds(0.5);
  EXPECT_EQ(X(scaled), 0.0f);
  EXPECT_NEAR(X(real), 5.0f, 1e-4);

  zv::Time::SetTimeScale(2);
  // A quarter second at scale 2 is half a second of scaled time, so the scaled tween reaches 5.
  // The real-time one ignores the scale and adds 0.25 to its 0.5, giving 7.5.
  tw.Seconds(0.25);
  EXPECT_NEAR(X(scaled), 5.0f, 1e-4) << "a scaled tween runs at the time scale";
  EXPECT_NEAR(X(real), 7.5f, 1e-4);
}

TEST_F(TweenTest, HoldsTheStartValueThroughItsDelay) {
  zv::GameObject* o = tw->CreateGameObject("Card");
  // Differs from `from`, so that reading 2 during the delay shows the start value was applied and
  // the object was not simply left alone.
  o->transform()->localPosition = {-3, 0, 0};
  AddTween(o, [](Tween& t) {
    t.delay = 0.5f;
    t.from = {2, 0, 0, 0};
  });
  tw.Seconds(0.5);
  EXPECT_FLOAT_EQ(X(o), 2.0f);
  // The delay is used up, so this half second is half of the run: 2 + (10 - 2) * 0.5 = 6.
  tw.Seconds(0.5);
  EXPECT_NEAR(X(o), 6.0f, 1e-4);
}

TEST_F(TweenTest, ALoopStartsOverWithoutCompleting) {
  zv::GameObject* o = tw->CreateGameObject("Spinner");
  int completed = 0;
  Tween* t = AddTween(o, [&](Tween& t) {
    t.loop = true;
    t.onComplete.AddListener([&] { ++completed; });
  });
  // Two full runs and a quarter of the third, so x is 2.5: the time left over at the end of a run
  // carries into the next one.
  tw.Seconds(2.25);
  EXPECT_NEAR(X(o), 2.5f, 1e-3);
  EXPECT_TRUE(t->isPlaying());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnItsFirstFrame) {
  zv::GameObject* o = tw->CreateGameObject("Card");
  // There is no length to divide the elapsed time by, so the tween has to count as finished
  // without computing a fraction.
  Tween* t = AddTween(o, [](Tween& t) { t.duration = 0; });
  tw.Frames(2);
  EXPECT_EQ(X(o), 10.0f);
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TweenTest, RestartByIdHalfwayRewindsThatGroupUnderTheRootOnly) {
  zv::GameObject* root = tw->CreateGameObject("Panel");
  zv::GameObject* child = tw->CreateGameObject("Title");
  zv::GameObject* hidden = tw->CreateGameObject("Badge");
  zv::GameObject* outside = tw->CreateGameObject("Other");
  child->transform()->SetParent(root->transform());
  hidden->transform()->SetParent(root->transform());
  Tween* show = AddTween(root, [](Tween& t) { t.id = "show"; });
  Tween* showChild = AddTween(child, [](Tween& t) { t.id = "show"; });
  // A Scale tween, so that it doesn't write the same position as the "show" tween on this object.
  Tween* hide = AddTween(root, [](Tween& t) {
    t.id = "hide";
    t.kind = TweenKind::Scale;
  });
  Tween* showHidden = AddTween(hidden, [](Tween& t) { t.id = "show"; });
  Tween* showOutside = AddTween(outside, [](Tween& t) { t.id = "show"; });
  // Deactivated after its tween was attached, which makes it the inactive member of the group.
  // Restart has to find it all the same to return 3.
  hidden->SetActive(false);
  tw.Seconds(0.5);

  EXPECT_EQ(Tween::Restart(root, "show"), 3) << "inactive objects below the root count too";
  EXPECT_EQ(X(root), 0.0f);
  EXPECT_EQ(X(child), 0.0f);
  EXPECT_EQ(show->elapsed(), 0.0);
  EXPECT_EQ(showChild->elapsed(), 0.0);
  EXPECT_EQ(showHidden->elapsed(), 0.0);
  // Neither of these is rewound: `hide` is under the root but has another id, and `showOutside`
  // has the id but is not under the root.
  EXPECT_NEAR(hide->elapsed(), 0.5, 1e-9);
  EXPECT_NEAR(showOutside->elapsed(), 0.5, 1e-9);

  // One second in total. `show` was rewound halfway and is at half again, while `hide` ran on and
  // has reached its end.
  tw.Seconds(0.5);
  EXPECT_NEAR(X(root), 5.0f, 1e-4) << "a restarted tween runs its full length again";
  EXPECT_TRUE(show->isPlaying());
  EXPECT_FALSE(hide->isPlaying());
  // A null root is accepted and matches nothing.
  EXPECT_EQ(Tween::Restart(nullptr, "show"), 0);
}

TEST_F(TweenTest, CompleteAllJumpsEveryPlayingTweenToItsEndAndFiresOnComplete) {
  std::vector<std::string> completed;
  // Makes an object with a tween that records its name on completion. The listener copies the name
  // because it runs long after this call has returned.
  auto named = [&](const std::string& name, const std::function<void(Tween&)>& more = nullptr) {
    zv::GameObject* o = tw->CreateGameObject(name);
    return AddTween(o, [&, name](Tween& t) {
      t.onComplete.AddListener([&completed, name] { completed.push_back(name); });
      if (more) more(t);
    });
  };
  Tween* a = named("A");
  Tween* looping = named("Loop", [](Tween& t) { t.loop = true; });
  Tween* delayed = named("Delayed", [](Tween& t) { t.delay = 5; });
  Tween* stopped = named("Stopped");
  // No longer playing, so CompleteAll neither moves it nor runs its completion.
  stopped->Stop();
  Tween* again = named("Again");
  // A's completion starts Again over: that new run is not part of this CompleteAll.
  a->onComplete.AddListener([again] { again->Restart(); });
  tw.Seconds(0.25);

  // Again was playing too, but A (made first, so completed first) restarted it before its turn.
  EXPECT_EQ(Tween::CompleteAll(), 3);
  // The three counted are A, Loop and Delayed. Completing ends a loop that would otherwise go on,
  // and skips the rest of a delay.
  EXPECT_EQ(X(a->gameObject()), 10.0f);
  EXPECT_EQ(X(looping->gameObject()), 10.0f);
  EXPECT_EQ(X(delayed->gameObject()), 10.0f);
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_THAT(completed, ElementsAre("A", "Loop", "Delayed"));
  // Its fresh run survives the call, back at the start value and with no completion recorded.
  EXPECT_TRUE(again->isPlaying());
  EXPECT_EQ(X(again->gameObject()), 0.0f);
  // Just Again is left playing, so this second call finishes one tween.
  EXPECT_EQ(Tween::CompleteAll(), 1);
}

TEST_F(TweenTest, PlayOnEnableRestartsOnReactivationUnlessTurnedOff) {
  zv::GameObject* auto_ = tw->CreateGameObject("Auto");
  zv::GameObject* manual = tw->CreateGameObject("Manual");
  Tween* a = AddTween(auto_);
  Tween* m = AddTween(manual, [](Tween& t) { t.playOnEnable = false; });
  EXPECT_FALSE(m->isPlaying());
  tw.Seconds(0.5);
  auto_->SetActive(false);
  // Time passes while the object is inactive, yet x stays at the 5 it had reached.
  tw.Seconds(0.25);
  EXPECT_NEAR(X(auto_), 5.0f, 1e-4) << "an inactive tween holds where it is";
  // Enabling plays from the beginning and does not resume, so both the elapsed time and the
  // position go back to 0.
  auto_->SetActive(true);
  EXPECT_EQ(a->elapsed(), 0.0);
  EXPECT_EQ(X(auto_), 0.0f);
}

// A fade takes its alpha from the first number of `from` and `to`, whereas Color drives all four
// channels. Both lists its Image ahead of its CanvasGroup, so the group is chosen by kind and not
// by component order. Label gives no duration and is halfway after half a second, which fixes the
// default at one second.
TEST_F(TweenTest, FadeDrivesTheCanvasGroupFirstThenImageThenText) {
  tw.Load(
      {{{"name", "Both"},
        {"components",
         {{{"type", "Image"}},
          {{"type", "CanvasGroup"}},
          {{"type", "Tween"},
           {"kind", "Fade"},
           {"from", {1, 0, 0, 0}},
           {"to", {0, 0, 0, 0}},
           {"ease", "InOutSine"},
           {"duration", 1}}}}},
       {{"name", "Picture"},
        {"components",
         {{{"type", "Image"}},
          {{"type", "Tween"}, {"kind", "Fade"}, {"from", {0, 0, 0, 0}}, {"to", {1, 1, 1, 1}}}}}},
       {{"name", "Label"},
        {"components",
         {{{"type", "Text"}},
          {{"type", "Tween"},
           {"kind", "Color"},
           {"from", {1, 0, 0, 0}},
           {"to", {0, 0, 1, 1}},
           {"ease", "Linear"}}}}}});
  tw.Seconds(0.5);
  EXPECT_NEAR(tw.Get<zv::CanvasGroup>("Both")->alpha(), 0.5f, 1e-3);
  EXPECT_EQ(tw.Get<zv::Image>("Both")->color.w, 1.0f) << "the group takes the fade";
  EXPECT_GT(tw.Get<zv::Image>("Picture")->color.w, 0.5f) << "OutQuad by default";
  EXPECT_EQ(tw.Get<zv::Image>("Picture")->color.x, 1.0f) << "a fade leaves the colour alone";
  const glm::vec4 c = tw.Get<zv::Text>("Label")->color;
  EXPECT_NEAR(c.x, 0.5f, 1e-3);
  EXPECT_NEAR(c.z, 0.5f, 1e-3);
  EXPECT_NEAR(c.w, 0.5f, 1e-3);
}

TEST_F(TweenTest, AFadeWithNothingToFadeWarnsOnce) {
  // Created before the tween is attached, because attaching starts it and a warning may come at
  // that moment.
  zv::LogCapture log;
  zv::GameObject* o = tw->CreateGameObject("Empty");
  AddTween(o, [](Tween& t) {
    t.kind = TweenKind::Fade;
    t.id = "pulse";
  });
  tw.Seconds(0.5);
  // Half a second spans many frames; a count of 1 shows the warning is not repeated on each of
  // them.
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "Tween \"pulse\" on Empty: a Fade needs a CanvasGroup, Image or Text on its "
                      "object"),
            1);
}

}  // namespace
