#include "shapes/shape.h"

#include "core/global/enums.h"
#include "core/uiutil/geometry.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titleshaping.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>

namespace Orbel::ShapeLib {

namespace {

// Growth and shrink steps of fitTitle (1.1 per step): 200 steps reach a
// factor of about 2e8, far beyond any title that can fit at all.
constexpr int kMaxFitSteps = 200;
// Line placements of one title layout, over all its passes; a real title
// needs a few dozen.
constexpr int kMaxLayoutSteps = 10000;

// A double cut toward zero to an int, saturating instead of overflowing.
int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

bool samePath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.fillRule() != b.fillRule() || a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i);
        const QPainterPath::Element y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

// Flattening the curves of a title area costs more than the rest of
// measuring a short title, and ideas drawn with one shape at one size ask
// for the same area one after the other: the last few are kept. Per thread,
// as previews are made off the GUI thread too.
QPolygonF fillPolygonOf(const QPainterPath& area)
{
    struct Flattened
    {
        QPainterPath path;
        QPolygonF polygon;
    };
    constexpr size_t kept = 4;
    thread_local std::array<Flattened, kept> recent;
    thread_local size_t next = 0;
    for (const Flattened& each : recent) {
        if (!each.path.isEmpty() && samePath(each.path, area))
            return each.polygon;
    }
    Flattened& slot = recent[next];
    next = (next + 1) % kept;
    slot.path = area;
    slot.polygon = area.toFillPolygon();
    return slot.polygon;
}

// What one shaping of a title tells about every area it might be laid out
// in. Lines break only between pieces (runs of non-blanks, cut where a line
// may break), so a line is never narrower than its widest piece, and the
// widths of the lines are spans of whole pieces; no line is lower than
// lineHeight, and where exactHeight holds, each is exactly that high.
struct TitleExtent
{
    QString text;
    QFont font;
    bool known = false; // false: text these bounds cannot speak for
    bool exactHeight = false;
    double widest = 0.0;
    double lineHeight = 0.0;
    // Where each piece starts and ends on the one line.
    QList<QPair<double, double>> pieces;
};

enum class ExtentKind
{
    Unknown,
    // Some characters are drawn from other fonts, whose glyphs may make a
    // line higher than the font's own; never lower.
    LowerBound,
    Exact,
};

// Whether the font itself has a glyph for a character. Asked of the font
// alone: QFontMetricsF::inFontUcs4 also answers yes where a fallback font
// lends the glyph, and a fallback's ascent and descent raise the lines
// holding its glyphs. Titles repeat their characters, and each question
// looks the font's engine up again: the answers for the last font asked
// about are kept, per thread; those for the Latin letters, which most
// titles are made of, in a table.
class OwnGlyphs
{
public:
    static constexpr char32_t kTabled = 0x180;

    explicit OwnGlyphs(const QFont& font)
        : m_font(font)
    {
        if (!s_font || *s_font != font) {
            s_font = font;
            s_known.clear();
            s_tabled.fill(kUnknown);
        }
    }

    bool has(char32_t u)
    {
        if (u < kTabled) {
            std::int8_t& known = s_tabled[u];
            if (known == kUnknown)
                known = inPrimaryFont(u) ? 1 : 0;
            return known == 1;
        }
        const auto found = s_known.constFind(u);
        if (found != s_known.constEnd())
            return found.value();
        const bool own = inPrimaryFont(u);
        // Bounded against titles of every character there is.
        if (s_known.size() >= 4096)
            s_known.clear();
        s_known.insert(u, own);
        return own;
    }

private:
    // The raw font of the font's first engine, the one its own glyphs come
    // from; made when first needed, as most questions find their answer
    // kept.
    bool inPrimaryFont(char32_t u)
    {
        if (!m_primary)
            m_primary = QRawFont::fromFont(m_font);
        return m_primary->supportsCharacter(u);
    }

    static constexpr std::int8_t kUnknown = -1;
    const QFont& m_font;
    std::optional<QRawFont> m_primary;
    static thread_local std::optional<QFont> s_font;
    static thread_local QHash<char32_t, bool> s_known;
    static thread_local std::array<std::int8_t, kTabled> s_tabled;
};

thread_local std::optional<QFont> OwnGlyphs::s_font;
thread_local QHash<char32_t, bool> OwnGlyphs::s_known;
thread_local std::array<std::int8_t, OwnGlyphs::kTabled> OwnGlyphs::s_tabled;

// What a character tells about a title whose extent is measured: whether
// it keeps the text left to right and on its one line (a direction among
// those of left-to-right text, not a control, format or separator
// character), and whether a line never breaks between it and a neighbour
// of the same kind: the letters of Basic Latin, Latin-1 and Latin
// Extended-A (digits are left out: Qt keeps a number with a number after
// blanks).
struct CharTraits
{
    bool leftToRight = false;
    bool unbroken = false;
};

CharTraits charTraits(char32_t u)
{
    CharTraits traits;
    switch (QChar::direction(u)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        break;
    default:
        return traits;
    }
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
        return traits;
    traits.leftToRight = true;
    traits.unbroken = u < OwnGlyphs::kTabled && QChar::isLetter(u);
    return traits;
}

// The traits of the characters below OwnGlyphs::kTabled, worked out once.
const std::array<CharTraits, OwnGlyphs::kTabled>& tabledTraits()
{
    static const std::array<CharTraits, OwnGlyphs::kTabled> table = [] {
        std::array<CharTraits, OwnGlyphs::kTabled> made{};
        for (char32_t u = 0; u < OwnGlyphs::kTabled; ++u)
            made[u] = charTraits(u);
        return made;
    }();
    return table;
}

// Text laid out left to right, broken only between pieces and starting with
// a piece, keeps its pieces' advances on every line. When all its glyphs
// come out of the font itself, every line is as high as any other. Where
// plainWords is given, it tells whether the text is made only of plain
// spaces and characters between which a line never breaks: its pieces are
// then its runs of non-blanks. Where ownCharacter is given, it is set to
// the first character the font itself has a glyph for, or 0.
ExtentKind extentKind(const QString& text, const QFont& font, bool* plainWords = nullptr,
                      char32_t* ownCharacter = nullptr)
{
    if (text.isEmpty() || text.front().isSpace())
        return ExtentKind::Unknown;
    OwnGlyphs glyphs(font);
    const std::array<CharTraits, OwnGlyphs::kTabled>& tabled = tabledTraits();
    bool ownGlyphs = true;
    char32_t firstOwn = 0;
    bool plain = true;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            return ExtentKind::Unknown;
        }
        const CharTraits traits = u < OwnGlyphs::kTabled ? tabled[u] : charTraits(u);
        if (!traits.leftToRight)
            return ExtentKind::Unknown;
        if (plain && !traits.unbroken && u != u' ')
            plain = false;
        if (ownGlyphs || !firstOwn) {
            if (!glyphs.has(u))
                ownGlyphs = false;
            else if (!firstOwn)
                firstOwn = u;
        }
    }
    if (plainWords)
        *plainWords = plain;
    if (ownCharacter)
        *ownCharacter = firstOwn;
    return ownGlyphs ? ExtentKind::Exact : ExtentKind::LowerBound;
}

