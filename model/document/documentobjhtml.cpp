// DocumentObj's HTML head, style sheet and reference lists.
#include "model/document/documentobj.h"

#include "core/uiutil/binarytext.h"
#include "media/markup/htmlcleanup.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QImage>
#include <QUrl>

#include <functional>

namespace Orbel::Document {

namespace {

// The style the page is written in; none without settings or without one.
const TextViewStyle* textViewStyleOf(const DocumentSettings* settings)
{
    // Callers must expect null and then fall back to an empty style rather than read through the
    // pointer.
    return settings ? settings->textViewStyle() : nullptr;
}

// Every node of the trees of the layer's central ideas, in document order:
// each tree depth-first, each idea after its up-link.
void forEachTreeNode(Node* documentNode, int layer, const std::function<void(DrawableNode*)>& visit)
{
    // Without a document node nothing is visited, so the lists built on this walk come out empty.
    if (!documentNode)
        return;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, documentNode); !it.atEnd(); it.next(0)) {
        IdeaNode* central = ideaNodeCast(it.currentNode());
        // A node that is no idea gives null from the cast and is passed over, as are null entries
        // of the subtree list below.
        if (!central)
            continue;
        const QList<DrawableNode*> nodes = central->subtreeNodes(layer, false);
        for (DrawableNode* node : nodes) {
            if (node)
                visit(node);
        }
    }
}

} // namespace

// Font and colour of the running text as bare declarations without a selector, so that the same
// text serves inside the rules of textViewStyleSheet and in the body element's style attribute.
QString DocumentObj::textViewBodyStyle() const
{
    const TextViewStyle* style = textViewStyleOf(m_documentSettings.data());
    if (!style)
        return {};
    return UIUtil::cssFontDeclarations(style->textViewTextFont()) + QLatin1Char(' ')
        + UIUtil::cssColorDeclaration(style->textViewTextColor());
}

// Builds the rules for body, p, pn and h1 to h9 from the settings' style; empty without a style,
// and then the link rule is left out as well.
QString DocumentObj::textViewStyleSheet(bool withLinkColour) const
{
    const TextViewStyle* style = textViewStyleOf(m_documentSettings.data());
    if (!style)
        return {};
    // The same declarations go into the body, p and pn rules, so the text keeps its font and
    // colour whichever element holds it.
    const QString body = textViewBodyStyle();
    // A percentage. 150 gives "line-height: 150%;", while a value below 100, such as 90, gives no
    // rule and leaves the spacing to the viewer.
    const int lineHeight = style->textViewLineHeight();
    const QString lineHeightRule
        = lineHeight >= 100 ? QStringLiteral("line-height: %1%;").arg(lineHeight) : QString();

    QString sheet = QStringLiteral("body { %1 }\n").arg(body);
    // All three values go in with one arg call, which substitutes them in a single pass, so a
    // percent sign in a font name is not taken for a placeholder.
    sheet += QStringLiteral("p { %1 text-indent: %2px; %3 }\n")
                 .arg(body, QString::number(style->textViewParagraphIndent()), lineHeightRule);
    // Same font and line height as p, but without the first-line indent.
    sheet += QStringLiteral("pn { %1 %2 }\n").arg(body, lineHeightRule);
    // Heading elements count from 1 and the style's headings from 0, so h1 takes entry 0 and h9
    // entry 8.
    for (int level = 1; level <= 9; ++level) {
        sheet += QStringLiteral("h%1 { %2 %3 }\n")
                     .arg(QString::number(level),
                          UIUtil::cssFontDeclarations(style->textViewHeadingFont(level - 1)),
                          UIUtil::cssColorDeclaration(style->textViewHeadingColor(level - 1)));
    }
    if (withLinkColour)
        sheet += QStringLiteral("a { color: #0000FF; }\n");
    return sheet;
}

// Puts together everything in front of the page's content. Title, author and notes are plain text
// and are escaped here, so callers must not escape them first; each one that is empty leaves its
// element out.
QString DocumentObj::textViewHtmlHead(const QString& title, const QString& author, const QString& notes,
                                      TextViewHtmlFlags flags, const QString& styleSheet,
                                      const QString& bodyStyle)
{
    // The page declares UTF-8, so whoever saves the text must write it in that encoding.
    static const QString contentType
        = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
    const QString titleElement
        = title.isEmpty() ? QString() : QStringLiteral("<title>%1</title>").arg(title.toHtmlEscaped());
    QString metaTags;
    if (flags & MetaTags) {
        if (!author.isEmpty())
            metaTags += QStringLiteral("<meta name=\"author\" content=\"%1\" />").arg(author.toHtmlEscaped());
        if (!notes.isEmpty())
            metaTags += QStringLiteral("<meta name=\"description\" content=\"%1\" />").arg(notes.toHtmlEscaped());
    }
    if (!(flags & StyleSheet))
        return QStringLiteral("<html><head>") + titleElement + contentType + metaTags + QStringLiteral("</head>");
    // The style text is built from escaped pieces (font families are
    // stripped of what could end the rule or the element); the attribute
    // value is escaped once more for its quotes.
    return QStringLiteral("<html><head>") + titleElement + contentType + metaTags
        + QStringLiteral("<style type=\"text/css\">") + styleSheet + QStringLiteral("</style></head>")
        + QStringLiteral("<body style=\"%1\">").arg(bodyStyle.toHtmlEscaped());
}

