/*
 * Keeps the link target only as text in the tag's attributes, so each href() call parses it
 * afresh.
 */
#include "media/markup/anchortag.h"

#include <QUrl>

namespace Orbel::UIUtil {

AnchorTag::AnchorTag()
{
    name = QStringLiteral("a");
}

AnchorTag::AnchorTag(const QString& tagText)
    : AnchorTag()
{
    parse(tagText);
}

// Does not check or set the name, unlike the other constructors.
AnchorTag::AnchorTag(const XMLTag& tag)
    : XMLTag(tag)
{
}

AnchorTag::~AnchorTag() = default;

QUrl AnchorTag::href() const
{
    const QString h = attributes.value(QStringLiteral("href"));
    if (h.isEmpty())
        return QUrl();

    QUrl url(h, QUrl::TolerantMode);
    if (h.startsWith(QLatin1Char('#')))
        url.setFragment(h.mid(1), QUrl::TolerantMode);
    // Four characters are skipped: "://#top" gives the fragment "top".
    if (h.startsWith(QLatin1String("://#")))
        url.setFragment(h.mid(4), QUrl::TolerantMode);
    return url;
}

void AnchorTag::setHref(const QUrl& url)
{
    // An empty URL leaves an empty href, which href() reads as no link.
    attributes.insert(QStringLiteral("href"), url.toString());
}

} // namespace Orbel::UIUtil
