/*
 * Keeps a pie menu entry's label and icon and emits changed() after either is set. Both
 * constructors pass their text through setText(), so a label is stored without tags from the
 * start.
 */
#include "widgets/controls/piemenuitem.h"

#include <QRegularExpression>

namespace Orbel::UIUtil {

PieMenuItem::PieMenuItem(const QIcon& icon, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_icon(icon)
{
    setText(text);
}

PieMenuItem::PieMenuItem(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    setText(text);
}

PieMenuItem::~PieMenuItem() = default;

void PieMenuItem::setText(const QString& text)
{
    // No slash may come before the letters, so a closing p tag is not turned into a second blank
    // but left for anyTag.
    static const QRegularExpression lineBreak(QStringLiteral("<[^>/]*br[^>]*>"));
    static const QRegularExpression paragraph(QStringLiteral("<[^>/]*p[^>]*>"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"));
    QString plain = text;
    plain.replace(lineBreak, QStringLiteral(" "));
    plain.replace(paragraph, QStringLiteral(" "));
    plain.remove(anyTag);
    // Each match shrinks the text (the shortest tag has three characters, its blank one), so a
    // shorter result means that a tag went.
    if (plain.size() < text.size())
        qWarning("PieMenuItem::setText: HTML support not implemented until Qt 4.1. All tags removed from text.");
    m_text = plain;
    emit changed();
}

void PieMenuItem::setIcon(const QIcon& icon)
{
    m_icon = icon;
    emit changed();
}

int PieMenuItem::type() const
{
    return 0;
}

} // namespace Orbel::UIUtil
