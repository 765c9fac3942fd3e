// DocumentObj's text view: one layer as one numbered HTML text, its
// citations and cross-references resolved, and its pagination.
#include "model/document/documentobj.h"

#include "core/global/ideanodetypes.h"
#include "core/util/stringhelpers.h"
#include "core/util/uuidkey.h"
#include "media/markup/activehtml.h"
#include "media/markup/htmlcleanup.h"
#include "media/markup/uuidanchortag.h"
#include "media/markup/xmltag.h"
#include "model/bibref/bibrefstructtemp.h"
#include "model/bibref/citationtext.h"
#include "model/idea/ideanode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/textviewstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLoggingCategory>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

namespace Orbel::Document {

namespace {

Q_LOGGING_CATEGORY(textViewLog, "orbel.model.textview")

// Line breaks before a heading move it at most one page further; a document
// is laid out again at most this often before the pagination gives up.
constexpr int maxPaginationRestarts = 2000;

QList<IdeaNode*> ideaChildren(const Node* documentNode)
{
    QList<IdeaNode*> ideas;
    if (!documentNode)
        return ideas;
    const QList<Node*> children = documentNode->childNodesOfType(Node::IdeaNodeType);
    ideas.reserve(children.size());
    for (Node* child : children) {
        if (IdeaNode* idea = ideaNodeCast(child))
            ideas.append(idea);
    }
    return ideas;
}

// The central ideas of the layer that the text view shows, in order.
QList<IdeaNode*> shownCentralIdeas(const Node* documentNode, int layer)
{
    QList<IdeaNode*> centrals;
    if (!documentNode)
        return centrals;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, documentNode); !it.atEnd(); it.next(0)) {
        IdeaNode* central = ideaNodeCast(it.currentNode());
        if (central && central->showInTextView(layer))
            centrals.append(central);
    }
    return centrals;
}

bool isShownIdea(const DrawableNode* node, int layer)
{
    return node && node->isOfType(Node::IdeaNodeType) && node->showInTextView(layer);
}

// Ideas, not reference ideas.
bool isPreparedIdea(const DrawableNode* node)
{
    return node && node->isOfType(Node::IdeaNodeType) && !node->isOfType(Node::ReferenceIdeaType);
}

