#pragma once

#include <QList>
#include <QString>
#include <QUuid>

namespace Orbel::Util {

// A hierarchical heading number such as 1.2.3, top level first, with an
// identity that orders before the levels.
class HeadingId
{
public:
    HeadingId() = default;
    HeadingId(const HeadingId&) = default;
    explicit HeadingId(const QList<int>& levels);
    // Decimal levels divided by . , : ; } ) / ; a piece that is no number reads as 0.
    explicit HeadingId(const QString& text);
    virtual ~HeadingId() = default;

    HeadingId& operator=(const HeadingId&) = default;

    int levelCount() const { return int(m_levels.size()); }
    // 0 for an index outside the levels.
    int level(int index) const { return m_levels.value(index); }
    void append(int number) { m_levels.append(number); }
    void incrementLast();
    void removeLast();

    bool isNull() const { return m_id.isNull() && m_levels.isEmpty(); }

    // Null unless set here; compared before the levels.
    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    // "1.2.3"; empty for no levels.
    QString toString() const;

    bool operator==(const HeadingId& other) const;
    bool operator!=(const HeadingId& other) const { return !(*this == other); }
    // Whether the same heading was renumbered: the ids are equal and the
    // levels are not. Numbers of different headings never count as changed.
    bool levelsDiffer(const HeadingId& other) const;
    // The id orders first; then level by level, a number after its prefix.
    bool operator<(const HeadingId& other) const;
    bool operator>(const HeadingId& other) const;
    bool operator>=(const HeadingId& other) const { return *this == other || *this > other; }

private:
    QList<int> m_levels;
    QUuid m_id;
};

} // namespace Orbel::Util
