#pragma once
// The game's own trigonometric and exponential functions. They use plain double arithmetic only (no maths
// library), so every target the game is built for gives the same bits for the same input: bouncing shots,
// orbiting enemies and everything else that turns play out identically on the desktop and in the browser.
// Results are within one unit in the last place of the true value (double working precision, rounded to
// float once at the end).

namespace eng::det {

float Sin(float radians);
float Cos(float radians);
// Angle of (x, y) in radians, in [-pi, pi]; Atan2(0, 0) is 0 (pi for -0 x), like the C library's.
float Atan2(float y, float x);
// x outside [-1, 1] gives NaN.
float Acos(float x);
float Exp(float x);
// x < 0 gives NaN, 0 gives -infinity.
float Log(float x);
// base < 0 works only for whole exponents (otherwise NaN), like the C library's.
float Pow(float base, float exponent);

}  // namespace eng::det
