#include "mapview/items/canvasideatitle.h"

#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/options/mmviewoptionssignaller.h"
#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/madeitemoptions.h"
#include "mapview/items/selectedchangeflag.h"
#include "mapview/items/titleshadow.h"
#include "model/idea/ideanode.h"
#include "shapes/shape.h"

#include <QCache>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QMetaMethod>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QTextItem>
#include <QTextLayout>
#include <QUuid>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

namespace Orbel::MMView {

namespace {

using Global::Enums::TitleAbove;
using Global::Enums::TitleInvisible;
using Global::Enums::TitleOnTop;
using Global::Enums::TitleUnderneath;

bool besideShape(int location)
{
    return location == TitleUnderneath || location == TitleAbove;
}

QRectF centreHalf(const QRectF& rect)
{
    return { rect.left() + rect.width() / 4, rect.top() + rect.height() / 4, rect.width() / 2, rect.height() / 2 };
}

// A text item's text shaped on one left-to-right line in its font: the
// runs with glyphs, and the font's whole-pixel ascent.
struct ShapedText
{
    QList<QGlyphRun> runs;
    int ascent = 0;
};

struct ShapedTextKey
{
    QString text;
    QFont font;
    // Fonts of one description compare equal at any resolution.
    qreal dpi = 0;
    bool operator==(const ShapedTextKey& other) const
    {
        return dpi == other.dpi && text == other.text && font == other.font;
    }
};

// Qt's hash of a font leaves out a size given in points, so the fonts of
// one family at the many sizes a tilted or zoomed map draws would all fall
// into one bucket.
size_t fontHash(const QFont& font, size_t seed)
{
    return qHashMulti(seed, font, font.pointSizeF());
}

size_t qHash(const ShapedTextKey& key, size_t seed = 0)
{
    return qHashMulti(fontHash(key.font, seed), key.text, key.dpi);
}

ShapedText shape(const QString& text, const QFont& font)
{
    ShapedText shaped;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Kept past endLayout: glyphRuns would shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(double(0x01000000));
    layout.endLayout();
    shaped.ascent = QFontMetrics(font).ascent();
    // A line of one font is one run as the line gives it; the layout's
    // runs merge those of a font through a hash, which only a line of
    // several fonts needs.
    QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
    if (runs.size() > 1)
        runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        if (!run.glyphIndexes().isEmpty())
            shaped.runs.append(std::move(run));
    }
    return shaped;
}

// The texts titles were recorded with, shaped, by text and font: the
// titles of a map repeat their words and whole lines, and shaping is most
// of what recording a title costs. Bounded by glyphs kept; GUI thread only,
// as titles are painted there. Never destroyed, as the font key above.
QCache<ShapedTextKey, ShapedText>& shapedTexts()
{
    static auto* kept = new QCache<ShapedTextKey, ShapedText>(64 * 1024);
    return *kept;
}

ShapedText shapedText(const QString& text, const QFont& font)
{
    ShapedTextKey key{ text, font, QFontMetricsF(font).fontDpi() };
    QCache<ShapedTextKey, ShapedText>& kept = shapedTexts();
    if (const ShapedText* found = kept.object(key))
        return *found;
    ShapedText made = shape(text, font);
    qsizetype glyphs = 1;
    for (const QGlyphRun& run : std::as_const(made.runs))
        glyphs += run.glyphIndexes().size();
    if (glyphs <= kept.maxCost())
        kept.insert(key, new ShapedText(made), glyphs);
    return made;
}

// A title's recorded drawing, as refreshDrawing keeps it, and where its
// text lies.
struct RecordedTitle
{
    std::vector<TitleGlyphRun> glyphs;
    std::optional<QPicture> drawing;
    QRectF textRect;
    TitleInk ink;
};

// The ink of one glyph of a font at the font's own size, in square pixels:
// a map's titles share a few fonts and their few dozen letters. GUI thread
// only, as titles are painted there; bounded, and never destroyed, as the
// caches above.
double glyphInk(const QRawFont& font, quint32 glyph)
{
    static auto* kept = new QHash<std::pair<QRawFont, quint32>, double>();
    const std::pair<QRawFont, quint32> key(font, glyph);
    if (const auto found = kept->constFind(key); found != kept->constEnd())
        return *found;
    QImage alpha = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
    // Each byte of the map is the glyph's coverage of a pixel.
    if (alpha.format() != QImage::Format_Indexed8 && alpha.format() != QImage::Format_Alpha8
        && alpha.format() != QImage::Format_Grayscale8)
        alpha = alpha.convertToFormat(QImage::Format_Alpha8);
    double ink = 0;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            ink += line[x];
    }
    ink /= 255.0;
    if (kept->size() >= 16 * 1024)
        kept->clear();
    kept->insert(key, ink);
    return ink;
}