QString plainTextOf(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// The inner HTML of what an idea shows in the text: only the body, whatever
// kind wrote it, and nothing a browser would run (the text goes into
// exported pages, and a document may come from anywhere).
QString bodyContent(const QString& html)
{
    return UIUtil::removeActiveHtml(
        UIUtil::htmlBodyContent(UIUtil::removeHtmlElements(html, QStringLiteral("head"))));
}

int contentFlags(DocumentObj::TextViewHtmlFlags flags)
{
    return (flags & DocumentObj::LinkAnchors) ? IdeaNode::ContentWithLinks : 0;
}

void setCommonFields(IdeaNode* idea, int layer, DocumentObj::TextViewHtmlFlags flags)
{
    idea->setCachedHeadingHtml(idea->textViewHeadingHtml(layer, true, flags & DocumentObj::LinkAnchors, true,
                                                         flags & DocumentObj::ParagraphHeadings));
    idea->setCachedTitle(idea->title());
}

void setContent(IdeaNode* idea, const QString& html, bool ready)
{
    idea->setCachedContentHtml(html);
    idea->setCachedPlainText(plainTextOf(html));
    idea->setCachedContentReady(ready);
}

// The working data of one central idea's citations.
struct CitationContext
{
    const BibStyle* style = nullptr;
    QList<BibRefStructTemp> references;
    Util::UuidHash<IdeaNode*> crossReferences;
    AmbiguousAuthorNames ambiguous;
};

// When every link of a group is a citation and only separators stand
// between them, the citation takes the place of the whole group, so that no
// stray ", " or ";" is left where the other links were.
bool replaceWholeGroup(QString& html, const QStringList& anchors, const QString& citation, qsizetype citations)
{
    if (anchors.size() < 2 || citations != anchors.size())
        return false;
    const qsizetype start = html.indexOf(anchors.first());
    if (start < 0)
        return false;
    qsizetype end = start + anchors.first().size();
    for (qsizetype i = 1; i < anchors.size(); ++i) {
        const qsizetype next = html.indexOf(anchors.at(i), end);
        if (next < 0)
            return false;
        for (qsizetype c = end; c < next; ++c) {
            const QChar ch = html.at(c);
            if (!ch.isSpace() && ch != QLatin1Char(',') && ch != QLatin1Char(';'))
                return false;
        }
        end = next + anchors.at(i).size();
    }
    html.replace(start, end - start, citation);
    return true;
}

// Citation links next to each other become one citation in the style; links
// to other ideas become their labels. Other links stay as they are.
QString resolveCitations(int layer, const QString& html, const CitationContext& context)
{
    static const QList<QChar> separators{ QLatin1Char(','), QLatin1Char(';'), QLatin1Char(' ') };
    static const QList<QPair<QChar, QChar>> brackets{ { QLatin1Char('('), QLatin1Char(')') },
                                                      { QLatin1Char('{'), QLatin1Char('}') },
                                                      { QLatin1Char('['), QLatin1Char(']') } };
    QString result = html;
    const QList<BibRefLib::CitationAnchorGroup> groups
        = BibRefLib::groupCitationAnchors(html, plainTextOf(html), separators, brackets);
    const int sortOrder = context.style->sortOrder();
    for (const BibRefLib::CitationAnchorGroup& group : groups) {
        const bool inBrackets = group.second;
        QList<QPair<BibRefStructTemp, QString>> citations;
        QList<QPair<const IdeaNode*, QString>> crossReferences;
        for (const QString& anchorText : group.first) {
            const UIUtil::UuidAnchorTag tag{ UIUtil::XMLTag(anchorText) };
            const QUuid id = tag.uuid();
            if (id.isNull())
                continue;
            // A table or image is named by its label even when it carries a
            // record of its own.
            if (const IdeaNode* referenced = context.crossReferences.value(id)) {
                crossReferences.append({ referenced, anchorText });
                continue;
            }
            const int index = indexOfIdea(context.references, id);
            if (index >= 0)
                citations.append({ context.references.at(index), anchorText });
        }
        if (!citations.isEmpty()) {
            // Passes over neighbours until nothing moves: the citation takes
            // the place of the link whose reference sorts first.
            for (bool exchanged = true; exchanged;) {
                exchanged = false;
                for (qsizetype i = 0; i + 1 < citations.size(); ++i) {
                    if (citations.at(i).first.sortsAfter(citations.at(i + 1).first, sortOrder)) {
                        citations.swapItemsAt(i, i + 1);
                        exchanged = true;
                    }
                }
            }
            QList<BibRefStructTemp> records;
            records.reserve(citations.size());
            for (const auto& citation : std::as_const(citations))
                records.append(citation.first);
            const QString text
                = citationText(context.style, records, inBrackets ? CitationMode::Indirect : CitationMode::Direct,
                               context.ambiguous.surnames, context.ambiguous.keys);
            if (!replaceWholeGroup(result, group.first, text, citations.size())) {
                result = Util::replaceFirstOccurrence(result, citations.first().second, text);
                for (qsizetype i = 1; i < citations.size(); ++i)
                    result = Util::removeFirstOccurrence(result, citations.at(i).second);
            }
        }
        for (const auto& crossReference : std::as_const(crossReferences)) {
            // An idea without a label (a hyperlink idea, say) keeps the link,
            // so that the linked words stay in the text.
            const QString label = crossReference.first->numberLabel(layer, inBrackets);
            if (!label.isEmpty())
                result = Util::replaceFirstOccurrence(result, crossReference.second, label);
        }
    }
    return result;
}

// One central idea's reference list and cross-references: every cited idea
// of its tree in order of first citation, images and tables with a record
// where they stand.
CitationContext collectCitations(const IdeaNode* central, const QList<DrawableNode*>& nodes, int layer,
                                 const Node* documentNode, const BibStyle* style)
{
    CitationContext context;
    context.style = style;

    Util::UuidSet captioned;
    for (const DrawableNode* node : nodes) {
        if (!isShownIdea(node, layer))
            continue;
        if (!node->isOfType(Node::ImageIdeaType) && !node->isOfType(Node::TableIdeaType))
            continue;
        const IdeaNode* idea = constIdeaNodeCast(node);
        if (idea && !idea->bibRef().isEmpty())
            captioned.insert(idea->id());
    }

    QList<QUuid> cited;
    for (const DrawableNode* node : nodes) {
        if (!isShownIdea(node, layer))
            continue;
        const IdeaNode* idea = constIdeaNodeCast(node);
        if (!idea)
            continue;
        const QList<QUuid> referenced = idea->storedReferencedNodeIds(layer);
        for (const QUuid& id : referenced) {
            if (!captioned.contains(id))
                cited.append(id);
        }
        const int kind = idea->ideaType();
        if ((kind == IdeaNodeTypes::Table || kind == IdeaNodeTypes::Image) && !idea->bibRef().isEmpty()
            && !cited.contains(idea->id()))
            cited.append(idea->id());
    }

    QList<BibRefStructTemp> references;
    Util::UuidSet taken;
    for (const QUuid& id : std::as_const(cited)) {
        IdeaNode* idea = ideaNodeCast(documentNode->findDescendantById(id));
        if (!idea || idea->constCentralIdea(layer) != central)
            continue;
        const BibRefLib::BibRefStruct record = idea->bibRef();
        if (!record.isEmpty() && !taken.contains(id)) {
            taken.insert(id);
            references.append(BibRefStructTemp(id, record, style));
        }
        if (!idea->isReferenceIdea() && !context.crossReferences.contains(id))
            context.crossReferences.insert(id, idea);
    }
    context.ambiguous = collectAmbiguousAuthorNames(references, style);
    context.references = prepareReferenceList(references, style);
    return context;
}

void prepareWithCitations(IdeaNode* central, int layer, DocumentObj::TextViewHtmlFlags flags,
                          const Node* documentNode, const BibStyle* style)
{
    const QList<DrawableNode*> nodes = central->subtreeNodesOnLayer(layer, false);
    const CitationContext context = collectCitations(central, nodes, layer, documentNode, style);
    const int withLinks = contentFlags(flags);

    for (DrawableNode* node : nodes) {
        if (!isPreparedIdea(node))
            continue;
        IdeaNode* idea = ideaNodeCast(node);
        if (!idea)
            continue;
        setCommonFields(idea, layer, flags);
        const int kind = idea->ideaType();
        idea->setCachedShowHeading(((flags & DocumentObj::AllIdeaTitles) || idea->showTitleInTextView(layer))
                                   && !IdeaNodeTypes::isCaptionedType(kind));
        if (kind == IdeaNodeTypes::Text) {
            const QString html = bodyContent(idea->contentHtml(layer, withLinks));
            setContent(idea, resolveCitations(layer, html, context), true);
        } else if (kind == IdeaNodeTypes::Bib) {
            setContent(idea, idea->bibliographyTableHtml(layer, style, context.references), true);
        } else {
            BibRefStructTemp record;
            if ((kind == IdeaNodeTypes::Table || kind == IdeaNodeTypes::Image) && !idea->bibRef().isEmpty()) {
                const int index = indexOfIdea(context.references, idea->id());
                if (index >= 0)
                    record = context.references.at(index);
            }
            record.setStyle(style);
            const QString citation = citationText(style, { record }, CitationMode::Indirect,
                                                  context.ambiguous.surnames, context.ambiguous.keys);
            setContent(idea, bodyContent(idea->contentHtml(layer, withLinks, citation)), true);
        }
    }
}

void prepareSimply(IdeaNode* central, int layer, DocumentObj::TextViewHtmlFlags flags)
{
    const QList<DrawableNode*> nodes = central->subtreeNodesOnLayer(layer, false);
    for (DrawableNode* node : nodes) {
        if (!isShownIdea(node, layer) || !isPreparedIdea(node))
            continue;
        IdeaNode* idea = ideaNodeCast(node);
        if (!idea)
            continue;
        setCommonFields(idea, layer, flags);
        idea->setCachedShowHeading(true);
        setContent(idea, bodyContent(idea->contentHtml(layer, contentFlags(flags))),
                   !(flags & DocumentObj::HeadingsOnly));
    }
}

// The names of the anchors that start in the block, in order.
QStringList blockAnchorNames(const QTextBlock& block)
{
    QStringList names;
    if (block.charFormat().isAnchor())
        names += block.charFormat().anchorNames();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.isAnchor())
            names += format.anchorNames();
    }
    return names;
}

} // namespace

