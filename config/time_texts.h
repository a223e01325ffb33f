#pragma once
// Dates and time texts of the wall clock the game reads (local time).
#include <string>

class TimeTexts {
 public:
  static std::string GetToday();      // "yyyy-MM-dd", local time
  static std::string GetTodayTime();  // "yyyy-MM-dd-HH:mm:ss"
  // Whole days / seconds from a "yyyy-MM-dd-HH:mm:ss" moment to now, truncated toward zero. A text
  // that is no such moment counts as now (0, logged).
  static int GetTimeDifference_Days(const std::string& time);
  static int GetTimeDifference_Seconds(const std::string& time);
  static std::string GetTimeText_Second(float t);  // "05"
  static std::string GetTimeText_Minute(float t);  // "01:15"
  static std::string GetTimeText_Hour(float t);    // "01:02:05"
};
