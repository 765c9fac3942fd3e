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
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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

// Characters laid out as QPainter::drawText(rect, flags, text) lays out a
// text in a rectangle (left aligned lines, then placed by the flags), kept
// per font for the glyphs and titles that follow: laying out a character
// costs more than drawing it. One set per scene, made at its first along
// title's paint and gone with it.
class GlyphLayouts : public QObject
{
public:
    struct Glyph
    {
        std::unique_ptr<QTextLayout> layout;
        // The widest line's natural width; the lines' height with leading.
        double width = 0.0;
        double height = 0.0;
    };

    explicit GlyphLayouts(QObject* scene)
        : QObject(scene)
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("orbel-link-title-glyph-layouts"); }

    static GlyphLayouts* of(QGraphicsScene* scene)
    {
        static thread_local QPointer<QGraphicsScene> lastScene;
        static thread_local QPointer<GlyphLayouts> last;
        if (!scene)
            return nullptr;
        if (lastScene == scene && last)
            return last;
        auto* found = static_cast<GlyphLayouts*>(scene->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
        if (!found)
            found = new GlyphLayouts(scene);
        lastScene = scene;
        last = found;
        return found;
    }

    // Whether drawing the character from a kept layout paints what drawText
    // paints: a raster painter, one line of plain text, a font without
    // lines (drawText draws those after its text).
    static bool takes(const QPainter* painter, QChar ch)
    {
        const QPaintEngine* engine = painter->paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster)
            return false;
        const QFont& font = painter->font();
        if (font.underline() || font.overline() || font.strikeOut())
            return false;
        const char16_t c = ch.unicode();
        return c != u'\n' && c != u'\r' && c != u'\t' && c != u'\x9c' && c != QChar::LineSeparator
            && c != QChar::ParagraphSeparator && !ch.isSurrogate();
    }

    // The layout of the character in the painter's font and direction.
    const Glyph& glyph(const QPainter* painter, QChar ch)
    {
        const QFont& font = painter->font();
        const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
        const Qt::LayoutDirection direction = painter->layoutDirection();
        Face* face = nullptr;
        for (const std::unique_ptr<Face>& f : m_faces) {
            if (f->dpi == dpi && f->direction == direction && f->font == font) {
                face = f.get();
                break;
            }
        }
        if (!face) {
            if (m_faces.size() >= MaxFaces)
                m_faces.erase(m_faces.begin());
            m_faces.push_back(std::make_unique<Face>(font, dpi, direction));
            face = m_faces.back().get();
        }
        const auto kept = face->glyphs.find(ch.unicode());
        if (kept != face->glyphs.end())
            return kept->second;
        if (face->glyphs.size() >= MaxGlyphsPerFace)
            face->glyphs.clear();
        return face->glyphs.emplace(ch.unicode(), laidOut(ch, font, direction)).first->second;
    }

private:
    static constexpr std::size_t MaxFaces = 32;
    static constexpr std::size_t MaxGlyphsPerFace = 512;

    struct Face
    {
        Face(const QFont& f, int d, Qt::LayoutDirection r)
            : font(f)
            , dpi(d)
            , direction(r)
        {
        }
        QFont font;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::unordered_map<char16_t, Glyph> glyphs;
    };

    static Glyph laidOut(QChar ch, const QFont& font, Qt::LayoutDirection direction)
    {
        Glyph glyph;
        glyph.layout = std::make_unique<QTextLayout>(QString(ch), font);
        QTextLayout& layout = *glyph.layout;
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const double leading = QFontMetricsF(font).leading();
        double height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x01000000);
            height += leading;
            // Lines stand on whole pixels.
            height = std::ceil(height);
            line.setPosition(QPointF(0.0, height));
            height += line.ascent() + line.descent();
            glyph.width = std::max(glyph.width, line.naturalTextWidth());
        }
        layout.endLayout();
        glyph.height = height;
        return glyph;
    }

    std::vector<std::unique_ptr<Face>> m_faces;
};

// Draws the character centred in the box, as drawText(box, AlignHCenter |
// AlignVCenter, character) does.
void drawGlyph(QPainter* painter, GlyphLayouts* layouts, const QRectF& box, QChar ch)
{
    if (!layouts || !GlyphLayouts::takes(painter, ch)) {
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, QString(ch));
        return;
    }
    const GlyphLayouts::Glyph& glyph = layouts->glyph(painter, ch);
    const double yoff = (box.height() - glyph.height) / 2;
    const QRectF bounds(box.x() + (box.width() - glyph.width) / 2, box.y() + yoff, glyph.width, glyph.height);
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < glyph.layout->lineCount(); ++i) {
        const QTextLine line = glyph.layout->lineAt(i);
        const double xoff = (box.width() - line.horizontalAdvance()) / 2;
        line.draw(painter, QPointF(box.x() + xoff, box.y() + yoff));
    }
    if (clip)
        painter->restore();
}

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
    GlyphLayouts* layouts = GlyphLayouts::of(scene());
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
        drawGlyph(painter, layouts, box, m_displayText.at(i));
    }
    painter->restore();
}

} // namespace Orbel::MMView
