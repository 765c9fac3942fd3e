#include "format/xmlstreamnodeattribwriter.h"

#include "core/global/enums.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/imagealignment.h"
#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QUuid>
#include <QVector3D>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orbel::Persistence {

using namespace Orbel::Document;

namespace {

const QString trueText = QStringLiteral("true");
const QString falseText = QStringLiteral("false");

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

QString boolText(bool value)
{
    return value ? trueText : falseText;
}

void putDigits(char16_t* out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// As QUuid::toString(QUuid::WithoutBraces): 36 characters from at.
template <typename Char>
Char* putId(Char* at, const QUuid& id)
{
    // The two lower-case hex digits of every byte value.
    static constexpr auto pairs = [] {
        constexpr char digits[] = "0123456789abcdef";
        std::array<std::array<Char, 2>, 256> table {};
        for (int byte = 0; byte < 256; ++byte)
            table[std::size_t(byte)] = { Char(digits[byte >> 4]), Char(digits[byte & 0xf]) };
        return table;
    }();
    const auto put = [&at](uint value, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
            std::memcpy(at, pairs[(value >> shift) & 0xff].data(), 2 * sizeof(Char));
            at += 2;
        }
    };
    put(id.data1, 4);
    *at++ = Char('-');
    put(id.data2, 2);
    *at++ = Char('-');
    put(id.data3, 2);
    *at++ = Char('-');
    put(id.data4[0], 1);
    put(id.data4[1], 1);
    *at++ = Char('-');
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 1);
    return at;
}

// List values are written item by item straight into the text: the list
// helpers make a string for every item and join them, and even appending
// each piece to a string took most of writing a node with all its layers.
// The texts are the helpers' own.
class PlainOut
{
public:
    explicit PlainOut(QString* text)
        : m_text(text)
        , m_used(text->size())
    {
    }
    // Where count more characters go; advance() takes the end of those
    // written.
    char16_t* room(qsizetype count)
    {
        if (m_used + count > m_text->size()) {
            // Some to spare, so that the next items need no resize.
            m_text->resize(m_used + count + 64);
            m_data = reinterpret_cast<char16_t*>(m_text->data());
        } else if (!m_data) {
            m_data = reinterpret_cast<char16_t*>(m_text->data());
        }
        return m_data + m_used;
    }
    void advance(const char16_t* end) { m_used = end - m_data; }
    void put(char c)
    {
        char16_t* at = room(1);
        *at = char16_t(static_cast<unsigned char>(c));
        advance(at + 1);
    }
    void put(QLatin1StringView text)
    {
        char16_t* at = room(text.size());
        for (const char c : text)
            *at++ = char16_t(static_cast<unsigned char>(c));
        advance(at);
    }
    void put(QStringView text)
    {
        char16_t* at = room(text.size());
        advance(std::copy(text.utf16(), text.utf16() + text.size(), at));
    }
    // Trims what was spared.
    void finish() { m_text->resize(m_used); }

private:
    QString* m_text;
    char16_t* m_data = nullptr;
    qsizetype m_used;
};

// As UIUtil::uuidListToString(): the ids that are not null, separated by
// commas.
void appendIdList(PlainOut& out, const QList<QUuid>& ids)
{
    char16_t* at = out.room(ids.size() * 37);
    bool first = true;
    for (const QUuid& id : ids) {
        if (id.isNull())
            continue;
        if (!first)
            *at++ = u',';
        first = false;
        at = putId(at, id);
    }
    out.advance(at);
}

void appendBool(PlainOut& out, bool value)
{
    out.put(value ? QLatin1StringView("true") : QLatin1StringView("false"));
}

// As QString::number() and the shortest text that reads back to the same
// float of the list helpers.
template <typename T>
void appendNumber(PlainOut& out, T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.put(QLatin1StringView(buffer, result.ptr));
}