// The height of a line of the character alone, one the font itself has a
// glyph for: the lowest a line of text in the font can be. It depends only
// on the font and the character's script, which pick the font's engine:
// the last few answers are kept, per thread (titles of one font alternate
// between the scripts their first own characters are of).
double ownLineHeight(char32_t u, const QFont& font)
{
    struct Known
    {
        std::optional<QFont> font;
        QChar::Script script = QChar::Script_Unknown;
        double height = -1.0;
    };
    constexpr size_t kept = 4;
    thread_local std::array<Known, kept> recent;
    thread_local size_t next = 0;
    const QChar::Script script = QChar::script(u);
    for (const Known& each : recent) {
        if (each.font && each.script == script && *each.font == font)
            return each.height;
    }
    Known& known = recent[next];
    next = (next + 1) % kept;
    QTextLayout layout(QString::fromUcs4(&u, 1), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1.0e7);
    layout.endLayout();
    known.font = font;
    known.script = script;
    known.height = line.isValid() ? line.height() : -1.0;
    return known.height;
}

TitleExtent measureExtent(const QString& text, const QFont& font)
{
    TitleExtent extent;
    extent.text = text;
    extent.font = font;
    bool plainWords = false;
    char32_t ownCharacter = 0;
    const ExtentKind kind = extentKind(text, font, &plainWords, &ownCharacter);
    if (kind == ExtentKind::Unknown)
        return extent;
    // Shaped as layoutTitleText shapes it, on one line; inside a title
    // shaping, in the layout that its passes then lay out again.
    std::optional<QTextLayout> own;
    TitleShaping* shaping = TitleShaping::active();
    QTextLayout& layout = shaping ? shaping->layout(text, font) : own.emplace(text, font);
    if (shaping) {
        layout.clearLayout();
    } else {
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        // Kept after endLayout: each place asked below would shape its run
        // of text again otherwise.
        layout.setCacheEnabled(true);
        layout.beginLayout();
    }
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        if (!shaping)
            layout.endLayout();
        return extent;
    }
    line.setLineWidth(1.0e7);
    if (!shaping)
        layout.endLayout();
    if (layout.lineCount() != 1 || line.textLength() != text.size() || !(line.height() > 1.0))
        return extent;
    // Plain words break nowhere inside: their runs are their pieces, and the
    // text's break opportunities need not be worked out.
    std::optional<QTextBoundaryFinder> breaks;
    if (!plainWords)
        breaks.emplace(QTextBoundaryFinder::Line, text);
    const int length = int(text.size());
    // Room for every piece a title of words has, in one allocation.
    extent.pieces.reserve(length / 2 + 1);
    int at = 0;
    // A piece that starts where the one before ends (a break inside a run
    // of non-blanks) starts at the place already asked for.
    int lastEnd = -1;
    double lastTo = 0.0;
    while (at < length) {
        if (text.at(at).isSpace()) {
            ++at;
            continue;
        }
        int next = -1;
        if (breaks) {
            breaks->setPosition(at);
            next = int(breaks->toNextBoundary());
        }
        int end = at + 1;
        while (end < length && (next < 0 || end < next) && !text.at(end).isSpace())
            ++end;
        const double from = at == lastEnd ? lastTo : line.cursorToX(at);
        const double to = line.cursorToX(end);
        extent.widest = std::max(extent.widest, to - from);
        extent.pieces.append({from, to});
        lastEnd = end;
        lastTo = to;
        at = end;
    }
    // Glyphs lent by other fonts that leave the whole text on one line as
    // high as a line of the font's own glyphs raise none of its lines
    // either: each line is at least that high and at most as high as the
    // whole text.
    extent.exactHeight = kind == ExtentKind::Exact
        || (ownCharacter != 0 && line.height() == ownLineHeight(ownCharacter, font));
    // The font's own line height where other fonts may raise some lines.
    const QFontMetricsF metrics(font);
    extent.lineHeight =
        extent.exactHeight ? line.height() : std::min(line.height(), metrics.ascent() + metrics.descent());
    extent.known = true;
    return extent;
}

// The fewest lines no wider than width that hold all pieces: filling each
// line before starting the next needs no more lines than any other way.
int fewestLines(const TitleExtent& extent, double width)
{
    int lines = 1;
    double lineStart = extent.pieces.isEmpty() ? 0.0 : extent.pieces.front().first;
    for (const auto& [start, end] : extent.pieces) {
        if (end - lineStart > width) {
            ++lines;
            lineStart = start;
        }
    }
    return lines;
}

// Where a line of height lh at y goes in the title area: between the middle
// pair of crossings of the line's top and bottom with the outline, less the
// margins; found is false where fewer than two crossings are.
using LineSlot = TitleFitMemo::LineSlot;

LineSlot lineSlot(const QPolygonF& polygon, const QRectF& bounds, double y, double lh)
{
    QVarLengthArray<double, 8> xs;
    const QLineF upper(bounds.left() - 1, y, bounds.right() + 1, y);
    const QLineF lower(bounds.left() - 1, y + lh, bounds.right() + 1, y + lh);
    // Most edges lie wholly above or below both lines; those clearly so
    // (by more than rounding could bridge) cross neither.
    const double margin = 1e-6 * (1.0 + std::abs(y) + lh);
    const double high = y - margin;
    const double low = y + lh + margin;
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[i + 1];
        if ((a.y() < high && b.y() < high) || (a.y() > low && b.y() > low))
            continue;
        const QLineF edge(a, b);
        QPointF crossing;
        if (edge.intersects(upper, &crossing) == QLineF::BoundedIntersection)
            xs.append(crossing.x());
        if (edge.intersects(lower, &crossing) == QLineF::BoundedIntersection)
            xs.append(crossing.x());
    }
    LineSlot slot;
    if (xs.size() < 2)
        return slot;
    std::sort(xs.begin(), xs.end());
    const qsizetype n = xs.size();
    slot.found = true;
    slot.left = xs[n / 2 - 1] + 3;
    slot.right = xs[n / 2] - 3;
    slot.inside = polygon.containsPoint(QPointF((slot.left + slot.right) / 2, y + lh / 2), Qt::WindingFill);
    return slot;
}

// A flattened title area that lines are placed in. Inside a memo, the area
// is shared by every title laid out in it, and each line's place is worked
// out once: titles in one font ask for the same places.
struct TitleLines
{
    const QPolygonF& polygon;
    const QRectF& bounds;
    TitleFitMemo* memo = nullptr;
    TitleFitMemo::Area* kept = nullptr;

    LineSlot slot(double y, double lh) const
    {
        if (!kept)
            return lineSlot(polygon, bounds, y, lh);
        if (const LineSlot* known = TitleFitMemo::findSlot(*kept, y, lh))
            return *known;
        const LineSlot made = lineSlot(polygon, bounds, y, lh);
        memo->rememberSlot(*kept, y, lh, made);
        return made;
    }
};

