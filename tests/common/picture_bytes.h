/*
 * Turns an RGBA picture into PNG bytes held in memory, by copying its pixels into an SDL surface
 * and letting SDL_image write that surface to a buffer.
 */
#pragma once
// Picture files made in a test: an RGBA picture written as PNG by SDL_image.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/own_picture.h"

namespace testfiles {

inline std::vector<uint8_t> EncodePng(const own_picture::Image& img) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, SDL_PIXELFORMAT_RGBA32);
  // Row by row, because the surface's pitch can be larger than width * 4.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &img.rgba[size_t(y) * img.width * 4], img.width * 4);
  // The memory stream cannot grow, so the room is fixed beforehand: a 2x2 picture has 16 bytes and
  // gets 4128.
  std::vector<uint8_t> out(img.rgba.size() * 2 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
  // The stream position is the number of bytes written, so it has to be read before the stream is
  // closed.
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace testfiles