// Where a value stops being plain: the first character below a space, one
// of the four written as references, or one from the surrogates up. Eight
// characters at a time where the processor allows.
const char16_t* plainRunEnd(const char16_t* c, const char16_t* const end)
{
#if defined(__SSE2__)
    // Unsigned comparisons through signed ones, with the top bit flipped.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(-0x8000));
    const __m128i space = _mm_set1_epi16(static_cast<short>(0x20 - 0x8000));
    const __m128i lastBelowSurrogates = _mm_set1_epi16(static_cast<short>(0xd7ff - 0x8000));
    const __m128i less = _mm_set1_epi16('<');
    const __m128i greater = _mm_set1_epi16('>');
    const __m128i ampersand = _mm_set1_epi16('&');
    const __m128i quote = _mm_set1_epi16('"');
    for (; end - c >= 8; c += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        const __m128i flipped = _mm_xor_si128(chars, flip);
        __m128i stop = _mm_or_si128(_mm_cmplt_epi16(flipped, space), _mm_cmpgt_epi16(flipped, lastBelowSurrogates));
        stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi16(chars, less), _mm_cmpeq_epi16(chars, greater)));
        stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi16(chars, ampersand), _mm_cmpeq_epi16(chars, quote)));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0)
            return c + (__builtin_ctz(unsigned(mask)) / 2);
    }
#endif
    for (; c != end; ++c) {
        const char16_t u = *c;
        if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == u'"' || u >= 0xd800)
            return c;
    }
    return end;
}

// Texts of plain values (digits, hexadecimal, dates) in a small buffer.
struct PlainText
{
    char chars[40];
    int size = 0;
    QLatin1StringView view() const { return QLatin1StringView(chars, size); }
};

template <typename T>
PlainText numberText(T value)
{
    PlainText text;
    const auto result = std::to_chars(text.chars, text.chars + sizeof text.chars, value);
    text.size = int(result.ptr - text.chars);
    return text;
}

// As QUuid::toString(QUuid::WithoutBraces).
PlainText idPlainText(const QUuid& id)
{
    PlainText text;
    text.size = int(putId(text.chars, id) - text.chars);
    return text;
}

// As UIUtil::colorToString(): "transparent" or "#rrggbb".
PlainText colorText(const QColor& color)
{
    PlainText text;
    const QColor rgb = color.toRgb();
    if (color.isValid() && rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0 && rgb.alpha() == 0) {
        std::memcpy(text.chars, "transparent", 11);
        text.size = 11;
        return text;
    }
    static constexpr char digits[] = "0123456789abcdef";
    text.chars[0] = '#';
    int at = 1;
    for (const int value : { rgb.red(), rgb.green(), rgb.blue() }) {
        text.chars[at++] = digits[(value >> 4) & 0xf];
        text.chars[at++] = digits[value & 0xf];
    }
    text.size = at;
    return text;
}

// As UIUtil::doubleToString(), with the common 0 without a string.
void appendDouble(PlainOut& out, double value)
{
    if (value == 0 && !std::signbit(value))
        out.put('0');
    else
        out.put(QStringView(UIUtil::doubleToString(value)));
}

// An attribute whose value holds no character to escape, built in place:
// the count items, each appended by the function and separated by ";".
// Into the direct text when there is one, else through the stream writer.
template <typename AppendItem>
void writePlainList(QXmlStreamWriter* writer, QString* direct, const QString& name, int count, AppendItem appendItem)
{
    QString own;
    PlainOut out(direct ? direct : &own);
    if (direct) {
        out.put(' ');
        out.put(QStringView(name));
        out.put(QLatin1StringView("=\""));
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.put(';');
        appendItem(out, i);
    }
    if (direct)
        out.put('"');
    out.finish();
    if (!direct)
        writer->writeAttribute(name, own);
}

} // namespace

