#include "core/util/rc4transform.h"

#include <utility>

namespace Orbel::Util {

void rc4Transform(const unsigned char* key, std::uint32_t keyLength, const unsigned char* input,
                  std::uint32_t length, unsigned char* output)
{
    if (keyLength == 0)
        return; // no schedule without a key; nothing is written

    unsigned char s[256];
    unsigned char k[256];
    for (int n = 0; n < 256; ++n) {
        s[n] = static_cast<unsigned char>(n);
        k[n] = key[static_cast<std::uint32_t>(n) % keyLength];
    }

    // One step short of the published schedule: position 255 is never the
    // step index. Stored images can only be read with exactly this.
    unsigned char j = 0;
    for (int n = 0; n < 255; ++n) {
        j = static_cast<unsigned char>(j + s[n] + k[n]);
        std::swap(s[n], s[j]);
    }

    unsigned char i = 0;
    j = 0;
    for (std::uint32_t n = 0; n < length; ++n) {
        i = static_cast<unsigned char>(i + 1);
        j = static_cast<unsigned char>(j + s[i]);
        std::swap(s[i], s[j]);
        output[n] = input[n] ^ s[static_cast<unsigned char>(s[i] + s[j])];
    }
}

} // namespace Orbel::Util
