// What turning a player's picture into blocks costs: decoding the drawn scene (a JPEG), fitting photos
// of phone sizes to the block grid, the palette alone, the whole way, and share codes both ways.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "game/own_picture.h"

namespace {

using namespace own_picture;

std::vector<uint8_t> SceneBytes() {
  std::ifstream in(std::string(PIXELSHOT_SOURCE_ASSETS) + "/../tests/game/pictures/scene.jpg", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A photo-sized picture: smooth colour with grain, a flat border all round (so the background is
// flooded and the subject fitted again).
Image Photo(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      bool subject = x > w / 5 && x < w * 4 / 5 && y > h / 5 && y < h * 4 / 5;
      int n = static_cast<int>(rng() % 9) - 4;
      p[0] = static_cast<uint8_t>(subject ? 40 + (x * 200 / w) + n : 235 + n);
      p[1] = static_cast<uint8_t>(subject ? 60 + (y * 150 / h) + n : 235 + n);
      p[2] = static_cast<uint8_t>(subject ? 120 + n : 230 + n);
      p[3] = 255;
    }
  return img;
}

void BM_OwnPictureDecodeScene(benchmark::State& state) {
  auto bytes = SceneBytes();
  for (auto _ : state) {
    Image img;
    benchmark::DoNotOptimize(Decode(bytes, &img).ok());
  }
}
BENCHMARK(BM_OwnPictureDecodeScene)->Unit(benchmark::kMillisecond);

// The process's resident memory in kB: now, or the peak since the last reset.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// The largest picture taken (8192 x 4882, just under 40 million pixels) as a JPEG: decoding time and
// the memory it takes at its peak, above what the process held before (Linux: the peak is reset
// through /proc/self/clear_refs).
void BM_OwnPictureDecodeLargest(benchmark::State& state) {
  Image photo = Photo(8192, 4882);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(photo.rgba.data(), photo.width, photo.height, 32, photo.width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  std::vector<uint8_t> file(size_t(photo.width) * photo.height * 3);
  SDL_RWops* rw = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
  if (IMG_SaveJPG_RW(s, rw, 0, 90) != 0) state.SkipWithError(IMG_GetError());
  file.resize(static_cast<size_t>(SDL_RWtell(rw)));
  file.shrink_to_fit();
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  photo = Image{};
  double peakMb = 0;
  for (auto _ : state) {
    long before = StatusKb("VmRSS:");
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    Image img;
    benchmark::DoNotOptimize(Decode(file, &img).ok());
    peakMb = std::max(peakMb, (StatusKb("VmHWM:") - before) / 1024.0);
  }
  state.counters["peak_MB"] = peakMb;
  state.counters["file_MB"] = file.size() / 1048576.0;
}
BENCHMARK(BM_OwnPictureDecodeLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OwnPictureFit(benchmark::State& state) {
  Image img = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(Fit(img, 0, 0, img.width, img.height).cells.data());
  state.SetItemsProcessed(state.iterations() * int64_t(img.width) * img.height);
}
BENCHMARK(BM_OwnPictureFit)->Args({1280, 960})->Args({4032, 3024})->Args({8192, 4882})->Unit(benchmark::kMillisecond);

void BM_OwnPictureWholeWay(benchmark::State& state) {
  Image img = Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    BlockPicture pic;
    benchmark::DoNotOptimize(MakeBlockPicture(img, &pic).ok());
  }
}
BENCHMARK(BM_OwnPictureWholeWay)->Args({1280, 960})->Args({4032, 3024})->Unit(benchmark::kMillisecond);

void BM_OwnPicturePalette(benchmark::State& state) {
  Image img;
  Decode(SceneBytes(), &img);
  Grid grid = FittedGrid(img);
  for (auto _ : state) benchmark::DoNotOptimize(ReducePalette(grid).cells.data());
}
BENCHMARK(BM_OwnPicturePalette)->Unit(benchmark::kMicrosecond);

void BM_OwnPictureShareCode(benchmark::State& state) {
  Image img;
  Decode(SceneBytes(), &img);
  BlockPicture pic;
  MakeBlockPicture(img, &pic);
  for (auto _ : state) {
    std::string code = EncodeShareCode(pic);
    BlockPicture back;
    benchmark::DoNotOptimize(DecodeShareCode(code, &back).ok());
  }
}
BENCHMARK(BM_OwnPictureShareCode)->Unit(benchmark::kMicrosecond);

}  // namespace