// The text of QDateTime::toString(Qt::ISODate), built directly for local and
// UTC times of the years 1 to 9999: Qt's general formatter took a third of a
// save. Any other time goes through Qt.
QString XMLStreamNodeAttribWriter::isoDateTimeText(const QDateTime& dateTime)
{
    const Qt::TimeSpec spec = dateTime.timeSpec();
    if (spec != Qt::LocalTime && spec != Qt::UTC)
        return UIUtil::dateTimeToString(dateTime);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999)
        return UIUtil::dateTimeToString(dateTime);
    // yyyy-MM-ddTHH:mm:ss and a "Z" for UTC.
    char16_t text[20] = { 0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0, u'T', 0, 0, u':', 0, 0, u':', 0, 0, u'Z' };
    putDigits(text, date.year(), 4);
    putDigits(text + 5, date.month(), 2);
    putDigits(text + 8, date.day(), 2);
    putDigits(text + 11, time.hour(), 2);
    putDigits(text + 14, time.minute(), 2);
    putDigits(text + 17, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), spec == Qt::UTC ? 20 : 19);
}

namespace {

// The canvas's stored entries of every layer, read through the getter.
template <typename T, typename Getter>
QList<T> canvasList(const CanvasNode* canvas, Getter getter)
{
    QList<T> values;
    const int count = canvas->storedLayerCount();
    values.reserve(count);
    for (int layer = 0; layer < count; ++layer)
        values.append((canvas->*getter)(layer));
    return values;
}

template <typename T, typename Getter>
QList<T> ideaList(const IdeaNode* idea, Getter getter)
{
    QList<T> values;
    const int count = idea->storedLayerCount();
    values.reserve(count);
    for (int layer = 0; layer < count; ++layer)
        values.append(T((idea->*getter)(layer)));
    return values;
}

// "1" when the to-idea lies right of the from-idea (or straight below it),
// "-1" otherwise, "0" without two idea ends on the link's layer.
int linkDirection(const LinkNode* link)
{
    const int layer = link->linkLayer();
    if (link->neighbourCount(layer) < 2)
        return 0;
    const IdeaNode* from = constIdeaNodeCast(link->neighbourAt(layer, 0));
    const IdeaNode* to = constIdeaNodeCast(link->neighbourAt(layer, 1));
    if (!from || !to)
        return 0;
    const UIUtil::Vec2D fromPos = from->position(layer);
    const UIUtil::Vec2D toPos = to->position(layer);
    if (toPos.x > fromPos.x || (toPos.x == fromPos.x && toPos.y > fromPos.y))
        return 1;
    return -1;
}

} // namespace

XMLStreamNodeAttribWriter::XMLStreamNodeAttribWriter(QXmlStreamWriter* writer)
    : writer(writer)
{
}

XMLStreamNodeAttribWriter::~XMLStreamNodeAttribWriter() = default;

void XMLStreamNodeAttribWriter::writePlain(const QString& name, QLatin1StringView value)
{
    if (!directText) {
        writer->writeAttribute(name, QString(value));
        return;
    }
    // As appendAttribute() writes a value with nothing to escape.
    const qsizetype at = directText->size();
    directText->resize(at + name.size() + value.size() + 4);
    QChar* out = directText->data() + at;
    *out++ = QLatin1Char(' ');
    out = std::copy(name.constData(), name.constData() + name.size(), out);
    *out++ = QLatin1Char('=');
    *out++ = QLatin1Char('"');
    for (const char c : value)
        *out++ = QLatin1Char(c);
    *out = QLatin1Char('"');
}

void XMLStreamNodeAttribWriter::writeDate(const QString& name, const QDateTime& dateTime)
{
    // The dates of a node, and of nodes made together, are often the same
    // time: its text is made once. The same instant has one text as long
    // as it is kept as local time or as UTC.
    const Qt::TimeSpec spec = dateTime.timeSpec();
    const bool cacheable = (spec == Qt::LocalTime || spec == Qt::UTC) && dateTime.isValid();
    if (!cacheable) {
        writeText(name, isoDateTimeText(dateTime));
        return;
    }
    if (m_lastDateText.isNull() || m_lastDate.timeSpec() != spec || m_lastDate != dateTime) {
        m_lastDate = dateTime;
        m_lastDateText = isoDateTimeText(dateTime);
        // Digits, "-", ":", "T" and "Z": nothing to escape.
        m_lastDatePlain = std::all_of(m_lastDateText.cbegin(), m_lastDateText.cend(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'T' || c == u'Z';
        }) ? m_lastDateText.toLatin1() : QByteArray();
    }
    if (!m_lastDatePlain.isEmpty())
        writePlain(name, QLatin1StringView(m_lastDatePlain));
    else
        writeText(name, m_lastDateText);
}

