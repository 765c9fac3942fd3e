/*
 * Finds the broken links of a text block and returns an outline format for each. formatRanges
 * walks the block's fragments and judges each link address: a bare fragment is taken as an idea id
 * and passed to isIdeaLinkBroken, a local file is tested for being readable. The layer, the colour
 * and the enabled flag are plain settings that the next call picks up.
 */
#include "model/models/linkcheckhighlighter.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/pathutils.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"

#include <QPen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QUrl>
#include <QUuid>

namespace Orbel::Document {

namespace {

// The layer type that shows all ideas of a captioned kind, or -1.
int collectingLayerType(int kind)
{
    switch (kind) {
    case IdeaNodeTypes::BibRef:
        return Global::Enums::AllReferencesLayer;
    case IdeaNodeTypes::Image:
        return Global::Enums::AllImagesLayer;
    case IdeaNodeTypes::Table:
        return Global::Enums::AllTablesLayer;
    default:
        return -1;
    }
}

} // namespace

// A node that is not drawable becomes null in the cast and is treated like no idea.
LinkCheckHighlighter::LinkCheckHighlighter(QObject* parent, int layer, Node* idea)
    : TextEditHighligher(parent)
    , m_idea(dynamic_cast<DrawableNode*>(idea))
    , m_layer(layer)
{
}

LinkCheckHighlighter::~LinkCheckHighlighter() = default;

void LinkCheckHighlighter::setLayer(int layer)
{
    m_layer = layer;
}

void LinkCheckHighlighter::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool LinkCheckHighlighter::setElementColor(const QColor& color)
{
    if (m_elementColor == color)
        return false;
    m_elementColor = color;
    return true;
}

// Needs m_idea to be set, which formatRanges checks first. A target hidden on this layer still
// counts as reachable if it is of a captioned kind and visible on the layer collecting that kind:
// an image passes when it is visible on an all-images layer.
bool LinkCheckHighlighter::isIdeaLinkBroken(const QString& fragment) const
{
    const LayeredNode* layers = m_idea->layeredNode();
    if (!layers)
        return false;
    // Looked up without logging: a highlighter runs on every keystroke.
    const IdeaNode* target = ideaNodeCast(layers->childById(QUuid::fromString(fragment)));
    if (!target)
        return true;
    if (target->isVisible(m_layer))
        return false;
    const LayeredNode* targetLayers = target->layeredNode();
    const int wanted = collectingLayerType(target->ideaType());
    if (!targetLayers || wanted < 0)
        return true;
    for (int layer = 0; layer < targetLayers->layerCount(); ++layer) {
        if (target->isVisible(layer) && targetLayers->layerType(layer) == wanted)
            return false;
    }
    return true;
}

QList<QTextLayout::FormatRange> LinkCheckHighlighter::formatRanges(const QString& text, const QTextBlock& block,
                                                                   int /*cursorPosition*/)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!m_enabled || text.isEmpty() || !m_idea || !m_idea->isVisible(m_layer))
        return ranges;

    QTextCharFormat mark;
    mark.setTextOutline(QPen(m_elementColor, 1.0, Qt::DotLine));

    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QString href = fragment.charFormat().anchorHref();
        if (href.isEmpty())
            continue;
        const QUrl url(href, QUrl::TolerantMode);
        bool broken = false;
        // Only an address like "#id" is an idea link; "page.html#part" has a file name and is not
        // looked up.
        if (url.hasFragment() && url.host().isEmpty() && url.fileName().isEmpty() && isIdeaLinkBroken(url.fragment()))
            broken = true;
        if (url.isLocalFile() && !Util::isReadableFile(url.toLocalFile()))
            broken = true;
        if (!broken)
            continue;
        QTextLayout::FormatRange range;
        // Fragment positions count from the start of the document, format ranges from the start of
        // the block: a fragment at 120 in a block at 100 starts at 20.
        range.start = fragment.position() - block.position();
        range.length = fragment.length();
        range.format = mark;
        ranges.append(range);
    }
    return ranges;
}

} // namespace Orbel::Document