// Turns a fragment of HTML into a whole page: strips the wrapper tags it may carry, puts the head
// in front, closes the page and, when asked, embeds the pictures.
QString DocumentObj::wrapTextViewHtml(const QString& body, TextViewHtmlFlags flags) const
{
    QString cleaned = body;
    // Only these exact lower-case spellings go; a tag with attributes stays. The empty paragraph
    // comes last because removing the others can create one: "<p><body></p>" first becomes
    // "<p></p>" and is then removed.
    static const char* const strayTags[] = { "<html>", "</html>", "<body>", "</body>", "<p></p>" };
    for (const char* tag : strayTags)
        cleaned.remove(QLatin1String(tag), Qt::CaseSensitive);

    // The style texts are built only when they will be used, since textViewHtmlHead ignores both
    // without the StyleSheet flag.
    const bool withStyle = flags & StyleSheet;
    const QString head = textViewHtmlHead(title(), author(), notes(), flags,
                                          withStyle ? textViewStyleSheet(flags & LinkAnchors) : QString(),
                                          withStyle ? textViewBodyStyle() : QString());
    const QString html = head + cleaned + QStringLiteral("</body></html>");
    return (flags & EmbedImages) ? embedImagesAsDataUris(html) : html;
}

// Replaces the source of each picture the document holds by its PNG data. Only an img element with
// src as its first attribute, spelled exactly as below, is found; sources unknown to the document
// stay as they are.
QString DocumentObj::embedImagesAsDataUris(const QString& html) const
{
    static const QLatin1String imageStart("<img src=\"");
    QString result = html;
    qsizetype position = 0;
    for (;;) {
        const qsizetype found = result.indexOf(imageStart, position, Qt::CaseSensitive);
        if (found < 0)
            break;
        const qsizetype sourceStart = found + imageStart.size();
        const qsizetype sourceEnd = result.indexOf(QLatin1Char('"'), sourceStart);
        // No quote follows at all, so no further image start can follow either, and the next
        // search ends the loop.
        if (sourceEnd < 0) {
            position = sourceStart;
            continue;
        }
        // Looked up and fetched by the same URL, so that a source with
        // escapes finds the picture it was found by.
        const QUrl url(result.mid(sourceStart, sourceEnd - sourceStart));
        if (!hasImage(url)) {
            position = sourceEnd + 1;
            continue;
        }
        // A picture that cannot be written leaves nothing behind the comma.
        const QImage picture = image(url);
        const QString dataUri
            = QStringLiteral("data:image/png;base64,") + UIUtil::imageToBase64(&picture, QStringLiteral("PNG"));
        result.replace(sourceStart, sourceEnd - sourceStart, dataUri);
        // Goes on behind the inserted data, since the text has changed length and the old
        // sourceEnd no longer fits; the long base64 text is not searched again.
        position = sourceStart + dataUri.size();
    }
    return result;
}

// Pairs each idea's id with its bibliographic record, in the order of forEachTreeNode. Ideas with
// an empty record are left out, as are ideas outside the trees of the layer's central ideas.
QList<QPair<QUuid, BibRefLib::BibRefStruct>> DocumentObj::bibReferenceList(int layer) const
{
    QList<QPair<QUuid, BibRefLib::BibRefStruct>> references;
    forEachTreeNode(documentNode(), layer, [&references](DrawableNode* node) {
        const IdeaNode* idea = ideaNodeCast(node);
        if (!idea)
            return;
        const BibRefLib::BibRefStruct record = idea->bibRef();
        if (!record.isEmpty())
            references.append({ idea->id(), record });
    });
    return references;
}

QList<QUuid> DocumentObj::referenceIdeaIds(int layer) const
{
    QList<QUuid> ids;
    forEachTreeNode(documentNode(), layer, [&ids](DrawableNode* node) {
        // Goes by the node's type alone, so unlike bibReferenceList it also lists a reference idea
        // whose record is empty.
        if (node->isOfType(Node::ReferenceIdeaType))
            ids.append(node->id());
    });
    return ids;
}

} // namespace Orbel::Document
