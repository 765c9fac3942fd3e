// The glyph layout of a link title written along its link.
#include "mapview/items/canvaslinktitle.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// As many characters as an idea shows of its title: a longer title is cut
// before it is laid out.
constexpr qsizetype MaxAlongTitle = 1000;

// Lengths along the line are taxicab lengths: cheap, and what the map's
// layouts reserve for the title.
double segmentLength(const QPointF& a, const QPointF& b)
{
    return std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
}

// Metrics of the fonts of one layout, measured once per distinct font.
class GlyphMetrics
{
public:
    explicit GlyphMetrics(bool vertical)
        : m_vertical(vertical)
    {
    }
    // The room a character takes along the line: a line height on a
    // vertical segment, else twice its advance.
    double width(QChar ch, const QFont& font)
    {
        const QFontMetricsF& metrics = of(font);
        return m_vertical ? metrics.height() : 2.0 * metrics.horizontalAdvance(ch);
    }
    double lineHeight(const QFont& font) { return of(font).height(); }

private:
    const QFontMetricsF& of(const QFont& font)
    {
        if (!m_metrics || font != m_font) {
            m_font = font;
            m_metrics.emplace(font);
        }
        return *m_metrics;
    }

    bool m_vertical;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
};

} // namespace

double CanvasLinkTitle::depthFactorAt(const QPointF& scenePoint) const
{
    const CanvasStateRoot* state = root();
    if (!state)
        return 1.0;
    const double depth = state->depthFactorAt(state->mapFrom3D(scenePoint));
    return depth > 0.0 && std::isfinite(depth) ? depth : 1.0;
}

void CanvasLinkTitle::layoutTitle()
{
    Document::LinkNode* link = m_linkNode.data();
    const CanvasLinkNode* item = m_linkItem.data();
    // Only a title written along its link draws from the layout.
    if (!link || !item || !m_fromItem || !m_toItem || m_centreLine.isEmpty()
        || m_titleLocation != Enums::LinkTitleAlong)
        return;
    storeTitleSize();
    // Points that repeat make segments of no length: passed over.
    QPolygonF line;
    line.reserve(m_centreLine.size());
    for (const QPointF& p : m_centreLine) {
        if (line.isEmpty() || segmentLength(line.constLast(), p) > 0.0)
            line.append(p);
    }
    const qsizetype n = line.size();
    if (n < 2)
        return;
    const int rFrom = std::max(m_fromItem->itemWidth() / 2, m_fromItem->itemHeight() / 2);
    const int rTo = std::max(m_toItem->itemWidth() / 2, m_toItem->itemHeight() / 2);
    QString text = toPlainText().left(MaxAlongTitle);
    bool reverse = line.at(0).x() > line.at(n - 1).x();
    double total = 0.0;
    for (qsizetype i = 1; i < n; ++i)
        total += segmentLength(line.at(i - 1), line.at(i));
    const double length = total;
    double room = length - rFrom - rTo;
    if (room <= 0.0)
        return;
    double start = rFrom;
    bool vertical = false;
    if (n == 3 || n == 4) {
        // An orthogonal link: the title goes on its last segment.
        start = length - segmentLength(line.at(n - 2), line.at(n - 1));
        room = length - start - rTo;
        if (std::abs(line.at(n - 2).x() - line.at(n - 1).x()) < 1.0) {
            vertical = true;
            reverse = line.at(n - 2).y() > line.at(n - 1).y();
        } else {
            reverse = line.at(n - 2).x() > line.at(n - 1).x();
        }
    }

    GlyphMetrics metrics(vertical);
    QList<QFont> fonts;
    fonts.reserve(text.size());
    double textWidth = 0.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each glyph's perspective follows where it stood last time.
        fonts.append(i < m_glyphPositions.size() ? perspectiveFont(depthFactorAt(m_glyphPositions.at(i))) : font());
        textWidth += metrics.width(text.at(i), fonts.constLast());
    }
    if (room > textWidth) {
        const Document::IdeaNode* from = link->constFromIdea();
        const Document::IdeaNode* to = link->constToIdea();
        const int layer = link->linkLayer();
        const bool towardsListEnd = from && to && Enums::isListOrChainLayout(from->subtreeLayout(layer))
            && to->isLastChild(layer);
        start += (room - textWidth) * (towardsListEnd ? 0.9 : 0.5);
    } else {
        double removed = 0.0;
        qsizetype last = text.size() - 1;
        while (last >= 0 && removed < textWidth - room) {
            removed += metrics.width(text.at(last), fonts.at(last));
            --last;
        }
        text.truncate(last + 1);
        for (qsizetype i = last; i >= 0 && i > last - 3; --i)
            text[i] = QLatin1Char('.');
    }

    const double lineWidth = link->lineWidth();
    const qsizetype count = text.size();
    QPolygonF positions;
    QList<double> angles;
    QPolygonF band;
    positions.reserve(count);
    angles.reserve(count);
    double along = 0.0;
    for (qsizetype e = 0; e < count; ++e) {
        const qsizetype index = reverse ? count - 1 - e : e;
        QFont& glyphFont = fonts[index];
        if (m_graduated) {
            double f = m_linkItem->widthAtDistance(along + start) * 2.0 * lineWidth;
            if (index < m_glyphPositions.size())
                f /= depthFactorAt(m_glyphPositions.at(index));
            if (f >= 1.0)
                glyphFont.setPixelSize(int(std::max(f, metrics.lineHeight(font()))));
        }
        const double w = metrics.width(text.at(index), glyphFont);
        const double half = w / 2.0;
        const double target = along + std::ceil(half) + start;
        if (target <= 0.0)
            return;
        double reached = 0.0;
        qsizetype k = 1;
        for (; k < n; ++k) {
            reached += segmentLength(line.at(k - 1), line.at(k));
            if (reached >= target)
                break;
        }
        k = std::min(k, n - 1);
        const QPointF& a = line.at(k - 1);
        const QPointF& b = line.at(k);
        const double l = segmentLength(a, b);
        const double t = (reached - target) / l;
        const QPointF p = t * a + (1.0 - t) * b;
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        const double angle = std::atan2(dy, dx) * 180.0 / 3.14159265359;
        const QPointF u(dx / l, dy / l);
        along += std::ceil(half) + std::floor(half);
        if (reverse) {
            positions.prepend(p);
            angles.prepend(vertical ? 0.0 : angle + 180.0);
        } else {
            positions.append(p);
            angles.append(vertical ? 0.0 : angle);
        }
        const double height = metrics.lineHeight(glyphFont);
        const QPointF v = 0.7 * height * QPointF(u.y(), -u.x());
        if (e == 0 || e == count - 1) {
            const QPointF g = 0.7 * w * u;
            band.append(p + v - g);
            band.append(p + v + g);
            band.prepend(p - v - g);
            band.prepend(p - v + g);
        } else {
            band.append(p + v);
            band.prepend(p - v);
        }
    }
    prepareGeometryChange();
    m_displayText = text;
    m_titleBand = band;
    m_glyphPositions = positions;
    m_glyphAngles = angles;
    m_glyphFonts = fonts;
    link->setTitleLength(count > 0 ? along : 0.0);
    CanvasHoverIndex::noteGeometry(this);
    update();
}

