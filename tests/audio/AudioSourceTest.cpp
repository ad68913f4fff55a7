// Audio sources: playing on real time to the clip's end or round again, the per-source and global
// pause, what reaches the backend, and each world keeping audio settings of its own.

#include "platform/audio/AudioSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/WavFile.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "support/TestWorld.h"

namespace {

using zv::AudioClip;
using zv::AudioSource;
using zvtest::TestWorld;

// Each test gets a fresh fixture and so a world of its own, which keeps a pause or volume set in
// one test out of the next.
class AudioSourceTest : public ::testing::Test {
 protected:
  // A source on a new object, playing a silent clip of `seconds`.
  AudioSource* Playing(double seconds, bool loop = false) {
    auto* source = tw->CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip::Silent(seconds, 8000);
    source->loop = loop;
    source->Play();
    return source;
  }

  // The cast to a reference throws std::bad_cast if the world runs on another backend, so a test
  // fails at once rather than reading the wrong type.
  zv::HeadlessAudioBackend& backend() {
    return dynamic_cast<zv::HeadlessAudioBackend&>(zv::AudioService::Of(tw.world()).backend());
  }

  TestWorld tw;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsAtItsEndAndLeavesTheBackend) {
  AudioSource* s = Playing(0.5);
  // Kept aside because voice() goes back to 0 when the clip ends, and the old id is needed to
  // check that the backend dropped it.
  const uint64_t voice = s->voice();
  ASSERT_NE(backend().Find(voice), nullptr);

  tw.Frames(29);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 29.0 / 60.0, 1e-9);
  EXPECT_NEAR(backend().Find(voice)->time, s->time(), 1e-9) << "the backend follows the source";

  tw.Frames(1);
  EXPECT_FALSE(s->isPlaying()) << "30 frames of 1/60 s reach the end, rounding aside";
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_EQ(s->voice(), 0u);
  EXPECT_EQ(backend().Find(voice), nullptr);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsRoundAndKeepsPlaying) {
  AudioSource* s = Playing(0.5, true);
  tw.Seconds(0.75);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25, 1e-6);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeThroughATimeScaleOfZero) {
  AudioSource* s = Playing(2.0);
  // Scaled game time stands still from here on; a source advanced by it would stay at 0 instead of
  // reaching 0.5.
  zv::Time::SetTimeScale(0);
  tw.Seconds(0.5);
  EXPECT_NEAR(s->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, GlobalPauseFreezesEverySourceWithoutStoppingIt) {
  AudioSource* a = Playing(2.0);
  AudioSource* b = Playing(2.0, true);
  tw.Seconds(0.25);

  zv::AudioListener::SetPause(true);
  tw.Seconds(1.0);
  for (AudioSource* s : {a, b}) {
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
    EXPECT_TRUE(s->isPlaying()) << "a global pause is not a source's own pause";
    EXPECT_EQ(backend().Loudness(s->voice()), 0.0f);
  }
  EXPECT_TRUE(backend().masterPaused());

  zv::AudioListener::SetPause(false);
  tw.Seconds(0.25);
  // 0.25 s before the pause and 0.25 s after it; the second spent paused counts for nothing.
  EXPECT_NEAR(a->time(), 0.5, 1e-6);
  EXPECT_NEAR(b->time(), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseCarriesOn) {
  AudioSource* s = Playing(2.0);
  tw.Seconds(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // A paused source keeps its voice in the backend, marked as paused, whereas one that reaches its
  // end gives it up; dereferencing the result of Find relies on that.
  EXPECT_TRUE(backend().Find(s->voice())->paused);
  tw.Seconds(0.5);
  EXPECT_NEAR(s->time(), 0.5, 1e-6);

  s->UnPause();
  tw.Seconds(0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0, 1e-6);

  s->Stop();
  s->UnPause();
  EXPECT_FALSE(s->isPlaying()) << "UnPause does not start a stopped source";
}

TEST_F(AudioSourceTest, PlayStartsOverOnAFreshVoice) {
  AudioSource* s = Playing(2.0);
  const uint64_t first = s->voice();
  tw.Seconds(0.5);
  s->Pause();
  // Play on a paused source is a restart, not a resume: it clears the pause, goes back to 0 and
  // takes a new voice id. UnPause is the call that keeps the position.
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_NE(s->voice(), first);
  EXPECT_EQ(backend().Find(first), nullptr) << "the old voice is stopped, not left running";
  EXPECT_EQ(backend().voices().size(), 1u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileDisabledWarnsAndPlaysNothing) {
  zv::LogCapture log;
  auto* bare = tw->CreateGameObject("Bare")->AddComponent<AudioSource>();
  bare->Play();
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning, "AudioSource on Bare has no clip to play"));

  AudioSource* off = Playing(1.0);
  off->SetEnabled(false);
  off->Play();
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "AudioSource on Speaker cannot play while disabled or inactive; enable "
                      "it first"));
  EXPECT_FALSE(bare->isPlaying());
  EXPECT_FALSE(off->isPlaying());
  // Playing had opened a voice for the second source, so this also checks that disabling it closed
  // that voice.
  EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysAgainOnReactivation) {
  tw.content().Write("assets/sfx/hum.wav", zvtest::WavFile::Silence(1.0));
  // Radio leaves playOnAwake out and must still start, so the default is on; Quiet turns it off
  // explicitly.
  tw.Load({{{"name", "Radio"},
            {"components",
             {{{"type", "AudioSource"},
               {"clip", {{"asset", "sfx/hum.wav"}}},
               {"volume", 0.5},
               {"loop", true}}}}},
           {{"name", "Quiet"},
            {"components",
             {{{"type", "AudioSource"},
               {"clip", {{"asset", "sfx/hum.wav"}}},
               {"playOnAwake", false}}}}}});
  auto* radio = tw.Get<AudioSource>("Radio");
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_FALSE(tw.Get<AudioSource>("Quiet")->isPlaying());
  // Moves the position off 0, or the check after reactivation could not tell a restart from a
  // resume.
  tw.Seconds(0.5);

  tw.Find("Radio")->SetActive(false);
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_TRUE(backend().voices().empty());

  tw.Find("Radio")->SetActive(true);
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_EQ(radio->time(), 0.0);
}

