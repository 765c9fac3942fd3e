#include "media/markup/htmltagfinders.h"

#include "core/uiutil/guivaluetext.h"

#include <QDate>
#include <QDateTime>
#include <QUrl>
#include <QUuid>

namespace Orbel::UIUtil {

namespace {

// The text of each tag from start through end (or to the end of the HTML).
template<typename Visit>
void forEachTagText(const QString& html, QLatin1String start, QLatin1String end, Visit visit)
{
    qsizetype pos = html.indexOf(start);
    while (pos >= 0) {
        const qsizetype endPos = html.indexOf(end, pos);
        visit(endPos < 0 ? html.mid(pos) : html.mid(pos, endPos + end.size() - pos));
        pos = html.indexOf(start, pos + 1);
    }
}

template<typename Tag>
QList<Tag> findTags(const QString& html, QLatin1String start, QLatin1String end)
{
    QList<Tag> tags;
    forEachTagText(html, start, end, [&tags](const QString& tagText) {
        Tag tag;
        tag.parse(tagText);
        tags.append(tag);
    });
    return tags;
}

bool isOpeningBracket(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[');
}

bool isClosingBracket(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']');
}

} // namespace

QList<AnchorTag> findAnchorTags(const QString& html)
{
    return findTags<AnchorTag>(html, QLatin1String("<a"), QLatin1String("/>"));
}

QList<ImgTag> findImgTags(const QString& html)
{
    return findTags<ImgTag>(html, QLatin1String("<img"), QLatin1String(">"));
}

QStringList findImgTagTexts(const QString& html)
{
    QStringList texts;
    forEachTagText(html, QLatin1String("<img"), QLatin1String(">"),
                   [&texts](const QString& tagText) { texts.append(tagText); });
    return texts;
}

QList<LinkTag> findLinkTags(const QString& html)
{
    return findTags<LinkTag>(html, QLatin1String("<link"), QLatin1String(">"));
}

QList<XMLTag> htmlMetaTags(const QString& html)
{
    return findTags<XMLTag>(html, QLatin1String("<meta"), QLatin1String(">"));
}

QList<UuidAnchorTag> findUuidAnchorTags(const QString& html)
{
    QList<UuidAnchorTag> tags;
    forEachTagText(html, QLatin1String("<a"), QLatin1String(">"), [&tags](const QString& tagText) {
        UuidAnchorTag tag;
        tag.parse(tagText);
        if (tag.hasUuid())
            tags.append(tag);
    });
    return tags;
}

QString htmlTitle(const QString& html)
{
    // Searched without regard to case in the text itself: a lower-cased copy
    // can differ in length and so shift the positions.
    const qsizetype title = html.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (title < 0)
        return QString();
    const qsizetype headEnd = html.indexOf(QLatin1Char('>'), title + 6);
    if (headEnd < 0)
        return QString();
    const qsizetype start = headEnd + 1;
    const qsizetype end = html.indexOf(QLatin1String("</title>"), start, Qt::CaseInsensitive);
    return end < 0 ? html.mid(start) : html.mid(start, end - start);
}

QDate dateFromString(const QString& text)
{
    QDate date;
    for (Qt::DateFormat format : { Qt::ISODate, Qt::ISODateWithMs, Qt::RFC2822Date, Qt::TextDate }) {
        date = QDate::fromString(text, format);
        if (date.isValid())
            break;
    }
    return date;
}

QDateTime dateTimeFromString(const QString& text)
{
    QDateTime dateTime;
    for (Qt::DateFormat format : { Qt::ISODate, Qt::ISODateWithMs, Qt::RFC2822Date, Qt::TextDate }) {
        dateTime = QDateTime::fromString(text, format);
        if (dateTime.isValid())
            break;
    }
    return dateTime;
}

QString replaceIdeaLinkTexts(const QString& html, const QUuid& id, const QString& linkText)
{
    QString result = html;
    if (id.isNull())
        return result;
    // Titles come from documents: they must not add markup of their own.
    const QString escaped = linkText.toHtmlEscaped();

    for (qsizetype a = result.indexOf(QLatin1String("<a")); a >= 0;
         a = result.indexOf(QLatin1String("<a"), a + 1)) {
        const qsizetype h = result.indexOf(QLatin1Char('>'), a);
        if (h < 0)
            break; // an unclosed head holds no content
        UuidAnchorTag tag;
        tag.parse(result.mid(a, h - a + 1));
        if (tag.uuid() != id)
            continue;

        const qsizetype e = result.indexOf(QLatin1String("</a>"), h);
        if (e < 0 || e - h - 1 <= 0)
            continue;
        qsizetype m = h + 1;
        qsizetype n = e - h - 1;

        if (result.at(m) == QLatin1Char('<')) {
            const qsizetype tagEnd = result.indexOf(QLatin1Char('>'), m);
            if (tagEnd < 0 || tagEnd >= m + n)
                continue; // the leading tag does not end inside the link
            n -= tagEnd + 1 - m;
            m = tagEnd + 1;
        }
        if (n > 0 && result.at(m + n - 1) == QLatin1Char('>')) {
            const qsizetype tagStart = result.lastIndexOf(QLatin1Char('<'), m + n - 1);
            if (tagStart >= m)
                n = tagStart - m;
        }
        // Content made of tags alone (an image as the link) has no text to
        // replace, and the link stays as it is.
        if (n <= 0)
            continue;
        if (n >= 2 && isOpeningBracket(result.at(m)) && isClosingBracket(result.at(m + n - 1))) {
            m += 1;
            n -= 2;
        }
        result.replace(m, n, escaped);
    }
    return result;
}

QString replaceIdeaLinkIds(const QString& html, const QUuid& oldId, const QUuid& newId)
{
    QString result = html;
    // With equal ids a rewritten link would still carry the old id, and the
    // search, which restarts after each rewrite, would never end.
    if (oldId.isNull() || oldId == newId)
        return result;

    // Each rewrite fixes at least one anchor, and no rewrite adds anchors;
    // the bound keeps a text that defeats that reasoning from hanging.
    qsizetype rewritesLeft = result.count(QLatin1String("<a"));
    qsizetype a = result.indexOf(QLatin1String("<a"));
    while (a >= 0) {
        const qsizetype h = result.indexOf(QLatin1Char('>'), a);
        if (h < 0)
            break; // an unclosed head would swallow the rest of the text
        const QString head = result.mid(a, h - a + 1);
        UuidAnchorTag tag;
        tag.parse(head);
        if (tag.uuid() == oldId) {
            if (rewritesLeft-- <= 0)
                break;
            tag.setUuid(newId);
            result.replace(head, tag.toString());
            a = result.indexOf(QLatin1String("<a"));
        } else {
            a = result.indexOf(QLatin1String("<a"), a + 1);
        }
    }
    return result;
}

QString replaceIdeaLinkIds(const QString& html, const QMap<QUuid, QUuid>& oldToNew)
{
    if (oldToNew.isEmpty())
        return html;
    // Built piece by piece: html up to done is in result already. Every
    // head is looked at once and rewritten at most once.
    QString result;
    qsizetype done = 0;
    const QLatin1String start("<a");
    qsizetype a = html.indexOf(start);
    while (a >= 0) {
        const qsizetype h = html.indexOf(QLatin1Char('>'), a);
        if (h < 0)
            break; // an unclosed head would swallow the rest of the text
        UuidAnchorTag tag;
        tag.parse(html.mid(a, h - a + 1));
        const QUuid oldId = tag.uuid();
        const auto entry = oldId.isNull() ? oldToNew.constEnd() : oldToNew.constFind(oldId);
        if (entry != oldToNew.constEnd() && entry.value() != oldId) {
            tag.setUuid(entry.value());
            result += QStringView(html).mid(done, a - done);
            result += tag.toString();
            done = h + 1;
            a = html.indexOf(start, done);
        } else {
            a = html.indexOf(start, a + 1);
        }
    }
    if (done == 0)
        return html;
    result += QStringView(html).mid(done);
    return result;
}

QUrl replaceUuidInUrlFragment(const QUrl& url, const QMap<QUuid, QUuid>& oldToNew)
{
    constexpr qsizetype idLength = 36; // without braces
    const QString fragment = url.fragment();
    if (oldToNew.isEmpty() || fragment.size() < idLength)
        return url;
    const auto dashesAt = [](QStringView text) {
        return text.at(8) == QLatin1Char('-') && text.at(13) == QLatin1Char('-') && text.at(18) == QLatin1Char('-')
               && text.at(23) == QLatin1Char('-');
    };
    QString result;
    qsizetype done = 0;
    qsizetype i = 0;
    while (i + idLength <= fragment.size()) {
        const QStringView window = QStringView(fragment).mid(i, idLength);
        if (dashesAt(window)) {
            const QUuid id = QUuid::fromString(window);
            const auto entry = id.isNull() ? oldToNew.constEnd() : oldToNew.constFind(id);
            // Only the text form the one-pair rewrite replaces.
            if (entry != oldToNew.constEnd() && window == toString(id)) {
                result += QStringView(fragment).mid(done, i - done);
                result += toString(entry.value());
                i += idLength;
                done = i;
                continue;
            }
        }
        ++i;
    }
    if (done == 0)
        return url;
    result += QStringView(fragment).mid(done);
    QUrl rewritten = url;
    rewritten.setFragment(result, QUrl::TolerantMode);
    return rewritten;
}

QUrl replaceUuidInUrlFragment(const QUrl& url, const QUuid& oldId, const QUuid& newId)
{
    QString fragment = url.fragment();
    const QString oldText = toString(oldId);
    if (!fragment.contains(oldText))
        return url;
    fragment.replace(oldText, toString(newId));
    QUrl result = url;
    result.setFragment(fragment, QUrl::TolerantMode);
    return result;
}

} // namespace Orbel::UIUtil
