// Reading a picture the player brings: the header first, the pixels only once the header passed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "game/own_picture.h"

namespace own_picture {

namespace {

// Takes a PNG or JPEG held in memory to upright RGBA pixels. Decode first calls ReadHeader, which
// picks a header reader by the leading bytes and applies the size limits; only then does SDL_image
// unpack the file. The result is compared with the header, converted to RGBA, searched for a
// visible pixel and turned by Oriented when the JPEG's Exif block asks for it. Failures travel
// back as a Status, the output is written only on success, and MessageKey maps an error to its
// text key.
uint32_t Big32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
int Big16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

Status Fail(Error e, std::string detail) { return {e, std::move(detail)}; }

std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h) + " pixels"; }

// The orientation tag of an Exif block ("Exif\0\0" and a TIFF header); 1 when it has none.
int ExifOrientation(const uint8_t* p, size_t n) {
  // 14 is the 6-byte prefix plus the 8-byte TIFF header, which covers the reads up to u32(4).
  // Offsets after this count from the TIFF header, as those inside the block do.
  if (n < 14 || std::memcmp(p, "Exif\0\0", 6) != 0) return 1;
  p += 6;
  n -= 6;
  bool little;
  if (p[0] == 'I' && p[1] == 'I')
    little = true;
  else if (p[0] == 'M' && p[1] == 'M')
    little = false;
  else
    return 1;
  // Neither reader checks bounds, so each call needs a length check before it.
  auto u16 = [&](size_t at) -> uint32_t {
    return little ? uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) : (uint32_t(p[at]) << 8) | uint32_t(p[at + 1]);
  };
  auto u32 = [&](size_t at) -> uint32_t {
    return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  uint32_t ifd = u32(4);
  // The first test keeps n - ifd from wrapping round, since both are unsigned.
  if (ifd > n || n - ifd < 2) return 1;
  uint32_t count = u16(ifd);
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = size_t(ifd) + 2 + size_t(i) * 12;
    // The entry count comes from the file, so the end of each 12-byte entry is checked instead of
    // relying on the count.
    if (e + 12 > n) return 1;
    if (u16(e) == 0x0112 && u16(e + 2) == 3) {  // orientation, a SHORT held in the value field
      // A SHORT sits in the first two bytes of the 4-byte value field in either byte order, so it
      // is read with u16 and not u32.
      uint32_t v = u16(e + 8);
      return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
    }
  }
  return 1;
}

Status ReadPngHeader(std::span<const uint8_t> b, Header* h) {
  // The signature, then the IHDR chunk: its length (13), "IHDR", width and height.
  if (b.size() < 24 || Big32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    return Fail(Error::Unreadable, "a PNG without its IHDR header");
  uint32_t w = Big32(b.data() + 16), hh = Big32(b.data() + 20);
  if (w == 0 || hh == 0) return Fail(Error::Unreadable, "a PNG of " + SizeText(w, hh));
  // Compared while still unsigned: a side of 0x80000000 would turn negative as an int and slip
  // under the limit.
  if (w > uint32_t(kMaxFileSide) || hh > uint32_t(kMaxFileSide))
    return Fail(Error::TooLarge, "a PNG of " + SizeText(w, hh));
  h->format = Format::Png;
  h->width = static_cast<int>(w);
  h->height = static_cast<int>(hh);
  h->orientation = 1;
  return {};
}

// Expects the caller to have matched the start-of-image bytes, which p = 2 steps over. Fills h
// only when it finds a usable frame header.
Status ReadJpegHeader(std::span<const uint8_t> b, Header* h) {
  // Markers after the start of image: each is 0xFF (fill bytes allowed), a code, and except for the
  // stand-alone ones a 2-byte length that counts itself. The size is in the first start-of-frame;
  // the orientation in an APP1 Exif block before it.
  int orientation = 1;
  size_t p = 2;
  while (true) {
    if (p >= b.size() || b[p] != 0xFF) return Fail(Error::Unreadable, "a JPEG cut short before its frame header");
    while (p < b.size() && b[p] == 0xFF) ++p;
    if (p >= b.size()) return Fail(Error::Unreadable, "a JPEG cut short before its frame header");
    int marker = b[p++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // End of image or start of scan: compressed data follows a scan header, so the walk from
    // segment to segment cannot go on past it.
    if (marker == 0xD9 || marker == 0xDA) return Fail(Error::Unreadable, "a JPEG without a frame header");
    if (p + 2 > b.size()) return Fail(Error::Unreadable, "a JPEG cut short before its frame header");
    int len = Big16(b.data() + p);
    // A length under 2 could not cover its own two bytes. The second test keeps the whole segment
    // inside the buffer for the reads below.
    if (len < 2 || p + len > b.size()) return Fail(Error::Unreadable, "a JPEG with a broken segment length");
    // C4, C8 and CC lie in the same range but are not frame headers; C4, for one, holds Huffman
    // tables.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Eight bytes are the length (2), precision (1), height (2), width (2) and component count
      // (1). Height comes before width.
      if (len < 8) return Fail(Error::Unreadable, "a JPEG with a short frame header");
      int hh = Big16(b.data() + p + 3), w = Big16(b.data() + p + 5);
      if (w == 0 || hh == 0) return Fail(Error::Unreadable, "a JPEG of " + SizeText(w, hh));
      if (w > kMaxFileSide || hh > kMaxFileSide) return Fail(Error::TooLarge, "a JPEG of " + SizeText(w, hh));
      h->format = Format::Jpeg;
      h->width = w;
      h->height = hh;
      h->orientation = orientation;
      return {};
    }
    // APP1 also carries data other than Exif, for which the result is 1 and the search goes on.
    // Once a block gives another value, later ones are ignored.
    if (marker == 0xE1 && orientation == 1) orientation = ExifOrientation(b.data() + p + 2, len - 2);
    // p still points at the length field, which counts itself, so this lands on the next marker.
    p += len;
  }
}

}  // namespace

