#pragma once
// The screens. The value is the screen's index in the screen manager's table, and the tutorial's file
// names screens by these numbers, so every value is written out and never changes.
#include <cstdint>

enum class ScreenId : int32_t {
  UI_Main = 0,
  UI_Result = 1,
  UI_OpenGift = 2,
  UI_Arsenal = 3,
  UI_AddGold = 4,
  UI_Gain = 5,
  UI_Gold = 6,
  UI_Prompt = 7,
  UI_Rate = 8,
  UI_Relive = 9,
  UI_OpenGift_2 = 10,
  UI_Loading = 11,
  UI_Network = 12,
  UI_TryOut = 13,
  UI_Achieve = 14,
  UI_Handbook = 15,
  UI_AchievePrompt = 16,
  UI_NewGuide = 17,
  UI_None = 18,
  // A player's own picture: its preview, and its result once cleared (after UI_None, which keeps
  // its value).
  UI_Picture = 19,
  UI_PictureResult = 20,
};
inline constexpr int kScreenIdCount = 21;

// "UI_Main" and so on (the driver's state reply shows these); "" outside the enumeration.
const char* ScreenIdName(ScreenId id);