// What the lines' own places tell a layout asked only whether the title
// fits: whether it may, and the passes that end by moving the block up
// whatever the text's exact breaks, which the layout need not lay out:
// their count, where the next pass starts and the steps they took.
struct PassesAhead
{
    bool mayFit = true;
    int passes = 0;
    double start = 0.0;
    int steps = 0;
};

// Whether the title's pieces may fit in the lines that layoutTitleText
// places, pass by pass: the same places, the block moved up half a line per
// pass, each line taking at least one piece and as many more as its width
// allows with a pixel of slack. Each line so ends the text no earlier than
// the layout's line does, so where this finds no room, the layout finds
// none either; where it finds room, only the layout can tell. A pass that
// moves up here moves up in the layout too when every piece fits each of
// its lines alone (the layout's lines then never overflow): those leading
// passes are counted.
PassesAhead piecesMayFit(const TitleExtent& extent, const TitleLines& area, double cy, double lh, double top,
                         double limit)
{
    PassesAhead ahead;
    ahead.start = cy - lh / 2;
    const QList<QPair<double, double>>& pieces = extent.pieces;
    const qsizetype count = pieces.size();
    if (count == 0)
        return ahead;
    int steps = 0;
    bool counting = true;
    double start = ahead.start;
    for (int allowed = 1;; ++allowed) {
        double y = start;
        qsizetype next = 0;
        int lines = 0;
        bool roomy = true;
        for (;;) {
            if (++steps > kMaxLayoutSteps)
                return ahead;
            const LineSlot slot = area.slot(y, lh);
            if (!slot.found) {
                y += lh;
                if (y > limit) {
                    ahead.mayFit = false;
                    return ahead;
                }
                continue;
            }
            // A line whose middle lies outside the area never fits.
            if (!slot.inside) {
                ahead.mayFit = false;
                return ahead;
            }
            const double room = std::max(0.0, slot.right - slot.left);
            if (!(extent.widest + 1 <= room))
                roomy = false;
            const double width = room + 1;
            const double from = pieces.at(next).first;
            ++next;
            while (next < count && pieces.at(next).second - from <= width)
                ++next;
            ++lines;
            y += extent.lineHeight;
            if (next == count)
                return ahead;
            if (y > limit) {
                ahead.mayFit = false;
                return ahead;
            }
            if (lines == allowed)
                break;
        }
        start = std::max(top, start - lh / 2);
        counting = counting && roomy;
        if (counting) {
            ahead.passes = allowed;
            ahead.start = start;
            ahead.steps = steps;
        }
    }
}

// Whether a title whose lines may differ in height may fit: what its first
// pass tells. That pass puts its first line at the middle, where the area's
// own width says whether the pieces may all go on it; if they cannot, or if
// the title needs more lines than one anyway, every pass that moves the
// block up must end its lines above the limit, each at least lineHeight
// high. The pass one line short of the fewest lines the title needs is such
// a pass.
bool firstPassMayFit(const TitleExtent& extent, const TitleLines& area, double cy, double lh, double top,
                     double limit, int fewest)
{
    const QList<QPair<double, double>>& pieces = extent.pieces;
    if (pieces.isEmpty())
        return true;
    double start = cy - lh / 2;
    const LineSlot slot = area.slot(start, lh);
    if (!slot.found)
        return true;
    // A line whose middle lies outside the area never fits.
    if (!slot.inside)
        return false;
    const double width = std::max(0.0, slot.right - slot.left) + 1;
    if (pieces.back().second - pieces.front().first > width)
        fewest = std::max(fewest, 2);
    if (fewest < 2)
        return true;
    for (int pass = 1; pass < fewest - 1; ++pass)
        start = std::max(top, start - lh / 2);
    return start + (fewest - 1) * (extent.lineHeight - 0.01) <= limit + 1;
}

// Whether a title measured as extent may fit in a flattened title area,
// asked only that: an area too narrow for the widest piece, or too low for
// the lines its pieces need, is known without laying the text out. A line
// spans at most the outline's width (polygonWidth, the flattened outline's
// own) less the margins. Lines start no higher than the first line's place
// or the top, whichever is higher up, and every line but the last ends
// above the limit. A pixel of slack covers rounding. Where the lines' own
// places tell, ahead holds the passes a layout need not lay out. The
// extent must be known.
bool measureMayFit(const TitleExtent& extent, double polygonWidth, const TitleLines& lines, double cy, double lh,
                   double top, double limit, PassesAhead* ahead)
{
    const double widest = polygonWidth - 6 + 1;
    const double highest = std::min(cy - lh / 2, top);
    const double room = std::floor((limit - highest + 1) / (extent.lineHeight - 0.01));
    if (extent.widest > widest)
        return false;
    const int fewest = fewestLines(extent, widest);
    if (fewest > 1 + std::max(0.0, room))
        return false;
    // Most sizes a fit tries run out of room below: the lines' own places
    // and widths tell, still without laying the text out.
    if (extent.exactHeight) {
        *ahead = piecesMayFit(extent, lines, cy, lh, top, limit);
        return ahead->mayFit;
    }
    return firstPassMayFit(extent, lines, cy, lh, top, limit, fewest);
}

// An area narrower than the title's widest piece is known before its
// outline is flattened: the flattened points lie on the outline, within its
// bounds (a pixel of slack covers rounding). The extent must be known.
bool narrowerThanWidest(const TitleExtent& extent, const QRectF& bounds)
{
    return extent.widest > bounds.width() - 6 + 1;
}

// Whether lines can be placed in a flattened area at all: without an area
// there is no centroid to centre the lines on, and a line needs room
// between the top and the limit.
bool areaPlacesLines(double crossSum, double ySum, double top, double limit)
{
    return crossSum != 0.0 && std::isfinite(crossSum) && std::isfinite(ySum) && limit > top;
}

// Fitting asks about one title at many sizes in a row: the last few
// extents are kept, per thread like the title areas.
struct KeptExtents
{
    static constexpr size_t kept = 4;
    std::array<TitleExtent, kept> recent;
    size_t next = 0;

    const TitleExtent* find(const QString& text, const QFont& font) const
    {
        for (const TitleExtent& each : recent) {
            if (!each.text.isNull() && each.text == text && each.font == font)
                return &each;
        }
        return nullptr;
    }
};

KeptExtents& keptExtents()
{
    thread_local KeptExtents kept;
    return kept;
}

const TitleExtent& titleExtentOf(const QString& text, const QFont& font)
{
    KeptExtents& kept = keptExtents();
    if (const TitleExtent* known = kept.find(text, font))
        return *known;
    TitleExtent& slot = kept.recent[kept.next];
    kept.next = (kept.next + 1) % KeptExtents::kept;
    slot = measureExtent(text, font);
    return slot;
}

// The extent of a title already measured on this thread, or null: never
// measured for the asking.
const TitleExtent* keptTitleExtentOf(const QString& text, const QFont& font)
{
    return keptExtents().find(text, font);
}

bool isFiniteSize(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height());
}

