// The sizes of tree rows that show only a text, kept while the tree's
// columns are sized to their contents: a large map's pages measured the same
// few counts, shares and kinds a thousand times, each a text layout.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStyleOptionViewItem>

#include <functional>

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
    // same text, drawn with an icon of the same size. A row with a size of
    // its own, a picture other than an icon, a check box or a font is always
    // measured: its size is more than its text's.
    QSize sizeOf(const QStyleOptionViewItem& option, const QModelIndex& index,
                 const std::function<QSize()>& measure) const;

private:
    bool fits(const QStyleOptionViewItem& option) const;

    int m_depth = 0;
    // What a row's size depends on besides the option: the shown value's
    // type and text, whether it shows no icon, a null one or another, and
    // the size that one is drawn at with the icon's mode and state.
    struct Key
    {
        enum Decoration { NoIcon, NullIcon, Icon };
        int type = 0;
        QString text;
        Decoration decoration = NoIcon;
        QSize icon;
        int iconMode = 0;
        int iconState = 0;
        bool operator==(const Key& other) const
        {
            return type == other.type && text == other.text && decoration == other.decoration && icon == other.icon
                   && iconMode == other.iconMode && iconState == other.iconState;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.type, key.text, int(key.decoration), key.icon.width(), key.icon.height(),
                              key.iconMode, key.iconState);
        }
    };

    // The option the sizes were measured under; the sizes by their keys.
    mutable QStyleOptionViewItem m_option;
    mutable QHash<Key, QSize> m_sizes;
};

} // namespace Orbel::DocMan