void XMLStreamNodeAttribWriter::writeText(const QString& name, const QString& value)
{
    // Most values hold only characters XML allows and go straight in.
    if (directText && appendAttribute(directText, name, value))
        return;
    // A character XML 1.0 forbids would make a file that no longer opens.
    const QString clean = UIUtil::toXmlText(value);
    if (!directText || !appendAttribute(directText, name, clean))
        writer->writeAttribute(name, clean);
}

bool XMLStreamNodeAttribWriter::appendAttribute(QString* text, const QString& name, const QString& value)
{
    // The stream writer's own form of an attribute: the value quoted in
    // double quotes, with these five characters and the three white space
    // characters as references. A value with a character XML does not
    // allow is refused.
    // Below "?": 1 for a character written as a reference, 2 for one XML
    // does not allow.
    static constexpr auto kinds = [] {
        std::array<quint8, 0x40> table {};
        for (int c = 0; c < 0x20; ++c)
            table[c] = 2;
        for (const char c : { '\t', '\n', '\r', '<', '>', '&', '"' })
            table[static_cast<unsigned char>(c)] = 1;
        return table;
    }();
    const QChar* const begin = value.constData();
    const QChar* const end = begin + value.size();
    bool plain = true;
    const auto* const firstToLookAt = reinterpret_cast<const QChar*>(
        plainRunEnd(reinterpret_cast<const char16_t*>(begin), reinterpret_cast<const char16_t*>(end)));
    for (const QChar* c = firstToLookAt; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u < 0x40) {
            if (kinds[u] == 2)
                return false;
            plain = plain && kinds[u] == 0;
        } else if (u >= 0xd800) {
            if (u >= 0xfffe || QChar::isLowSurrogate(u))
                return false;
            if (QChar::isHighSurrogate(u)) {
                if (c + 1 == end || !c[1].isLowSurrogate())
                    return false;
                ++c;
            }
        }
    }
    if (plain) {
        // Most values: the whole attribute in one piece.
        const qsizetype at = text->size();
        text->resize(at + name.size() + value.size() + 4);
        QChar* out = text->data() + at;
        *out++ = QLatin1Char(' ');
        out = std::copy(name.constData(), name.constData() + name.size(), out);
        *out++ = QLatin1Char('=');
        *out++ = QLatin1Char('"');
        out = std::copy(begin, end, out);
        *out = QLatin1Char('"');
        return true;
    }
    text->append(QLatin1Char(' '));
    text->append(name);
    text->append(QLatin1String("=\""));
    const QChar* run = begin;
    for (const QChar* c = begin; c != end; ++c) {
        QLatin1String reference;
        switch (c->unicode()) {
        case u'<': reference = QLatin1String("&lt;"); break;
        case u'>': reference = QLatin1String("&gt;"); break;
        case u'&': reference = QLatin1String("&amp;"); break;
        case u'"': reference = QLatin1String("&quot;"); break;
        case u'\t': reference = QLatin1String("&#9;"); break;
        case u'\n': reference = QLatin1String("&#10;"); break;
        case u'\r': reference = QLatin1String("&#13;"); break;
        default: continue;
        }
        text->append(run, c - run);
        text->append(reference);
        run = c + 1;
    }
    text->append(run, end - run);
    text->append(QLatin1Char('"'));
    return true;
}

void XMLStreamNodeAttribWriter::preNode(Node* node)
{
    if (!node || !writer)
        return;
    writePlain(QStringLiteral("id"), idPlainText(node->id()).view());
    writeText(QStringLiteral("title"), node->title());
}