// What the shadow of a title too small to read needs of its glyphs: each
// run's x-height band with the share of it their ink covers, and the
// largest x-height. None for a drawing kept as a picture.
TitleInk inkOf(const std::vector<TitleGlyphRun>& glyphs)
{
    TitleInk ink;
    for (const TitleGlyphRun& piece : glyphs) {
        const QRawFont font = piece.run.rawFont();
        const QList<QPointF> positions = piece.run.positions();
        const QList<quint32> indexes = piece.run.glyphIndexes();
        if (!font.isValid() || positions.isEmpty())
            continue;
        const double xHeight = font.xHeight();
        const QRectF bounds = piece.run.boundingRect();
        const QRectF band(piece.at.x() + bounds.left(), piece.at.y() + positions.first().y() - xHeight,
                          bounds.width(), xHeight);
        if (band.isEmpty())
            continue;
        double area = 0;
        for (const quint32 glyph : indexes)
            area += glyphInk(font, glyph);
        const double coverage = std::clamp(area / (band.width() * band.height()), 0.0, 1.0);
        const double scale = std::sqrt(std::abs(piece.transform.determinant()));
        ink.bands.push_back({ piece.transform.isIdentity() ? band : piece.transform.mapRect(band), coverage });
        ink.colours.push_back(piece.pen.color());
        ink.xHeight = std::max(ink.xHeight, xHeight * scale);
    }
    return ink;
}

// What a title's recording depends on: its text, what its layout key holds
// (the shape both by address and by id, as an address may be reused) and
// the resolution its font is measured at.
struct RecordedTitleKey
{
    QString text;
    CanvasIdeaTitle::LayoutKey layout;
    QUuid shapeId;
    qreal dpi = 0;
    bool operator==(const RecordedTitleKey&) const = default;
};

size_t qHash(const RecordedTitleKey& key, size_t seed = 0)
{
    const CanvasIdeaTitle::LayoutKey& layout = key.layout;
    return qHashMulti(fontHash(layout.font, seed), key.text, layout.scale, layout.shapeRect.width(),
                      layout.shapeRect.height(), layout.location, layout.shape);
}

// Recorded drawings of titles, shared by the titles of one look: a map
// repeats short titles in one font and size, and laying a title out is most
// of what its first paint costs. Bounded by glyphs kept; GUI thread only.
// Never destroyed, as the font key above.
QCache<RecordedTitleKey, RecordedTitle>& recordedTitles()
{
    static auto* kept = new QCache<RecordedTitleKey, RecordedTitle>(256 * 1024);
    return *kept;
}

// Keeps the text a painter draws as shaped glyph runs, so that the text
// is drawn again without being laid out again. Each text item is shaped
// once here as one left-to-right line, its top at the item's baseline
// less the font's whole-pixel ascent, as a recorded picture draws it.
// Anything but text (the lines of an underlined font) leaves the record
// incomplete: such a drawing is kept as a picture instead.
class GlyphRecorder final : public QPaintDevice
{
public:
    GlyphRecorder() = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    bool complete() const { return !m_engine.other; }
    std::vector<TitleGlyphRun> take() { return std::move(m_engine.runs); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Measured as a picture is: the default resolution, no size limit.
        static const QImage sample(1, 1, QImage::Format_ARGB32_Premultiplied);
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
        case PdmWidthMM:
        case PdmHeightMM:
            return 1 << 24;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return sample.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return sample.logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }

        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QPainter* source = painter();
            const QString text = item.text();
            if (!source || text.isEmpty())
                return;
            const ShapedText shaped = shapedText(text, item.font());
            const QPointF origin(at.x(), at.y() - shaped.ascent);
            const QTransform transform = source->combinedTransform();
            const QPainter::RenderHints hints = source->renderHints();
            const QPen pen = source->pen();
            for (const QGlyphRun& run : shaped.runs)
                runs.push_back({ run, origin, transform, pen, hints });
        }

        void drawRects(const QRect*, int) override { other = true; }
        void drawRects(const QRectF*, int) override { other = true; }
        void drawLines(const QLine*, int) override { other = true; }
        void drawLines(const QLineF*, int) override { other = true; }
        void drawEllipse(const QRectF&) override { other = true; }
        void drawEllipse(const QRect&) override { other = true; }
        void drawPath(const QPainterPath&) override { other = true; }
        void drawPoints(const QPointF*, int) override { other = true; }
        void drawPoints(const QPoint*, int) override { other = true; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { other = true; }
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override { other = true; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { other = true; }
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { other = true; }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
        {
            other = true;
        }

        std::vector<TitleGlyphRun> runs;
        bool other = false;
    };
    mutable Engine m_engine;
};