void DocumentObj::prepareTextViewHtml(int layer, TextViewHtmlFlags flags)
{
    Node* documentNode = this->documentNode();
    const QList<IdeaNode*> ideas = ideaChildren(documentNode);
    for (IdeaNode* idea : ideas) {
        idea->setCachedHeadingHtml(QString());
        idea->setCachedContentHtml(QString());
        idea->setCachedTitle(QString());
        idea->setCachedPlainText(QString());
        idea->setCachedShowHeading(true);
        idea->setCachedContentReady(true);
    }
    if (!documentNode)
        return;

    const DocumentSettings* settings = m_documentSettings.data();
    const bool simple = !settings || (flags & HeadingsOnly);
    const BibStyle* style = simple ? nullptr : settings->bibStyle();
    if (!simple && !style)
        return;

    const QList<IdeaNode*> centrals = shownCentralIdeas(documentNode, layer);
    for (IdeaNode* central : centrals) {
        if (simple)
            prepareSimply(central, layer, flags);
        else
            prepareWithCitations(central, layer, flags, documentNode, style);
    }
}

QString DocumentObj::textViewHtml(int layer, TextViewHtmlFlags flags)
{
    prepareTextViewHtml(layer, flags);
    QString body;
    const QList<IdeaNode*> centrals = shownCentralIdeas(documentNode(), layer);
    for (IdeaNode* central : centrals) {
        const QList<DrawableNode*> nodes = central->subtreeNodes(layer, false);
        for (DrawableNode* node : nodes) {
            if (!isShownIdea(node, layer))
                continue;
            const IdeaNode* idea = constIdeaNodeCast(node);
            if (!idea)
                continue;
            body += idea->cachedShowHeading() ? idea->cachedHeadingHtml() : QStringLiteral("<br>\n");
            if (!(flags & HeadingsOnly))
                body += idea->cachedContentHtml();
        }
    }
    return wrapTextViewHtml(body, flags);
}