const char* MessageKey(Error e) {
  switch (e) {
    case Error::None: return "";
    case Error::Empty: return "txt_picture_error_empty";
    case Error::NotAPicture: return "txt_picture_error_not_picture";
    case Error::TooLarge: return "txt_picture_error_too_large";
    case Error::Unreadable: return "txt_picture_error_unreadable";
    case Error::FullyTransparent: return "txt_picture_error_transparent";
    case Error::NothingLeft: return "txt_picture_error_nothing_left";
    case Error::CodeUnreadable: return "txt_picture_error_code_unreadable";
    case Error::CodeNewer: return "txt_picture_error_code_newer";
    case Error::CodeDamaged: return "txt_picture_error_code_damaged";
  }
  return "";
}

Status ReadHeader(std::span<const uint8_t> bytes, Header* out) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.empty()) return Fail(Error::Empty, "no bytes");
  Header h;
  Status s;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
    s = ReadPngHeader(bytes, &h);
  else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    s = ReadJpegHeader(bytes, &h);
  else
    return Fail(Error::NotAPicture, "neither PNG nor JPEG");
  if (!s.ok()) return s;
  // Two sides that each pass their own limit can still make too many pixels. The product is taken
  // in 64 bits so that it cannot overflow.
  if (int64_t(h.width) * h.height > kMaxFilePixels) return Fail(Error::TooLarge, SizeText(h.width, h.height));
  *out = h;
  return {};
}

Status Decode(std::span<const uint8_t> bytes, Image* out) {
  Header h;
  if (Status s = ReadHeader(bytes, &h); !s.ok()) return s;
  // SDL_RWFromConstMem takes the size as an int, so a larger file must be stopped before the cast.
  if (bytes.size() > size_t(INT32_MAX)) return Fail(Error::TooLarge, "a file over 2 GB");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Fail(Error::Unreadable, SDL_GetError());
  SDL_Surface* raw = h.format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!raw) return Fail(Error::Unreadable, IMG_GetError());
  // The limits were checked against the header's size, so a decoded picture of another size has
  // not passed them.
  if (raw->w != h.width || raw->h != h.height) {
    std::string why = "decoded as " + SizeText(raw->w, raw->h) + ", not the header's " + SizeText(h.width, h.height);
    SDL_FreeSurface(raw);
    return Fail(Error::Unreadable, why);
  }
  Image img;
  img.width = raw->w;
  img.height = raw->h;
  img.rgba.resize(size_t(raw->w) * raw->h * 4);
  // Straight into the result where SDL can (a photo: no second copy of its size); through a
  // converted surface for palette pictures and colour keys, which SDL_ConvertPixels does not know.
  bool direct = !SDL_ISPIXELFORMAT_INDEXED(raw->format->format) && SDL_HasColorKey(raw) == SDL_FALSE;
  bool converted = false;
  if (direct) {
    SDL_LockSurface(raw);
    converted = SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels, raw->pitch, SDL_PIXELFORMAT_RGBA32,
                                  img.rgba.data(), raw->w * 4) == 0;
    SDL_UnlockSurface(raw);
  } else if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0)) {
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be wider than its pixels, while the result
    // has no gaps between rows.
    for (int y = 0; y < s->h; ++y)
      std::memcpy(img.rgba.data() + size_t(y) * s->w * 4, static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                  size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    converted = true;
  }
  // Both conversion paths are done with raw here, and freeing it before the check below covers the
  // failure case as well.
  SDL_FreeSurface(raw);
  if (!converted) return Fail(Error::Unreadable, "cannot convert it to RGBA");
  bool seen = false;
  // Byte 3 of each pixel is its alpha; the loop stops at the first one that is not zero.
  for (size_t i = 3; i < img.rgba.size() && !seen; i += 4) seen = img.rgba[i] != 0;
  if (!seen) return Fail(Error::FullyTransparent, "every pixel is transparent");
  *out = h.orientation == 1 ? std::move(img) : Oriented(img, h.orientation);
  return {};
}

// Walks the output and looks up which stored pixel belongs at each place. Orientations 5 to 8 swap
// the sides. For 6, a 3 x 2 picture becomes 2 x 3: (0, 0) takes stored (0, 1) and (1, 0) takes
// stored (0, 0), a quarter turn clockwise. Values outside 2 to 8 return an unchanged copy.
Image Oriented(const Image& in, int orientation) {
  if (orientation < 2 || orientation > 8) return in;
  const int W = in.width, H = in.height;
  bool swap = orientation >= 5;
  Image out;
  out.width = swap ? H : W;
  out.height = swap ? W : H;
  out.rgba.resize(in.rgba.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;  // the stored pixel shown at (x, y)
      switch (orientation) {
        case 2: sx = W - 1 - x; break;
        case 3: sx = W - 1 - x, sy = H - 1 - y; break;
        case 4: sy = H - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = H - 1 - x; break;
        case 7: sx = W - 1 - y, sy = H - 1 - x; break;
        case 8: sx = W - 1 - y, sy = x; break;
      }
      std::memcpy(&out.rgba[(size_t(y) * out.width + x) * 4], &in.rgba[(size_t(sy) * W + sx) * 4], 4);
    }
  return out;
}

}  // namespace own_picture
