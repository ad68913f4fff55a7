// Virtual buttons, axes and the pointer as game code reads them in Update: a press is down in
// exactly one frame's updates wherever it was queued, axes hold until changed, and every reader in
// a frame sees the same snapshot.

#include "platform/input/Input.h"

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/input/InputState.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using zv::Input;
using zvtest::Recorder;
using zvtest::TestWorld;

// One frame of a button as Update saw it: D down (and held), H held, U up, . nothing; ? for any
// other mix, which no sequence of calls should produce.
char ButtonSymbol(const std::string& name) {
  const bool down = Input::GetButtonDown(name);
  const bool held = Input::GetButton(name);
  const bool up = Input::GetButtonUp(name);
  if (down && held && !up) return 'D';
  if (held && !down && !up) return 'H';
  if (up && !held && !down) return 'U';
  if (!down && !held && !up) return '.';
  return '?';
}

char PointerSymbol() {
  const bool down = Input::GetPointerDown();
  const bool held = Input::GetPointer();
  const bool up = Input::GetPointerUp();
  if (down && held && !up) return 'D';
  if (held && !down && !up) return 'H';
  if (up && !held && !down) return 'U';
  if (!down && !held && !up) return '.';
  return '?';
}

// Runs `frames` frames of a fresh world in which one behaviour appends `symbol()` to the result
// each Update, calling `step(frame)` before each frame (frames counted from 1).
std::string Watch(int frames, const std::function<char()>& symbol,
                  const std::function<void(int)>& step) {
  TestWorld tw;
  std::string seen;
  zvtest::AttachRecorder(tw->CreateGameObject("Reader"), [&seen, &symbol](Recorder& r) {
    r.onUpdate = [&seen, &symbol](Recorder&) { seen += symbol(); };
  });
  for (int frame = 1; frame <= frames; ++frame) {
    step(frame);
    tw.Frames(1);
  }
  return seen;
}

TEST(Input, APressIsDownInExactlyOneFrameWhereverItIsQueued) {
  // The press is made in (or just before) frame 2.
  enum class When { BeforeFrame, InAnEarlierUpdate, InALaterUpdate, InLateUpdate };
  const struct {
    When when;
    const char* what;
    const char* expected;
  } cases[] = {
      {When::BeforeFrame, "before the frame", ".DU.."},
      {When::InAnEarlierUpdate, "in an Update before the reader's", "..DU."},
      {When::InALaterUpdate, "in an Update after the reader's", "..DU."},
      {When::InLateUpdate, "in LateUpdate", "..DU."},
  };
  for (const auto& c : cases) {
    TestWorld world;
    std::string frames;
    auto presser = [&c](Recorder& r) {
      auto pressInFrame2 = [](Recorder& self) {
        if (self.updates == 2) Input::PressButton("Jump");
      };
      if (c.when == When::InLateUpdate) {
        r.onLateUpdate = [](Recorder& self) {
          if (self.lateUpdates == 2) Input::PressButton("Jump");
        };
      } else if (c.when != When::BeforeFrame) {
        r.onUpdate = pressInFrame2;
      }
    };
    auto reader = [&frames](Recorder& r) {
      r.onUpdate = [&frames](Recorder&) { frames += ButtonSymbol("Jump"); };
    };
    // Behaviours update in the order they were added.
    if (c.when == When::InALaterUpdate) {
      zvtest::AttachRecorder(world->CreateGameObject("Reader"), reader);
      zvtest::AttachRecorder(world->CreateGameObject("Presser"), presser);
    } else {
      zvtest::AttachRecorder(world->CreateGameObject("Presser"), presser);
      zvtest::AttachRecorder(world->CreateGameObject("Reader"), reader);
    }
    for (int frame = 1; frame <= 5; ++frame) {
      if (frame == 2 && c.when == When::BeforeFrame) Input::PressButton("Jump");
      world.Frames(1);
    }
    EXPECT_EQ(frames, c.expected) << c.what;
  }
}