// A font's description for the shadow's key: the titles of a map mostly
// share one font, and describing it costs more than comparing it. Titles
// are painted on the GUI thread only. Never destroyed: a font must not
// outlive the application's font database at exit.
QString fontKey(const QFont& font)
{
    struct Described
    {
        QFont font;
        QString text;
    };
    // The description leaves out kerning, an overline, the hinting and the
    // fallback families, which change what the title shows: they follow it.
    const auto describe = [](const QFont& font) {
        return font.toString() + QLatin1Char('|') + QString::number(int(font.kerning()))
            + QString::number(int(font.overline())) + QString::number(int(font.hintingPreference()))
            + QLatin1Char('|') + font.families().join(QLatin1Char(','));
    };
    static Described* last = nullptr;
    if (!last) {
        last = new Described{ font, describe(font) };
    } else if (!(font == last->font) || font.stretch() != last->font.stretch()
               || font.resolveMask() != last->font.resolveMask()) {
        last->font = font;
        last->text = describe(font);
    }
    return last->text;
}

} // namespace

// The drop-shadow options reach every title through one connection of each
// signal: a map of many ideas would otherwise add three connections per
// title to the one signaller. It lives as long as its signaller.
class TitleOptionsRelay : public QObject
{
public:
    explicit TitleOptionsRelay(MMViewOptionsUI::MMViewOptionsSignaller* signaller)
        : QObject(signaller)
    {
        using Signaller = MMViewOptionsUI::MMViewOptionsSignaller;
        // Through the shadow rule: an invisible title or one too large for
        // the shadow's picture keeps its shadow off.
        connect(signaller, &Signaller::useDropShadowEffectChanged, this,
                [this] { forEach([](CanvasIdeaTitle* title) { title->applyShadowRule(); }); });
        connect(signaller, &Signaller::dropShadowBlurRadiusChanged, this, [this](double radius) {
            forEach([radius](CanvasIdeaTitle* title) { title->setBlurRadius(radius); });
        });
        connect(signaller, &Signaller::dropShadowOffsetChanged, this, [this](const QPointF& offset) {
            forEach([&offset](CanvasIdeaTitle* title) { title->setOffset(offset); });
        });
    }
    ~TitleOptionsRelay() override
    {
        for (CanvasIdeaTitle* title : m_titles)
            title->m_optionsRelay = nullptr;
        if (s_current == this)
            s_current = nullptr;
    }

    // The relay of the signaller, made on first use.
    static TitleOptionsRelay* of(MMViewOptionsUI::MMViewOptionsSignaller* signaller)
    {
        if (!signaller)
            return nullptr;
        if (!s_current || s_current->parent() != signaller)
            s_current = new TitleOptionsRelay(signaller);
        return s_current;
    }

    void add(CanvasIdeaTitle* title)
    {
        title->m_optionsRelay = this;
        title->m_optionsRelayIndex = m_titles.size();
        m_titles.push_back(title);
    }
    void remove(CanvasIdeaTitle* title)
    {
        const size_t at = title->m_optionsRelayIndex;
        if (at >= m_titles.size() || m_titles[at] != title)
            return;
        m_titles[at] = m_titles.back();
        m_titles[at]->m_optionsRelayIndex = at;
        m_titles.pop_back();
        title->m_optionsRelay = nullptr;
    }

private:
    template<typename Apply>
    void forEach(Apply apply)
    {
        // By index: a title may leave while the others are told.
        for (size_t i = 0; i < m_titles.size(); ++i)
            apply(m_titles[i]);
    }

