/*
 * Gives values of several types a text form under one overloaded name, toString, by forwarding to
 * the valuetext functions or the type's own method; points and sizes are put together here as two
 * numbers with a comma. cdataText serves XML reading and returns the text of a node's leading
 * CDATA sections.
 */
#include "core/uiutil/guivaluetext.h"

#include "core/uiutil/valuetext.h"
#include "core/util/versionid.h"

#include <QColor>
#include <QDomCDATASection>
#include <QDomNode>
#include <QFont>
#include <QPoint>
#include <QSizeF>
#include <QTransform>
#include <QUuid>

namespace Orbel::UIUtil {

QString toString(const QColor& color)
{
    return colorToString(color);
}

QString toString(const QFont& font)
{
    return fontToString(font);
}

QString toString(const QPoint& point)
{
    return QString::number(point.x()) + QLatin1Char(',') + QString::number(point.y());
}

QString toString(const QSizeF& size)
{
    return doubleToString(size.width()) + QLatin1Char(',') + doubleToString(size.height());
}

QString toString(const QTransform& transform)
{
    return transformToString(transform);
}

QString toString(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

QString toString(const Util::VersionId& version)
{
    return version.toString();
}

QString toString(double value)
{
    return doubleToString(value);
}

// The first argument is not read; its type alone selects the overload.
Util::VersionId fromString(const Util::VersionId&, const QString& text)
{
    return Util::VersionId(text);
}

QString cdataText(const QDomNode& node)
{
    if (!node.hasChildNodes())
        return QString();
    QDomNode child = node.firstChild();
    if (!child.isCDATASection())
        return QString();
    // A text holding "]]>" is written as two sections, the cut between
    // "]]" and ">": the text is the whole run of sections.
    QString text = child.toCDATASection().data();
    // "a]]>b" arrives as "a]]" and ">b" and is joined again. The null node after the last sibling
    // is no CDATA section, so it ends the loop too.
    for (child = child.nextSibling(); child.isCDATASection(); child = child.nextSibling())
        text += child.toCDATASection().data();
    return text;
}

} // namespace Orbel::UIUtil
