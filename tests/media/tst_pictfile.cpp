#include "media/images/qpictfile.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <initializer_list>

using Orbel::UIUtil::QPictFile;

namespace {

// Big-endian words.
QByteArray words(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values) {
        out.append(char((value >> 8) & 0xFF));
        out.append(char(value & 0xFF));
    }
    return out;
}

QByteArray rect(int top, int left, int bottom, int right)
{
    return words({top, left, bottom, right});
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

// A picture written opcode by opcode. Version 2 opcodes are words and start
// on even offsets, version 1 opcodes are bytes.
class Picture
{
public:
    explicit Picture(int version = 2, QRect frame = QRect(0, 0, 100, 80))
        : m_version(version), m_frame(frame)
    {
    }

    Picture& op(int code, const QByteArray& data = QByteArray())
    {
        m_ops += m_version == 2 ? words({code}) : bytes({code});
        m_ops += data;
        if (m_version == 2 && m_ops.size() % 2)
            m_ops += '\0';
        return *this;
    }
    Picture& raw(const QByteArray& data)
    {
        m_ops += data;
        return *this;
    }
    // The extended version 2 header with its source rectangle.
    Picture& header(QRect source)
    {
        return op(0x0C00, words({0xFFFE, 0, 72, 0, 72, 0}) + rectOf(source) + QByteArray(4, '\0'));
    }
    Picture& color(QColor c)
    {
        return op(0x001A, words({c.red() * 257, c.green() * 257, c.blue() * 257}));
    }
    Picture& fillRect(QRect r) { return op(0x0034, rectOf(r)); }
    Picture& end() { return op(0x00FF); }
    Picture& sizeWord(int size)
    {
        m_sizeWord = size;
        return *this;
    }

    static QByteArray rectOf(QRect r)
    {
        return rect(r.top(), r.left(), r.top() + r.height(), r.left() + r.width());
    }

    // The picture without the file header; the size word counts everything
    // unless set.
    QByteArray data() const
    {
        QByteArray body = rectOf(m_frame);
        body += m_version == 2 ? bytes({0x00, 0x11, 0x02, 0xFF}) : bytes({0x11, 0x01});
        body += m_ops;
        const int size = m_sizeWord >= 0 ? m_sizeWord : int(body.size() + 2);
        return words({size}) + body;
    }
    QByteArray file() const { return QByteArray(QPictFile::FileHeaderSize, '\0') + data(); }

private:
    int m_version;
    QRect m_frame;
    QByteArray m_ops;
    int m_sizeWord = -1;
};

QImage render(const QByteArray& data)
{
    return QPictFile().render(data.constData(), data.size());
}

QImage readFile(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return QPictFile().toImage(&buffer);
}

using PixelChecks = QList<QPair<QPoint, QColor>>;

void comparePixels(const QImage& image, const PixelChecks& checks)
{
    for (const auto& [point, expected] : checks) {
        const QColor actual = image.pixelColor(point);
        if (expected.alpha() == 0) {
            QVERIFY2(actual.alpha() == 0, qPrintable(QStringLiteral("(%1,%2) is %3, not transparent")
                                                         .arg(point.x())
                                                         .arg(point.y())
                                                         .arg(actual.name(QColor::HexArgb))));
        } else {
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("(%1,%2) is %3, not %4")
                                                        .arg(point.x())
                                                        .arg(point.y())
                                                        .arg(actual.name(QColor::HexArgb),
                                                             expected.name(QColor::HexArgb))));
        }
    }
}

// Pixel-map description of a bitmap opcode: row bytes (with the pixel-map
// flag), bounds, then the rest of the 46 bytes with the pack type.
QByteArray pixMap(int rowBytes, int rows, int columns, int packType, int components = 1)
{
    QByteArray out = words({0x8000 | rowBytes}) + rect(0, 0, rows, columns);
    out += words({0, packType, 0, 0, 72, 0, 72, 0, 0, 8, components, 8}) + QByteArray(12, '\0');
    return out;
}

QByteArray colorTable(int entries)
{
    return words({0, 0, 0, entries - 1}) + QByteArray(8 * entries, '\x11');
}

