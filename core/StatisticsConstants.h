#pragma once
// The value of pi that the statistics use throughout (degrees to radians as
// x * kStatPi / 180). Kept at seven decimals so that stored and reported
// figures match those of earlier releases.
constexpr double kStatPi = 3.1415926;
