// Tags cut out of whole HTML texts by plain, case-sensitive string search,
// page titles and dates, and the rewriting of links from a text to ideas.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "media/markup/anchortag.h"
#include "media/markup/imgtag.h"
#include "media/markup/linktag.h"
#include "media/markup/uuidanchortag.h"

class QDate;
class QDateTime;
class QUrl;
class QUuid;

namespace Orbel::UIUtil {

// The finders return the tags in text order. A start string is a prefix
// ("<a" also meets "<abbr"). A fragment may begin with its tag (a pasted
// "<img ...>" or a link as the whole text), so the search starts at the first
// character. A tag without its end string runs to the end of the text.

// Each from "<a" through the next "/>", which usually takes the inner text
// and the end tag along.
QList<AnchorTag> findAnchorTags(const QString& html);
// The heads from "<img" through ">".
QList<ImgTag> findImgTags(const QString& html);
QStringList findImgTagTexts(const QString& html);
QList<LinkTag> findLinkTags(const QString& html);
QList<XMLTag> htmlMetaTags(const QString& html);
// Only the anchors whose href names an idea.
QList<UuidAnchorTag> findUuidAnchorTags(const QString& html);

// The text of the title element as written (case, spaces and entities kept);
// empty when there is none.
QString htmlTitle(const QString& html);

// The first valid reading as ISO (without, then with milliseconds),
// RFC 2822 or Qt's text form; invalid when none reads.
QDate dateFromString(const QString& text);
QDateTime dateTimeFromString(const QString& text);

// Gives every link to the idea the new text (plain text; it is escaped
// here). A tag around the old text and brackets that enclose it stay.
QString replaceIdeaLinkTexts(const QString& html, const QUuid& id, const QString& linkText);

// Points every link to the old idea at the new one; the rewritten heads come
// out normalised.
QString replaceIdeaLinkIds(const QString& html, const QUuid& oldId, const QUuid& newId);
// The same for every pair of the map at once, in one pass: each link whose
// idea id is a key points at that key's value afterwards. Each link is
// rewritten at most once, so a new id that is also a key is not followed.
QString replaceIdeaLinkIds(const QString& html, const QMap<QUuid, QUuid>& oldToNew);

// Replaces the old id (written without braces) in the URL's fragment by the
// new one; other URLs come back unchanged.
QUrl replaceUuidInUrlFragment(const QUrl& url, const QUuid& oldId, const QUuid& newId);
// The same for every pair of the map at once, in one pass over the fragment.
QUrl replaceUuidInUrlFragment(const QUrl& url, const QMap<QUuid, QUuid>& oldToNew);

} // namespace Orbel::UIUtil
