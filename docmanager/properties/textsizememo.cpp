#include "docmanager/properties/textsizememo.h"

#include <QModelIndex>
#include <QVariant>

namespace Orbel::DocMan {

TextSizeMemo::Scope::Scope(TextSizeMemo& memo)
    : m_memo(memo)
{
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
    if (m_depth == 0)
        return measure();
    for (const int role : { Qt::SizeHintRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole }) {
        if (index.data(role).isValid())
            return measure();
    }
    if (!fits(option)) {
        m_sizes.clear();
        m_option = option;
    }
    const QVariant shown = index.data(Qt::DisplayRole);
    std::pair<int, QString> key(shown.typeId(), shown.toString());
    const auto known = m_sizes.constFind(key);
    if (known != m_sizes.constEnd())
        return *known;
    const QSize size = measure();
    m_sizes.insert(std::move(key), size);
    return size;
}

} // namespace Orbel::DocMan