// Source, destination and mode.
QByteArray transfer()
{
    return rect(0, 0, 2, 2) + rect(0, 0, 2, 2) + words({0});
}

QByteArray region()
{
    return words({10}) + rect(0, 0, 2, 2);
}

// Rows prefixed by their packed length, a byte or a word.
QByteArray packedRows(int rows, int packedLength, bool wordCounts)
{
    QByteArray out;
    for (int i = 0; i < rows; ++i) {
        out += wordCounts ? words({packedLength}) : bytes({packedLength});
        out += QByteArray(packedLength, '\x7F');
    }
    return out;
}

const QColor transparent = QColor(0, 0, 0, 0);
const QColor white = QColor(Qt::white);
const QColor black = QColor(Qt::black);

} // namespace

class TestPictFile : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void drawing_data();
    void drawing();
    void bitmapOpcodeLength_data();
    void bitmapOpcodeLength();
    void refused_data();
    void refused();
    void readStopsAtTheSizeWord();
    void sizeWordBeyondTheDataNeedsTheEnd();
    void cutShortAtAnyByteFails();
    void surroundingsClearInLinearTime();
    void emptyPictureAtTheSizeCap();
    void hugeDrawingWorkIsRefused();
    void pixmapForTheGuiThread();
};

void TestPictFile::fixtures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PixelChecks>("checks");

    // Frame at (10, 20): everything is drawn relative to it. Outlines only.
    QTest::newRow("version 1") << "v1shapes.pict" << QSize(100, 60)
                               << PixelChecks{{{0, 0}, transparent},
                                              {{5, 15}, black},        // rectangle's left edge
                                              {{20, 15}, white},       // its enclosed inside
                                              {{45, 15}, black},       // oval's left edge
                                              {{60, 15}, white},       // its inside
                                              {{20, 50}, black},       // short line
                                              {{35, 45}, black},       // short line from there
                                              {{97, 33}, black},       // arc, twelve to three
                                              {{83, 47}, transparent}, // the quarter it leaves out
                                              {{50, 40}, black},       // polygon edge
                                              {{60, 50}, white},       // its enclosed inside
                                              {{95, 5}, transparent}};
    QTest::newRow("version 2") << "v2shapes.pict" << QSize(120, 80)
                               << PixelChecks{{{0, 0}, transparent},
                                              {{20, 15}, QColor(255, 0, 0)},   // fillRect
                                              {{60, 15}, QColor(0, 128, 0)},   // paintRRect
                                              {{100, 15}, QColor(0, 0, 255)},  // fillOval
                                              {{2, 15}, transparent},
                                              {{10, 61}, transparent},         // bitmaps not drawn
                                              {{10, 50}, QColor(255, 0, 255)}, // fillPoly after them
                                              {{79, 69}, black},               // arc, three to six
                                              {{51, 41}, transparent},
                                              {{95, 55}, black},               // frameRect
                                              {{105, 55}, white},              // its enclosed inside
                                              {{119, 79}, transparent}};

    // Written by ImageMagick with the size word 0x0200 whatever their length.
    // The bitmap is stepped over, so nothing but white, now transparent, is
    // left in the frame.
    const auto blank = [](QSize size) {
        return PixelChecks{{{0, 0}, transparent},
                           {{size.width() / 2, size.height() / 2}, transparent},
                           {{size.width() - 1, size.height() - 1}, transparent}};
    };
    QTest::newRow("direct pixels, shorter than the size word")
        << "direct30x20.pict" << QSize(30, 20) << blank(QSize(30, 20));
    QTest::newRow("direct pixels, one-byte counts on 252-byte rows")
        << "direct63x40.pict" << QSize(63, 40) << blank(QSize(63, 40));
    QTest::newRow("indexed pixels, shorter than the size word")
        << "palette30x20.pict" << QSize(30, 20) << blank(QSize(30, 20));
}

void TestPictFile::fixtures()
{
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(PixelChecks, checks);

    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/pict/") + fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage image = QPictFile().toImage(&file);
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    comparePixels(image, checks);
}

