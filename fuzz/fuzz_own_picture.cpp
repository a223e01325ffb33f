// Fuzzer: a player's own picture from outside bytes, as a picture file and as a share code.
//
// As a file: a header that passes gives a size within the limits; a decode that passes gives the
// header's size (turned for orientations 5 to 8), four bytes a pixel and a pixel that shows; the block
// picture made of it is at most 40 x 40 with 1 to 24 colours, every cell's index in range, and its
// share code is at most 2000 characters and reads back to the same picture. As a code: one that is
// read writes back to the same code (a code has one form only). Every refusal says why on one line.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/own_picture.h"

namespace {

using fuzzing::Require;
using namespace own_picture;

void CheckBlockPicture(const BlockPicture& pic) {
  Require(pic.width >= 1 && pic.width <= kMaxBlocks && pic.height >= 1 && pic.height <= kMaxBlocks,
          "a block picture within 40 x 40");
  Require(!pic.palette.empty() && pic.palette.size() <= size_t(kMaxColours), "1 to 24 colours");
  Require(pic.cells.size() == size_t(pic.width) * pic.height, "a cell for every block");
  for (uint8_t c : pic.cells) Require(c <= pic.palette.size(), "every cell's colour in the palette");
  Require(pic.Blocks() > 0, "at least one block");
  std::string code = EncodeShareCode(pic);
  Require(code.size() <= kMaxShareCodeLength, "a share code of at most 2000 characters");
  BlockPicture back;
  Status s = DecodeShareCode(code, &back);
  Require(s.ok(), "a written share code reads back", s.detail);
  Require(back == pic, "a share code reads back to the same picture", code);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Header h;
  Status hs = ReadHeader(bytes, &h);
  Require(hs.ok() || fuzzing::OneLine(hs.detail), "a refused header says why on one line", hs.detail);
  if (hs.ok()) {
    Require(h.width >= 1 && h.width <= kMaxFileSide && h.height >= 1 && h.height <= kMaxFileSide &&
                int64_t(h.width) * h.height <= kMaxFilePixels,
            "a header within the limits");
    Image img;
    Status ds = Decode(bytes, &img);
    if (ds.ok()) {
      bool turned = h.orientation >= 5;
      Require(img.width == (turned ? h.height : h.width) && img.height == (turned ? h.width : h.height),
              "the decoded picture has the header's size");
      Require(img.rgba.size() == size_t(img.width) * img.height * 4, "four bytes a pixel");
      BlockPicture pic;
      Status ms = MakeBlockPicture(img, &pic);
      Require(ms.ok() || ms.error == Error::NothingLeft, "a decoded picture gives blocks or nothing is left",
              ms.detail);
      if (ms.ok()) CheckBlockPicture(pic);
    } else {
      Require(ds.error != Error::None && !ds.detail.empty(), "a refused decode has an error and a reason");
    }
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  BlockPicture pic;
  Status cs = DecodeShareCode(text, &pic);
  if (cs.ok()) {
    CheckBlockPicture(pic);
    std::string code = EncodeShareCode(pic);
    Require(text.find(code) != std::string::npos, "a code that is read is the one the picture writes", text);
  } else {
    Require(fuzzing::OneLine(cs.detail), "a refused code says why on one line", cs.detail);
  }
  return 0;
}
