/*
 * Keeps one process-wide table of byte strings behind a getter and a setter that both check the
 * slot number before indexing, so a bad index reads as empty or is dropped instead of reaching
 * outside the array.
 */
#include "core/util/applicationstrings.h"

namespace Orbel::Util {

namespace {

// Made on first use and kept until the program ends.
ApplicationStrings& strings()
{
    static ApplicationStrings table;
    return table;
}

bool validIndex(int index)
{
    return index >= 0 && index < ApplicationStrings::Count;
}

} // namespace

ApplicationStrings::~ApplicationStrings() = default;

QByteArray applicationString(int index)
{
    ApplicationStrings& table = strings();
    return validIndex(index) ? table.texts[static_cast<std::size_t>(index)] : QByteArray();
}

void setApplicationString(int index, const char* text)
{
    ApplicationStrings& table = strings();
    if (text && validIndex(index))
        table.texts[static_cast<std::size_t>(index)] = QByteArray(text);
}

} // namespace Orbel::Util