void TestPictFile::drawing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<PixelChecks>("checks");

    const QColor teal(0, 128, 128);

    QTest::newRow("coloured rectangle, white surroundings transparent")
        << Picture().header(QRect(0, 0, 100, 80)).color(teal).fillRect(QRect(20, 10, 40, 30)).end().data()
        << QSize(100, 80)
        << PixelChecks{{{40, 25}, teal}, {{20, 10}, teal}, {{10, 5}, transparent}, {{70, 60}, transparent}};

    // Rectangles, ovals, lines and polygons all move with the frame.
    QTest::newRow("frame away from the origin")
        << Picture(1, QRect(200, 100, 60, 40))
               .color(teal)
               .fillRect(QRect(210, 110, 10, 10))
               .op(0x54, rect(110, 230, 120, 240))                          // fillOval
               .op(0x22, words({130, 205}) + bytes({20, 0}))                // ShortLine
               .op(0x74, words({22}) + rect(0, 0, 0, 0) + words({100, 250, 110, 250, 100, 259})) // fillPoly
               .end()
               .data()
        << QSize(60, 40)
        << PixelChecks{{{15, 15}, teal}, {{35, 15}, teal}, {{15, 30}, teal}, {{52, 3}, teal}, {{25, 25}, transparent}};

    // The source rectangle of the extended header is twice the frame: the
    // picture is drawn at half its coordinates, from the source's corner.
    QTest::newRow("header scales and moves")
        << Picture(2, QRect(0, 0, 50, 50)).header(QRect(100, 100, 100, 100)).color(teal)
               .fillRect(QRect(120, 120, 60, 60)).end().data()
        << QSize(50, 50)
        << PixelChecks{{{11, 11}, teal}, {{38, 38}, teal}, {{8, 8}, transparent}, {{42, 42}, transparent}};

    // The older version 2 header carries no source rectangle.
    QTest::newRow("header version -1 keeps the frame")
        << Picture(2, QRect(0, 0, 50, 50))
               .op(0x0C00, words({0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 100, 0, 100}) + QByteArray(4, '\0'))
               .color(teal).fillRect(QRect(10, 10, 20, 20)).end().data()
        << QSize(50, 50) << PixelChecks{{{15, 15}, teal}, {{35, 35}, transparent}};

    // A source rectangle smaller than the frame draws larger; an empty one
    // is ignored rather than dividing by zero.
    QTest::newRow("header source smaller than the frame")
        << Picture(2, QRect(0, 0, 40, 40)).header(QRect(0, 0, 20, 20)).color(teal)
               .fillRect(QRect(5, 5, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{12, 12}, teal}, {{28, 28}, teal}, {{5, 5}, transparent}};
    QTest::newRow("header with an empty source")
        << Picture(2, QRect(0, 0, 40, 40)).header(QRect(0, 0, 0, 20)).color(teal)
               .fillRect(QRect(5, 5, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{8, 8}, teal}, {{25, 25}, transparent}};

    // A polygon whose size word is 18 has two points and takes 18 bytes: the
    // rectangle after it is read in step.
    QTest::newRow("polygon of two points")
        << Picture(1, QRect(0, 0, 40, 40)).op(0x70, words({18}) + rect(0, 0, 0, 0) + words({1, 1, 2, 2}))
               .color(teal).fillRect(QRect(10, 10, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}};
    // Only whole points are taken: a size word of 19 still takes 18 bytes,
    // and the next opcode starts at the odd byte.
    QTest::newRow("polygon size word between two point sizes")
        << Picture(1, QRect(0, 0, 40, 40)).op(0x70, words({19}) + rect(0, 0, 0, 0) + words({1, 1, 2, 2}))
               .color(teal).fillRect(QRect(10, 10, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}};

    // Every variant of a shape outlines and fills; after an empty fill
    // pattern they only outline, and an enclosed inside keeps the white
    // ground while the open surroundings become transparent.
    QTest::newRow("paint and frame variants fill")
        << Picture(2, QRect(0, 0, 60, 40)).color(teal)
               .op(0x0030, rect(5, 5, 15, 15))              // frameRect
               .op(0x0031, rect(5, 20, 15, 30))             // paintRect
               .op(0x0051, rect(5, 35, 15, 45))             // paintOval
               .op(0x0071, words({22}) + rect(20, 5, 30, 15) + words({20, 5, 30, 5, 30, 15})) // paintPoly
               .end().data()
        << QSize(60, 40)
        << PixelChecks{{{10, 10}, teal}, {{25, 10}, teal}, {{40, 10}, teal}, {{7, 27}, teal}, {{50, 30}, transparent}};
    QTest::newRow("empty fill pattern")
        << Picture(2, QRect(0, 0, 60, 40)).op(0x000A, QByteArray(8, '\0')).color(teal)
               .op(0x0030, rect(5, 5, 35, 25))              // frameRect
               .op(0x0054, rect(5, 30, 35, 55))             // fillOval
               .end().data()
        << QSize(60, 40)
        << PixelChecks{{{5, 20}, teal}, {{15, 20}, white}, {{30, 20}, teal}, {{42, 20}, white},
                       {{27, 20}, transparent}, {{1, 1}, transparent}};

    // Rounded-corner size, pen size and the "same" opcodes use the state
    // that earlier opcodes set.
    QTest::newRow("state carried between opcodes")
        << Picture(2, QRect(0, 0, 60, 60))
               .op(0x000B, words({2, 2}))                  // OvSize
               .op(0x0007, words({4, 4}))                  // PnSize
               .color(teal)
               .op(0x0044, rect(10, 10, 50, 50))           // fillRRect
               .color(QColor(200, 0, 0))
               .op(0x003C)                                 // fillSameRect
               .end().data()
        << QSize(60, 60) << PixelChecks{{{30, 30}, QColor(200, 0, 0)}, {{10, 30}, QColor(200, 0, 0)},
                                        {{8, 30}, QColor(200, 0, 0)}, {{4, 30}, transparent}};

    // The "same" oval and arc reuse the last rectangle; arcs run clockwise
    // from twelve o'clock and draw only the quarter asked for.
    QTest::newRow("same oval and same arc")
        << Picture(2, QRect(0, 0, 60, 60))
               .op(0x0007, words({3, 3}))                   // PnSize
               .color(teal)
               .op(0x0050, rect(10, 10, 50, 50))           // frameOval
               .color(QColor(200, 0, 0))
               .op(0x005C)                                 // fillSameOval
               .op(0x0060, rect(5, 5, 55, 55) + words({0, 90}))  // frameArc, twelve to three
               .color(QColor(0, 0, 200))
               .op(0x0068, words({180, 90}))               // frameSameArc, six to nine
               .end().data()
        << QSize(60, 60)
        << PixelChecks{{{30, 30}, QColor(200, 0, 0)}, {{47, 12}, QColor(200, 0, 0)}, {{12, 47}, QColor(0, 0, 200)},
                       {{12, 12}, transparent}, {{47, 47}, transparent}};

    // Bitmaps are stepped over, not drawn; the shapes after them are.
    QTest::newRow("version 1 bitmap of odd length, no padding")
        << Picture(1, QRect(0, 0, 40, 40))
               .op(0x90, words({1}) + rect(0, 0, 3, 8) + transfer() + bytes({0xFF, 0xFF, 0xFF}))
               .color(teal).fillRect(QRect(10, 10, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}, {{1, 1}, transparent}};
    QTest::newRow("version 2 direct bitmap with region")
        << Picture(2, QRect(0, 0, 40, 40))
               .op(0x009B, words({0, 0xFF}) + pixMap(16, 2, 4, 0) + transfer() + region()
                               + packedRows(2, 3, false))
               .color(teal).fillRect(QRect(10, 10, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}, {{1, 1}, transparent}};

    QTest::newRow("comments, clip and highlight are ignored")
        << Picture(2, QRect(0, 0, 40, 40)).op(0x00A0, words({7})).op(0x00A1, words({1, 5}) + "hello")
               .op(0x0001, region()).op(0x001E).op(0x0000).op(0x0081, region()).op(0x001B, words({0, 0, 0}))
               .color(teal).fillRect(QRect(10, 10, 10, 10)).end().data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}, {{1, 1}, transparent}};

    // Without the end opcode the picture ends with its data.
    QTest::newRow("no end opcode")
        << Picture(2, QRect(0, 0, 40, 40)).color(teal).fillRect(QRect(10, 10, 10, 10)).data()
        << QSize(40, 40) << PixelChecks{{{15, 15}, teal}};
}

