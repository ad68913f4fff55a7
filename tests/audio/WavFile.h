#pragma once
// Builds .wav files byte by byte for the audio tests, including broken ones.

#include <cstdint>
#include <string>
#include <string_view>

namespace zvtest {

struct WavFile {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t sampleRate = 8000;
  uint16_t bits = 16;
  int blockAlign = -1;     // -1: channels x bits / 8
  uint16_t subFormat = 1;  // the real format of an extensible file
  uint32_t frames = 800;   // silent frames in the data chunk
  int extraDataBytes = 0;  // added to (or, negative, taken from) the data chunk
  std::string before;      // raw chunks between the header and "fmt "
  std::string after;       // raw chunks after "data"
  bool withFormat = true;  // writes the "fmt " chunk
  bool withData = true;    // writes the "data" chunk

  // The file's bytes.
  [[nodiscard]] std::string Bytes() const;
  // One chunk: id, little-endian size, body and the pad byte an odd size needs.
  [[nodiscard]] static std::string Chunk(std::string_view id, std::string_view body);
  // A silent 16-bit mono file of `seconds` at 8000 Hz.
  [[nodiscard]] static std::string Silence(double seconds);
};

}  // namespace zvtest
