// Reading .wav files: the formats a clip can hold, and every way a file can be broken, each
// rejected with one error naming the file and never read past its end.

#include "platform/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/WavFile.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace {

using ::testing::HasSubstr;
using zv::AudioClip;
using zv::SampleFormat;
using zvtest::WavFile;

struct GoodCase {
  const char* name;
  WavFile wav;
  SampleFormat format;
  int channels;
  int sampleRate;
  uint64_t frames;
};

// Starts from a default WavFile, mono 16-bit at 8000 Hz with 800 frames as the first row below
// shows, so a row spells out only what it changes.
WavFile With(auto&& change) {
  WavFile w;
  change(w);
  return w;
}

const GoodCase kGood[] = {
    {"Mono16", WavFile{}, SampleFormat::Pcm16, 1, 8000, 800},
    {"Stereo16", With([](WavFile& w) {
       w.channels = 2;
       w.sampleRate = 44100;
       w.frames = 4410;
     }),
     SampleFormat::Pcm16, 2, 44100, 4410},
    {"Mono8", With([](WavFile& w) { w.bits = 8; }), SampleFormat::Pcm8, 1, 8000, 800},
    {"Float32", With([](WavFile& w) {
       w.format = 3;
       w.bits = 32;
     }),
     SampleFormat::Float32, 1, 8000, 800},
    {"ExtensibleFloat", With([](WavFile& w) {
       // This format code says that the real one stands in the sub-format; 3 there must read as
       // float, like the plain format of 3 in the row above.
       w.format = 0xFFFE;
       w.subFormat = 3;
       w.bits = 32;
       w.channels = 2;
     }),
     SampleFormat::Float32, 2, 8000, 800},
    // An odd-sized chunk is followed by a pad byte the reader must skip.
    {"OddChunkBeforeFormat", With([](WavFile& w) { w.before = WavFile::Chunk("LIST", "abc"); }),
     SampleFormat::Pcm16, 1, 8000, 800},
    {"ChunksAfterData", With([](WavFile& w) { w.after = WavFile::Chunk("cue ", "1234"); }),
     SampleFormat::Pcm16, 1, 8000, 800},
    {"EmptyData", With([](WavFile& w) { w.frames = 0; }), SampleFormat::Pcm16, 1, 8000, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase; without it a failure would print the struct's raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
  *os << c.name;
}

class WavParseGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavParseGood, ReadsFormatAndLength) {
  const GoodCase& c = GetParam();
  zv::ContentErrors errors;
  auto clip = AudioClip::FromWav(c.wav.Bytes(), "assets/a.wav", errors);
  ASSERT_NE(clip, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(clip->format, c.format);
  EXPECT_EQ(clip->channels, c.channels);
  EXPECT_EQ(clip->sampleRate, c.sampleRate);
  EXPECT_EQ(clip->frames, c.frames);
  // 800 frames at 8000 Hz last 0.1 s. The row with no frames gives 0, so an empty data chunk is a
  // valid clip rather than an error.
  EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.frames) / c.sampleRate);
  // The size is in bytes: Stereo16 gives 4410 * 2 * 2 = 17640. A pad byte or another chunk taken
  // in as sound would break the match.
  EXPECT_EQ(clip->samples.size(), c.frames * c.channels * AudioClip::BytesPerSample(c.format));
  EXPECT_EQ(clip->kind, "AudioClip");
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Wav, WavParseGood, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes are a std::string because the files hold zeros; a row written as a literal with zeros
// in it passes its length, or the string would end at the first one.
struct BadCase {
  const char* name;
  std::string bytes;
  const char* message;  // a part of the one error expected
};

// Drops the last n bytes. n must not exceed the size: the subtraction would wrap to a huge count
// and substr would hand back the whole string uncut.
std::string Cut(const std::string& s, size_t n) {
  return s.substr(0, s.size() - n);
}

// Overwrites bytes in place and keeps the length as long as the new text fits within s, so a row
// can change a tag without moving the chunks after it. An offset past the end throws.
std::string Replace(std::string s, size_t at, std::string_view with) {
  s.replace(at, with.size(), with);
  return s;
}

