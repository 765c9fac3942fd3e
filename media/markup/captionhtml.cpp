#include "media/markup/captionhtml.h"

#include "core/uiutil/xmlescape.h"

#include <QStringList>
#include <QStringView>

namespace Orbel::UIUtil {

namespace {

// The kept tag at the start of rest: its lower-case name, whether it closes
// and its length; a length of 0 when rest does not start with one.
struct KeptTag
{
    QString name;
    bool closing = false;
    qsizetype length = 0;
};

KeptTag keptTagAt(QStringView rest)
{
    static const QStringView names[] = { u"strong", u"sub", u"sup", u"em", u"b", u"i", u"u" };
    if (rest.size() < 3 || rest.front() != u'<')
        return {};
    qsizetype at = 1;
    const bool closing = rest.at(at) == u'/';
    if (closing)
        ++at;
    for (QStringView name : names) {
        const qsizetype end = at + name.size();
        if (end < rest.size() && rest.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && rest.at(end) == u'>')
            return { name.toString(), closing, end + 1 };
    }
    return {};
}

} // namespace

QString captionToHtml(const QString& caption)
{
    // Kept tags stay properly nested: a closing tag that does not close the
    // innermost open one is escaped, and tags left open are closed at the
    // end.
    QString html;
    html.reserve(caption.size());
    QStringList open;
    qsizetype plainStart = 0;
    qsizetype at = 0;
    while (at < caption.size()) {
        const KeptTag tag = caption.at(at) == u'<' ? keptTagAt(QStringView(caption).mid(at)) : KeptTag();
        if (tag.length == 0 || (tag.closing && (open.isEmpty() || open.constLast() != tag.name))) {
            ++at;
            continue;
        }
        html += escapeXmlEntities(caption.mid(plainStart, at - plainStart));
        if (tag.closing) {
            open.removeLast();
            html += QStringLiteral("</") + tag.name + u'>';
        } else {
            open.append(tag.name);
            html += u'<' + tag.name + u'>';
        }
        at += tag.length;
        plainStart = at;
    }
    html += escapeXmlEntities(caption.mid(plainStart));
    while (!open.isEmpty())
        html += QStringLiteral("</") + open.takeLast() + u'>';
    return html;
}

} // namespace Orbel::UIUtil