void DocumentObj::fillTextDocument(QTextDocument* document, int layer, const QSize& pageSize,
                                   TextViewHtmlFlags flags)
{
    if (!document)
        return;
    document->clear();
    document->setDefaultStyleSheet(textViewStyleSheet(false));
    document->setUndoRedoEnabled(false);
    document->setHtml(textViewHtml(layer, flags | StyleSheet));
    addResourcesToDocument(document, pageSize);
}

namespace {

// The formats of a block of <br>s between paragraphs.
struct LineBreakFormats
{
    bool valid = false;
    QTextBlockFormat block;
    QTextCharFormat blockChar;
    QTextCharFormat text;
};

LineBreakFormats lineBreakFormats(const DocumentObj& owner, DocumentObj::TextViewHtmlFlags flags)
{
    // The formats the HTML reader gives a <br> between two paragraphs.
    QTextDocument probe;
    probe.setDefaultStyleSheet(owner.textViewStyleSheet(false));
    probe.setHtml(owner.wrapTextViewHtml(QStringLiteral("<p>a</p><br><p>b</p>"), flags));
    LineBreakFormats formats;
    const QTextBlock breaks = probe.begin().next();
    formats.valid = probe.blockCount() == 3 && breaks.text() == QString(QChar::LineSeparator);
    if (formats.valid) {
        formats.block = breaks.blockFormat();
        formats.blockChar = breaks.charFormat();
        formats.text = breaks.begin().fragment().charFormat();
    }
    return formats;
}

// Whether the text is paragraphs alone, without tables or lists.
bool isPlainFlow(const QTextDocument& document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            return false;
    }
    return true;
}

// Adds one <br> before the heading block as the HTML reader would have;
// the characters added, or 0 where the text must be laid out anew.
int addHeadingBreak(QTextDocument* document, const QTextBlock& heading, const IdeaNode* idea,
                                 const LineBreakFormats& formats)
{
    // Pictures and tables take their breaks in their content as well.
    const int kind = idea->ideaType();
    if (!formats.valid || kind == IdeaNodeTypes::Image || kind == IdeaNodeTypes::Table)
        return 0;
    const QTextBlock previous = heading.previous();
    if (!previous.isValid() || previous.textList() || heading.textList())
        return 0;
    QTextCursor cursor(document);
    cursor.setPosition(previous.position() + previous.length() - 1);
    if (cursor.currentFrame() != QTextCursor(heading).currentFrame() || cursor.currentTable())
        return 0;
    const QString text = previous.text();
    const bool breaksOnly
        = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QChar::LineSeparator; });
    // The <br>s before a heading make one block of line breaks; the reader
    // adds a further one to a block of them before the heading.
    if (breaksOnly) {
        cursor.insertText(QString(QChar::LineSeparator));
        return 1;
    }
    cursor.insertBlock(formats.block, formats.blockChar);
    cursor.insertText(QString(QChar::LineSeparator), formats.text);
    return 2;
}

} // namespace