void XMLStreamNodeAttribWriter::preLayered(Node* node)
{
    preNode(node);
    const LayeredNode* layered = layeredNodeCast(node);
    if (!allLayers || !layered || !writer)
        return;
    // Quoted CSV fields, so that a name holding ";" comes back whole.
    writeText(QStringLiteral("layernames"), UIUtil::stringListToString(layered->layerNames(), QStringLiteral(";")));
    writeText(QStringLiteral("layertype"), Global::Enums::layerTypeListToString(layered->layerTypes()));
}

void XMLStreamNodeAttribWriter::preCanvas(CanvasNode* node)
{
    preNode(node);
    if (!node || !writer)
        return;
    const QRectF rect = node->canvasRect(layer);
    writeText(QStringLiteral("size"), UIUtil::pointFToString(QPointF(rect.width(), rect.height())));
    writeText(QStringLiteral("origin"), UIUtil::pointFToString(rect.topLeft()));
    writePlain(QStringLiteral("color"), colorText(node->backgroundColor(layer)).view());
    writeText(QStringLiteral("alignment"), Util::imageAlignmentToString(node->imageAlignment(layer)));
    writeText(QStringLiteral("gridvisibility"), Global::Enums::gridVisibilityToString(node->gridVisibility(layer)));
    writePlain(QStringLiteral("gridcolor"), colorText(node->gridColor(layer)).view());
    writeText(QStringLiteral("gridlinedistance"), UIUtil::intToString(node->gridLineDistance(layer)));
    writeText(QStringLiteral("gridlinewidth"), UIUtil::intToString(node->gridLineWidth(layer)));
    writeText(QStringLiteral("snaptogrid"), boolText(node->snapToGrid(layer)));
    writeText(QStringLiteral("rotationcenterideaid"), idText(node->rotationCenterIdeaId(layer)));
    if (!allLayers)
        return;
    writeText(QStringLiteral("rectv"), UIUtil::rectFListToString(canvasList<QRectF>(node, &CanvasNode::canvasRect)));
    writeText(QStringLiteral("colorv"),
              UIUtil::colorListToString(canvasList<QColor>(node, &CanvasNode::backgroundColor)));
    writeText(QStringLiteral("alignmentv"),
              UIUtil::imageAlignmentListToString(canvasList<int>(node, &CanvasNode::imageAlignment)));
    writeText(QStringLiteral("gridvisibilityv"),
              Global::Enums::gridVisibilityListToString(canvasList<int>(node, &CanvasNode::gridVisibility)));
    writeText(QStringLiteral("gridcolorv"), UIUtil::colorListToString(canvasList<QColor>(node, &CanvasNode::gridColor)));
    writeText(QStringLiteral("gridlinedistancev"),
              UIUtil::intListToString(canvasList<int>(node, &CanvasNode::gridLineDistance)));
    writeText(QStringLiteral("gridlinewidthv"),
              UIUtil::intListToString(canvasList<int>(node, &CanvasNode::gridLineWidth)));
    writeText(QStringLiteral("snaptogridv"), UIUtil::boolListToString(canvasList<bool>(node, &CanvasNode::snapToGrid)));
    writeText(QStringLiteral("rotationcenterideaidv"),
              UIUtil::bracedUuidListToString(canvasList<QUuid>(node, &CanvasNode::rotationCenterIdeaId)));
}

bool XMLStreamNodeAttribWriter::writesOnlyId(const DrawableNode* node)
{
    if (allLayers || node->isVisible(layer))
        return false;
    // Links ending at the node name it by this id; the flag keeps the node
    // hidden when the file is read back.
    writeText(QStringLiteral("id"), idText(node->id()));
    writeText(QStringLiteral("visibleonlayer"), falseText);
    return true;
}