    std::vector<CanvasIdeaTitle*> m_titles;
    static TitleOptionsRelay* s_current;
};

TitleOptionsRelay* TitleOptionsRelay::s_current = nullptr;

CanvasIdeaTitle::CanvasIdeaTitle(CanvasIdeaNode* ideaItem)
    : QGraphicsTextItem(nullptr)
    , m_ideaItem(ideaItem)
{
    // Hover comes from the canvas (CanvasHover). The text item accepts it
    // from construction, and in a scene that would have the scene search
    // all items at the pointer on every move from then on: the title joins
    // its idea only once it refuses hover.
    setAcceptHoverEvents(false);
    setParentItem(ideaItem);
    setFlag(ItemIsSelectable);
    // Drops go to the idea item under the title.
    setAcceptDrops(false);
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    if (ideaItem) {
        if (const Document::IdeaNode* idea = ideaItem->ideaNode())
            m_useAutomaticTextColor = idea->useAutomaticTextColor();
        m_shape = ideaItem->boundShape();
        if (const Canvas* canvas = ideaItem->canvas())
            m_backgroundColor = canvas->backgroundColor();
        m_shapeRect = ideaItem->drawingRect();
    }
    m_blurRadius = MadeItemOptions::dropShadowBlurRadius();
    m_shadowOffset = MadeItemOptions::dropShadowOffset();
    applyShadowRule();
    MMViewOptionsUI::MMViewOptionsSignaller* signaller =
        options ? const_cast<MMViewOptionsUI::MMViewOptionsContainer*>(options)->signaller() : nullptr;
    if (TitleOptionsRelay* relay = TitleOptionsRelay::of(signaller))
        relay->add(this);
}

CanvasIdeaTitle::~CanvasIdeaTitle()
{
    if (m_optionsRelay)
        m_optionsRelay->remove(this);
    // Out of the scene while still a map item, unless the canvas empties
    // itself whole.
    if (QGraphicsScene* owner = scene(); owner && !Canvas::emptiesForGood(owner))
        owner->removeItem(this);
}

CanvasIdeaNode* CanvasIdeaTitle::ideaToTell() const
{
    // A title being removed tells its idea nothing more.
    return signalsBlocked() ? nullptr : m_ideaItem.data();
}

QColor CanvasIdeaTitle::shadowColor() const
{
    return UIUtil::contrastingColor(m_textColor);
}

void CanvasIdeaTitle::remove()
{
    if (m_shadowShown)
        prepareGeometryChange();
    m_shadowShown = false;
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    deleteLater();
}

void CanvasIdeaTitle::markLayoutDirty()
{
    if (besideShape(m_titleLocation))
        m_layoutDirty = true;
}

void CanvasIdeaTitle::setTitleText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    markLayoutDirty();
    update();
}

void CanvasIdeaTitle::setTitleFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    markLayoutDirty();
    update();
}

void CanvasIdeaTitle::setShapeRect(const QRectF& rect)
{
    if (rect == m_shapeRect)
        return;
    prepareGeometryChange();
    m_shapeRect = rect;
    CanvasHoverIndex::noteGeometry(this);
    markLayoutDirty();
    applyShadowRule();
    update();
}

void CanvasIdeaTitle::setShape(ShapeLib::Shape* shape)
{
    if (shape == m_shape.data())
        return;
    m_shape = shape;
    markLayoutDirty();
    update();
}

void CanvasIdeaTitle::setTitleLocation(int location)
{
    if (location == m_titleLocation)
        return;
    if (besideShape(location) || besideShape(m_titleLocation))
        m_layoutDirty = true;
    m_titleLocation = location;
    applyShadowRule();
    update();
}

void CanvasIdeaTitle::setUseAutomaticTextColor(bool use)
{
    if (use == m_useAutomaticTextColor)
        return;
    m_useAutomaticTextColor = use;
    applyShadowRule();
    update();
}

void CanvasIdeaTitle::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void CanvasIdeaTitle::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void CanvasIdeaTitle::setFrameVisible(bool visible)
{
    if (visible == m_frameVisible)
        return;
    m_frameVisible = visible;
    update();
}

