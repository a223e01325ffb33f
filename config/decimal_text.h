#pragma once
// Decimal numbers held as text (gold amounts, a level's gold per block, the run's takings), read and
// written the same way on every machine whatever its locale: "." as the decimal point, no group
// separators.
#include <optional>
#include <string>
#include <string_view>

class DecimalText {
 public:
  // A finite number written in decimal ("1250", "-3.5", "2.5e3"; spaces around it and a leading "+"
  // are allowed). Nothing for anything else, group separators included.
  static std::optional<double> Parse(std::string_view text);
  // A whole number in decimal digits with an optional sign that fits 32 bits; nothing otherwise.
  static std::optional<int> ParseInt(std::string_view text);
  // The shortest text that reads back as `value`: a whole number without a decimal point ("1250"),
  // others with the digits they need ("12.5"); from 1e15 up (and below 1e-5) the exponent form
  // ("1E+15", "2.5E-06"). Not-a-number and infinities are written "NaN", "Infinity", "-Infinity".
  static std::string Format(double value);
  // Adds saturating at the ends of the 32-bit range instead of overflowing.
  static int SatAdd(int a, int b);
};