// The size that data's transform gives a box of 1000 units in the shape's
// proportions; false when that size is not usable.
bool mappedBoxSize(const Shape& shape, const ShapeDrawData& data, QSizeF* mapped)
{
    const double ratio = shape.aspectRatio(&data);
    const QSizeF box(1000.0, double(truncToInt(1000.0 / ratio)));
    const QSizeF size =
        data.transform().mapRect(QRectF(QPointF(box.width() * 0.5, box.height() * 0.5), box)).size();
    if (!size.isValid() || !isFiniteSize(size))
        return false;
    *mapped = size;
    return true;
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - b.x() * a.y();
}

// The region a title is laid out in for a rectangle in shape space: it
// follows the shape's proportions, rotation and shear but not its overall
// size.
QPainterPath titleAreaOf(const Shape& shape, const ShapeDrawData* data, const QRectF& rect)
{
    QTransform t = data ? data->transform() : QTransform();
    QTransform ti = data ? data->inverseTransform() : QTransform();
    const double c = std::sqrt(std::abs(t.determinant()));
    if (c > 0 && std::isfinite(c)) {
        t.scale(1 / c, 1 / c);
        ti.scale(c, c);
    }
    return t.map(shape.titleAreaPath(ti.mapRect(rect)));
}

// Flattens a title area into kept: its polygon, the polygon's width and the
// sums that place its centroid.
void flattenArea(const QPainterPath& area, TitleFitMemo::Area* kept)
{
    kept->polygon = fillPolygonOf(area);
    const QPolygonF& flat = kept->polygon;
    for (int i = 0; i + 1 < flat.size(); ++i) {
        const double k = cross(flat[i], flat[i + 1]);
        kept->crossSum += k;
        kept->ySum += (flat[i].y() + flat[i + 1].y()) * k;
    }
    kept->polygonWidth = flat.boundingRect().width();
    kept->flattened = true;
}

// The first segment of line on which cross(from, to, &at) finds a finite
// point, each segment taken backward or forward; its index, or -1.
template <typename Cross>
qsizetype firstSegmentCrossing(const QPolygonF& line, bool backward, QPointF* out, const Cross& cross)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF& from = backward ? line.at(i + 1) : line.at(i);
        const QPointF& to = backward ? line.at(i) : line.at(i + 1);
        QPointF at;
        if (cross(from, to, &at) && std::isfinite(at.x()) && std::isfinite(at.y())) {
            if (out)
                *out = at;
            return i;
        }
    }
    return -1;
}

} // namespace

Shape::Shape(const QUuid& id)
    : QObject(nullptr)
    , Util::IDItem(id)
{
}

Shape::~Shape() = default;

void Shape::readAttributes(const QDomNode& element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        const QString value = attribute.value();
        if (name == QLatin1String("id")) {
            // An unreadable id would leave the shape without identity.
            const QUuid id = UIUtil::stringToUuid(value);
            if (!id.isNull())
                assignId(id);
        } else if (name == QLatin1String("name")) {
            // The names are stored escaped once more than XML escapes them.
            setName(UIUtil::unescapeXmlEntities(value));
        } else if (name == QLatin1String("longname")) {
            setLongName(UIUtil::unescapeXmlEntities(value));
        } else if (name == QLatin1String("dispname")) {
            setDisplayName(UIUtil::unescapeXmlEntities(value));
        } else if (name == QLatin1String("connections")) {
            Connections points;
            points.fromString(value);
            setConnections(points);
        }
    }
}

int Shape::titleLocation() const
{
    return m_titleLocation;
}

bool Shape::isEqual(const Shape* other) const
{
    return other && other->name() == name() && other->titleLocation() == titleLocation()
        && other->connections() == connections();
}

QStringList Shape::attributeList() const
{
    return {QStringLiteral("type"), name(),
            QStringLiteral("disp"), displayName(),
            QStringLiteral("long"), longName(),
            QStringLiteral("txtl"), QString::number(titleLocation()),
            QStringLiteral("init"), m_initialized ? QStringLiteral("1") : QStringLiteral("0")};
}

void Shape::setAttributeList(const QStringList& pairs)
{
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& key = pairs.at(i);
        const QString& value = pairs.at(i + 1);
        if (key == QLatin1String("type"))
            setName(value);
        else if (key == QLatin1String("disp"))
            setDisplayName(value);
        else if (key == QLatin1String("long"))
            setLongName(value);
        else if (key == QLatin1String("txtl"))
            setTitleLocation(value.toInt());
        else if (key == QLatin1String("init"))
            m_initialized = value.toInt() == 1;
    }
}

bool Shape::intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                          double scale, const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    if (!data)
        return false;
    const QTransform& t = data->transform();
    const QPointF o = data->shapeOffset();
    const QPointF a = t.map(from - itemPos - o);
    const QPointF b = t.map(to - itemPos - o);
    const QPolygonF polygon = t.map(outlinePolygon(QPointF(0, 0), data));
    QPointF hit;
    if (!UIUtil::intersectSegmentPolygon(polygon, a, b, &hit))
        return false;
    if (out)
        *out = itemPos + data->inverseTransform().map(hit) + o;
    return true;
}

qsizetype Shape::intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                   const ShapeDrawData* data, QPointF* out) const
{
    return firstSegmentCrossing(line, backward, out, [&](const QPointF& from, const QPointF& to, QPointF* at) {
        return intersectLine(from, to, itemPos, scale, data, at);
    });
}

QPolygonF Shape::outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const
{
    if (!data)
        return QPolygonF();
    const QSizeF& item = data->size();
    return QPolygonF(QRectF(pos - QPointF(item.width() / 2, item.height() / 2), data->shapeSize()));
}

int Shape::aspectRatioMode() const
{
    return 0;
}

bool Shape::titleFits(double scale, const ShapeDrawData* data) const
{
    return layoutTitle(scale, data, nullptr, nullptr, nullptr);
}

