// Share codes: a block picture as a short text a player can send in a link.
#include <array>

#include "game/own_picture.h"

namespace own_picture {

namespace {

// Turns a block picture into base64url text and back. The bytes behind the text are a version,
// width, height, palette count, three bytes per colour, the cells packed from the high bit down,
// and a big-endian CRC-32 of all of that. Decoding checks text, checksum, version, sizes and cells
// in that order, and writes the caller's picture only once the last check has passed. Both
// directions take the cell width from IndexBits, so a change there changes the format.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// CRC-32 as in PNG and zip (reflected, polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* p, size_t n) {
  // Built once, on the first call: entry i is what eight single-bit steps make of byte i, so the
  // loop below handles a whole byte per lookup.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Bits per cell. A cell holds 0 to paletteSize, one value more than there are colours, hence the +
// 1: 3 colours fit in 2 bits, 4 colours need 3.
int IndexBits(size_t paletteSize) {
  int bits = 1;
  while ((size_t(1) << bits) < paletteSize + 1) ++bits;
  return bits;
}

std::string Base64Url(const std::vector<uint8_t>& b) {
  std::string out;
  out.reserve((b.size() * 4 + 2) / 3);
  for (size_t i = 0; i < b.size(); i += 3) {
    uint32_t v = uint32_t(b[i]) << 16;
    if (i + 1 < b.size()) v |= uint32_t(b[i + 1]) << 8;
    if (i + 2 < b.size()) v |= b[i + 2];
    // A short last group gives fewer characters and no padding: 1 byte left gives 4 / 3 + 1 = 2, 2
    // bytes give 3, and 3 or more are capped at 4.
    size_t chars = std::min<size_t>(4, (b.size() - i) * 4 / 3 + 1);
    for (size_t k = 0; k < chars; ++k) out += kAlphabet[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

// Reads base64url without padding; false for a character outside the alphabet, a length no byte
// count gives, or left-over bits that are not zero (so every picture has exactly one code).
bool FromBase64Url(std::string_view s, std::vector<uint8_t>* out) {
  if (s.size() % 4 == 1) return false;
  std::array<int, 256> value;
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kAlphabet[i])] = i;
  out->clear();
  out->reserve(s.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char ch : s) {
    int v = value[static_cast<uint8_t>(ch)];
    if (v < 0) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<uint8_t>(acc >> bits));
      // Keeps only the bits not yet written out, so acc stays small however long the text is, and
      // what remains at the end is exactly the left-over bits.
      acc &= (1u << bits) - 1;
    }
  }
  return acc == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

Status Damaged(std::string detail) { return {Error::CodeDamaged, std::move(detail)}; }

}  // namespace

// Expects width, height and palette size to fit in a byte each, and every cell to be at most the
// palette size; a larger cell would spill into its neighbour's bits. DecodeShareCode also refuses
// a palette colour that no cell uses.
std::string EncodeShareCode(const BlockPicture& pic) {
  std::vector<uint8_t> b;
  b.push_back(kShareCodeVersion);
  b.push_back(static_cast<uint8_t>(pic.width));
  b.push_back(static_cast<uint8_t>(pic.height));
  b.push_back(static_cast<uint8_t>(pic.palette.size()));
  for (const Rgb8& c : pic.palette) b.insert(b.end(), {c.r, c.g, c.b});
  const int bits = IndexBits(pic.palette.size());
  uint32_t acc = 0;
  int held = 0;
  for (uint8_t cell : pic.cells) {
    acc = (acc << bits) | cell;
    held += bits;
    while (held >= 8) {
      held -= 8;
      b.push_back(static_cast<uint8_t>(acc >> held));
      acc &= (1u << held) - 1;
    }
  }
  // The last byte is filled up with zero bits on the right: 5 cells of 2 bits make 10 bits, so the
  // second byte carries 2 bits and 6 zeros.
  if (held) b.push_back(static_cast<uint8_t>(acc << (8 - held)));
  uint32_t crc = Crc32(b.data(), b.size());
  b.insert(b.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
  return Base64Url(b);
}

Status DecodeShareCode(std::string_view text, BlockPicture* out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // A whole pasted link works too: only what follows the last "#p=" is kept. This can leave
  // nothing, so the empty check comes after it.
  if (size_t at = text.rfind("#p="); at != std::string_view::npos) text.remove_prefix(at + 3);
  if (text.empty()) return {Error::CodeUnreadable, "an empty code"};
  if (text.size() > kMaxShareCodeLength)
    return {Error::CodeUnreadable, "a code of " + std::to_string(text.size()) + " characters"};
  std::vector<uint8_t> b;
  if (!FromBase64Url(text, &b)) return {Error::CodeUnreadable, "not base64url"};
  // Every version of the code starts with its version byte and ends with the CRC-32 of the rest.
  if (b.size() < 12) return {Error::CodeUnreadable, "a code of " + std::to_string(b.size()) + " bytes"};
  const size_t body = b.size() - 4;
  uint32_t stored =
      (uint32_t(b[body]) << 24) | (uint32_t(b[body + 1]) << 16) | (uint32_t(b[body + 2]) << 8) | b[body + 3];
  // Checked before the version, so a garbled version byte is reported as damage and not as a newer
  // code.
  if (Crc32(b.data(), body) != stored) return Damaged("the checksum does not match");
  if (b[0] > kShareCodeVersion) return {Error::CodeNewer, "version " + std::to_string(b[0])};
  if (b[0] != kShareCodeVersion) return Damaged("version " + std::to_string(b[0]));
  const int w = b[1], h = b[2];
  const size_t n = b[3];
  if (w < 1 || w > kMaxBlocks || h < 1 || h > kMaxBlocks)
    return Damaged("a picture of " + std::to_string(w) + " x " + std::to_string(h));
  if (n < 1 || n > size_t(kMaxColours)) return Damaged(std::to_string(n) + " colours");
  const int bits = IndexBits(n);
  const size_t cells = size_t(w) * h;
  const size_t packed = (cells * bits + 7) / 8;
  // The exact length is what lets the cell loop read b[at++] without a bounds check. A 3 x 3
  // picture with 3 colours has 18 bits of cells, so 3 bytes, and a body of 4 + 9 + 3 = 16.
  if (body != 4 + 3 * n + packed) return Damaged("a body of " + std::to_string(body) + " bytes");
  BlockPicture pic;
  pic.width = w;
  pic.height = h;
  for (size_t i = 0; i < n; ++i) pic.palette.push_back({b[4 + 3 * i], b[5 + 3 * i], b[6 + 3 * i]});
  pic.cells.resize(cells);
  size_t at = 4 + 3 * n;
  uint32_t acc = 0;
  int held = 0;
  std::vector<bool> used(n + 1, false);
  for (size_t i = 0; i < cells; ++i) {
    while (held < bits) {
      acc = (acc << 8) | b[at++];
      held += 8;
    }
    held -= bits;
    uint32_t v = acc >> held;
    acc &= (1u << held) - 1;
    // The bit width can hold more than the palette has: with 4 colours a cell has 3 bits and could
    // say 5 to 7.
    if (v > n) return Damaged("a cell of colour " + std::to_string(v) + " of " + std::to_string(n));
    pic.cells[i] = static_cast<uint8_t>(v);
    used[v] = true;
  }
  if (acc != 0) return Damaged("left-over bits that are not zero");
  // Starts at 1 because value 0 is no palette entry and may be absent.
  for (size_t i = 1; i <= n; ++i)
    if (!used[i]) return Damaged("colour " + std::to_string(i) + " is never used");
  *out = std::move(pic);
  return {};
}

}  // namespace own_picture