void CanvasIdeaTitle::setBlurRadius(double radius)
{
    if (radius == m_blurRadius || !std::isfinite(radius))
        return;
    prepareShadowChange();
    m_blurRadius = radius;
    shadowChanged();
    update();
}

void CanvasIdeaTitle::setOffset(const QPointF& offset)
{
    if (offset == m_shadowOffset || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    prepareShadowChange();
    m_shadowOffset = offset;
    shadowChanged();
    update();
}

void CanvasIdeaTitle::setShadowScale(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    // Whole steps of a square root of two below the zoom: the bounds hold
    // the shadow at any zoom of the step, so that most zoom steps refile
    // no title in the scene's index.
    const double scale = std::pow(2.0, std::floor(std::log2(zoom) * 2.0) / 2.0);
    if (scale == m_shadowScale)
        return;
    prepareShadowChange();
    m_shadowScale = scale;
    shadowChanged();
}

QRectF CanvasIdeaTitle::boundsWith(const QRectF& text) const
{
    // The shadow reaches as far about the shape's rectangle as about the
    // text: a title laid out inside the shape then leaves the bounds as they
    // were, and laying every title out as it is first drawn refiles none.
    const QRectF laidOut = m_shapeRect.united(text);
    if (!m_shadowShown || laidOut.isEmpty())
        return laidOut;
    return laidOut.marginsAdded(TitleShadow::reach(m_blurRadius, m_shadowOffset, m_shadowScale));
}

void CanvasIdeaTitle::prepareShadowChange()
{
    if (m_shadowShown)
        prepareGeometryChange();
}

void CanvasIdeaTitle::shadowChanged()
{
    if (m_shadowShown)
        CanvasHoverIndex::noteGeometry(this);
}

bool CanvasIdeaTitle::shadowWanted() const
{
    if (m_titleLocation == TitleInvisible || (besideShape(m_titleLocation) && m_useAutomaticTextColor))
        return false;
    // The shadow is a picture of the title's size: a title blown up by a
    // bad matrix in a file would ask for gigabytes.
    constexpr double MaxShadowSide = TitleShadow::MaxSide;
    const QRectF area = m_shapeRect.united(m_textRect);
    if (area.width() > MaxShadowSide || area.height() > MaxShadowSide)
        return false;
    return MadeItemOptions::useDropShadowEffect();
}

void CanvasIdeaTitle::applyShadowRule()
{
    const bool shown = shadowWanted();
    if (shown == m_shadowShown)
        return;
    prepareGeometryChange();
    m_shadowShown = shown;
    CanvasHoverIndex::noteGeometry(this);
    update();
}

QRectF CanvasIdeaTitle::boundingRect() const
{
    // The shadow is measured in device pixels: at the view's zoom it may
    // reach past the text's rectangle and the shape's.
    return boundsWith(m_textRect);
}

QPainterPath CanvasIdeaTitle::shape() const
{
    QPainterPath path;
    if (m_ideaItem) {
        path.setFillRule(Qt::WindingFill);
        path.addRect(m_textRect);
    }
    return path;
}

void CanvasIdeaTitle::setTextRect(const QRectF& rect)
{
    if (rect == m_textRect)
        return;
    // The scene files the item by its bounds, which hold the shape's
    // rectangle: a title laid out inside it leaves them as they were, and
    // refiling every title as it is first drawn costs the scene's index.
    const bool bounded = boundsWith(rect) == boundingRect();
    if (!bounded)
        prepareGeometryChange();
    m_textRect = rect;
    CanvasHoverIndex::noteGeometry(this);
    applyShadowRule();
    // Laid out as it is painted, within the bounds it had, the title is
    // drawn with this rectangle now: another request would paint the map
    // once more in the next turn.
    if (!bounded || !m_painting)
        update();
}

void CanvasIdeaTitle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    if (!painter || !isVisible() || !m_ideaItem)
        return;
    {
        const QScopedValueRollback<bool> painting(m_painting, true);
        if (m_layoutDirty) {
            m_layoutDirty = false;
            drawTitle(nullptr);
        }
        refreshDrawing();
    }
    // Glyphs under a few pixels high cannot be read: they and their shadow
    // are drawn as their ink, which looks the same there at a fraction of
    // the cost. Readable titles keep their glyphs.
    const bool readable = readableAt(std::sqrt(std::abs(painter->worldTransform().determinant())));
    if (m_shadowShown && m_titleLocation != TitleInvisible && !m_drawingText.isEmpty()) {
        if (!readable)
            TitleShadow::drawInk(painter, m_shadowKey, m_textRect, m_ink.bands, m_blurRadius, m_shadowOffset,
                                 shadowColor());
        else
            TitleShadow::draw(painter, m_shadowKey, m_textRect, m_blurRadius, m_shadowOffset, shadowColor(),
                              [this](QPainter* glyphs) { drawRecorded(glyphs); });
    }
    if (besideShape(m_titleLocation) && !toPlainText().isEmpty() && m_useAutomaticTextColor) {
        painter->save();
        painter->setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
        painter->setPen(Qt::NoPen);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawRect(m_textRect);
        painter->restore();
    }
    if (m_frameVisible || m_hovered) {
        painter->save();
        painter->setOpacity(painter->opacity() * 0.7);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(Qt::DotLine));
        painter->drawRect(m_textRect);
        painter->restore();
    }
    if (readable)
        drawRecorded(painter);
    else
        drawInk(painter);
}