const BadCase kBad[] = {
    {"Empty", "", "expected a RIFF/WAVE file"},
    // Eleven bytes: one short of the RIFF header with its form type.
    {"ShorterThanHeader", std::string("RIFF\x04\0\0\0WAV", 11), "expected a RIFF/WAVE file"},
    {"BigEndianMagic", Replace(WavFile{}.Bytes(), 0, "RIFX"), "expected a RIFF/WAVE file"},
    {"NotWave", Replace(WavFile{}.Bytes(), 8, "AVI "), "expected a RIFF/WAVE file"},
    {"TruncatedData", Cut(WavFile{}.Bytes(), 10), "the \"data\" chunk declares 1600 bytes"},
    {"DataEndsInsideFrame", With([](WavFile& w) {
                              // Two 16-bit channels make frames of 4 bytes, so 2 extra bytes end
                              // the data halfway through a frame.
                              w.channels = 2;
                              w.extraDataBytes = 2;
                            }).Bytes(),
     "ends inside a frame of 4 bytes"},
    {"ZeroSampleRate", With([](WavFile& w) { w.sampleRate = 0; }).Bytes(), "a sample rate of 0 Hz"},
    {"ZeroChannels", With([](WavFile& w) { w.channels = 0; }).Bytes(), "0 channels"},
    {"Pcm24", With([](WavFile& w) { w.bits = 24; }).Bytes(),
     "unsupported sample format 24-bit PCM"},
    {"Adpcm", With([](WavFile& w) { w.format = 2; }).Bytes(), "format code 2"},
    {"Float64", With([](WavFile& w) {
                  w.format = 3;
                  w.bits = 64;
                }).Bytes(),
     "64-bit float"},
    {"BlockAlignMismatch", With([](WavFile& w) { w.blockAlign = 3; }).Bytes(),
     "a block align of 3 bytes, expected 2"},
    {"NoFormatChunk", With([](WavFile& w) { w.withFormat = false; }).Bytes(), "no \"fmt \" chunk"},
    {"NoDataChunk", With([](WavFile& w) { w.withData = false; }).Bytes(), "no \"data\" chunk"},
    {"ShortFormatChunk",
     std::string("RIFF\0\0\0\0WAVE", 12) + WavFile::Chunk("fmt ", std::string(14, '\1')),
     "the \"fmt \" chunk is 14 bytes"},
    // A size near 4 GiB must not wrap the reader's offset around.
    {"HugeChunkSize", std::string("RIFF\0\0\0\0WAVEdata\xFF\xFF\xFF\xFF", 20) + "xy",
     "declares 4294967295 bytes but only 2 remain"},
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class WavParseBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavParseBad, GivesOneErrorNamingTheFile) {
  const BadCase& c = GetParam();
  zv::ContentErrors errors;
  EXPECT_EQ(AudioClip::FromWav(c.bytes, "assets/sfx/bad.wav", errors), nullptr);
  // A reader that carried on after the first fault and reported more would fail here. It is an
  // ASSERT because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "assets/sfx/bad.wav");
  EXPECT_THAT(errors[0].message, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(Wav, WavParseBad, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavParse, EveryTruncationOfAGoodFileIsRejected) {
  // Each prefix is copied to a buffer of its own size, so a read past its end shows up under the
  // sanitizers.
  WavFile w;
  // Three 16-bit mono frames are 6 bytes, an even size with no pad byte behind it, so even the
  // longest prefix, one byte short, loses sample data and must be rejected.
  w.frames = 3;
  w.before = WavFile::Chunk("LIST", "abc");
  const std::string full = w.Bytes();
  for (size_t n = 0; n < full.size(); ++n) {
    zv::ContentErrors errors;
    const std::string prefix = full.substr(0, n);
    EXPECT_EQ(AudioClip::FromWav(prefix, "a.wav", errors), nullptr) << n << " bytes";
    EXPECT_EQ(errors.size(), 1u) << n << " bytes";
  }
}

TEST(WavParse, ContentNamesClipsAsAssetsAndReportsBrokenOnesWithTheirPath) {
  zvtest::TestWorld tw;
  tw.content().Write("assets/sfx/bell.wav", WavFile::Silence(0.25));
  tw.content().Write("assets/sfx/broken.wav", "RIFF");
  zv::Scene* scene = tw.Load(
      {{{"name", "Bell"},
        {"components", {{{"type", "AudioSource"}, {"clip", {{"asset", "sfx/bell.wav"}}}}}}}});
  // broken.wav is already in the content by now, yet this load must succeed, because no object in
  // the scene refers to it.
  ASSERT_NE(scene, nullptr);
  auto* source = tw.Get<zv::AudioSource>("Bell");
  ASSERT_NE(source->clip, nullptr);
  // A clip's path is the name the scene used, relative to assets/, while the file in an error
  // below includes that folder.
  EXPECT_EQ(source->clip->path, "sfx/bell.wav");
  EXPECT_DOUBLE_EQ(source->clip->length(), 0.25);

  zv::ContentErrors errors;
  EXPECT_EQ(
      tw.Build(
          {{{"name", "Broken"},
            {"components", {{{"type", "AudioSource"}, {"clip", {{"asset", "sfx/broken.wav"}}}}}}}},
          errors, "Other"),
      nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].file, "assets/sfx/broken.wav");
  EXPECT_THAT(errors[0].message, HasSubstr("expected a RIFF/WAVE file"));
}

}  // namespace