namespace {

// The width of the title's widest word in the font, as a title beside the
// shape measures its words; below any width for a title without words. A fit
// asks it of one title and font at every size it tries: the last answer is
// kept, per thread.
int widestWordOf(const QString& title, const QFont& font)
{
    struct Known
    {
        QString title;
        std::optional<QFont> font;
        int widest = 0;
    };
    thread_local Known known;
    if (known.font && known.title == title && *known.font == font)
        return known.widest;
    const QFontMetrics metrics(font);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int widest = std::numeric_limits<int>::min();
    for (const QString& word : title.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.boundingRect(word).width());
    known = { title, font, widest };
    return widest;
}

// The sizes of layoutTitle without asking whether the title fits: laying the
// title's words out only for that answer costs far more than the sizes.
bool titleLayoutSizes(const Shape& shape, double scale, const ShapeDrawData& data, QSizeF* itemSizeOut,
                      QPointF* shapeOffsetOut, QSizeF* shapeSizeOut)
{
    QSizeF mapped;
    if (!mappedBoxSize(shape, data, &mapped))
        return false;
    const QSizeF shapeSize(mapped.width() * 0.001 * scale, mapped.height() * 0.001 * scale);
    if (!shapeSize.isValid() || !isFiniteSize(shapeSize))
        return false;
    if (shapeSizeOut)
        *shapeSizeOut = shapeSize;
    QSizeF itemSize = shapeSize;
    // The title's wrapped height only moves the item's size and the shape's
    // offset: where neither is asked, it is not measured.
    const bool beside = data.titleLocation() == Global::Enums::TitleUnderneath
        || data.titleLocation() == Global::Enums::TitleAbove;
    if (beside && (itemSizeOut || shapeOffsetOut)) {
        const QFontMetrics metrics(data.baseFont());
        const int h = metrics
                          .boundingRect(0, 0, truncToInt(itemSize.width()),
                                        truncToInt(itemSize.height() * 100.0),
                                        Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                                        data.text())
                          .height();
        itemSize.setHeight(double(truncToInt(h + itemSize.height())));
        if (shapeOffsetOut) {
            *shapeOffsetOut = data.titleLocation() == Global::Enums::TitleUnderneath
                ? QPointF(0, -h * 0.5)
                : QPointF(0, h * 0.5);
        }
    }
    if (itemSizeOut)
        *itemSizeOut = itemSize;
    return true;
}

// A fit that grows a shape with its title on top tries one size after the
// other until the title fits, and most of them are too small by far. What
// the title's measure and each size's title area tell refuses those sizes
// without asking the layout: the same tests, in the same arithmetic, that
// the layout makes first when asked only whether the title fits, so that a
// size refused here is one the layout refuses too. Inside a memo the sizes
// and their areas are kept on a ladder that every fit from the same start
// shares, whatever its title.
class GrowingFit
{
public:
    GrowingFit(const Shape& shape, const ShapeDrawData& data, TitleFitMemo& memo)
        : m_shape(shape)
        , m_data(data)
        , m_memo(memo)
        , m_ladder(memo.ladder(TitleFitMemo::fitKey(&shape, data.transform(), data.inverseTransform(),
                                                    shape.aspectRatio(&data), QString(), QFont(),
                                                    data.titleLocation(), data.fitTitleOption())))
    {
    }

    // Whether the title is known not to fit at scale, the size after the
    // given number of the search's growth steps (0: the start). The title
    // is measured when first asked.
    bool refuses(int step, double scale)
    {
        const TitleFitMemo::Step* size = sizeAt(step, scale);
        if (!size || !size->sized)
            return size != nullptr;
        TitleFitMemo::Area& area = *size->area;
        if (area.empty)
            return false;
        if (!m_measured) {
            m_measured = true;
            m_extent = titleExtentOf(m_data.text(), m_data.baseFont());
            m_lineHeight = QFontMetricsF(m_data.baseFont()).height();
        }
        if (m_extent.known && narrowerThanWidest(m_extent, area.bounds))
            return true;
        if (!area.flattened) {
            flattenArea(m_pathOf == &area ? m_path
                                          : titleAreaOf(m_shape, &m_data, QRectF(QPointF(0, 0), size->shapeSize)),
                        &area);
        }
        const double lh = m_lineHeight;
        const double top = area.bounds.top() + 3;
        const double limit = area.bounds.bottom() - lh - 3;
        if (!areaPlacesLines(area.crossSum, area.ySum, top, limit))
            return true;
        if (!m_extent.known)
            return false;
        const double cy = area.ySum / (3.0 * area.crossSum);
        const bool kept = &area != &m_looseArea;
        const TitleLines lines{area.polygon, area.bounds, kept ? &m_memo : nullptr, kept ? &area : nullptr};
        PassesAhead ahead;
        return !measureMayFit(m_extent, area.polygonWidth, lines, cy, lh, top, limit, &ahead);
    }

private:
    // The size at step, made when first asked; null where a kept one was
    // made for another scale (never, as every growth multiplies alike).
    const TitleFitMemo::Step* sizeAt(int step, double scale)
    {
        std::vector<TitleFitMemo::Step>& steps = m_ladder ? m_ladder->steps : m_own;
        const size_t at = size_t(step);
        if (at < steps.size()) {
            const TitleFitMemo::Step& known = steps[at];
            return known.scale == scale ? &known : nullptr;
        }
        TitleFitMemo::Step made;
        made.scale = scale;
        made.sized = titleLayoutSizes(m_shape, scale, m_data, nullptr, nullptr, &made.shapeSize);
        if (made.sized) {
            // The area the layout finds for this size, shared with it.
            const QRectF rect(QPointF(0, 0), made.shapeSize);
            const TitleFitMemo::AreaKey key =
                TitleFitMemo::areaKey(&m_shape, m_data.transform(), m_data.inverseTransform(), rect);
            made.area = m_memo.findArea(key);
            if (!made.area) {
                made.area = m_memo.addArea(key);
                if (!made.area) {
                    m_looseArea = TitleFitMemo::Area();
                    made.area = &m_looseArea;
                }
                m_path = titleAreaOf(m_shape, &m_data, rect);
                m_pathOf = made.area;
                made.area->empty = m_path.isEmpty();
                made.area->bounds = m_path.boundingRect();
            }
        }
        // A size is kept only with an area the memo keeps: this fit's own
        // area lasts no longer than the fit.
        const bool keepable = !made.sized || made.area != &m_looseArea;
        if (keepable && at == steps.size() && (!m_ladder || m_memo.mayKeepStep()))
            return &steps.emplace_back(made);
        m_looseStep = made;
        return &m_looseStep;
    }

    const Shape& m_shape;
    const ShapeDrawData& m_data;
    TitleFitMemo& m_memo;
    TitleFitMemo::Ladder* m_ladder = nullptr;
    // The sizes of this fit where the memo keeps no more ladders, and a
    // size or area it keeps no more of.
    std::vector<TitleFitMemo::Step> m_own;
    TitleFitMemo::Step m_looseStep;
    TitleFitMemo::Area m_looseArea;
    // The outline of the area made last, for flattening it.
    QPainterPath m_path;
    const TitleFitMemo::Area* m_pathOf = nullptr;
    bool m_measured = false;
    TitleExtent m_extent;
    double m_lineHeight = 0.0;
};

} // namespace

bool Shape::isBelowMinimumSize(double scale, const ShapeDrawData* data) const
{
    // The sizes alone: laying the title's words out would not change them
    // (an unusable size stays invalid, below any minimum).
    QSizeF itemSize;
    if (data)
        titleLayoutSizes(*this, scale, *data, &itemSize, nullptr, nullptr);
    const QSize minimum = minimumSize();
    return itemSize.height() < minimum.height() || itemSize.width() < minimum.width();
}

bool Shape::layoutTitle(double scale, const ShapeDrawData* data, QSizeF* itemSizeOut,
                        QPointF* shapeOffsetOut, QSizeF* shapeSizeOut) const
{
    if (!data)
        return false;
    QSizeF itemSize;
    QSizeF shapeSize;
    if (!titleLayoutSizes(*this, scale, *data, itemSizeOut ? &itemSize : nullptr, shapeOffsetOut, &shapeSize))
        return false;
    if (itemSizeOut)
        *itemSizeOut = itemSize;
    if (shapeSizeOut)
        *shapeSizeOut = shapeSize;
    const QString& title = data->text();
    const QFont titleFont = data->baseFont();
    if (data->titleLocation() == Global::Enums::TitleOnTop) {
        return layoutTitleText(title, QRectF(QPointF(0, 0), shapeSize), data, data->titleAlignment(), titleFont,
                               nullptr, nullptr);
    }
    // A title beside the shape fits when each of its words is narrower than
    // the shape.
    return widestWordOf(title, titleFont) <= shapeSize.width();
}

