#include "widgets/windows/keytip.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace Orbel::UIUtil {

KeyTip::KeyTip(QWidget* parent, QObject* target, const QString& label, const QPoint& anchor, int alignment,
               bool enabled, QAction* action, bool directClick, QObject* item)
    : QFrame(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    , m_label(label)
    , m_target(target)
    , m_action(action)
    , m_owner(parent)
    , m_item(item)
    , m_anchor(anchor)
    , m_targetEnabled(enabled)
    , m_directClick(directClick)
    , m_alignment(alignment)
{
    setFocusPolicy(Qt::NoFocus);
    setEnabled(m_targetEnabled);
    setAutoFillBackground(true);
    // The tool-tip colours swapped: a dark tip with light letters.
    setForegroundRole(QPalette::ToolTipBase);
    setBackgroundRole(QPalette::ToolTipText);
    setPalette(QApplication::palette("QToolTip"));
    setFont(QApplication::font("QToolTip"));
    ensurePolished();
    if (!m_targetEnabled)
        setWindowOpacity(0.5);
}

KeyTip::~KeyTip() = default;

void KeyTip::setKeys(const QString& keys)
{
    m_keys = keys;
    update();
}

QPoint KeyTip::topLeftAt(const QPoint& anchor, const QSize& size, int alignment)
{
    QPoint corner = anchor;
    if (alignment & CenterHorizontally)
        corner.rx() -= int(size.width() / 2.0);
    else if (alignment & RightEdgeAtAnchor)
        corner.rx() -= size.width();
    if (alignment & CenterVertically)
        corner.ry() -= int(size.height() / 2.0);
    else if (alignment & BottomEdgeAtAnchor)
        corner.ry() -= size.height();
    return corner;
}

void KeyTip::placeAtAnchor()
{
    const QRect bounds = QFontMetrics(font()).boundingRect(m_keys);
    const QSize size(std::max(bounds.width() + 6, 16), std::max(bounds.height() + 2, 15));
    resize(size);
    move(topLeftAt(m_anchor, size, m_alignment));
}

QPoint KeyTip::menuEntryAnchor(const QRect& entry)
{
    return { entry.left() + 12, entry.bottom() - 11 };
}

QPoint KeyTip::statusBarButtonAnchor(const QRect& button)
{
    return { button.center().x(), button.bottom() + 5 };
}

QString KeyTip::accessKey(const QString& text)
{
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (i + 1 >= length)
            return {};
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

void KeyTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::white);
    QStyleOption option;
    option.initFrom(this);
    option.state.setFlag(QStyle::State_Enabled, m_targetEnabled);
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    style()->drawItemText(&painter, option.rect,
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextWordWrap,
                          option.palette, m_targetEnabled, m_keys, QPalette::NoRole);
}

void KeyTip::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QBitmap mask(size());
    mask.clear();
    QPainter painter(&mask);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size()), 2, 2, Qt::AbsoluteSize);
    painter.end();
    setMask(mask);
}

} // namespace Orbel::UIUtil