void TestPictFile::drawing()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(PixelChecks, checks);

    const QImage image = render(data);
    QCOMPARE(image.size(), size);
    comparePixels(image, checks);
}

void TestPictFile::bitmapOpcodeLength_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");

    // 46 + colour table 8 + 2 * 8 + 18, then rows with word counts because
    // they are wider than 250 bytes.
    QTest::newRow("packed rows wider than 250 bytes")
        << 0x98 << pixMap(300, 2, 300, 0) + colorTable(2) + transfer() + packedRows(2, 6, true)
        << 46 + 24 + 18 + 2 * 8;
    QTest::newRow("packed rows of 250 bytes or fewer")
        << 0x98 << pixMap(100, 3, 100, 0) + colorTable(1) + transfer() + packedRows(3, 5, false)
        << 46 + 16 + 18 + 3 * 6;
    QTest::newRow("pack type 1 is not packed")
        << 0x98 << pixMap(10, 2, 10, 1) + colorTable(1) + transfer() + QByteArray(20, '\x01') << 46 + 16 + 18 + 20;
    QTest::newRow("rows under 8 bytes are not packed")
        << 0x98 << pixMap(4, 3, 4, 0) + colorTable(1) + transfer() + QByteArray(12, '\x01') << 46 + 16 + 18 + 12;
    QTest::newRow("packed with region")
        << 0x99 << pixMap(20, 1, 20, 0) + colorTable(1) + transfer() + region() + packedRows(1, 4, false)
        << 46 + 16 + 18 + 10 + 5;
    QTest::newRow("unpacked bit map without colour table")
        << 0x90 << words({2}) + rect(0, 0, 3, 16) + transfer() + QByteArray(6, '\x01') << 10 + 18 + 6;
    QTest::newRow("unpacked pixel map with region")
        << 0x91 << pixMap(10, 2, 10, 0) + colorTable(2) + transfer() + region() + QByteArray(20, '\x01')
        << 46 + 24 + 18 + 10 + 20;
    QTest::newRow("direct pixels, packed")
        << 0x9A << words({0, 0xFF}) + pixMap(16, 2, 4, 4) + transfer() + packedRows(2, 3, false)
        << 4 + 46 + 18 + 2 * 4;
    QTest::newRow("direct pixels, plain")
        << 0x9A << words({0, 0xFF}) + pixMap(16, 2, 4, 1) + transfer() + QByteArray(32, '\x01')
        << 4 + 46 + 18 + 32;
    QTest::newRow("direct pixels without pad bytes")
        << 0x9A << words({0, 0xFF}) + pixMap(16, 2, 4, 2) + transfer() + QByteArray(24, '\x01')
        << 4 + 46 + 18 + 24;
    QTest::newRow("direct pixels with region")
        << 0x9B << words({0, 0xFF}) + pixMap(16, 1, 4, 0) + transfer() + region() + packedRows(1, 2, false)
        << 4 + 46 + 18 + 10 + 3;
    // 63 pixels of three components packed by component: 252 row bytes but
    // 189-byte planes, which some writers count with a byte. Each row here
    // packs 189 zeros as runs of 128 and 61.
    const QByteArray planes = bytes({0x81, 0, 0xC4, 0});
    QTest::newRow("direct pixels by component, byte counts on wide rows")
        << 0x9A << words({0, 0xFF}) + pixMap(252, 2, 63, 4, 3) + transfer() + (bytes({4}) + planes).repeated(2)
        << 4 + 46 + 18 + 2 * 5;
    QTest::newRow("direct pixels by component, word counts on wide rows")
        << 0x9A << words({0, 0xFF}) + pixMap(252, 2, 63, 4, 3) + transfer() + (words({4}) + planes).repeated(2)
        << 4 + 46 + 18 + 2 * 6;
}

