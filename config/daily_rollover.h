#pragma once
// The day's roll-over: on the first start of a new calendar day the daily counters start again.
class DailyRollover {
 public:
  // Rolls the daily counters over when the stored day is not today; nothing otherwise.
  static void Run();
};