TEST_F(AudioSourceTest, TheBackendHearsVolumesPositionAndBlend) {
  AudioSource* s = Playing(2.0);
  s->SetVolume(0.5f);
  s->SetSpatialBlend(1.0f);
  zv::AudioListener::SetVolume(0.5f);
  s->transform()->localPosition = {3, 0, -2};
  // The position was assigned directly rather than through a call on the source, so a frame runs
  // to carry it over before the voice is read.
  tw.Frames(1);

  const zv::AudioBackend::Voice* v = backend().Find(s->voice());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->position, glm::vec3(3, 0, -2));
  EXPECT_EQ(v->spatialBlend, 1.0f);
  EXPECT_EQ(v->source, "Speaker");
  // Source volume times listener volume, 0.5 * 0.5; the full spatial blend and the position away
  // from the origin do not lower this figure.
  EXPECT_FLOAT_EQ(backend().Loudness(s->voice()), 0.25f);
}

TEST_F(AudioSourceTest, VolumesAndBlendAreClampedToTheirRange) {
  AudioSource* s = Playing(1.0);
  // One value below the range, one inside it and one above. The one inside must come back exactly
  // as it went in.
  const struct { float in, out; } cases[] = {{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}};
  for (const auto& c : cases) {
    s->SetVolume(c.in);
    s->SetSpatialBlend(c.in);
    zv::AudioListener::SetVolume(c.in);
    EXPECT_EQ(s->volume(), c.out) << c.in;
    EXPECT_EQ(s->spatialBlend(), c.out) << c.in;
    EXPECT_EQ(zv::AudioListener::volume(), c.out) << c.in;
  }
}

TEST_F(AudioSourceTest, TheListenerPoseReachesTheBackend) {
  zv::GameObject* camera = tw->CreateGameObject("Camera");
  camera->transform()->localPosition = {1, 2, 3};
  camera->AddComponent<zv::AudioListener>();
  // Moved again after the component is added, so a pose read only at that moment, (1, 2, 3), would
  // fail the check.
  camera->transform()->localPosition = {4, 5, 6};
  tw.Frames(1);
  EXPECT_EQ(backend().listenerPosition(), glm::vec3(4, 5, 6));
}

TEST(AudioSettingsPerWorld, ANewWorldStartsWithFullVolumeAndNoPause) {
  {
    // The scope ends this world before the next one is made; the static AudioListener calls name
    // no world and act on the current one.
    TestWorld first;
    zv::AudioListener::SetPause(true);
    zv::AudioListener::SetVolume(0.1f);
  }
  TestWorld second;
  EXPECT_FALSE(zv::AudioListener::pause());
  EXPECT_EQ(zv::AudioListener::volume(), 1.0f);
}

TEST(AudioSettingsPerWorld, InstallingABackendKeepsTheSettingsAndNeverReusesVoiceIds) {
  TestWorld tw;
  auto* s = tw->CreateGameObject("Speaker")->AddComponent<AudioSource>();
  s->clip = AudioClip::Silent(1.0);
  s->Play();
  const uint64_t before = s->voice();
  zv::AudioListener::SetVolume(0.4f);

  auto fresh = std::make_unique<zv::HeadlessAudioBackend>();
  // Taken before the move, which hands ownership to the service and leaves the unique_ptr empty.
  zv::HeadlessAudioBackend* backend = fresh.get();
  zv::AudioService::Install(tw.world(), std::move(fresh));
  EXPECT_EQ(zv::AudioListener::volume(), 0.4f);
  // Checked with no frame in between, so Install itself must pass the current volume on to the new
  // backend.
  EXPECT_EQ(backend->masterVolume(), 0.4f);

  s->Play();
  // Ids keep rising across backends, so an id from the old one cannot match a voice in the new
  // one.
  EXPECT_GT(s->voice(), before);
  EXPECT_NE(backend->Find(s->voice()), nullptr);
}

}  // namespace