void CanvasIdeaTitle::drawInk(QPainter* painter) const
{
    // Each line's glyphs as their ink spread evenly over its x-height band:
    // at a pixel or two high that is what the glyphs' antialiased pixels
    // add up to.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    const double opacity = painter->opacity();
    for (size_t k = 0; k < m_ink.bands.size() && k < m_ink.colours.size(); ++k) {
        const TitleShadow::InkBand& band = m_ink.bands[k];
        painter->setOpacity(opacity * std::clamp(band.coverage, 0.0, 1.0));
        painter->fillRect(band.rect, m_ink.colours[k]);
    }
    painter->restore();
}

bool CanvasIdeaTitle::readableAt(double scale) const
{
    return m_ink.bands.empty() || !(m_ink.xHeight * scale < MinReadableXHeight);
}

void CanvasIdeaTitle::drawRecorded(QPainter* painter) const
{
    if (m_drawing) {
        painter->drawPicture(0, 0, *m_drawing);
        return;
    }
    if (m_glyphs.empty())
        return;
    // The painter's state is set as each run was drawn, and only where it
    // changes from one run to the next.
    constexpr QPainter::RenderHints everyHint = QPainter::Antialiasing | QPainter::TextAntialiasing
        | QPainter::SmoothPixmapTransform | QPainter::VerticalSubpixelPositioning
        | QPainter::LosslessImageRendering | QPainter::NonCosmeticBrushPatterns;
    painter->save();
    const QTransform base = painter->transform();
    const TitleGlyphRun* last = nullptr;
    for (const TitleGlyphRun& piece : m_glyphs) {
        if (!last || piece.transform != last->transform) {
            if (piece.transform.isIdentity())
                painter->setTransform(base);
            else
                painter->setTransform(piece.transform * base);
        }
        if (!last || piece.pen != last->pen)
            painter->setPen(piece.pen);
        if (!last || piece.hints != last->hints) {
            painter->setRenderHints(everyHint & ~piece.hints, false);
            painter->setRenderHints(piece.hints, true);
        }
        painter->drawGlyphRun(piece.at, piece.run);
        last = &piece;
    }
    painter->restore();
}

void CanvasIdeaTitle::clearShapedTexts()
{
    shapedTexts().clear();
    recordedTitles().clear();
}

CanvasIdeaTitle::LayoutKey CanvasIdeaTitle::layoutKey() const
{
    LayoutKey key;
    if (!m_ideaItem)
        return key;
    key.font = m_font;
    key.scale = m_ideaItem->effectiveScale();
    key.shapeRect = m_shapeRect;
    key.location = m_titleLocation;
    key.colour = m_textColor;
    key.shape = m_shape.data();
    key.matrix = static_cast<const ShapeLib::ShapeDrawData*>(m_ideaItem.data())->transform();
    return key;
}