void Shape::applyTitleLayout(double scale, ShapeDrawData* data) const
{
    if (!data)
        return;
    QSizeF itemSize;
    QPointF offset(0, 0);
    QSizeF shapeSize;
    titleLayoutSizes(*this, scale, *data, &itemSize, &offset, &shapeSize);
    data->setSize(itemSize);
    data->setShapeOffset(offset);
    data->setShapeSize(shapeSize);
}

void Shape::updateColors(ShapeDrawData* data) const
{
    Q_UNUSED(data)
}

void Shape::normalizePoints()
{
}

bool Shape::isValid() const
{
    return true;
}

bool Shape::fitTitle(ShapeDrawData* data) const
{
    if (!data)
        return false;
    const int option = data->fitTitleOption();
    if (option != Global::Enums::AdjustShape && option != Global::Enums::AdjustSingleLine)
        return false;
    const QTransform original = data->transform();
    const QString title = data->text();

    // Inside a memo, a fit already made of the same title in the same start
    // gives its answer.
    TitleFitMemo* memo = TitleFitMemo::active();
    std::optional<TitleFitMemo::FitKey> key;
    if (memo) {
        key = TitleFitMemo::fitKey(this, *data);
        if (const TitleFitMemo::Fit* known = memo->findFit(*key)) {
            if (known->fitted)
                data->setTransform(known->transform);
            return known->fitted;
        }
    }

    // The search asks about the one title at many sizes: it is shaped once.
    const TitleShaping shaping;

    if (option == Global::Enums::AdjustSingleLine && !title.isEmpty()) {
        const QFontMetrics metrics(data->baseFont());
        const QRect r = metrics.boundingRect(title);
        const int w = metrics.averageCharWidth() + r.width();
        const int h = 2 * r.height();
        QSizeF mapped;
        if (mappedBoxSize(*this, *data, &mapped)) {
            const QSizeF m = mapped * 0.001;
            // A shape mapped to nothing cannot be stretched to one line.
            if (m.width() > 0 && m.height() > 0) {
                QTransform t = data->transform();
                t.scale(w / m.width(), h / m.height());
                data->setTransform(t);
            }
        }
    }

    double b = 1.0;
    if (!title.isEmpty()) {
        // Inside a memo, sizes the title's measure shows too small are passed
        // without asking the layout, on sizes every fit from the same start
        // shares; the layout has the last word on every other size. Outside
        // one, each size's area is made once either way.
        std::optional<GrowingFit> growing;
        if (memo && data->titleLocation() == Global::Enums::TitleOnTop)
            growing.emplace(*this, *data, *memo);
        if (!(growing && growing->refuses(0, 1.0)) && titleFits(1.0, data)) {
            int steps = 0;
            do {
                b /= 1.1;
                ++steps;
            } while (steps < kMaxFitSteps && !isBelowMinimumSize(b, data) && titleFits(b, data));
            b *= 1.1;
        } else {
            // The title may not fit at any scale (a degenerate transform, a
            // title area that holds no line): give up after a bounded growth.
            bool fitted = false;
            for (int steps = 0; steps < kMaxFitSteps && !fitted; ++steps) {
                b *= 1.1;
                if (growing && growing->refuses(steps + 1, b))
                    continue;
                fitted = titleFits(b, data);
            }
            if (!fitted) {
                data->setTransform(original);
                if (memo)
                    memo->rememberFit(*key, {false, original});
                return false;
            }
        }
    }
    QTransform t = data->transform();
    t.scale(b, b);
    data->setTransform(t);
    if (memo)
        memo->rememberFit(*key, {true, t});
    return true;
}

QImage Shape::renderImage(const ShapeDrawData* data) const
{
    if (!data)
        return QImage();
    const QSize size = data->size().toSize();
    if (size.isEmpty())
        return QImage();
    // A QImage, not a QPixmap: previews are also made off the GUI thread.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(data->outlinePen());
    painter.setBrush(data->fillBrush());
    ShapeDrawData copy(*data);
    copy.setShapeOffset(QPointF(image.width() / 2, image.height() / 2));
    draw(&painter, copy.size(), &copy, 1.0, false, true, false, false, 1.0, false);
    painter.end();
    return image;
}

QImage Shape::iconImage(int size) const
{
    ShapeDrawData data;
    data.setFillColor(Qt::darkGray);
    data.setLineColor(Qt::white);
    data.setSize(QSizeF(0.8 * size, 0.8 * size));
    data.setShapeSize(QSizeF(0.8 * size, 0.8 * size));
    data.setFillStyle(0);
    return renderImage(&data);
}

QImage Shape::previewImage() const
{
    ShapeDrawData data;
    data.setSize(QSizeF(128, 128));
    return renderImage(&data);
}

double Shape::boundingRadius(const ShapeDrawData* data) const
{
    if (!data)
        return 0.0;
    const QSizeF& size = data->size();
    return 0.5 * std::sqrt(size.width() * size.width() + size.height() * size.height());
}

QRectF Shape::boundingRect(const ShapeDrawData* data) const
{
    if (!data)
        return QRectF();
    return centredRect(data->shapeOffset(), data->size());
}

void Shape::limitImageSize(bool enabled, int maxSide, bool makeTransparent)
{
    Q_UNUSED(enabled)
    Q_UNUSED(maxSide)
    Q_UNUSED(makeTransparent)
}

void Shape::makeBackgroundTransparent()
{
}

QSize Shape::minimumSize() const
{
    return QSize(100, truncToInt(100.0 / aspectRatio(nullptr)));
}

bool Shape::isSelectable() const
{
    return true;
}

QPainterPath Shape::unitOutlinePath() const
{
    ShapeDrawData data;
    data.setShapeSize(QSizeF(1.2, 1.2));
    data.setSize(QSizeF(1.2, 1.2));
    QPolygonF p = outlinePolygon(QPointF(0, 0), &data);
    if (p.isEmpty())
        return QPainterPath();

    // Orientation of the outline, so that the convexity test keeps the
    // points on the outer side.
    bool orientation = false;
    const int n = int(p.size());
    if (n < 100)
        orientation = cross(p[n / 3] - p[0], p[2 * n / 3] - p[0]) > 0;

    // Drop points that make the outline concave, until none is left.
    bool removedAny = true;
    while (removedAny && p.size() / 2 > 1) {
        removedAny = false;
        for (int i = 1; i < p.size() / 2 && !removedAny; ++i) {
            int j = 0;
            while (j < p.size()) {
                const int count = int(p.size());
                const QPointF next = p[(j + i) % count];
                const QPointF prev = p[(count - i + j) % count];
                const QPointF& point = p[j];
                const bool side = (prev.x() - next.x()) * (point.y() - next.y())
                    >= (point.x() - next.x()) * (prev.y() - next.y());
                if (side == orientation) {
                    ++j;
                } else {
                    p.remove(j);
                    removedAny = true;
                }
            }
        }
    }

    // Corner cutting rounds the remaining corners.
    for (int pass = 0; pass < 5; ++pass) {
        const double t = pass == 0 ? 0.1 : 0.25;
        if (p.isEmpty())
            break;
        if (p.last() != p.first())
            p.append(p.first());
        QPolygonF smoothed;
        for (int k = 1; k < p.size(); ++k) {
            const QPointF& prev = p[k - 1];
            const QPointF& cur = p[k];
            if (cur == prev)
                continue;
            smoothed << (1 - t) * prev + t * cur << t * prev + (1 - t) * cur;
        }
        p = smoothed;
    }
    if (!p.isEmpty() && p.last() != p.first())
        p.append(p.first());
    QPainterPath path;
    path.addPolygon(p);
    return path;
}

