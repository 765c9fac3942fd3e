// IdeaNode: the idea's content for views and exports, whatever its kind:
// content HTML, emptiness, short text, export attachment, tooltip, type
// label and kind icon, and the ideas its content refers to.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/util/dateintervalutils.h"
#include "core/util/htmltext.h"
#include "media/icons/icondatabase.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace Orbel::Document {

namespace {

// Kind entries ----------------------------------------------------------
//
// The one place where the content of each kind is chosen; every kind's own
// part lives with the kind.

QString kindContentHtml(const IdeaNode* idea, int layer, int flags, const QString& extra)
{
    switch (idea->ideaType()) {
    case IdeaNodeTypes::Text:
        return idea->textContentHtml(layer, flags);
    case IdeaNodeTypes::Hyperlink:
        return idea->hyperlinkContentHtml(layer, flags);
    case IdeaNodeTypes::TOC:
        return idea->tocContentHtml(layer, flags);
    case IdeaNodeTypes::Bib:
        return idea->bibliographyContentHtml(layer, flags);
    case IdeaNodeTypes::BibRef:
        // A reference shows in the text through the citations of it.
        return QString();
    case IdeaNodeTypes::Table:
        return idea->tableContentHtml(layer, flags, extra);
    case IdeaNodeTypes::Image:
        return idea->imageContentHtml(layer, flags, extra);
    case IdeaNodeTypes::LOI:
    case IdeaNodeTypes::LOT:
        return idea->listContentHtml(layer, flags);
    default:
        return QString();
    }
}

bool kindContentEmpty(const IdeaNode* idea, int layer)
{
    // BibRef has no case and so counts as empty, which matches the empty HTML it gets from
    // kindContentHtml(). The two switches must agree: a kind that gains content there needs its
    // case here, or isContentEmpty() would still report it as empty.
    switch (idea->ideaType()) {
    case IdeaNodeTypes::Text:
        return idea->isTextContentEmpty(layer);
    case IdeaNodeTypes::Hyperlink:
    case IdeaNodeTypes::Image:
        // The link or the picture itself is the content.
        return false;
    case IdeaNodeTypes::TOC:
        return idea->isTOCContentEmpty(layer);
    case IdeaNodeTypes::Bib:
        return idea->isBibliographyContentEmpty(layer);
    case IdeaNodeTypes::Table:
        return idea->isTableContentEmpty();
    case IdeaNodeTypes::LOI:
    case IdeaNodeTypes::LOT:
        return idea->isListContentEmpty(layer);
    default:
        return true;
    }
}

QString kindShortText(const IdeaNode* idea, int layer, int flags)
{
    switch (idea->ideaType()) {
    case IdeaNodeTypes::Text:
        return idea->textShortText(layer, flags);
    case IdeaNodeTypes::Hyperlink:
        return idea->hyperlinkShortText(layer);
    case IdeaNodeTypes::TOC:
        return idea->tocShortText(layer);
    case IdeaNodeTypes::Bib:
        return idea->bibliographyShortText(layer);
    case IdeaNodeTypes::BibRef:
        return idea->referenceShortText();
    case IdeaNodeTypes::Table:
        return idea->tableShortText(layer);
    case IdeaNodeTypes::Image:
        return idea->imageShortText(layer);
    case IdeaNodeTypes::LOI:
    case IdeaNodeTypes::LOT:
        return idea->listShortText(layer);
    default:
        return QString();
    }
}

IdeaNode::ExportAttachment kindExportAttachment(const IdeaNode* idea, int layer, int flags)
{
    Q_UNUSED(layer)
    Q_UNUSED(flags)
    if (idea->ideaType() == IdeaNodeTypes::Image)
        return idea->imageExportAttachment();
    return {};
}

QList<QUuid> kindReferencedIds(const IdeaNode* idea, int layer)
{
    if (idea->ideaType() == IdeaNodeTypes::Text)
        return idea->textReferencedNodeIds(layer);
    return {};
}

// The kind line of a tooltip; none for a text idea. Not translated.
QString kindTooltipLine(int kind)
{
    const char* name = nullptr;
    switch (kind) {
    case IdeaNodeTypes::Hyperlink:
        name = "Hyperlink";
        break;
    case IdeaNodeTypes::TOC:
        name = "Table of Contents";
        break;
    case IdeaNodeTypes::Bib:
        name = "Bibliography";
        break;
    case IdeaNodeTypes::BibRef:
        name = "Reference";
        break;
    case IdeaNodeTypes::Table:
        name = "Table";
        break;
    case IdeaNodeTypes::LOT:
        name = "List of Tables";
        break;
    case IdeaNodeTypes::Image:
        name = "Image";
        break;
    case IdeaNodeTypes::LOI:
        name = "List of Images";
        break;
    default:
        return QString();
    }
    return QStringLiteral("Type: <b>%1</b>\n").arg(QLatin1String(name));
}

// The icon database's name of the kind's icon; empty for no kind.
QString kindIconName(const IdeaNode* idea)
{
    switch (idea->ideaType()) {
    case IdeaNodeTypes::Text:
        return QStringLiteral("text");
    case IdeaNodeTypes::Hyperlink: {
        // The scheme is compared whole, so a link whose scheme is empty or none of these three
        // takes the general name.
        const QString scheme = idea->url().scheme();
        if (scheme == u"file")
            return QStringLiteral("filelink");
        if (scheme == u"mailto")
            return QStringLiteral("maillink");
        if (scheme == u"http")
            return QStringLiteral("weblink");
        return QStringLiteral("hyperlink");
    }
    case IdeaNodeTypes::TOC:
        return QStringLiteral("toc");
    case IdeaNodeTypes::Bib:
        return QStringLiteral("bib");
    case IdeaNodeTypes::BibRef:
        return QStringLiteral("bibref");
    case IdeaNodeTypes::Table:
        return QStringLiteral("table");
    case IdeaNodeTypes::LOT:
        return QStringLiteral("listoftablerefs");
    case IdeaNodeTypes::Image:
        return QStringLiteral("image");
    case IdeaNodeTypes::LOI:
        return QStringLiteral("listofimagerefs");
    default:
        return QString();
    }
}

} // namespace

