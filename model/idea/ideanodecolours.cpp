// IdeaNode: the automatic colours, the shown title and whether the idea
// carries a heading number.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "model/ops/ideanodehasseparatetitleop.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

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

// The plain text of a text idea's body.
QString bodyPlainText(const IdeaNode* idea)
{
    return idea->plainText();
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
    const QString text = plainText.mid(start);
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
        return firstSentenceTitle(bodyPlainText(this));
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