void Shape::paint(QPainter* painter, const ShapeDrawData* data, const double& scale, bool selected,
                  bool iconMode, bool antialias, bool fullOpacity, double shadowScale,
                  bool extraFlag) const
{
    if (!data || !painter)
        return;
    ShapeDrawData copy(*data);
    QTransform t = copy.transform();
    t.scale(scale / 256.0, scale / 256.0);
    copy.setTransform(t);
    draw(painter, QSizeF(256, 256), &copy, scale, selected, iconMode, antialias, fullOpacity,
         shadowScale, extraFlag);
}

double Shape::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 1.0;
}

bool Shape::hidesSelectionFrame() const
{
    return false;
}

QPainterPath Shape::titleAreaPath(const QRectF& rect) const
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath Shape::unitBoundingPath() const
{
    QPainterPath path;
    path.addRect(QRectF(-0.5, -0.5, 1, 1));
    return path;
}

QString Shape::name() const
{
    return m_name;
}

void Shape::setName(const QString& name)
{
    m_name = name.toLower();
}

QString Shape::displayName() const
{
    return m_displayName;
}

QString Shape::longName() const
{
    return m_longName;
}

void Shape::setTitleLocation(int location)
{
    m_titleLocation = location;
}

void Shape::copyFrom(const Shape& other)
{
    m_titleLocation = other.m_titleLocation;
    m_connections = other.m_connections;
    m_name = other.m_name;
    m_longName = other.m_longName;
    m_displayName = other.m_displayName;
    m_initialized = other.m_initialized;
}

void Shape::setConnections(const Connections& points)
{
    m_connections = points;
}

bool Shape::layoutTitleText(const QString& text, const QRectF& rect, const ShapeDrawData* data,
                            int flags, const QFont& font, QPainter* painter,
                            QRectF* boundingRect) const
{
    const auto titleArea = [&] { return titleAreaOf(*this, data, rect); };
    // Inside a memo the area of a shape at a size is worked out once.
    TitleFitMemo* memo = TitleFitMemo::active();
    TitleFitMemo::Area* kept = nullptr;
    bool keptBefore = false;
    if (memo) {
        const TitleFitMemo::AreaKey key = TitleFitMemo::areaKey(
            this, data ? data->transform() : QTransform(), data ? data->inverseTransform() : QTransform(), rect);
        kept = memo->findArea(key);
        keptBefore = kept != nullptr;
        if (!kept)
            kept = memo->addArea(key);
    }
    QPainterPath area;
    if (!keptBefore) {
        area = titleArea();
        if (kept) {
            kept->empty = area.isEmpty();
            kept->bounds = area.boundingRect();
        }
    }
    const bool areaEmpty = kept ? kept->empty : area.isEmpty();

    if (areaEmpty) {
        if (painter) {
            painter->save();
            painter->setFont(font);
            painter->setRenderHint(QPainter::TextAntialiasing, true);
            painter->drawText(rect, flags, text, boundingRect);
            painter->restore();
        } else if (boundingRect) {
            *boundingRect = QFontMetricsF(font).boundingRect(rect, flags, text);
        }
        return true;
    }

    // Measuring a title's pieces costs more than laying it out once, and
    // pays where it spares the layouts of many sizes. A fit that starts
    // where the title fits asks two questions, a fit from afar many: inside
    // a fit's shaping, its first two questions are laid out.
    TitleShaping* shaping = painter || boundingRect ? nullptr : TitleShaping::active();
    const bool measured = !painter && !boundingRect && (!shaping || shaping->ask(text, font) >= 2);

    // A title already measured (a growing fit measures it before it asks)
    // is measured for nothing here: its extent spares the passes it shows
    // moving up, which a title of several lines takes one per line.
    const TitleExtent* extent = nullptr;
    if (measured)
        extent = &titleExtentOf(text, font);
    else if (!painter && !boundingRect)
        extent = keptTitleExtentOf(text, font);
    if (extent) {
        if (!extent->known)
            extent = nullptr;
        else if (narrowerThanWidest(*extent, kept ? kept->bounds : area.boundingRect()))
            return false;
    }
    // Inside a title shaping the line height is worked out once per title.
    const double lh = shaping ? shaping->lineHeight(text, font) : QFontMetricsF(font).height();
    if (kept && !kept->flattened) {
        if (keptBefore)
            area = titleArea();
        flattenArea(area, kept);
    }
    QPolygonF polygon;
    double crossSum = 0.0;
    double ySum = 0.0;
    if (kept) {
        polygon = kept->polygon;
        crossSum = kept->crossSum;
        ySum = kept->ySum;
    } else {
        polygon = fillPolygonOf(area);
        for (int i = 0; i + 1 < polygon.size(); ++i) {
            const double k = cross(polygon[i], polygon[i + 1]);
            crossSum += k;
            ySum += (polygon[i].y() + polygon[i + 1].y()) * k;
        }
    }
    const QRectF bounds = kept ? kept->bounds : area.boundingRect();
    const double top = bounds.top() + 3;
    const double limit = bounds.bottom() - lh - 3;
    if (!areaPlacesLines(crossSum, ySum, top, limit)) {
        if (boundingRect)
            *boundingRect = QRectF();
        return false;
    }
    const double cy = ySum / (3.0 * crossSum);
    const TitleLines lines{polygon, bounds, memo, kept};

    PassesAhead ahead;
    ahead.start = cy - lh / 2;
    if (extent
        && !measureMayFit(*extent, kept ? kept->polygonWidth : polygon.boundingRect().width(), lines, cy, lh, top,
                          limit, &ahead))
        return false;

    QString s = text;
    // Asked only whether the text fits, inside a title shaping: the text's
    // layout stays shaped from one question to the next, and each pass
    // clears its lines instead of beginning it again. Drawings and
    // measurements lay out fresh: drawing a line that ends at a soft hyphen
    // makes the hyphen's glyph printable in the shaped text, which widens
    // every later line holding it.
    std::optional<QTextLayout> own;
    QTextLayout& layout = shaping ? shaping->layout(s, font) : own.emplace(s, font);
    if (!shaping) {
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        // A drawing keeps the text shaped past the layout: each placed line
        // would otherwise shape its text again as it is drawn.
        if (painter)
            layout.setCacheEnabled(true);
    }
    // An own layout is begun once: beginning it again for each pass would
    // shape the text again, and a title of n lines takes n passes. Each pass
    // clears the lines of the one before; the lines of the last pass are
    // ended once it is over, and before the text changes.
    bool begun = false;
    const auto beginPass = [&] {
        layout.clearLayout();
        if (!shaping && !begun) {
            layout.beginLayout();
            begun = true;
        }
    };
    const auto endLayout = [&] {
        if (begun)
            layout.endLayout();
        begun = false;
    };

    // Passes known to move the block up are not laid out (only when asked
    // whether the text fits).
    double start = ahead.start;
    double y = start;
    int allowed = 1 + ahead.passes; // lines allowed before the block moves up
    bool shortened = false;
    bool complete = true;
    int placedLines = 0;
    int budget = kMaxLayoutSteps - ahead.steps;
    const QFontMetricsF metrics(font);

    bool newPass = true;
    while (newPass) {
        newPass = false;
        complete = true;
        placedLines = 0;
        beginPass();
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        int count = 1;
        bool waiting = true;
        bool moveUp = false;
        bool shorten = false;

        for (;;) {
            if (--budget < 0) {
                complete = false;
                break;
            }
            // Where the area spans the line's height.
            const LineSlot slot = lines.slot(y, lh);
            if (!slot.found) {
                // Nothing to put the line on here: try lower down; the room
                // check below ends this once the area is left behind.
                y += lh;
            } else {
                const double left = slot.left;
                const double right = slot.right;
                const bool inside = slot.inside;
                line.setLineWidth(std::max(0.0, right - left));
                line.setPosition(QPointF(left, y));
                ++placedLines;
                waiting = false;
                y += line.height();
                if (inside && right - left >= line.naturalTextWidth()) {
                    QTextLine next = layout.createLine();
                    if (next.isValid()) {
                        line = next;
                        waiting = true;
                        ++count;
                        if (count > allowed)
                            moveUp = true;
                    }
                } else {
                    complete = false;
                    ++count;
                }
            }

            if (y > limit) {
                shorten = waiting || !complete;
                break;
            }
            if (moveUp) {
                ++allowed;
                start = std::max(top, start - lh / 2);
                y = start;
                newPass = true;
                break;
            }
            if (waiting)
                continue;
            shorten = !complete;
            break;
        }

        if (shorten && budget >= 0) {
            // Cut the text at the last full line and end it with an ellipsis.
            complete = false;
            // A shortened title does not fit: asked only that, the answer
            // is known without laying the shortened text out.
            if (!painter && !boundingRect) {
                endLayout();
                return false;
            }
            const int k = std::min(std::max(count, 2) - 2, layout.lineCount() - 1);
            const QTextLine last = layout.lineAt(k);
            const int from = last.textStart();
            const int length = count > allowed ? int(s.length()) - from : last.textLength();
            const QString piece = s.mid(from, length);
            const QString elided =
                metrics.elidedText(piece, Qt::ElideRight, double(truncToInt(last.width())));
            if (elided != piece) {
                s.replace(from, piece.length(), elided);
                shortened = true;
                y = start;
                newPass = true;
            }
        }
        if (newPass && shortened) {
            endLayout();
            layout.setText(s);
        }
    }
    endLayout();

    QRectF placedBounds;
    for (int i = 0; i < placedLines && i < layout.lineCount(); ++i) {
        const QTextLine placed = layout.lineAt(i);
        placedBounds |= QRectF(placed.x(), placed.y(),
                               std::max(placed.width(), placed.naturalTextWidth()), placed.height());
    }
    if (painter) {
        painter->save();
        painter->setFont(font);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        // Only placed lines: a line left waiting has no place in the area.
        for (int i = 0; i < placedLines && i < layout.lineCount(); ++i)
            layout.lineAt(i).draw(painter, QPointF(0, 0));
        painter->restore();
    }
    if (boundingRect)
        *boundingRect = placedBounds;
    return complete && !shortened;
}