void XMLStreamNodeAttribWriter::preDrawable(DrawableNode* node)
{
    preNode(node);
    if (!node || !writer)
        return;
    if (node->fillStyle() != 0)
        writeText(QStringLiteral("fillstyle"), Global::Enums::fillStyleToString(node->fillStyle()));
    if (node->penStyle() != Qt::SolidLine)
        writeText(QStringLiteral("penstyle"), Global::Enums::penStyleToString(int(node->penStyle())));
    if (node->font() != QFont()) {
        // Stored escaped once more than XML escapes it; the reader undoes one.
        writeText(QStringLiteral("font"), UIUtil::escapeXmlEntities(UIUtil::fontToString(node->font())));
    }
    const QColor black(Qt::black);
    if (node->lineColor() != black || node->isOfType(Node::IdeaNodeType))
        writePlain(QStringLiteral("linecolor"), colorText(node->lineColor()).view());
    if (node->lineWidth() != 2)
        writeText(QStringLiteral("linewidth"), UIUtil::intToString(node->lineWidth()));
    if (node->textColor() != black)
        writePlain(QStringLiteral("textcolor"), colorText(node->textColor()).view());
    if (node->fillColor() != QColor(Qt::white))
        writePlain(QStringLiteral("fillcolor"), colorText(node->fillColor()).view());
    if (!node->isVisible(layer))
        writeText(QStringLiteral("visibleonlayer"), falseText);
    if (node->isCollapsed(layer))
        writeText(QStringLiteral("visible"), falseText);
    if (!node->showInTextView(layer))
        writeText(QStringLiteral("showtext"), falseText);
    if (node->isStyle())
        writeText(QStringLiteral("isstyle"), trueText);
    if (node->isLocked())
        writeText(QStringLiteral("islocked"), trueText);
    if (!node->dateAdded().isNull())
        writeDate(QStringLiteral("dateadded"), node->dateAdded());
    if (!node->dateModified().isNull())
        writeDate(QStringLiteral("datemodified"), node->dateModified());
    if (!node->dateVisited().isNull())
        writeDate(QStringLiteral("datevisited"), node->dateVisited());
    // Always the first layer's, whatever layer is written.
    const QList<QUuid> neighbours = node->neighbourIds(0);
    if (!neighbours.isEmpty()) {
        writePlainList(writer, directText, QStringLiteral("neighbours"), 1,
                       [&](PlainOut& out, int) { appendIdList(out, neighbours); });
    }
    if (!allLayers)
        return;
    const auto writeBools = [this](const QString& name, const QList<bool>& values) {
        writePlainList(writer, directText, name, int(values.size()),
                       [&](PlainOut& out, int i) { appendBool(out, values.at(i)); });
    };
    writeBools(QStringLiteral("visibleonlayerv"), node->visibleList());
    writeBools(QStringLiteral("visiblev"), node->expandedList());
    writeBools(QStringLiteral("showintextviewv"), node->showInTextViewList());
    writePlainList(writer, directText, QStringLiteral("neighboursv"), node->layerCount(), [&](PlainOut& out, int i) {
        appendIdList(out, i == 0 ? neighbours : node->neighbourIds(i));
    });
}

void XMLStreamNodeAttribWriter::preLink(LinkNode* node)
{
    if (!node || !writer || writesOnlyId(node))
        return;
    preDrawable(node);
    if (node->titleLocation() != -1)
        writeText(QStringLiteral("titlelocation"), Global::Enums::linkTitleLocationToString(node->titleLocation()));
    if (node->direction() != 0)
        writeText(QStringLiteral("direction"), Global::Enums::directionToString(node->direction()));
    if (node->arrowStyle() != 0)
        writeText(QStringLiteral("arrowstyle"), Global::Enums::arrowStyleToString(node->arrowStyle()));
    if (node->lineStyle() != 0)
        writeText(QStringLiteral("linestyle"), Global::Enums::lineStyleToString(node->lineStyle()));
    writeText(QStringLiteral("points"), UIUtil::vec2DListToString(node->points()));
    if (node->isReference())
        writeText(QStringLiteral("isref"), trueText);
    if (node->isLastDownLink())
        writeText(QStringLiteral("islastitem"), trueText);
    if (node->isFirstDownLink())
        writeText(QStringLiteral("isfirstitem"), trueText);
    writeText(QStringLiteral("linecoloralgorithm"),
              Global::Enums::linkLineColorAlgorithmToString(node->lineColorAlgorithm()));
    writeText(QStringLiteral("linewidthstyle"), Global::Enums::lineWidthStyleToString(node->lineWidthStyle()));
    writeText(QStringLiteral("titlefillcoloralgorithm"),
              Global::Enums::linkTitleFillColorAlgorithmToString(node->titleFillColorAlgorithm()));
    writeText(QStringLiteral("titletextcoloralgorithm"),
              Global::Enums::linkTitleTextColorAlgorithmToString(node->titleTextColorAlgorithm()));
    writeText(QStringLiteral("usedefaultshape"), boolText(node->useDefaultShape()));
    writePlain(QStringLiteral("linkdir"), numberText(linkDirection(node)).view());
}

