/*
 * Shows small key labels beside their targets and works out their texts and places. assignKeys
 * gives the tips of a list their keys, adding a second character where first ones collide.
 * placeAtAnchor measures those keys, so it has to run after they are set, and the resize it causes
 * cuts the rounded outline.
 */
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
    // Makes the style apply its font now, before placeAtAnchor measures with it.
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

// Each axis is handled on its own: centring wins over the edge flag, and with neither the anchor
// is the left or top edge. Centring a width of 17 on x 100 takes off int(8.5), giving 92.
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
    // Adds a small margin and keeps a least size, so that a narrow letter still gets a readable
    // tip: text bounds of 7 by 9 would give 13 by 11 and become 16 by 15.
    const QSize size(std::max(bounds.width() + 6, 16), std::max(bounds.height() + 2, 15));
    resize(size);
    // A tool tip is a window of its own, so the anchor counts in screen coordinates.
    move(topLeftAt(m_anchor, size, m_alignment));
}

QPoint KeyTip::menuEntryAnchor(const QRect& entry)
{
    // QRect's bottom is the last row inside: an entry at top 0 with height 22 has bottom 21, so
    // the anchor's y is 10.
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
        // A doubled "&" stands for a literal one and is skipped as a pair: "A && &b" gives "B". A
        // single "&" at the very end gives no key.
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

namespace {

// The second character of a colliding tip's keys, not yet in used: the
// first letter of a later word, else the label's first unused character
// (past an opening "&" and past the first key character), else the first
// unused digit 1-9 and then letter. Null when every one is taken.
QChar secondKeyCharacter(const QString& label, QChar first, const QString& used)
{
    // The used list holds the blank too, so a double blank is not taken for the start of a word.
    for (qsizetype j = 0; j + 1 < label.size(); ++j) {
        if (label.at(j) == QLatin1Char(' ') && !used.contains(label.at(j + 1)))
            return label.at(j + 1);
    }
    qsizetype start = label.startsWith(QLatin1Char('&')) ? 1 : 0;
    if (start < label.size() && label.at(start) == first)
        ++start;
    for (qsizetype j = start; j < label.size(); ++j) {
        if (!used.contains(label.at(j)))
            return label.at(j);
    }
    // Counting on past "9" with letters keeps every key at two characters
    // and reachable however many tips collide.
    static const QString fallbacks = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const QChar candidate : fallbacks) {
        if (!used.contains(candidate))
            return candidate;
    }
    return {};
}

} // namespace

// Works in two passes: the first drops dead and unlabelled tips and gives the others their
// starting keys, the second tells apart tips that share a first character. Keys set before the
// call are kept.
void KeyTip::assignKeys(QList<QPointer<KeyTip>>& tips)
{
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = tips.size() - 1; i >= 0; --i) {
        KeyTip* tip = tips.at(i);
        if (!tip) {
            tips.removeAt(i);
            continue;
        }
        tip->setKeysAssigned(!tip->keys().isEmpty());
        if (tip->keysAssigned())
            continue;
        if (tip->label().isEmpty()) {
            tip->close();
            tip->deleteLater();
            tips.removeAt(i);
            continue;
        }
        // Upper case here makes the keys taken from the label, first and second, compare alike
        // later.
        tip->setLabel(tip->label().toUpper());
        // Preset keys come first, then the letter marked with "&", then the label's first
        // character.
        if (!tip->presetKeys().isEmpty())
            tip->setKeys(tip->presetKeys());
        else if (const QString key = accessKey(tip->label()); !key.isEmpty())
            tip->setKeys(key);
        else
            tip->setKeys(tip->label().left(1));
    }

    for (qsizetype i = 0; i < tips.size(); ++i) {
        const QString key = tips.at(i)->keys();
        if (key.isEmpty())
            continue;
        // For "SAVE", "SEND" and "SEA", all starting as "S", the keys become "SA", "SE" and, as E
        // and A are then taken, "S1".
        QList<KeyTip*> group{ tips.at(i) };
        // "&" and a blank never serve as second characters.
        QString used = QStringLiteral("& ");
        // Second characters already in the group are collected before any new one is chosen, so
        // that a new key cannot repeat them.
        if (key.size() == 2)
            used += key.at(1);
        for (qsizetype j = i + 1; j < tips.size(); ++j) {
            const QString other = tips.at(j)->keys();
            if (!other.isEmpty() && other.at(0) == key.at(0)) {
                group.append(tips.at(j));
                if (other.size() == 2)
                    used += other.at(1);
            }
        }
        if (group.size() < 2)
            continue;
        for (KeyTip* member : std::as_const(group)) {
            // Tips lengthened in an earlier round, or preset with more characters, stay as they
            // are.
            if (member->keys().size() > 1 || member->label().isEmpty())
                continue;
            const QChar second = secondKeyCharacter(member->label(), key.at(0), used);
            if (second.isNull())
                continue;
            used += second;
            member->setKeys(member->keys() + second);
        }
    }
}

void KeyTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::white);
    QStyleOption option;
    option.initFrom(this);
    // The frame follows the target's state rather than whatever initFrom read from this widget.
    option.state.setFlag(QStyle::State_Enabled, m_targetEnabled);
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    // Without a text role the style draws with the painter's own pen, here white.
    style()->drawItemText(&painter, option.rect,
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextWordWrap,
                          option.palette, m_targetEnabled, m_keys, QPalette::NoRole);
}

void KeyTip::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QBitmap mask(size());
    // Cleared pixels are cut off and color1 pixels stay visible, which leaves the rounded corners
    // transparent.
    mask.clear();
    QPainter painter(&mask);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size()), 2, 2, Qt::AbsoluteSize);
    // Painting must be finished before the bitmap is used as the mask.
    painter.end();
    setMask(mask);
}

} // namespace Orbel::UIUtil
