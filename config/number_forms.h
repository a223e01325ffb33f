#pragma once
// Number forms: the short form of gold amounts, and the full-turn angle between two directions.
#include <string>

#include "platform/core/math.h"

class NumberForms {
 public:
  // The short form of a number: 999, 1.5K, 1.23M, ... (decimals 0 to 3; the digits are cut, never
  // rounded up). Empty beyond the suffixes (1e21 and up) and for a text that is not a number.
  static std::string ShortForm(double num, int decimals);
  static std::string ShortForm(const std::string& num, int decimals);
  // The angle from `from` to `to` in degrees, 0 to 360 counter-clockwise; equal directions give 360.
  static float Angle360(eng::Vec3 from, eng::Vec3 to);
};