void CanvasIdeaTitle::refreshDrawing()
{
    const QString text = toPlainText();
    const LayoutKey key = layoutKey();
    if (m_drawingValid && text == m_drawingText && key == m_drawingKey)
        return;
    m_glyphs.clear();
    m_drawing.reset();
    const ShapeLib::Shape* shape = m_shape.data();
    const RecordedTitleKey recordedKey{ text, key, shape ? shape->id() : QUuid(), QFontMetricsF(key.font).fontDpi() };
    QCache<RecordedTitleKey, RecordedTitle>& recorded = recordedTitles();
    if (const RecordedTitle* kept = recorded.object(recordedKey)) {
        m_glyphs = kept->glyphs;
        m_drawing = kept->drawing;
        m_ink = kept->ink;
        setTextRect(kept->textRect);
    } else {
        GlyphRecorder glyphs;
        QPainter recorder(&glyphs);
        drawTitle(&recorder);
        recorder.end();
        m_ink = {};
        if (glyphs.complete()) {
            m_glyphs = glyphs.take();
            m_ink = inkOf(m_glyphs);
        } else {
            QPainter pictured(&m_drawing.emplace());
            drawTitle(&pictured);
            pictured.end();
        }
        qsizetype cost = 1;
        for (const TitleGlyphRun& piece : m_glyphs)
            cost += piece.run.glyphIndexes().size();
        if (m_drawing)
            cost += m_drawing->size() / 16;
        if (cost <= recorded.maxCost())
            recorded.insert(recordedKey, new RecordedTitle{ m_glyphs, m_drawing, m_textRect, m_ink }, cost);
    }
    m_drawingText = text;
    m_drawingKey = key;
    m_drawingValid = true;
    ++m_layoutCount;
    // The shadow's key: the text and font, then the exact bits of every
    // measure the glyphs' place depends on (the key is never shown, and
    // formatting sixteen numbers for each title costs more than its layout
    // spares).
    const std::array<quint64, 16> measures = {
        std::bit_cast<quint64>(key.scale),          std::bit_cast<quint64>(m_shapeRect.x()),
        std::bit_cast<quint64>(m_shapeRect.y()),    std::bit_cast<quint64>(m_shapeRect.width()),
        std::bit_cast<quint64>(m_shapeRect.height()), std::bit_cast<quint64>(m_textRect.x()),
        std::bit_cast<quint64>(m_textRect.y()),     std::bit_cast<quint64>(m_textRect.width()),
        std::bit_cast<quint64>(m_textRect.height()), quint64(qint64(m_titleLocation)),
        quint64(quintptr(key.shape)),               std::bit_cast<quint64>(key.matrix.m11()),
        std::bit_cast<quint64>(key.matrix.m12()),   std::bit_cast<quint64>(key.matrix.m21()),
        std::bit_cast<quint64>(key.matrix.m22()),   quint64(text.size()),
    };
    static_assert(sizeof(measures) % sizeof(QChar) == 0);
    m_shadowKey = text + QLatin1Char('|') + fontKey(key.font) + QLatin1Char('|');
    m_shadowKey.append(reinterpret_cast<const QChar*>(measures.data()), qsizetype(sizeof(measures) / sizeof(QChar)));
}

void CanvasIdeaTitle::drawTitle(QPainter* painter)
{
    if (!m_ideaItem)
        return;
    if (m_titleLocation == TitleInvisible) {
        setTextRect(centreHalf(m_shapeRect));
        return;
    }
    // The idea's own font, scaled as the idea is: the view's zoom scales
    // the drawing as it scales the shape (the editor's font is another).
    QFont font = m_font;
    // Only the drawing is clamped: a stored size of 0 or 5000 stays stored.
    double points = font.pointSizeF() * m_ideaItem->effectiveScale();
    if (!std::isfinite(points) || points <= 0)
        points = 1.0;
    font.setPointSizeF(std::clamp(points, 1.0, 400.0));
    int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextWordWrap;
    if (m_titleLocation == TitleUnderneath)
        flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip | Qt::TextWordWrap;
    else if (m_titleLocation == TitleAbove)
        flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip | Qt::TextWordWrap;
    const QString text = toPlainText();

    // Measuring needs a painter of its own when none draws.
    QImage scratch;
    QPainter measurer;
    QPainter* target = painter;
    if (!target) {
        scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        measurer.begin(&scratch);
        target = &measurer;
    }
    target->save();
    target->setFont(font);
    target->setBrush(Qt::NoBrush);
    target->setRenderHint(QPainter::TextAntialiasing);
    target->setPen(m_textColor);
    QRectF used;
    if (m_titleLocation == TitleOnTop && m_shape) {
        m_shape->layoutTitleText(text, m_shapeRect, m_ideaItem, flags, font, painter ? target : nullptr, &used);
        target->restore();
        setTextRect(used);
        return;
    }
    if (!text.isEmpty()) {
        if (painter)
            target->drawText(m_shapeRect, flags, text, &used);
        else
            used = target->boundingRect(m_shapeRect, flags, text);
        target->restore();
        setTextRect(used);
        return;
    }
    target->restore();
    const double lineHeight = QFontMetricsF(font).height();
    if (m_titleLocation == TitleUnderneath)
        setTextRect(QRectF(m_shapeRect.left(), m_shapeRect.bottom() - lineHeight, m_shapeRect.width(), lineHeight));
    else if (m_titleLocation == TitleAbove)
        setTextRect(QRectF(m_shapeRect.left(), m_shapeRect.top(), m_shapeRect.width(), lineHeight));
    else
        setTextRect(centreHalf(m_shapeRect));
}

