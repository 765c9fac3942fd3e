// IdeaNode: heading numbers as the text view and the exports write them,
// the labels running text refers to ideas by, and the text view headings.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/valuetext.h"
#include "core/util/headingidstyle.h"
#include "core/util/numberstyle.h"
#include "media/markup/htmlcleanup.h"
#include "model/bibref/citationtext.h"
#include "model/idea/linknode.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"
#include "model/style/tablestyle.h"
#include "model/style/textviewstyle.h"

#include <QSet>

#include <algorithm>

namespace Orbel::Document {

namespace {

// Reference, table and image ideas are numbered by their captions.
bool isCaptionedKind(int kind)
{
    return kind == IdeaNodeTypes::BibRef || kind == IdeaNodeTypes::Table || kind == IdeaNodeTypes::Image;
}

// The kinds whose title is a heading of the text.
bool isHeadingKind(int kind)
{
    switch (kind) {
    case IdeaNodeTypes::Text:
    case IdeaNodeTypes::TOC:
    case IdeaNodeTypes::Bib:
    case IdeaNodeTypes::LOT:
    case IdeaNodeTypes::LOI:
        return true;
    default:
        return false;
    }
}

// Accepts a null node, and gives null when the node has no document settings or the settings have
// no text view style, so callers must test the result.
const TextViewStyle* textViewStyleOf(const Node* node)
{
    const DocumentSettings* settings = node ? node->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

// The text view values a heading is written with; the defaults stand in
// without a document or text view style.
struct HeadingSettings
{
    bool includeTitles = true;
    bool includeLabelNumbers = true;
    int titlesMaxLevel = 99;
    int labelNumbersMaxLevel = 99;
    bool useColor = false;
    bool useTextColor = false;
    bool useFillColor = false;
    bool insertPageBreak = false;
    int pageBreakLevel = 0;
    // Without a style both lists stay empty, and textViewHeadingHtml then writes neither a heading
    // colour nor a font from them.
    QList<QColor> headingColors;
    QList<QFont> headingFonts;

    explicit HeadingSettings(const TextViewStyle* style)
    {
        if (!style)
            return;
        includeTitles = style->includeIdeaTitlesInText();
        includeLabelNumbers = style->includeLabelNumbersInText();
        titlesMaxLevel = style->ideaTitlesMaxLevel();
        labelNumbersMaxLevel = style->labelNumbersMaxLevel();
        useColor = style->ideaTitlesUseColor();
        useTextColor = style->ideaTitlesUseTextColor();
        useFillColor = style->ideaTitlesUseFillColor();
        insertPageBreak = style->insertPageBreak();
        pageBreakLevel = style->insertPageBreakLevel();
        headingColors = style->textViewHeadingColors();
        headingFonts = style->textViewHeadingFonts();
    }
};

// The label of a heading kind whose title is shown: the style's reference
// macro with the level's type name, the number and the title put in.
QString headingLabel(const IdeaNode* idea, int layer, bool indirect, const TextViewStyle* style)
{
    // An idea that shows no number still gets its label: the number's placeholder is replaced by
    // an empty string.
    const QString fullId = idea->showsLabelNumber(layer)
        ? headingIdStyle(idea).format(idea->headingId(layer), true, true)
        : QString();
    // Levels count from 1 here and the style's type names from 0, so a level 1 heading asks for
    // entry 0.
    const QString levelType = style->levelType(idea->level(layer) - 1);
    QString label = indirect ? style->inTextIndirectRefMacro() : style->inTextDirectRefMacro();
    label = BibRefLib::replacePlaceholder(label, QStringLiteral("leveltype"), levelType);
    label = BibRefLib::replacePlaceholder(label, QStringLiteral("fullid"), fullId);
    // The title goes in last, so placeholder text that happens to stand in a title is not taken
    // for the type name or the number.
    label = BibRefLib::replacePlaceholder(label, QStringLiteral("title"), idea->title());
    return label;
}

// The label of an image or table idea: the style's in-text reference macro
// with the set's in-text word and the idea's number in the set.
QString captionLabel(const QString& macro, const QString& setMacro, const CaptionSet& set,
                     Util::NumberStyle numbering, int number)
{
    QString label = BibRefLib::replacePlaceholder(macro, setMacro, set.string(CaptionSet::InTextSingular));
    return BibRefLib::replacePlaceholder(label, QStringLiteral("index"), Util::numberToString(numbering, number));
}

} // namespace

// Works without a document or style too, with a default-constructed numbering style, so callers
// need no test of their own.
Util::HeadingIdStyle headingIdStyle(const Node* node)
{
    const TextViewStyle* style = textViewStyleOf(node);
    return style ? Util::HeadingIdStyle(style->textViewHeadingStyle()) : Util::HeadingIdStyle();
}

// Written numbers --------------------------------------------------------

QString IdeaNode::headingIdString(int layer) const
{
    if (isCaptionedKind(m_kind) || m_kind == IdeaNodeTypes::Hyperlink)
        return QString();
    return headingIdStyle(this).format(headingId(layer), false, true);
}

// Differs from headingIdString only in the last argument of format; the kinds that get an empty
// string are the same.
QString IdeaNode::lastHeadingNumberString(int layer) const
{
    if (isCaptionedKind(m_kind) || m_kind == IdeaNodeTypes::Hyperlink)
        return QString();
    return headingIdStyle(this).format(headingId(layer), false, false);
}

// Turning the numbers off marks nothing. Turning them on marks the trees of the layers on which
// this idea is central, and skips its other layers.
void IdeaNode::handleIncludeLabelNumbersInTextChanged(bool include)
{
    if (!include)
        return;
    for (int layer = 0; layer < m_central.size(); ++layer) {
        if (m_central.at(layer))
            markTreeHeadingIdsStale(layer, 1);
    }
}

// Walks the shown tree depth first and fills three parallel lists: entry i of each belongs to the
// same idea. On entry the last level of running is the counter shared by this idea and its
// siblings. From an empty running the root gets an empty number, its first child 1, that child's
// first child 1.1, and the root's second child 2, if all show their numbers.
void IdeaNode::collectHeadingIds(Util::HeadingId& running, int layer, QList<IdeaNode*>& ideas,
                                 QList<LinkNode*>& upLinks, QList<Util::HeadingId>& numbers)
{
    // A hidden idea takes its whole subtree with it. Leaving before anything is appended keeps the
    // lists in step and the siblings' counter unchanged.
    if (!showInTextView(layer))
        return;
    ideas.append(this);
    upLinks.append(upLink(layer));
    if (showsLabelNumber(layer) && showTitleInTextView(layer)) {
        // The idea the walk starts from may come with an empty number, which has no last level to
        // count up.
        if (running.levelCount() > 0)
            running.incrementLast();
        numbers.append(running);
    } else {
        // An idea without a number still needs an entry to keep the lists parallel. The counter
        // stays as it was, so the next numbered sibling carries on from the last one.
        numbers.append(Util::HeadingId());
    }
    // Opens the children's counter at 0, so the first numbered child becomes 1. It must be matched
    // by the removeLast at the end, because the caller goes on using the same running number for
    // the next sibling.
    running.append(0);
    if (layer >= 0) {
        // Levels grow strictly on the way down, so even a damaged tree whose
        // links go round cannot bring the walk back here.
        const int ownLevel = level(layer);
        for (IdeaNodeNeighbourIterator it = childIdeaIterator(layer); !it.atEnd(); it.next()) {
            IdeaNode* child = it.neighbourIdea();
            if (child && ownLevel < child->level(layer))
                child->collectHeadingIds(running, layer, ideas, upLinks, numbers);
        }
    }
    running.removeLast();
}

// Labels ----------------------------------------------------------------

QString IdeaNode::numberLabel(int layer, bool indirect) const
{
    // The settings are kept beside the text view style because image and table labels take their
    // macros from styles of their own.
    const DocumentSettings* settings = documentSettings();
    const TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return QString();
    // A heading whose title is hidden refers to the nearest shown ancestor.
    // Up-links of a damaged file may go round; an idea met before ends the
    // walk.
    QSet<const IdeaNode*> visited;
    const IdeaNode* idea = this;
    while (idea && !visited.contains(idea)) {
        visited.insert(idea);
        // These kind tests run again for each idea on the way up, so a hidden heading below an
        // image idea ends with that image's label.
        if (idea->m_kind == IdeaNodeTypes::Image) {
            const ImageStyle* images = settings->imageStyle();
            if (!images)
                return QString();
            const ImageSet set = images->imageSet(idea->imageSet());
            // The numbering is either the one shared by all image sets or the set's own, as the
            // image style chooses. Tables below follow the same rule.
            return captionLabel(
                images->styleString(indirect ? ImageStyle::InTextIndirectMacro : ImageStyle::InTextDirectMacro),
                QStringLiteral("imageset"), set, images->sameNumberStyles() ? images->numberStyle() : set.numberStyle(),
                idea->imageNo(layer));
        }
        if (idea->m_kind == IdeaNodeTypes::Table) {
            const TableStyle* tables = settings->tableStyle();
            if (!tables)
                return QString();
            const TableSet set = tables->tableSet(idea->tableSetIndex());
            return captionLabel(
                tables->styleString(indirect ? TableStyle::InTextIndirectMacro : TableStyle::InTextDirectMacro),
                QStringLiteral("tableset"), set, tables->sameNumberStyles() ? tables->numberStyle() : set.numberStyle(),
                idea->tableNo(layer));
        }
        // Hyperlinks and references are not referred to by a label.
        if (!isHeadingKind(idea->m_kind))
            return QString();
        // Comes after the image and table cases on purpose: captions can still be referred to when
        // the style leaves idea titles out of the text.
        if (!style->includeIdeaTitlesInText())
            return QString();
        // The idea must show its title and also lie within the style's level limit. With a limit
        // of 2, a reference to a level 4 idea climbs past level 3 and is labelled by the level 2
        // ancestor, if that one shows its title.
        if (idea->showTitleInTextView(layer) && idea->level(layer) <= style->ideaTitlesMaxLevel())
            return headingLabel(idea, layer, indirect, style);
        // The central idea is the top of the tree, so when its own title is not shown there is
        // nothing left to refer to.
        if (idea->isCentral(layer))
            return QString();
        idea = idea->parentIdea(layer);
    }
    return QString();
}

// Headings --------------------------------------------------------------

QString IdeaNode::textViewHeadingHtml(int layer, bool inlineTitle, bool anchor, bool withNumber, bool paragraph) const
{
    const HeadingSettings settings(textViewStyleOf(this));
    const int labelNumbersMaxLevel = settings.includeLabelNumbers ? settings.labelNumbersMaxLevel : -1;
    const int titlesMaxLevel = settings.includeTitles ? settings.titlesMaxLevel : -1;
    // The local name hides the method of the same name already in its own initializer, hence the
    // explicit this.
    const int level = this->level(layer);
    // Leaves before the page breaks are written, so a heading beyond the level limit adds nothing
    // at all to the text.
    if (!settings.includeTitles || level > titlesMaxLevel)
        return QString();

    QString html;
    if (m_kind != IdeaNodeTypes::Image)
        html += QStringLiteral("<br>").repeated(std::max(0, m_printPageBreaks));

    // A stand-alone idea has level 0 on its first layer; there is no h0.
    const bool outside = layer < 0 || layer >= m_levels.size();
    // The range test must come first, so that isCentral is asked only for a layer the idea has.
    // Level 0 gives h1 and level 9 gives h6. The same h picks the page break, colour and font
    // below, so levels from 6 down share one look.
    const int h = (outside || isCentral(layer)) ? 1 : std::clamp(level, 1, 6);
    const QString element = QStringLiteral("h%1").arg(h);

    // The anchor's name is the idea's id with braces; links to the heading must use the same form.
    // The anchor encloses the whole heading element and is closed last.
    if (anchor)
        html += QStringLiteral("<a name=\"%1\">").arg(id().toString(QUuid::WithBraces));
    if (!paragraph) {
        html += QLatin1Char('<') + element + QLatin1Char('>');
    } else {
        bool pageBreak = false;
        // Compared with the clamped h, not the level: a break level of 6 also applies to level 8.
        // The default of 0 matches no heading, since h is at least 1.
        if (settings.insertPageBreak && h == settings.pageBreakLevel) {
            if (priority(layer) > 1) {
                pageBreak = true;
            } else {
                // The first heading of a tree breaks only when text stands
                // before it: the central idea's own content.
                const IdeaNode* central = constCentralIdea(layer);
                pageBreak = central && !central->isContentEmpty(layer);
            }
        }
        html += pageBreak ? QStringLiteral("<p style=\" text-indent: 0px; page-break-before:always;\" >")
                          : QStringLiteral("<p style=\" text-indent: 0px;\" >");
    }

    // An inline title in a heading element gets no span, and so carries no colour or font of its
    // own. A paragraph has no heading element to give it a look and is always styled.
    const bool span = paragraph || !inlineTitle;
    if (span) {
        html += QStringLiteral("<span style=\"");
        // Set once the idea's own text colour is written, so the style's heading colour does not
        // follow and override it. A fill colour alone leaves the heading colour in force.
        bool ownTextColor = false;
        if (settings.useColor) {
            if (settings.useFillColor)
                html += QStringLiteral("background-color:%1;").arg(UIUtil::colorToString(effectiveFillColor(layer)));
            if (settings.useTextColor) {
                html += QStringLiteral("color:%1;").arg(UIUtil::colorToString(effectiveTextColor(layer)));
                ownTextColor = true;
            }
        }
        if (!ownTextColor && !settings.headingColors.isEmpty()) {
            // Headings deeper than the list reuse its last colour: with three colours, h5 takes
            // index 2. The test for an empty list above keeps the index from becoming -1. Fonts
            // follow the same rule.
            const QColor color = settings.headingColors.at(std::min<qsizetype>(h - 1, settings.headingColors.size() - 1));
            html += QStringLiteral("color:%1;").arg(UIUtil::colorToString(color));
        }
        if (!settings.headingFonts.isEmpty())
            html += UIUtil::cssFontDeclarations(
                settings.headingFonts.at(std::min<qsizetype>(h - 1, settings.headingFonts.size() - 1)));
        html += QStringLiteral("\">");
    }

    if (withNumber && showsLabelNumber(layer) && settings.includeLabelNumbers) {
        const Util::HeadingId number = headingId(layer);
        // The limit is held against the number of levels in the number itself: with a limit of 2,
        // a number such as 1.2.3 is left out while the title is still written.
        if (number.levelCount() > 0 && number.levelCount() <= labelNumbersMaxLevel)
            html += headingIdStyle(this).format(number, false, true) + QLatin1Char(' ');
        // A shown, titled link to the parent puts its title and a colon before the idea's title,
        // even when the number was dropped by the level limit.
        const LinkNode* up = constUpLink(layer);
        if (up && up->showInTextView(layer) && !up->title().isEmpty())
            html += up->title().toHtmlEscaped() + QStringLiteral(": ");
    }

    html += title().toHtmlEscaped();

    if (span)
        html += QStringLiteral("</span>");
    // A paragraph always has a span, so this closes with the paragraph tag exactly when one was
    // opened above.
    if (span && paragraph)
        html += QStringLiteral("</p>");
    else
        html += QStringLiteral("</") + element + QLatin1Char('>');
    if (anchor)
        html += QStringLiteral("</a>");
    return html;
}

// Writes the heading as a styled heading element without an anchor, on the style's background or
// on white without a style. The content follows unless only the heading is wanted or there is
// none.
QString IdeaNode::htmlDocument(int layer, bool headingOnly) const
{
    const TextViewStyle* style = textViewStyleOf(this);
    const QColor background = style ? style->textViewBackgroundColor() : QColor(Qt::white);
    QString html = QStringLiteral("<html><body bgcolor=\"%1\">\n").arg(UIUtil::colorToString(background));
    if (showTitleInTextView(layer))
        html += textViewHeadingHtml(layer, false, false, true, false);
    if (!headingOnly && !isContentEmpty(layer))
        html += contentHtml(layer, 1, QString());
    html += QStringLiteral("</body></html>");
    return html;
}

QString IdeaNode::htmlDocument(int layer, bool anchors, bool paragraph, bool headingOnly, bool forceTitle) const
{
    // The body helper keeps a head element; a document's body has none.
    const auto bodyOf = [](const QString& html) {
        return UIUtil::htmlBodyContent(UIUtil::removeHtmlElements(html, QStringLiteral("head")));
    };
    QString html = QStringLiteral("<html><body>");
    // Forcing the title overrides only the idea's own choice. The style's switch and level limit
    // still apply inside textViewHeadingHtml, and captioned kinds get no heading even when forced.
    if ((forceTitle || showTitleInTextView(layer)) && !isCaptionedKind(m_kind)) {
        const QString heading = textViewHeadingHtml(layer, true, anchors, true, paragraph);
        html += paragraph ? heading : bodyOf(heading);
    }
    // The content is cut down to its body first, so that no second document shell ends up nested
    // in this one.
    if (!headingOnly && !isContentEmpty(layer))
        html += bodyOf(contentHtml(layer, anchors ? 1 : 0, QString()));
    html += QStringLiteral("</html>");
    return html;
}

// The level is handed to the style unclamped, unlike in textViewHeadingHtml, which stops at h6.
// Level 1 asks for index 0. Black stands in without settings or a style.
QColor IdeaNode::textViewHeadingColor(int layer) const
{
    const DocumentSettings* settings = documentSettings();
    if (!settings)
        return QColor(Qt::black);
    const TextViewStyle* style = settings->textViewStyle();
    return style ? style->textViewHeadingColor(level(layer) - 1) : QColor(Qt::black);
}

// Mirrors textViewHeadingColor, with Arial standing in when there is no style.
QFont IdeaNode::textViewHeadingFont(int layer) const
{
    const DocumentSettings* settings = documentSettings();
    const TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    if (!style)
        return QFont(QStringLiteral("Arial"));
    return style->textViewHeadingFont(level(layer) - 1);
}

} // namespace Orbel::Document