TEST(Input, HeldDownAndUpFollowTheDrivingCalls) {
  // Each step runs before the frame of the same index (frames counted from 1).
  using Step = std::function<void(int)>;
  const struct {
    const char* what;
    Step step;
    const char* expected;
  } cases[] = {
      {"held for frames 2-4",
       [](int f) {
         if (f == 2) Input::SetButtonHeld("Run", true);
         if (f == 5) Input::SetButtonHeld("Run", false);
       },
       ".DHHU."},
      {"held and released between two frames still shows",
       [](int f) {
         if (f == 2) {
           Input::SetButtonHeld("Run", true);
           Input::SetButtonHeld("Run", false);
         }
       },
       ".DU..."},
      {"pressed while held is no new press",
       [](int f) {
         if (f == 1) Input::SetButtonHeld("Run", true);
         if (f == 3) Input::PressButton("Run");
       },
       "DHHHHH"},
      {"released and pressed again between frames is a new press",
       [](int f) {
         if (f == 1) Input::SetButtonHeld("Run", true);
         if (f == 3) {
           Input::SetButtonHeld("Run", false);
           Input::PressButton("Run");
         }
       },
       "DHDU.."},
      {"presses in two frames running are two presses",
       [](int f) {
         if (f == 2 || f == 3) Input::PressButton("Run");
       },
       ".DDU.."},
      {"two presses before one frame are one",
       [](int f) {
         if (f == 2) {
           Input::PressButton("Run");
           Input::PressButton("Run");
         }
       },
       ".DU..."},
      {"releasing a button never pressed does nothing",
       [](int) { Input::SetButtonHeld("Run", false); }, "......"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Watch(
                  6, [] { return ButtonSymbol("Run"); }, c.step),
              c.expected)
        << c.what;
  }
}

TEST(Input, ButtonsAreIndependentByName) {
  EXPECT_EQ(Watch(
                3, [] { return ButtonSymbol("Jump"); },
                [](int f) {
                  if (f == 2) Input::PressButton("Run");
                  if (f == 3) Input::SetButtonHeld("jump", true);
                }),
            "...")
      << "names are exact";
}

TEST(Input, RawAxesHoldUntilChangedAndAreClampedToOne) {
  TestWorld tw;
  const struct {
    float set;
    float raw;
  } cases[] = {
      {0.25f, 0.25f},
      {-0.75f, -0.75f},
      {1.0f, 1.0f},
      {2.5f, 1.0f},
      {-4.0f, -1.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& c : cases) {
    Input::SetAxis("Horizontal", c.set);
    tw.Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw) << c.set;
    tw.Frames(30);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.raw) << c.set << ": held until changed";
  }
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "an axis never set";
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
}

TEST(Input, AnAxisSetDuringAFrameReachesNoReaderBeforeTheNextFrame) {
  TestWorld tw;
  std::string seen;
  // The setter updates first, so the reader after it would see an unsampled change.
  zvtest::AttachRecorder(tw->CreateGameObject("Stick"), [](Recorder& r) {
    r.onUpdate = [](Recorder& self) {
      if (self.updates == 2) Input::SetAxis("Vertical", 1.0f);
    };
  });
  zvtest::AttachRecorder(tw->CreateGameObject("Reader"), [&seen](Recorder& r) {
    r.onUpdate = [&seen](Recorder&) { seen += Input::GetAxisRaw("Vertical") == 1.0f ? '1' : '0'; };
  });
  tw.Frames(4);
  EXPECT_EQ(seen, "0011");
}

TEST(Input, TheSmoothedAxisMovesAtThreeUnitsPerRealSecond) {
  TestWorld tw;
  Input::SetAxis("Horizontal", 1.0f);
  tw.Frames(10);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  tw.Frames(10);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  tw.Frames(10);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "never past the raw value";

  // Turning round drops to the middle first, then moves on.
  Input::SetAxis("Horizontal", -1.0f);
  tw.Frames(1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);

  // Letting go returns at the same speed, on real time even when the game is paused.
  tw.Frames(19);
  ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  zv::Time::SetTimeScale(0.0f);
  Input::SetAxis("Horizontal", 0.0f);
  tw.Frames(10);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-5f);
}

TEST(Input, ThePointerGoesDownForOneFrameAndKeepsItsPosition) {
  glm::vec2 lastSeen{-1.0f};
  EXPECT_EQ(Watch(
                7,
                [&lastSeen] {
                  lastSeen = Input::pointerPosition();
                  return PointerSymbol();
                },
                [](int f) {
                  if (f == 2) Input::SetPointer({640.0f, 360.0f}, true);
                  if (f == 3) Input::SetPointerPosition({650.0f, 370.0f});
                  if (f == 4) Input::SetPointer({650.0f, 370.0f}, false);
                  if (f == 6) {  // a tap quicker than a frame
                    Input::SetPointer({10.0f, 20.0f}, true);
                    Input::SetPointer({10.0f, 20.0f}, false);
                  }
                }),
            ".DHU.DU");
  EXPECT_EQ(lastSeen, glm::vec2(10.0f, 20.0f));
}

TEST(Input, EachWorldStartsWithCleanInput) {
  {
    TestWorld tw;
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(0.0f));
    ASSERT_NE(zv::InputState::Find(tw.world()), nullptr) << "every world is built with its input";

    Input::SetButtonHeld("Jump", true);
    Input::SetAxis("Horizontal", 1.0f);
    tw.Frames(1);
    ASSERT_TRUE(Input::GetButton("Jump"));
    EXPECT_EQ(zv::InputState::Find(tw.world()), &zv::InputState::Of(tw.world()));
  }
  TestWorld next;
  next.Frames(1);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
