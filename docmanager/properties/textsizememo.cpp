/*
 * Remembers measured item sizes so that rows with equal text, icon room and view option are
 * measured once. Sizes are kept only while a Scope is alive, and for one option at a time. A
 * lookup first turns away items whose size depends on more than its key holds, then drops the
 * sizes if the option has changed, and calls measure only when the key is not found.
 */
#include "docmanager/properties/textsizememo.h"

#include <QIcon>
#include <QModelIndex>
#include <QStyle>
#include <QVariant>

namespace Orbel::DocMan {

TextSizeMemo::Scope::Scope(TextSizeMemo& memo)
    : m_memo(memo)
{
    // Only the outermost scope clears: a nested one takes the depth from 1 to 2 and keeps the
    // sizes found so far.
    if (m_memo.m_depth++ == 0)
        m_memo.m_sizes.clear();
}

TextSizeMemo::Scope::~Scope()
{
    if (--m_memo.m_depth == 0)
        m_memo.m_sizes.clear();
}

bool TextSizeMemo::fits(const QStyleOptionViewItem& option) const
{
    // What the delegates' size of a text depends on besides the text.
    return option.font == m_option.font && option.rect == m_option.rect && option.features == m_option.features
           && option.decorationSize == m_option.decorationSize
           && option.decorationPosition == m_option.decorationPosition && option.direction == m_option.direction
           && option.locale == m_option.locale && option.widget == m_option.widget;
}

QSize TextSizeMemo::sizeOf(const QStyleOptionViewItem& option, const QModelIndex& index,
                           const std::function<QSize()>& measure) const
{
    // Outside a scope nothing is looked up or stored, so no size outlives the pass it was measured
    // in.
    if (m_depth == 0)
        return measure();
    // An item with its own size hint, check box or font can differ in size from another with the
    // same text, and the key holds none of these.
    for (const int role : { Qt::SizeHintRole, Qt::CheckStateRole, Qt::FontRole }) {
        if (index.data(role).isValid())
            return measure();
    }
    Key key;
    if (const QVariant decoration = index.data(Qt::DecorationRole); decoration.isValid()) {
        if (decoration.typeId() != QMetaType::QIcon)
            return measure();
        // An icon takes the room of its own size within the option's, for
        // the mode and state the delegate draws it in.
        const QIcon icon = decoration.value<QIcon>();
        key.decoration = icon.isNull() ? Key::NullIcon : Key::Icon;
        if (!icon.isNull()) {
            // Disabled goes before selected: an item that is both gets the Disabled mode.
            const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
                                     : option.state & QStyle::State_Selected ? QIcon::Selected
                                                                             : QIcon::Normal;
            const QIcon::State state = option.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
            const QSize actual = icon.actualSize(option.decorationSize, mode, state);
            key.icon = QSize(qMin(option.decorationSize.width(), actual.width()),
                             qMin(option.decorationSize.height(), actual.height()));
            key.iconMode = int(mode);
            key.iconState = int(state);
        }
    }
    // The key leaves the option out, so sizes found under another one must go before the lookup.
    if (!fits(option)) {
        m_sizes.clear();
        m_option = option;
    }
    const QVariant shown = index.data(Qt::DisplayRole);
    // The type tells apart values with equal strings: the number 1000 and the text "1000" both
    // give "1000" here, but a delegate may write the number with a group separator.
    key.type = shown.typeId();
    key.text = shown.toString();
    const auto known = m_sizes.constFind(key);
    if (known != m_sizes.constEnd())
        return *known;
    const QSize size = measure();
    m_sizes.insert(std::move(key), size);
    return size;
}

} // namespace Orbel::DocMan
