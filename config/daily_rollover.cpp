// The day's roll-over of the daily counters.
#include "config/daily_rollover.h"

#include "progress/user_data.h"

void DailyRollover::Run() {
  if (!UserData::IsPassDay()) return;
  UserData::SetIsSign(0);
  UserData::SetShareSum(0);
  UserData::AddContinuousLoginDays();
  UserData::RefreshEveryDay_LevelNum();
  UserData::SetEveryDay_LoginGameNum(1);
  UserData::SetEveryDay_RewardAdvert(0);
  // Stored last: once the stored day is today, a further Run that day returns at the check above.
  UserData::SetToday();
}
