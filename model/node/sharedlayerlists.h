#pragma once

#include <QList>

namespace Orbel::Document {

// The most layers whose untouched flags are shared.
inline constexpr int sharedFlagCount = 8;

// count flags of the value (1 to sharedFlagCount), one list for the program's
// life, shared by every node that holds them until it writes its own: the
// flags every node starts with, those of the layers it grows to before a file
// or an edit sets them, and the one-layer flags read alike into many nodes.
// A copy takes its own list on its next write, so sharing never shows.
inline const QList<bool>& sharedFlags(bool value, int count)
{
    struct Lists
    {
        QList<bool> of[2][sharedFlagCount + 1];
        Lists()
        {
            for (int size = 0; size <= sharedFlagCount; ++size) {
                of[0][size] = QList<bool>(size, false);
                of[1][size] = QList<bool>(size, true);
            }
        }
    };
    static const Lists lists;
    return lists.of[value ? 1 : 0][count];
}

} // namespace Orbel::Document
