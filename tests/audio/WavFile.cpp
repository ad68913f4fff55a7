/*
 * Assembles a .wav file in memory. Bytes packs the fmt fields little-endian through Put16 and
 * Put32, wraps them and a zero-filled data body with Chunk, and adds the RIFF header last, once
 * the body's length is known. Nothing checks that the fields agree, so a test can describe an
 * inconsistent file.
 */
#include "audio/WavFile.h"

#include <algorithm>
#include <cmath>

namespace zvtest {
namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string WavFile::Chunk(std::string_view id, std::string_view body) {
  std::string s(id);
  Put32(s, static_cast<uint32_t>(body.size()));
  s += body;
  // The size above leaves the pad byte out: a 3-byte body states 3 but takes 12 bytes in all.
  if (body.size() % 2) s += '\0';
  return s;
}

std::string WavFile::Bytes() const {
  const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
  std::string fmt;
  Put16(fmt, format);
  Put16(fmt, channels);
  Put32(fmt, sampleRate);
  Put32(fmt, sampleRate * static_cast<uint32_t>(align));
  Put16(fmt, static_cast<uint32_t>(align));
  Put16(fmt, bits);
  if (format == 0xFFFE) {
    Put16(fmt, 22);    // extension size
    Put16(fmt, bits);  // valid bits
    Put32(fmt, 0);     // channel mask
    Put16(fmt, subFormat);
    fmt += std::string(14, '\x11');  // the rest of the GUID
  }
  // A negative extraDataBytes can take this below zero, hence the floor at 0 below.
  const long dataBytes = static_cast<long>(frames) * align + extraDataBytes;
  std::string body = "WAVE" + before;
  if (withFormat) body += Chunk("fmt ", fmt);
  if (withData)
    body += Chunk("data", std::string(static_cast<size_t>(std::max(0L, dataBytes)), '\0'));
  body += after;
  std::string file = "RIFF";
  // Counts what follows this field: 4 + 24 + 1608 = 1636 with the defaults.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::string WavFile::Silence(double seconds) {
  WavFile w;
  w.frames = static_cast<uint32_t>(std::lround(seconds * w.sampleRate));
  return w.Bytes();
}

}  // namespace zvtest
