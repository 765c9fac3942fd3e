#include "docmanager/properties/languagecombobox.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Orbel::DocMan {

LanguageComboBox::LanguageComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // A text changed in place is measured again.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { m_widestFor = -1; });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { m_widestFor = -1; });
}

int LanguageComboBox::widestText() const
{
    if (sizeAdjustPolicy() != AdjustToContentsOnFirstShow || minimumContentsLength() != 0
        || !placeholderText().isEmpty() || count() == 0)
        return -1;
    if (m_widestFor == count())
        return m_widest;
    // By font and texts: every dialog of a run lists the same names.
    static QHash<QString, int> widestByList;
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i) {
        if (!itemIcon(i).isNull())
            return -1;
        texts.append(itemText(i));
    }
    const QString key = font().key() + QLatin1Char('\n') + texts.join(QLatin1Char('\n'));
    auto known = widestByList.constFind(key);
    if (known == widestByList.constEnd()) {
        const QFontMetrics metrics = fontMetrics();
        int widest = 0;
        for (const QString& text : std::as_const(texts))
            widest = std::max(widest, metrics.boundingRect(text).width());
        known = widestByList.insert(key, widest);
    }
    m_widest = *known;
    m_widestFor = count();
    return m_widest;
}

// As QComboBox sizes a box without icons to its contents: the widest text
// and the font's height, grown by the style.
QSize LanguageComboBox::sizeHint() const
{
    const int widest = widestText();
    if (widest < 0)
        return QComboBox::sizeHint();
    QSize size(widest, std::max(int(std::ceil(QFontMetricsF(fontMetrics()).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

void LanguageComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_widestFor = -1;
    QComboBox::changeEvent(event);
}

} // namespace Orbel::DocMan
