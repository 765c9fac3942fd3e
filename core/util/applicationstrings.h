// A fixed set of product texts addressed by number, filled at start-up from
// the product data. Slot 19 is the host name of the update server.
#pragma once

#include <QByteArray>

#include <array>

namespace Orbel::Util {

class ApplicationStrings
{
public:
    static constexpr int Count = 29;

    ApplicationStrings() = default;
    ApplicationStrings(const ApplicationStrings&) = default;
    ApplicationStrings& operator=(const ApplicationStrings&) = default;
    virtual ~ApplicationStrings();

    // All empty when made.
    std::array<QByteArray, Count> texts;
};

// The text of a slot; empty for an index outside 0 to 28.
QByteArray applicationString(int index);

// Stores a copy of the bytes; ignored for a null text or an index outside 0
// to 28.
void setApplicationString(int index, const char* text);

} // namespace Orbel::Util
