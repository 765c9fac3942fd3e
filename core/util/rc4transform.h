#pragma once

#include <cstdint>

namespace Orbel::Util {

// The program's symmetric byte-stream scrambler (RC4 output with a key
// schedule of 255 steps, which the stored SVGX images depend on). Applying it
// twice with the same key gives back the input. output may be input itself.
// keyLength must be at least 1.
void rc4Transform(const unsigned char* key, std::uint32_t keyLength, const unsigned char* input,
                  std::uint32_t length, unsigned char* output);

} // namespace Orbel::Util