void TestPictFile::bitmapOpcodeLength()
{
    QFETCH(int, opcode);
    QFETCH(QByteArray, data);
    QFETCH(int, length);

    // The length is rounded up to an even number, as version 2 pictures
    // align their opcodes.
    const qsizetype even = length + (length & 1);
    QCOMPARE(data.size(), qsizetype(length));
    QCOMPARE(QPictFile::bitmapOpcodeLength(opcode, data), even);
    // Trailing data is not counted.
    QCOMPARE(QPictFile::bitmapOpcodeLength(opcode, data + QByteArray(9, '\0')), even);
    // Cut short anywhere, the length cannot be known.
    for (int cut = 0; cut < length; ++cut)
        QCOMPARE(QPictFile::bitmapOpcodeLength(opcode, data.left(cut)), qsizetype(-1));
    // Not a bitmap opcode.
    QCOMPARE(QPictFile::bitmapOpcodeLength(0x30, data), qsizetype(-1));
}

void TestPictFile::refused_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray header(QPictFile::FileHeaderSize, '\0');
    const QByteArray good = Picture().fillRect(QRect(1, 1, 5, 5)).end().file();
    QVERIFY(!readFile(good).isNull());

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("512 bytes") << good.left(QPictFile::FileHeaderSize);
    QTest::newRow("header and a little") << good.left(QPictFile::FileHeaderSize + 11);
    QTest::newRow("size word 12") << Picture().sizeWord(12).end().file();
    QTest::newRow("size word beyond the data, no end")
        << Picture().fillRect(QRect(1, 1, 5, 5)).sizeWord(400).file();
    QTest::newRow("empty frame") << Picture(2, QRect(10, 10, 0, 20)).end().file();
    QTest::newRow("inverted frame") << header + words({0}) + rect(50, 50, 10, 10) + bytes({0x11, 0x01, 0xFF});
    QTest::newRow("frame over 16384 a side") << Picture(2, QRect(0, 0, 16385, 2)).end().file();
    QTest::newRow("frame over the pixel count") << Picture(2, QRect(0, 0, 8000, 8000)).end().file();
    QTest::newRow("version 3") << header + words({0}) + rect(0, 0, 10, 10) + bytes({0x00, 0x11, 0x03, 0xFF, 0x00, 0xFF});
    QTest::newRow("no version") << header + words({0}) + rect(0, 0, 10, 10) + bytes({0x00, 0xFF, 0x00, 0xFF});
    QTest::newRow("text") << Picture().fillRect(QRect(1, 1, 5, 5)).op(0x0028, words({10, 10}) + bytes({2, 'h', 'i'})).end().file();
    QTest::newRow("font") << Picture(1).op(0x03, words({2})).end().file();
    QTest::newRow("header opcode in version 1") << Picture(1).raw(bytes({0x0C, 0x00})).end().file();
    QTest::newRow("region smaller than its bounds") << Picture().op(0x0001, words({8}) + rect(0, 0, 1, 1)).end().file();
    QTest::newRow("polygon smaller than its bounds") << Picture().op(0x0070, words({6, 0, 0})).end().file();
    QTest::newRow("comment longer than the data") << Picture().op(0x00A1, words({1, 900}) + "x").file();
    QTest::newRow("rectangle cut short") << Picture().raw(words({0x0030, 1, 2})).sizeWord(0).file();
    QTest::newRow("bitmap cut short")
        << Picture().op(0x0098, pixMap(300, 2, 300, 0) + colorTable(1) + transfer() + words({40})).sizeWord(0).file();
}

