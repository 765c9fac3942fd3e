// IdeaNode: the automatic colours, the shown title and whether the idea
// carries a heading number.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/ops/ideanodehasseparatetitleop.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace Orbel::Document {

namespace {

using PaletteLookup = QColor (IdeaMapStyle::*)(int) const;

// The colour of the idea on the layer: the stored one unless the idea and
// its document's idea map style both ask for an automatic colour, which is
// the style's palette entry for the idea's level or for its top-level
// branch.
QColor automaticColor(const IdeaNode* idea, int layer, bool automatic, const QColor& stored, PaletteLookup entry)
{
    if (!automatic)
        return stored;
    const DocumentSettings* settings = idea->documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    if (!style)
        return stored;
    int index = 0;
    switch (style->ideaColorAlgorithm()) {
    case Global::Enums::IdeaColorLevel:
        index = idea->level(layer) - 1;
        break;
    case Global::Enums::IdeaColorPriority: {
        // The first heading number is the top-level branch; a central idea
        // has none and takes the first entry.
        const Util::HeadingId heading = idea->headingId(layer);
        index = heading.levelCount() > 0 ? heading.level(0) : 0;
        break;
    }
    default:
        return stored;
    }
    return (style->*entry)(index);
}

// Reference, table and image ideas are numbered by their captions instead.
bool isCaptionedKind(int kind)
{
    return kind == IdeaNodeTypes::BibRef || kind == IdeaNodeTypes::Table || kind == IdeaNodeTypes::Image;
}

// The plain text of a text idea's body as far as its title can reach. The
// title is the first sentence, and a paragraph end always ends a sentence:
// a live body is read up to the end of its first paragraph with words
// instead of being written out whole for each title asked (every keystroke
// asks twice).
QString titleSourceText(const IdeaNode* idea, const QTextDocument* live)
{
    // Tables and other frames put marks of their own between paragraphs.
    if (!live || !live->rootFrame()->childFrames().isEmpty())
        return idea->plainText();
    QString lead;
    for (QTextBlock block = live->begin(); block.isValid(); block = block.next()) {
        // As toPlainText writes a paragraph.
        QString text = block.text();
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        lead += text;
        const bool hasWords = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
        if (!block.next().isValid())
            break;
        lead += QLatin1Char('\n');
        if (hasWords)
            break;
    }
    return lead;
}

constexpr qsizetype MaxShownTitleLength = 50;

} // namespace

QColor IdeaNode::effectiveFillColor(int layer) const
{
    return automaticColor(this, layer, m_useAutomaticFillColor, fillColor(), &IdeaMapStyle::ideaFillColorForLevel);
}

QColor IdeaNode::effectiveTextColor(int layer) const
{
    return automaticColor(this, layer, m_useAutomaticTextColor, textColor(), &IdeaMapStyle::ideaTextColorForLevel);
}

QColor IdeaNode::effectiveLineColor(int layer) const
{
    return automaticColor(this, layer, m_useAutomaticLineColor, lineColor(), &IdeaMapStyle::ideaLineColorForLevel);
}

bool IdeaNode::automaticColoursFollowBranch() const
{
    if (!m_useAutomaticFillColor && !m_useAutomaticLineColor && !m_useAutomaticTextColor)
        return false;
    const DocumentSettings* settings = documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    return style && style->ideaColorAlgorithm() == Global::Enums::IdeaColorPriority;
}

bool IdeaNode::showsLabelNumber(int layer) const
{
    if (DocumentSettings* settings = documentSettings()) {
        const TOCStyle* toc = settings->tocStyle();
        if (toc && !toc->ideaTypeUsesLabel(IdeaNodeTypes::IdeaNodeType(m_kind)))
            return false;
        if (const TextViewStyle* textView = settings->textViewStyle()) {
            if (!textView->includeIdeaTitlesInText() || !textView->includeLabelNumbersInText())
                return false;
            const int level = this->level(layer);
            if (level > textView->ideaTitlesMaxLevel() || level > textView->labelNumbersMaxLevel())
                return false;
        }
    }
    return !isCaptionedKind(m_kind);
}

// Title ---------------------------------------------------------------------

QString IdeaNode::firstSentenceTitle(const QString& plainText)
{
    // Blank lines before the first words would otherwise make the first
    // sentence, and so the title, empty.
    qsizetype start = 0;
    while (start < plainText.size() && plainText.at(start).isSpace())
        ++start;
    if (start == plainText.size())
        return QString();
    // The sentence ends at the paragraph end at the latest; the finder reads
    // its whole text up front, so it is given no more.
    const qsizetype paragraphEnd = plainText.indexOf(QLatin1Char('\n'), start);
    const QString text = plainText.mid(start, paragraphEnd < 0 ? -1 : paragraphEnd + 1 - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    qsizetype end = finder.toNextBoundary();
    if (end <= 0)
        end = text.size();
    QString sentence = text.left(end).trimmed();
    if (sentence.size() <= MaxShownTitleLength)
        return sentence;
    // Never split a surrogate pair: half a character is no character.
    qsizetype cut = MaxShownTitleLength;
    if (sentence.at(cut - 1).isHighSurrogate())
        --cut;
    return sentence.left(cut) + QStringLiteral("...");
}

QString IdeaNode::title() const
{
    if (m_kind == IdeaNodeTypes::Text && !m_hasSeparateTitle)
        return firstSentenceTitle(titleSourceText(this, m_textDocument));
    return DrawableNode::title();
}

void IdeaNode::setTitle(const QString& title)
{
    if (title == this->title())
        return;
    OrbelUtil::OperationHandle handle;
    if (!m_hasSeparateTitle) {
        handle = startOperation(tr("has separate title"));
        pushOp(new IdeaNodeHasSeparateTitleOp(this, true), true);
    } else {
        // The bodies that refer to this idea take the new title in the same
        // step.
        handle = startOperation(QCoreApplication::translate("Orbel::Document::NodeOperations", "change title"));
    }
    if (m_hasSeparateTitle)
        DrawableNode::setTitle(title);
}

} // namespace Orbel::Document