void XMLStreamNodeAttribWriter::preIdea(IdeaNode* node)
{
    if (!node || !writer || writesOnlyId(node))
        return;
    preDrawable(node);
    writeIdeaAttributes(node);
    if (allLayers)
        writeIdeaLayerLists(node);
}

void XMLStreamNodeAttribWriter::writeIdeaAttributes(const IdeaNode* idea)
{
    if (!idea->shapeName().isEmpty()) {
        // Stored escaped once more than XML escapes it, as fonts are.
        writeText(QStringLiteral("shapeid"), UIUtil::escapeXmlEntities(idea->shapeName()));
    }
    const bool central = idea->isCentral(layer);
    if (central)
        writeText(QStringLiteral("iscentralidea"), trueText);
    if (idea->subtreeLayout(layer) != 0)
        writeText(QStringLiteral("subtreestyle"), Global::Enums::subtreeLayoutToString(idea->subtreeLayout(layer)));
    // The getters answer 1 for a layer the idea does not have.
    if (!central && idea->priority(layer) != 1)
        writeText(QStringLiteral("priority"), UIUtil::intToString(idea->priority(layer)));
    if (idea->orientation(layer) != 1)
        writeText(QStringLiteral("orientation"), Global::Enums::orientationToString(idea->orientation(layer)));
    if (!central && idea->level(layer) != 1)
        writeText(QStringLiteral("level"), UIUtil::intToString(idea->level(layer)));
    writePlain(QStringLiteral("shapenodeid"), idPlainText(idea->shapeNodeId()).view());
    if (idea->titleLocation() != 0)
        writeText(QStringLiteral("titlelocation"), Global::Enums::ideaTitleLocationToString(idea->titleLocation()));
    if (!idea->useAutomaticFillColor())
        writeText(QStringLiteral("useautomaticfillcolor"), falseText);
    if (!idea->useAutomaticTextColor())
        writeText(QStringLiteral("useautomatictextcolor"), falseText);
    if (!idea->useAutomaticLineColor())
        writeText(QStringLiteral("useautomaticlinecolor"), falseText);
    if (!idea->hasSeparateTitle() || !idea->showInTOC())
        writeText(QStringLiteral("showintoc"), falseText);
    if (!idea->showTitleInTextView(layer))
        writeText(QStringLiteral("showtitleintextview"), falseText);
    if (!idea->hasSeparateTitle())
        writeText(QStringLiteral("hasseparatetitle"), falseText);
    if (idea->taskDone())
        writeText(QStringLiteral("taskdone"), trueText);
    if (idea->status() != 0)
        writeText(QStringLiteral("status"), UIUtil::intToString(idea->status()));

    // Positions are single precision: written in the shortest form that reads
    // back as the same float.
    // As UIUtil::xyzListToString() writes each coordinate.
    const IdeaLayerPosition position = idea->xyz(layer);
    writePlain(QStringLiteral("x"), numberText(float(position.x)).view());
    writePlain(QStringLiteral("y"), numberText(float(position.y)).view());
    writePlain(QStringLiteral("z"), numberText(float(position.z)).view());
    writeText(QStringLiteral("matrix"), UIUtil::transformToString(idea->wMatrix()));
    const UIUtil::Vec2D centre = idea->circleCentre(layer);
    writePlainList(writer, directText, QStringLiteral("circlecentrex"), 1,
                   [&](PlainOut& out, int) { appendDouble(out, centre.x); });
    writePlainList(writer, directText, QStringLiteral("circlecentrey"), 1,
                   [&](PlainOut& out, int) { appendDouble(out, centre.y); });
    writeText(QStringLiteral("fittitle"), Global::Enums::fitTitleOptionToString(idea->fitTitle()));
    if (idea->examPoints() != 0)
        writeText(QStringLiteral("exampoints"), UIUtil::intToString(idea->examPoints()));
    if (idea->requiredWordCount(layer) != 0)
        writeText(QStringLiteral("requiredwordcount"), UIUtil::intToString(idea->requiredWordCount(layer)));

    // The kinds' own values; at their defaults, as on every other kind,
    // they stay absent.
    if (!idea->phrasePath().isEmpty())
        writeText(QStringLiteral("phrasecontext"), idea->phrasePath());
    if (!idea->url().isEmpty())
        writeText(QStringLiteral("url"), UIUtil::urlToString(idea->url()));
    if (idea->isFileContained())
        writeText(QStringLiteral("contained"), trueText);
    if (idea->refType() != 0)
        writeText(QStringLiteral("reftype"), BibRefLib::refTypeName(idea->refType()));
    if (!idea->caption().isEmpty())
        writeText(QStringLiteral("caption"), idea->caption());
    if (idea->imageSet() > 0)
        writeText(QStringLiteral("imageset"), UIUtil::intToString(idea->imageSet()));
    if (idea->tableSetIndex() > 0)
        writeText(QStringLiteral("tableset"), UIUtil::intToString(idea->tableSetIndex()));
    // A size never set is (-1, -1); 0 by 0 is a size.
    if (idea->printSize().isValid())
        writeText(QStringLiteral("printsize"), UIUtil::sizeToString(idea->printSize()));
    if (idea->frameWidth() > 0)
        writeText(QStringLiteral("framewidth"), UIUtil::intToString(idea->frameWidth()));
}

