#pragma once

#include <QList>
#include <QUuid>

namespace Orbel::Document {

// One entry of a bibliography's or a list idea's table: the listed idea and
// the ideas whose body text refers to it, in walk order (an idea appears
// once for every time its referenced ids name the listed one).
struct CitationEntry
{
    QUuid id;
    QList<QUuid> referrers;

    friend bool operator==(const CitationEntry& a, const CitationEntry& b)
    {
        return a.id == b.id && a.referrers == b.referrers;
    }
    friend bool operator!=(const CitationEntry& a, const CitationEntry& b) { return !(a == b); }
};

using CitationTable = QList<CitationEntry>;

} // namespace Orbel::Document
