#pragma once

namespace Orbel::Document::LayoutAngles {

// The turns the model's layouts and link frames compute with. They are
// truncated: stored places and link frames were made with exactly these
// values, and reading them back must give the same numbers.
constexpr double Pi = 3.1415926535;
constexpr double TwoPi = 6.283185307;
constexpr double HalfPi = 1.57079632675;

} // namespace Orbel::Document::LayoutAngles
