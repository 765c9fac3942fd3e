// Constants of the SVGX picture format: a marker byte 0x00, then the
// qCompress form of the SVG bytes (level 9: four big-endian length bytes and a
// zlib stream), scrambled as a whole by rc4Transform with svgxKey.
//
// The key is part of the stored format, not a secret: every SVGX file and
// every picture inside a document was written with it, so changing it makes
// them all unreadable. tools/make-svgx.py holds its own copy on purpose, and
// the committed fixture it wrote proves the two agree.
#pragma once

#include <cstdint>

namespace Orbel::Util {

inline constexpr unsigned char svgxMarker = 0x00;

inline constexpr char svgxKey[] = "orbel.svgx.key.1";
inline constexpr std::uint32_t svgxKeyLength = sizeof(svgxKey) - 1;
static_assert(svgxKeyLength == 16, "the SVGX key is 16 printable characters");

} // namespace Orbel::Util