// Dispatchers -------------------------------------------------------------

QString IdeaNode::contentHtml(int layer, int flags, const QString& extra) const
{
    // An idea that is not visible on the layer has no content, whatever its kind. isContentEmpty()
    // makes the same test, so the two agree; shortText() and exportAttachment() do not make it
    // themselves and pass hidden ideas on as well.
    if (!isVisible(layer))
        return QString();
    return kindContentHtml(this, layer, flags, extra);
}

bool IdeaNode::isContentEmpty(int layer) const
{
    if (!isVisible(layer))
        return true;
    return kindContentEmpty(this, layer);
}

QString IdeaNode::shortText(int layer, int flags) const
{
    return kindShortText(this, layer, flags);
}

IdeaNode::ExportAttachment IdeaNode::exportAttachment(int layer, int flags) const
{
    return kindExportAttachment(this, layer, flags);
}

bool IdeaNode::hasBodyContent() const
{
    // This is not the reverse of isContentEmpty(): it takes no layer, ignores visibility and
    // counts only body text and references. A visible image, for instance, is not empty there, yet
    // has no body here. A text idea's HTML is first reduced to plain text, so that markup without
    // words does not count.
    switch (m_kind) {
    case IdeaNodeTypes::Text:
        return !Util::htmlToPlainText(text()).isEmpty();
    case IdeaNodeTypes::Bib:
    case IdeaNodeTypes::BibRef:
        return true;
    default:
        return false;
    }
}

// Tooltip, label and icon ---------------------------------------------------

QString IdeaNode::tooltipHtml(int layer, int shortFlags, bool withWordCount, bool withDateModified) const
{
    QString html = QStringLiteral("<html><body>") + titleTip();
    if (withWordCount) {
        const int words = subtreeWordCount(layer);
        // A central idea shows its count alone, since its share of itself would tell nothing. The
        // same short form serves when no central idea is found on the layer.
        const IdeaNode* central = isCentral(layer) ? nullptr : constCentralIdea(layer);
        if (central) {
            // At least 1, so that a map without words gives 0 * 100 / 1 = 0% instead of a division
            // by zero. With 25 of 200 words the line shows 12.5%, and with 1 of 3 it shows
            // 33.3333%, as the format keeps six significant digits.
            const int total = std::max(1, central->subtreeWordCount(layer));
            const double percent = words * 100.0 / total;
            html += QStringLiteral("Word count: %1 words, %2%<br>").arg(words).arg(QString::number(percent, 'g', 6));
        } else {
            html += QStringLiteral("Word count: %1 words<br>").arg(words);
        }
    }
    if (withDateModified)
        html += QStringLiteral("Modified %1<br>").arg(Util::DateIntervalUtils::relativeDateText(dateModified()));
    if (!tip().isEmpty())
        html += QStringLiteral("Tip: <b>%1</b><br>").arg(tip());
    html += shortText(layer, shortFlags);
    html += kindTooltipLine(m_kind);
    html += QStringLiteral("</body></html>");
    return html;
}

QString IdeaNode::typeLabel() const
{
    switch (m_kind) {
    case IdeaNodeTypes::Text:
        return tr("T", "Text Type Label");
    case IdeaNodeTypes::Hyperlink:
        return tr("L", "Hyperlink Type Label");
    case IdeaNodeTypes::TOC:
        return tr("TOC", "Table of Contents Type Label");
    case IdeaNodeTypes::Bib:
        return tr("RL", "Reference List Type Label");
    case IdeaNodeTypes::BibRef:
        return tr("R", "Reference Type Label");
    case IdeaNodeTypes::Image:
        return tr("IMG", "Image Type Label");
    case IdeaNodeTypes::LOI:
        return tr("LOI", "List of Images Type Label");
    default:
        return QString();
    }
}