bool Shape::linkAttachPoint(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                            double scale, const ShapeDrawData* data, QPointF* out) const
{
    if (!data)
        return false;
    switch (data->titleLocation()) {
    case Global::Enums::TitleOnTop:
    case Global::Enums::TitleInvisible:
        return intersectLine(from, to, itemPos, scale, data, out);
    case Global::Enums::TitleUnderneath:
    case Global::Enums::TitleAbove: {
        // The title band belongs to the idea: links end on the whole item.
        const QTransform& t = data->transform();
        const QPointF o = data->shapeOffset();
        const QRectF item = centredRect(QPointF(o.x(), -o.y()), data->size());
        const QPointF a = t.map(from - itemPos - o);
        const QPointF b = t.map(to - itemPos - o);
        const QRectF box = t.map(QPolygonF(item)).boundingRect();
        QPointF hit;
        if (!UIUtil::intersectSegmentRect(box, a, b, &hit))
            return false;
        if (out)
            *out = itemPos + data->inverseTransform().map(hit) + o;
        return true;
    }
    default:
        return false;
    }
}

qsizetype Shape::linkAttachPointAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                     const ShapeDrawData* data, QPointF* out) const
{
    if (!data)
        return -1;
    switch (data->titleLocation()) {
    case Global::Enums::TitleOnTop:
    case Global::Enums::TitleInvisible:
        return intersectLineAlong(line, backward, itemPos, scale, data, out);
    default:
        break;
    }
    return firstSegmentCrossing(line, backward, out, [&](const QPointF& from, const QPointF& to, QPointF* at) {
        return linkAttachPoint(from, to, itemPos, scale, data, at);
    });
}

void Shape::drawAt(QPainter* painter, const QPointF& offset, const QSizeF& size,
                   const QColor& fill, const QImage& image, bool selected, bool iconMode,
                   bool antialias, bool fullOpacity, double shadowScale) const
{
    if (!painter)
        return;
    ShapeDrawData data;
    data.setTransform(QTransform().scale(size.width() / 256, size.height() / 256));
    data.setShapeOffset(offset);
    data.setSize(size);
    data.setFillColor(fill);
    data.setImage(image);
    draw(painter, QSizeF(256, 256), &data, 1.0, selected, iconMode, antialias, fullOpacity,
         shadowScale, false);
}

QRectF Shape::centredRect(const QPointF& centre, const QSizeF& size)
{
    const int hw = truncToInt(size.width()) / 2;
    const int hh = truncToInt(size.height()) / 2;
    return QRectF(QPointF(centre.x() - hw, centre.y() - hh), QPointF(centre.x() + hw, centre.y() + hh));
}

void Shape::applyBrushTransform(QPainter* painter, const ShapeDrawData* data)
{
    if (!painter || !data)
        return;
    QBrush brush = painter->brush();
    brush.setTransform(data->inverseTransform());
    painter->setBrush(brush);
}

QTransform Shape::shadowTransform(const QSizeF& size, double shadowScale)
{
    return QTransform().translate(0, size.height() * 0.5 * (1 - shadowScale)).scale(1, shadowScale);
}

void Shape::setLongName(const QString& name)
{
    m_longName = name.toLower();
}

void Shape::setDisplayName(const QString& name)
{
    m_displayName = name.toLower();
}

void Shape::setInitialized(bool initialized)
{
    m_initialized = initialized;
}

} // namespace Orbel::ShapeLib
