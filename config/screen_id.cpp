/*
 * Turns a screen number into its name through a table indexed by value, so the names must stay in
 * the order of the enumeration's numbers.
 */
#include "config/screen_id.h"

const char* ScreenIdName(ScreenId id) {
  static const char* const kNames[kScreenIdCount] = {
      "UI_Main",    "UI_Result",   "UI_OpenGift",      "UI_Arsenal",    "UI_AddGold", "UI_Gain",    "UI_Gold",
      "UI_Prompt",  "UI_Rate",     "UI_Relive",        "UI_OpenGift_2", "UI_Loading", "UI_Network", "UI_TryOut",
      "UI_Achieve", "UI_Handbook", "UI_AchievePrompt", "UI_NewGuide",   "UI_None",    "UI_Picture", "UI_PictureResult"};
  int i = static_cast<int>(id);
  return i >= 0 && i < kScreenIdCount ? kNames[i] : "";
}
