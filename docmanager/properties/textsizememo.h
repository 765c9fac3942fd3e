// The sizes of tree rows that show only a text, kept while the tree's
// columns are sized to their contents: a large map's pages measured the same
// few counts, shares and kinds a thousand times, each a text layout.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyleOptionViewItem>

#include <functional>
#include <utility>

class QModelIndex;

namespace Orbel::DocMan {

class TextSizeMemo
{
public:
    // While one lives, rows showing the same text under the same option get
    // the size the first of them was measured at.
    class Scope
    {
    public:
        explicit Scope(TextSizeMemo& memo);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TextSizeMemo& m_memo;
    };

    // What measure gives for the row, or what it gave an earlier row of the
    // same text. A row with a size of its own, a picture, a check box or a
    // font is always measured: its size is more than its text's.
    QSize sizeOf(const QStyleOptionViewItem& option, const QModelIndex& index,
                 const std::function<QSize()>& measure) const;

private:
    bool fits(const QStyleOptionViewItem& option) const;

    int m_depth = 0;
    // The option the sizes were measured under; the sizes by the shown
    // value's type and text.
    mutable QStyleOptionViewItem m_option;
    mutable QHash<std::pair<int, QString>, QSize> m_sizes;
};

} // namespace Orbel::DocMan