void TestPictFile::refused()
{
    QFETCH(QByteArray, file);
    QVERIFY(readFile(file).isNull());
}

// Drawing stops where the size word says the picture ends, even when more
// data follows.
void TestPictFile::readStopsAtTheSizeWord()
{
    Picture picture(2, QRect(0, 0, 40, 40));
    picture.color(QColor(0, 0, 200)).fillRect(QRect(0, 0, 10, 10));
    const int size = int(picture.data().size());
    picture.fillRect(QRect(20, 20, 10, 10)).end().sizeWord(size);

    const QImage image = render(picture.data());
    QCOMPARE(image.size(), QSize(40, 40));
    comparePixels(image, {{{5, 5}, QColor(0, 0, 200)}, {{25, 25}, transparent}});
}

// A size word beyond the data is no promise of more: the picture reads to the
// data's end when its end opcode is there.
void TestPictFile::sizeWordBeyondTheDataNeedsTheEnd()
{
    Picture picture(2, QRect(0, 0, 40, 40));
    picture.color(QColor(0, 0, 200)).fillRect(QRect(0, 0, 10, 10));
    const QImage image = render(picture.end().sizeWord(0x0200).data());
    QCOMPARE(image.size(), QSize(40, 40));
    comparePixels(image, {{{5, 5}, QColor(0, 0, 200)}, {{25, 25}, transparent}});
}

