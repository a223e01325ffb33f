#include "platform/resources/sound_length.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {
namespace {

float WavLength(std::ifstream& in) {
  char hdr[12];
  if (!in.read(hdr, 12) || std::string(hdr, 4) != "RIFF" || std::string(hdr + 8, 4) != "WAVE") return 0;
  uint32_t byteRate = 0;
  for (;;) {
    char id[4];
    uint32_t size;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
    std::string tag(id, 4);
    if (tag == "fmt ") {
      // Only the rates are wanted: a damaged header may claim any size for this chunk.
      char fmt[14];
      if (size < 14 || !in.read(fmt, 14)) return 0;
      std::memcpy(&byteRate, fmt + 8, 4);
      if (byteRate == 0) {
        // Left out by some writers; the mixer goes by sample rate and frame size then, and so do we.
        uint32_t sampleRate = 0;
        uint16_t blockAlign = 0;
        std::memcpy(&sampleRate, fmt + 4, 4);
        std::memcpy(&blockAlign, fmt + 12, 2);
        byteRate = sampleRate * blockAlign;
      }
      in.seekg(static_cast<std::streamoff>(size) - 14 + (size & 1), std::ios::cur);
    } else if (tag == "data") {
      // A cut-off file holds less sound than its header says.
      std::streamoff here = in.tellg();
      in.seekg(0, std::ios::end);
      std::streamoff left = in.tellg() - here;
      uint64_t bytes = std::min<uint64_t>(size, left > 0 ? static_cast<uint64_t>(left) : 0);
      return byteRate ? static_cast<float>(bytes) / byteRate : 0;
    } else {
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
  }
}

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t Le64(const unsigned char* p) { return Le32(p) | (uint64_t(Le32(p + 4)) << 32); }

// One page of an Ogg stream: "OggS", version 0, flags, the granule position (for Vorbis: the sample
// count at the end of the last packet that ends on this page; all ones when none does), the stream's
// serial number, the page's sequence number and checksum, the segment count and table, the data.
struct OggPage {
  uint8_t flags = 0;
  uint64_t granule = 0;
  uint32_t serial = 0;
  size_t header = 0, body = 0;  // bytes
};
constexpr size_t kOggHeader = 27;
constexpr size_t kOggLargestPage = kOggHeader + 255 + 255 * 255;

// The page whose header starts at `at` in `bytes`, when all of it (header and data) is there.
bool OggPageAt(const std::string& bytes, size_t at, OggPage* page) {
  if (at + kOggHeader > bytes.size() || bytes.compare(at, 4, "OggS") != 0 || bytes[at + 4] != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  size_t segments = p[26];
  if (at + kOggHeader + segments > bytes.size()) return false;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += p[kOggHeader + i];
  if (at + kOggHeader + segments + body > bytes.size()) return false;
  *page = {p[5], Le64(p + 6), Le32(p + 14), kOggHeader + segments, body};
  return true;
}

// The length of an Ogg Vorbis stream: its last complete page's granule position over the sample rate
// of the identification header (the first page's packet: type 1, "vorbis", version, channels, rate).
// Only the file's head and tail are read: a page is at most 65 307 bytes.
float OggLength(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return 0;
  auto read = [&](std::streamoff from, std::streamoff count) {
    std::string s(static_cast<size_t>(count), '\0');
    in.clear();
    in.seekg(from);
    in.read(s.data(), count);
    s.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.gcount())));
    return s;
  };
  const std::string head = read(0, std::min<std::streamoff>(size, kOggLargestPage));
  OggPage first;
  if (!OggPageAt(head, 0, &first) || !(first.flags & 0x02) || first.body < 16) return 0;
  const auto* id = reinterpret_cast<const unsigned char*>(head.data() + first.header);
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return 0;
  const uint32_t rate = Le32(id + 12);
  if (rate == 0) return 0;
  // The last page that is whole and ends a packet of this stream (a cut-off file's last page is not
  // whole: the one before it counts).
  const std::streamoff tailFrom = std::max<std::streamoff>(0, size - static_cast<std::streamoff>(2 * kOggLargestPage));
  const std::string tail = read(tailFrom, size - tailFrom);
  for (size_t at = tail.size() >= 4 ? tail.size() - 4 : 0;; --at) {
    OggPage page;
    if (tail.compare(at, 4, "OggS") == 0 && OggPageAt(tail, at, &page) && page.serial == first.serial &&
        page.granule != ~uint64_t{0})
      return static_cast<float>(page.granule) / static_cast<float>(rate);
    if (at == 0) return 0;
  }
}

}  // namespace

float SoundLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  if (!in.read(magic, 4)) return 0;
  in.seekg(0);
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavLength(in);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(in);
  return 0;
}

}  // namespace eng