QRectF CanvasLinkTitle::boundingRect() const
{
    QRectF bounds = QGraphicsTextItem::boundingRect();
    // The glyphs stand on the link, wherever the item itself stands.
    if (m_titleLocation == Enums::LinkTitleAlong && !m_titleBand.isEmpty())
        bounds |= m_titleBand.boundingRect().translated(-titlePos());
    return bounds;
}

void CanvasLinkTitle::paintAlong(QPainter* painter) const
{
    const QPointF origin = titlePos();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(fillBrush());
    painter->drawPolygon(m_titleBand.translated(-origin), Qt::WindingFill);
    painter->restore();
    // One state for all glyphs: each starts again from the item's transform,
    // and the font and its metrics change only where the glyphs' fonts do
    // (a graduated line or the 3D view give glyphs fonts of their own).
    painter->save();
    painter->setPen(defaultTextColor());
    const QTransform base = painter->worldTransform();
    const QFont itemFont = font();
    const QFont* current = nullptr;
    std::optional<QFontMetricsF> metrics;
    for (qsizetype i = 0; i < m_displayText.size(); ++i) {
        const QFont& glyphFont = i < m_glyphFonts.size() ? m_glyphFonts.at(i) : itemFont;
        if (!current || glyphFont != *current) {
            painter->setFont(glyphFont);
            metrics.emplace(glyphFont);
            current = &glyphFont;
        }
        const QPointF at = i < m_glyphPositions.size() ? m_glyphPositions.at(i) : QPointF();
        const double angle = i < m_glyphAngles.size() ? m_glyphAngles.at(i) : 0.0;
        painter->setWorldTransform(base);
        painter->translate(at - origin);
        painter->rotate(angle);
        const double maxWidth = metrics->maxWidth();
        const double height = metrics->height();
        const QRectF box(-maxWidth, -height, 2 * maxWidth, 2 * height);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, QString(m_displayText.at(i)));
    }
    painter->restore();
}

} // namespace Orbel::MMView