void CanvasIdeaTitle::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event || !isVisible())
        return;
    m_hovered = true;
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleHoverEnteredOnTitle(event);
    emit hoverEntered(event);
    QGraphicsItem::hoverEnterEvent(event);
}

void CanvasIdeaTitle::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event || !isVisible())
        return;
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleHoverMovedOnTitle(event);
    emit hoverMoved(event);
    QGraphicsItem::hoverMoveEvent(event);
}

void CanvasIdeaTitle::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event || !isVisible())
        return;
    m_hovered = false;
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleHoverLeftOnTitle(event);
    emit hoverLeft(event);
    QGraphicsItem::hoverLeaveEvent(event);
}

void CanvasIdeaTitle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || !isVisible())
        return;
    // A Shift+left press is the start of a Shift-click link: it is reported
    // as a press, and the release alone completes it.
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleMousePressedOnTitle(event);
    emit mousePressed(event);
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void CanvasIdeaTitle::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // The title edits no text, so it has no menu of its own; Qt's text item
    // would take the request and show nothing. Passed on, it reaches the
    // idea beneath, which offers the idea's menu.
    if (event)
        event->ignore();
}

void CanvasIdeaTitle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || !isVisible())
        return;
    QGraphicsItem::mouseMoveEvent(event);
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleMouseMovedOnTitle(event);
    emit mouseMoved(event);
}

void CanvasIdeaTitle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || !isVisible())
        return;
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier) {
        if (CanvasIdeaNode* idea = ideaToTell())
            idea->handleMouseReleasedOnTitle(event);
        emit mouseReleased(event);
        event->accept();
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
    if (CanvasIdeaNode* idea = ideaToTell())
        idea->handleMouseReleasedOnTitle(event);
    emit mouseReleased(event);
}

QVariant CanvasIdeaTitle::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // A title made with its idea, before the idea joins a scene, has no
    // hover index to tell.
    if (CanvasHoverIndex::follows(change) && scene())
        CanvasHoverIndex::follow(this, change, value);
    // Qt hands over a quint32; other values only when a caller sends one.
    if (change == ItemSelectedChange && (value.typeId() == QMetaType::UInt || value.canConvert<bool>())) {
        const bool selected = selectedChangeFlag(value);
        // An idea already in that state has nothing to follow (a click
        // selects the idea before its title). The title is carried by its
        // idea: when the idea turns it, the idea's own flag tells, without
        // reading this item's guard of it (find all turns thousands).
        const QGraphicsItem* carrier = parentItem();
        if (!carrier || carrier->isSelected() != selected) {
            CanvasIdeaNode* idea = ideaToTell();
            if (idea && idea->isSelected() != selected)
                idea->handleTitleSelectedChanged(selected);
        }
        if (m_selectionHeard)
            emit selectedChanged(selected);
        // Qt reads the answer as a bool: a bool spares its conversion.
        return QVariant(selected);
    }
    return QGraphicsItem::itemChange(change, value);
}

void CanvasIdeaTitle::connectNotify(const QMetaMethod& signal)
{
    // Never cleared: a receiver that goes may leave others behind.
    static const QMetaMethod selection = QMetaMethod::fromSignal(&CanvasIdeaTitle::selectedChanged);
    if (signal == selection)
        m_selectionHeard = true;
    QGraphicsTextItem::connectNotify(signal);
}

} // namespace Orbel::MMView
