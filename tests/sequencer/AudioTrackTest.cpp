// The audio track: a clip plays when the playhead enters it and stops when it leaves, on the
// bound source or, unbound, on a source of the track's own.

#include <gtest/gtest.h>

#include "audio/WavFile.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "sequencer/SequencerFixture.h"

namespace {

using Json = nlohmann::json;

class AudioTrack : public zvtest::SequencerFixture {
 protected:
  void SetUp() override {
    SequencerFixture::SetUp();
    tw.content().Write("assets/audio/bell.wav", zvtest::WavFile::Silence(5));
  }
  // The clip covers 1 to 3 s of a 6 s timeline, so there is silence on both sides to test. The
  // track's name, "Bell", is the key that bindings must use.
  static Json Timeline() {
    return {{"duration", 6},
            {"tracks",
             {{{"name", "Bell"},
               {"kind", "Audio"},
               {"clips",
                {{{"start", 1},
                  {"duration", 2},
                  {"clip", {{"asset", "audio/bell.wav"}}},
                  {"volume", 0.5}}}}}}}};
  }
};

TEST_F(AudioTrack, ABoundSourcePlaysInsideTheClipOnly) {
  // playOnAwake is off, so the source can only be playing because the track started it.
  auto* d = Spawn(
      Timeline(), {{"bindings", {{"Bell", {{"ref", "Speaker"}}}}}},
      {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}});
  auto* source = tw.Get<zv::AudioSource>("Speaker");
  d->Play();
  tw.Seconds(0.5);
  EXPECT_FALSE(source->isPlaying());
  // 1.5 s, inside the clip; the next step goes to 3.5 s, past its end at 3.
  tw.Seconds(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_EQ(source->clip->path, "audio/bell.wav");
  tw.Seconds(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTrack, AJumpIntoAClipStartsItFromThere) {
  auto* d = Spawn(
      Timeline(), {{"bindings", {{"Bell", {{"ref", "Speaker"}}}}}},
      {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}});
  // The sound's position is the playhead less the clip's start: 2.5 - 1 = 1.5 s. No frame runs
  // before the check, so the tolerance can be tight.
  d->SetTime(2.5);
  d->Play();
  EXPECT_NEAR(tw.Get<zv::AudioSource>("Speaker")->time(), 1.5, 1e-6);
}

TEST_F(AudioTrack, UnboundItPlaysOnItsOwnSourceThatGoesAtTheStop) {
  auto* d = Spawn(Timeline());
  d->SetTime(1.5);
  d->Play();
  // With no binding and no other source spawned here, the one found is the track's own.
  auto* own = tw.world().FindObjectOfType<zv::AudioSource>();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isPlaying());
  d->Stop();
  // The source is looked for again only after a frame has run; own must not be used from here on.
  tw.Frames(1);
  EXPECT_EQ(tw.world().FindObjectOfType<zv::AudioSource>(), nullptr);
}

}  // namespace
