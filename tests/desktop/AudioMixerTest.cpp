// Mixing voices for the sound device: volumes multiply, mono plays on both sides, loops wrap,
// ends end, pauses hold, other rates play by nearest sample, and only real jumps seek.

#include "platform/desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"

namespace {

using zv::AudioBackend;
using zv::AudioClip;
using zv::AudioMixer;

// A 16-bit clip of these samples (interleaved when channels > 1).
std::shared_ptr<AudioClip> Clip(const std::vector<int16_t>& samples, int rate, int channels = 1) {
  // Samples are stored as bytes, low byte first: 16000 is 0x3E80 and becomes 0x80, 0x3E. A frame
  // holds one sample per channel, so four stereo samples make two frames.
  auto clip = std::make_shared<AudioClip>();
  clip->format = zv::SampleFormat::Pcm16;
  clip->channels = channels;
  clip->sampleRate = rate;
  clip->frames = samples.size() / channels;
  for (int16_t s : samples) {
    clip->samples.push_back(static_cast<char>(s & 0xff));
    clip->samples.push_back(static_cast<char>((s >> 8) & 0xff));
  }
  return clip;
}

// The start time and the paused flag keep their defaults, so passing such a voice to Update also
// asks for time 0.
AudioBackend::Voice Voice(std::shared_ptr<AudioClip> clip, float volume = 1.0f, bool loop = false) {
  AudioBackend::Voice v;
  v.clip = std::move(clip);
  v.volume = volume;
  v.loop = loop;
  return v;
}

std::vector<int16_t> Mix(AudioMixer& mixer, int frames) {
  // The filler 1234 reveals any sample that the mixer leaves unwritten; silence has to be written
  // as zeros.
  std::vector<int16_t> out(static_cast<size_t>(frames) * mixer.channels(), 1234);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, MonoPlaysOnBothSidesScaledByItsAndTheGlobalVolumeThenEnds) {
  AudioMixer mixer(8, 2);
  // 16000 * 0.5 * 0.5 gives 4000, written once per side. The clip has three frames and four are
  // asked for, so the last frame is silent.
  mixer.Start(1, Voice(Clip({16000, -16000, 8000}, 8), 0.5f));
  mixer.SetMaster(0.5f, false);
  EXPECT_EQ(Mix(mixer, 4), (std::vector<int16_t>{4000, 4000, -4000, -4000, 2000, 2000, 0, 0}));
  EXPECT_EQ(mixer.voiceCount(), 0u) << "a voice that reached its end goes";
}

TEST(AudioMixer, VoicesAddUpAndClipInsteadOfWrapping) {
  AudioMixer mixer(8, 1);
  mixer.Start(1, Voice(Clip({30000, 1000}, 8)));
  mixer.Start(2, Voice(Clip({30000, 1000}, 8)));
  // The first samples sum to 60000, which is held at 32767; wrapped to 16 bits it would be -5536,
  // a loud click. The second pair sums to 2000, within range.
  const auto out = Mix(mixer, 2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_NEAR(out[1], 2000, 1);
}

TEST(AudioMixer, StereoClipsKeepTheirSidesAndLoopsWrap) {
  AudioMixer mixer(8, 2);
  mixer.Start(7, Voice(Clip({100, -100, 200, -200}, 8, 2), 1.0f, /*loop=*/true));
  // Five frames of a two-frame loop wrap twice and end on the first frame again. The voice is
  // still counted afterwards, since a loop has no end.
  const auto out = Mix(mixer, 5);
  const std::vector<int16_t> expected{100, -100, 200, -200, 100, -100, 200, -200, 100, -100};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1) << i;
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST(AudioMixer, PausesHoldThePlayheadAndGiveSilence) {
  AudioMixer mixer(10, 1);
  auto clip = Clip(std::vector<int16_t>(100, 10000), 10);
  mixer.Start(1, Voice(clip));
  // Five frames at 10 per second move the playhead to 0.5 s, far from the end of this ten-second
  // clip.
  Mix(mixer, 5);
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 0.5);

  auto paused = Voice(clip);
  // The time matches the playhead, so this update changes only the pause and does not seek.
  paused.time = 0.5;
  paused.paused = true;
  mixer.Update(1, paused);
  EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 0.5);

  mixer.Update(1, Voice(clip));  // unpaused; time 0 is a jump back: a seek
  mixer.SetMaster(1.0f, true);
  EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 0.0) << "the global pause holds every voice";
  mixer.SetMaster(1.0f, false);
  EXPECT_NE(Mix(mixer, 1)[0], 0);
}

TEST(AudioMixer, OtherRatesPlayByNearestSampleAndOnlyJumpsSeek) {
  AudioMixer mixer(8, 1);
  auto clip = Clip({1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}, 4);  // two seconds
  mixer.Start(1, Voice(clip));
  // The clip has 4 samples a second and the device 8, so each sample is heard twice. Six output
  // frames are 0.75 s of the clip, not 1.5 s.
  const auto out = Mix(mixer, 6);
  const std::vector<int16_t> expected{1000, 1000, 2000, 2000, 3000, 3000};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1) << i;
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 0.75);

  // The game's clock a little off: the mix keeps its own.
  auto v = Voice(clip);
  // Half the tolerance is too small a difference to count as a jump. Following it would make the
  // sound skip whenever the two clocks drift slightly.
  v.time = 0.75 + AudioMixer::kSeekTolerance / 2;
  mixer.Update(1, v);
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 0.75);
  // A seek.
  v.time = 1.5;
  mixer.Update(1, v);
  EXPECT_DOUBLE_EQ(mixer.Playhead(1), 1.5);
  // 1.5 s at 4 samples a second is index 6, the seventh sample.
  EXPECT_NEAR(Mix(mixer, 1)[0], 7000, 1);

  mixer.Stop(1);
  // Update must not start a voice it does not know, or a late update would bring a stopped sound
  // back.
  mixer.Update(1, v);  // a stopped voice stays stopped
  EXPECT_EQ(mixer.voiceCount(), 0u);
  // A negative playhead marks a voice that is not playing, which 0 could not do, being a real
  // position.
  EXPECT_LT(mixer.Playhead(1), 0.0);
}

}  // namespace