QString IdeaNode::cachedTypeLabel() const
{
    // An empty label is also the mark for nothing cached, so a kind without a label runs
    // typeLabel() again at each call. A filled cache keeps the translation it was made with until
    // clearKindCaches().
    if (m_cachedTypeLabel.isEmpty())
        m_cachedTypeLabel = typeLabel();
    return m_cachedTypeLabel;
}

void IdeaNode::clearKindCaches()
{
    // Neither cache records the kind it was made for, and kindPixmap() compares only the size.
    // This must therefore run whenever the kind changes, or a hyperlink's scheme does, or the old
    // label and picture stay in use.
    m_cachedTypeLabel.clear();
    m_cachedKindPixmap = QPixmap();
}

QPixmap IdeaNode::kindIcon() const
{
    // A null result is normal here, for a kind without a name or a run without the icon database;
    // kindPixmap() then draws a picture of its own.
    const QString name = kindIconName(this);
    if (name.isEmpty() || !IconDB::IconDatabase::hasInstance())
        return QPixmap();
    IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
    QPixmap pixmap = icons->pixmap(name);
    // The program's icon set has one picture for every hyperlink; the
    // scheme-specific names are used only where an icon set provides them.
    if (pixmap.isNull() && m_kind == IdeaNodeTypes::Hyperlink && name != u"hyperlink")
        pixmap = icons->pixmap(QStringLiteral("hyperlink"));
    return pixmap;
}

QPixmap IdeaNode::kindPixmap(const QSize& size) const
{
    if (!m_cachedKindPixmap.isNull() && m_cachedKindPixmap.size() == size)
        return m_cachedKindPixmap;
    // Loaded afresh rather than scaled from the cached copy, so that going from 16 to 64 pixels
    // does not enlarge an already reduced picture.
    m_cachedKindPixmap = kindIcon();
    if (m_cachedKindPixmap.isNull()) {
        if (size.isEmpty())
            return m_cachedKindPixmap;
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        {
            // The inner block ends the painter before the mask is set, as a pixmap's mask must not
            // be changed while it is being painted on.
            QPainter painter(&drawn);
            painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            const QRect rect(QPoint(0, 0), size);
            painter.drawEllipse(rect);
            painter.drawText(rect, Qt::AlignCenter, cachedTypeLabel());
        }
        drawn.setMask(drawn.createHeuristicMask(true));
        m_cachedKindPixmap = drawn;
    } else if (m_cachedKindPixmap.size() != size) {
        // The ratio is ignored so that the result has exactly the size asked for, which the cache
        // test at the top relies on. Keeping it would turn a 64 x 48 icon into 32 x 24 for a
        // request of 32 x 32, and the cache would miss at each call.
        m_cachedKindPixmap = QPixmap::fromImage(
            m_cachedKindPixmap.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return m_cachedKindPixmap;
}

// Referenced nodes --------------------------------------------------------

QList<QUuid> IdeaNode::referencedIdsOfKind(int layer) const
{
    return kindReferencedIds(this, layer);
}

QList<QUuid> IdeaNode::storedReferencedNodeIds(int layer) const
{
    // The list as updateReferencedNodeIds() last left it, whereas referencedIdsOfKind() reads the
    // content anew. A layer beyond the stored ones gives an empty list.
    return m_referencedNodeIds.value(layer);
}

QList<Node*> IdeaNode::referencedNodes(int layer, int typeMask) const
{
    QList<Node*> nodes;
    const Node* parent = parentNode();
    if (!parent)
        return nodes;
    const QList<QUuid> ids = referencedIdsOfKind(layer);
    for (const QUuid& referenced : ids) {
        // An id that the parent does not know is left out, so the result can be shorter than ids.
        // All bits of the mask must be set in the type: mask 6 takes type 7 but not type 4, and
        // mask 0 takes each node found.
        Node* node = parent->childById(referenced);
        if (node && (node->type() & typeMask) == typeMask)
            nodes.append(node);
    }
    return nodes;
}

void IdeaNode::updateReferencedNodeIds(int layer)
{
    if (!isStorableLayer(layer))
        return;
    // The list must reach the layer before at() reads it: layer 2 needs three entries.
    ensureLayerCount(layer + 1);
    const QList<QUuid> ids = referencedIdsOfKind(layer);
    // The comparison includes order, so the same ids in another order count as a change and are
    // signalled.
    if (m_referencedNodeIds.at(layer) == ids)
        return;
    // Stored before the signal, so that a directly connected slot reads the new list.
    m_referencedNodeIds[layer] = ids;
    emit referencedNodeIdsChanged(id(), layer);
}

void IdeaNode::updateAllReferencedNodeIds()
{
    const int count = layerCount();
    for (int layer = 0; layer < count; ++layer)
        updateReferencedNodeIds(layer);
}

} // namespace Orbel::Document
