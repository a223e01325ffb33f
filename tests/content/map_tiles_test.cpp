// Every tile a level can be built from holds at least one opaque pixel, so every level has blocks to
// break and a block to carry its key.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/resources/resources.h"

TEST(MapTiles, EveryPlayableTileHoldsAnOpaquePixel) {
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  std::ifstream in(std::string(PIXELSHOT_SOURCE_ASSETS) + "/Config/Maps.json");
  ASSERT_TRUE(in);
  nlohmann::json maps = nlohmann::json::parse(in)["maps"];
  int checked = 0;
  for (auto& m : maps) {
    int id = m["id"], type = m["mapType"], rows = m["rowSum"], cols = m["colSum"];
    if (type != 0 && id > 3) continue;
    auto tex = eng::Resources::LoadTexture(m["sprite"].get<std::string>());
    ASSERT_TRUE(tex) << "map " << id << " picture " << m["sprite"];
    ASSERT_GT(rows, 0);
    ASSERT_GT(cols, 0);
    int th = tex->height / rows, tw = tex->width / cols;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        bool opaque = false;
        for (int y = 0; y < th && !opaque; ++y)
          for (int x = 0; x < tw && !opaque; ++x) opaque = tex->Alpha(c * tw + x, r * th + y) == 255;
        EXPECT_TRUE(opaque) << "map " << id << " tile row " << r << " column " << c << " is empty";
        ++checked;
      }
  }
  EXPECT_GT(checked, 30 * 12) << "the group-0 pool holds at least 30 maps of several tiles";
}