void XMLStreamNodeAttribWriter::writeIdeaLayerLists(const IdeaNode* idea)
{
    // Each as the list helpers write it, item by item into the text.
    const int count = idea->storedLayerCount();
    const auto list = [&](const QString& name, auto appendItem) {
        writePlainList(writer, directText, name, count, appendItem);
    };
    // As UIUtil::xyzListToString().
    list(QStringLiteral("xyzv"), [&](PlainOut& out, int i) {
        const IdeaLayerPosition position = idea->xyz(i);
        appendNumber(out, float(position.x));
        out.put(',');
        appendNumber(out, float(position.y));
        out.put(',');
        appendNumber(out, float(position.z));
    });
    // As UIUtil::vec2DVectorToString().
    list(QStringLiteral("circlecentrev"), [&](PlainOut& out, int i) {
        const UIUtil::Vec2D centre = idea->circleCentre(i);
        appendDouble(out, centre.x);
        out.put(',');
        appendDouble(out, centre.y);
    });
    list(QStringLiteral("iscentralv"), [&](PlainOut& out, int i) { appendBool(out, idea->isCentral(i)); });
    list(QStringLiteral("priorityv"), [&](PlainOut& out, int i) { appendNumber(out, idea->priority(i)); });
    list(QStringLiteral("levelv"), [&](PlainOut& out, int i) { appendNumber(out, idea->level(i)); });
    // As the enumerations' list texts: the key of each value.
    list(QStringLiteral("subtreestylev"), [&](PlainOut& out, int i) {
        out.put(QStringView(Global::Enums::subtreeLayoutToString(idea->subtreeLayout(i))));
    });
    list(QStringLiteral("orientationv"), [&](PlainOut& out, int i) {
        out.put(QStringView(Global::Enums::orientationToString(idea->orientation(i))));
    });
    list(QStringLiteral("showtitleintextviewv"),
         [&](PlainOut& out, int i) { appendBool(out, idea->showTitleInTextView(i)); });
    list(QStringLiteral("requiredwordcountv"),
         [&](PlainOut& out, int i) { appendNumber(out, idea->requiredWordCount(i)); });
}

} // namespace Orbel::Persistence
