// HTML from the clipboard, web pages and stored notes, read by the program's
// own scanners: plain text and entities, tags cut out by the tag finders and
// parsed as tags, the split at headings and the styles read from spans, the
// clean-up edits, the filter of what a browser would run, and the browser
// fragments that paste as an image or link. A body's word count taken
// without a document must be the count of the document's text.
#include "core/util/htmltext.h"
#include "core/util/wordcount.h"
#include "fuzz/fuzzsupport.h"
#include "media/markup/activehtml.h"
#include "media/markup/anchortag.h"
#include "media/markup/clipboardfragments.h"
#include "media/markup/htmlcleanup.h"
#include "media/markup/htmlheadingsplit.h"
#include "media/markup/htmltagfinders.h"
#include "media/markup/imgtag.h"
#include "media/markup/linktag.h"
#include "media/markup/uuidanchortag.h"
#include "media/markup/xmltag.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

using namespace Orbel;

namespace {

// Drives the character, tag and end-tag readers the way a reader of rich
// text does: characters until a tag starts, then the tag or end tag.
void scan(const QString& html, bool preformatted)
{
    const QChar* text = html.constData();
    const int length = int(html.size());
    int pos = 0;
    while (pos < length) {
        if (Util::readHtmlChar(text, length, pos, preformatted) != 0)
            continue;
        // A null character in the text reads as itself.
        if (pos >= length || text[pos - 1] != QLatin1Char('<'))
            continue;
        int tag = pos - 1;
        if (Util::htmlCharIs(text, length, pos, QLatin1Char('/'))) {
            (void)Util::readHtmlEndTag(text, length, tag);
        } else {
            QMap<QString, QString> attributes;
            bool emptyTag = false;
            (void)Util::readHtmlTag(text, length, tag, attributes, emptyTag);
        }
        // A tag reader that does not move past the "<" would make its callers
        // loop for ever.
        if (tag <= pos - 1) {
            std::fprintf(stderr, "tag reader stayed at %d\n", pos - 1);
            std::abort();
        }
        pos = tag;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts and the rich-text document need the GUI application.
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString html = QString::fromUtf8(Fuzz::bytesOf(data, size));

    (void)Util::htmlToPlainText(html);
    scan(html, false);
    scan(html, true);
    {
        UIUtil::XMLTag tag;
        if (tag.parse(html))
            (void)UIUtil::XMLTag(tag.toString());
    }

    for (const UIUtil::AnchorTag& tag : UIUtil::findAnchorTags(html))
        (void)tag.href();
    for (const UIUtil::ImgTag& tag : UIUtil::findImgTags(html)) {
        (void)tag.align();
        (void)tag.toString(QStringLiteral("/tmp"));
    }
    for (const UIUtil::LinkTag& tag : UIUtil::findLinkTags(html))
        (void)tag.href();
    (void)UIUtil::htmlMetaTags(html);
    (void)UIUtil::findUuidAnchorTags(html);
    (void)UIUtil::htmlTitle(html);
    (void)UIUtil::dateTimeFromString(html);

    QStringList titles;
    QList<QFont> fonts;
    QList<QColor> colors;
    QStringList bodies;
    QList<int> levels;
    (void)UIUtil::splitHtmlAtHeadings(html, titles, fonts, colors, bodies, levels);
    (void)UIUtil::fontFromHtmlSpan(html);
    (void)UIUtil::colorFromHtmlSpan(html);
    (void)UIUtil::fontFromCss(html, QFont());

    (void)UIUtil::removeEmptyFormatting(html);
    (void)UIUtil::stripTagAttributes(html, QStringLiteral("p"), {QStringLiteral("style")});
    (void)UIUtil::htmlBodyContent(html);
    {
        // What the filter leaves holds nothing more for it to remove.
        const QString safe = UIUtil::removeActiveHtml(html);
        if (UIUtil::removeActiveHtml(safe) != safe) {
            std::fprintf(stderr, "filtered text changed when filtered again\n");
            std::abort();
        }
    }

    {
        const int simple = Util::countSimpleHtmlWords(html);
        const int written = Util::countDocumentHtmlWords(html);
        if (simple >= 0 || written >= 0) {
            QTextDocument document;
            document.setHtml(html);
            const int words = Util::countWords(document.toPlainText());
            if ((simple >= 0 && simple != words) || (written >= 0 && written != words)) {
                std::fprintf(stderr, "body counted as %d and %d words without a document, %d with one\n", simple,
                             written, words);
                std::abort();
            }
        }
    }

    (void)UIUtil::dataUriImageFromHtmlFragment(html);
    (void)UIUtil::imageUrlFromHtmlFragment(html);
    (void)UIUtil::anchorUrlFromHtmlFragment(html);
    return 0;
}