void DocumentObj::paginateTextView(const QRect& pageRect, int layer)
{
    Node* documentNode = this->documentNode();
    const DocumentSettings* settings = m_documentSettings.data();
    if (!documentNode || !settings)
        return;

    const QList<IdeaNode*> ideas = ideaChildren(documentNode);
    for (IdeaNode* idea : ideas) {
        idea->setPrintPageNo(0);
        idea->setPrintPageBreaks(0);
        idea->setPrintScale(1.0);
    }

    const TextViewStyle* style = settings->textViewStyle();
    const QRect body = style ? style->pageBodyRect(pageRect) : pageRect;
    const int height = body.height();

    for (IdeaNode* idea : ideas) {
        if (!idea->isOfType(Node::ImageIdeaType, true))
            continue;
        const int pictureHeight = idea->image().height();
        if (pictureHeight > 0.5 * height)
            idea->setPrintScale(0.5 * height / pictureHeight);
    }

    constexpr TextViewHtmlFlags flags = LinkAnchors | ParagraphHeadings | StyleSheet;
    const LineBreakFormats breakFormats = lineBreakFormats(*this, flags);
    // Each break moves a heading down by about a line; a page's worth of
    // lines is as far as a heading can need to go. A heading's break goes
    // into the laid-out text where the HTML would put it, and the layout
    // follows from there on; any other break (a picture's or a table's,
    // whose HTML takes it in more than one place) lays the text out anew.
    Util::UuidHash<int> breaksAdded;
    int maxBreaksPerIdea = 1;
    int restarts = 0;
    for (bool restart = true; restart;) {
        restart = false;
        QTextDocument document;
        fillTextDocument(&document, layer, body.size(), flags);
        document.setPageSize(body.size());
        const double lineSpacing = QFontMetricsF(document.defaultFont()).lineSpacing();
        maxBreaksPerIdea = std::max(1, int(std::ceil(height / std::max(1.0, lineSpacing))));
        QAbstractTextDocumentLayout* layout = document.documentLayout();
        if (!layout)
            break;
        // Tables and lists in the text are laid out again whole after each
        // break: their layout after a change in place was seen to differ.
        LineBreakFormats formats = breakFormats;
        formats.valid = formats.valid && isPlainFlow(document);
        // After a break Qt only moves the blocks below it, with the lines
        // they had; where a page boundary splits them anew that is not the
        // layout a fresh text gets. So the blocks from the first break on
        // are laid out again as the walk reaches them, each once.
        int freshUntil = document.characterCount();
        const auto topOf = [&document, layout, &freshUntil](const QTextBlock& block) {
            const int end = block.position() + block.length();
            if (end > freshUntil) {
                document.markContentsDirty(freshUntil, end - freshUntil);
                freshUntil = end;
            }
            return int(layout->blockBoundingRect(block).top());
        };

        for (QTextBlock block = document.begin(); block.isValid() && !restart; block = block.next()) {
            const QStringList names = blockAnchorNames(block);
            for (const QString& name : names) {
                if (name.size() <= 20)
                    continue;
                const QUuid id(name);
                IdeaNode* idea = id.isNull() ? nullptr : ideaNodeCast(documentNode->childById(id));
                if (!idea)
                    continue;
                const int band = idea->isContentEmpty(layer) ? 100 : 200;
                int top = topOf(block);
                // A body no taller than the band leaves every heading where
                // it is.
                const auto nearFoot = [height, band](int y) { return height > band && y % height > height - band; };
                while (nearFoot(top) && breaksAdded.value(id) < maxBreaksPerIdea && restarts < maxPaginationRestarts) {
                    breaksAdded[id] += 1;
                    idea->setPrintPageBreaks(idea->leadingBreakCount() + 1);
                    ++restarts;
                    const int headingAt = block.position();
                    const int changedFrom = block.previous().isValid() ? block.previous().position() : 0;
                    const int added = addHeadingBreak(&document, block, idea, formats);
                    if (added == 0) {
                        restart = true;
                        break;
                    }
                    freshUntil = std::min(freshUntil, changedFrom);
                    block = document.findBlock(headingAt + added);
                    top = topOf(block);
                }
                if (restart)
                    break;
                if (idea->pageNumber() == 0)
                    idea->setPrintPageNo((height > 0 ? top / height : top) + 1);
            }
        }
    }
    if (restarts >= maxPaginationRestarts)
        qCWarning(textViewLog) << "Text view pagination stopped after" << restarts << "layouts";
}

} // namespace Orbel::Document