void TestPictFile::cutShortAtAnyByteFails()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/pict/v2shapes.pict"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    QVERIFY(!readFile(whole).isNull());

    // The size word promises the whole picture: any shorter file is refused.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(readFile(whole.left(length)).isNull(), qPrintable(QString::number(length)));

    // Without a size word only a cut inside an opcode's data is noticed; a
    // cut between opcodes keeps what came before. Either way nothing is read
    // past the data.
    QByteArray open = whole;
    open[QPictFile::FileHeaderSize] = 0;
    open[QPictFile::FileHeaderSize + 1] = 0;
    for (qsizetype length = QPictFile::FileHeaderSize + 1; length < open.size(); ++length) {
        const QImage image = readFile(open.left(length));
        QVERIFY(image.isNull() || image.size() == QSize(120, 80));
    }
}

// A tiny file asking to fill a large picture again and again is refused
// quickly instead of keeping the reader busy.
void TestPictFile::hugeDrawingWorkIsRefused()
{
    Picture picture(2, QRect(0, 0, 5000, 5000));
    picture.fillRect(QRect(0, 0, 5000, 5000));
    for (int i = 0; i < 20000; ++i)
        picture.op(0x003C);
    Orbel::Test::ProcessorTimer timer;
    timer.start();
    QVERIFY(render(picture.end().data()).isNull());
    QVERIFY(timer.elapsed() < 60000);

    // The same picture with a few overlapping fills is fine (the corners
    // stay white, so the fill is not taken for the background).
    Picture fewer(2, QRect(0, 0, 5000, 5000));
    fewer.color(QColor(9, 9, 9)).fillRect(QRect(10, 10, 4980, 4980));
    for (int i = 0; i < 10; ++i)
        fewer.op(0x003C);
    QCOMPARE(render(fewer.end().data()).pixelColor(2500, 2500), QColor(9, 9, 9));
}

// The white inside a black block joins the background only at the bottom
// edge, 4157 rows below the block's top: clearing the background must reach
// all the way up in one pass over the pixels, not one row per pass (seconds
// for this 45-byte picture).
void TestPictFile::surroundingsClearInLinearTime()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/pict/shaft.pict"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    Orbel::Test::ProcessorTimer timer;
    timer.start();
    const QImage image = QPictFile().toImage(&file);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(image.size(), QSize(100, 4167));
    comparePixels(image, {{{2, 2}, transparent},        // around the block
                          {{50, 4166}, transparent},    // the shaft's mouth
                          {{50, 11}, transparent},      // the top of the shaft
                          {{7, 2000}, black},           // the block's walls
                          {{92, 8}, black}});
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

// Nothing drawn in the largest frame the reader takes: one transparent image.
void TestPictFile::emptyPictureAtTheSizeCap()
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/pict/emptycap.pict"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), qint64(QPictFile::FileHeaderSize + 13));
    const QImage image = QPictFile().toImage(&file);
    QCOMPARE(image.size(), QSize(QPictFile::MaxSide, 2048));
    comparePixels(image, {{{0, 0}, transparent},
                          {{8191, 1023}, transparent},
                          {{16383, 2047}, transparent}});
}

void TestPictFile::pixmapForTheGuiThread()
{
    QBuffer buffer;
    buffer.setData(Picture().color(QColor(0, 0, 200)).fillRect(QRect(0, 0, 10, 10)).end().file());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const QPixmap pixmap = QPictFile().toPixmap(&buffer);
    QCOMPARE(pixmap.size(), QSize(100, 80));
    QVERIFY(pixmap.hasAlpha());

    QBuffer empty;
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QVERIFY(QPictFile().toPixmap(&empty).isNull());
}

ORBEL_TEST_GUILESS_MAIN(TestPictFile)

#include "tst_pictfile.moc"
