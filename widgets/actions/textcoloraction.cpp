#include "widgets/actions/textcoloraction.h"

#include "widgets/actions/actionicons.h"

#include <QKeySequence>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace Orbel::OrbelWidgets {

TextColorAction::TextColorAction(const QString& text, const QKeySequence& shortcut, QObject* parent,
                                 const char* name, int size)
    : Action(text, shortcut, parent, name)
    , m_size(size)
{
    setIcon(createIcon());
}

TextColorAction::TextColorAction(const QString& text, QObject* parent, int size)
    : Action(text, parent)
    , m_size(size)
{
    setIcon(createIcon());
}

TextColorAction::~TextColorAction() = default;

void TextColorAction::setTextColor(const QColor& color)
{
    // Set at every refresh of the map's commands: the icon is drawn anew
    // only for a new colour.
    const QColor shown = actionColor(color);
    if (shown == m_color)
        return;
    m_color = shown;
    setIcon(createIcon());
}

QIcon TextColorAction::createIcon() const
{
    const int side = std::max(1, m_size);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = actionIconFont(side / 2 - 2);
    painter.setFont(font);

    // A gray copy one pixel to the right and below shadows the black letter.
    const QString letter = QStringLiteral("A");
    painter.setPen(Qt::gray);
    painter.drawText(QRect(1, 1, side - 2, side / 2 - 2), Qt::AlignCenter, letter);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, side - 2, side / 2 - 2), Qt::AlignCenter, letter);

    // The swatch reaches past the bottom edge; the pixmap clips it.
    const QRect swatch(2, side / 2, side - 2, side - 2);
    if (!isNoActionColor(m_color)) {
        painter.setBrush(QBrush(m_color));
        painter.setPen(Qt::black);
        painter.drawRect(swatch);
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);
        font.setPointSize(std::max(1, side / 4));
        painter.setFont(font);
        painter.drawText(swatch, Qt::AlignCenter, tr("none"));
    }
    painter.end();
    return QIcon(pixmap);
}

} // namespace Orbel::OrbelWidgets
