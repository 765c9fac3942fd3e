/*
 * Draws a colour as a swatch icon and turns a plain trigger into one that carries the colour. The
 * constructor and setColor both go through createIcon, which takes the picture from the shared
 * table and paints it only for a new key.
 */
#include "widgets/actions/coloraction.h"

#include "widgets/actions/actionicons.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace Orbel::OrbelWidgets {

ColorAction::ColorAction(const QString& text, QObject* parent, int size, bool outline)
    : Action(text, parent)
    , m_color(Qt::transparent)
    , m_size(size)
    , m_outline(outline)
{
    setIcon(createIcon());
    connect(this, &QAction::triggered, this, &ColorAction::handleTriggered);
}

ColorAction::~ColorAction() = default;

void ColorAction::setColor(const QColor& color)
{
    // The map's commands set their colours at every refresh, and a new
    // icon repaints every button that shows the action.
    const QColor shown = actionColor(color);
    // The comparison uses the normalised colour, so an invalid colour given to an action without
    // one causes no redraw.
    if (shown == m_color)
        return;
    m_color = shown;
    setIcon(createIcon());
}

void ColorAction::handleTriggered()
{
    emit triggered(m_color);
}

QIcon ColorAction::createIcon() const
{
    const bool noColor = isNoActionColor(m_color);
    // Every colour command starts with no colour.
    const QString key = noColor ? QStringLiteral("color none ") + tr("none") + QLatin1Char(' ') + actionIconFont(64).key()
                                : QStringLiteral("color %1 %2").arg(m_color.rgba()).arg(m_outline ? 1 : 0);
    // Capturing this is fine because drawnOnce calls the function before it returns and stores
    // only the pixmap.
    return QIcon(drawnOnce(key, [this, noColor] {
        QPixmap pixmap(IconSide, IconSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        const QRect swatch(1, 1, IconSide - 2, IconSide - 2);
        const qreal radius = 64;

        if (noColor || m_outline) {
            // The pen is centred on the swatch's edge, so nearly half of its 32 pixels fall
            // outside the pixmap and are clipped.
            painter.setPen(QPen(QBrush(noColor ? QColor(Qt::black) : m_color), 32, Qt::SolidLine, Qt::SquareCap,
                                Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(m_color));
        }
        painter.drawRoundedRect(swatch, radius, radius, Qt::AbsoluteSize);

        if (noColor) {
            painter.setFont(actionIconFont(64));
            painter.drawText(swatch, Qt::AlignCenter, tr("none"));
        }
        // The painter has to let go of the pixmap before it is returned, as its destructor would
        // run only afterwards.
        painter.end();
        return pixmap;
    }));
}

} // namespace Orbel::OrbelWidgets
