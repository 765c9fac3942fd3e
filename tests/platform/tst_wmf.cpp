/*
 * Writes small Windows metafiles byte by byte, plays them into images and compares single pixels,
 * areas and sizes with what the records call for. The helpers build on each other: integers form
 * records, records form a body, and picture or plainFile puts the headers before it. Most drawing
 * tests begin with canvas(), which takes object slots 0 and 1, so the order in which objects are
 * created fixes the indices used later. Whole pictures come from fixture files. Further tests give
 * damaged or extreme input, which must be refused or painted within a time limit.
 */
#include "platform/wmf/dibimage.h"
#include "platform/wmf/winmetafile.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>

#include <thread>

using Orbel::Wmf::WinMetaFile;

namespace {

// ---- a small metafile writer ------------------------------------------

QByteArray le16(int v)
{
    // Negative values wrap to two's complement: -20 becomes 0xFFEC and is written as EC FF.
    const quint16 u = quint16(v);
    // The first byte is made an array because adding two chars would give an integer sum.
    return QByteArray(1, char(u & 0xFF)) + char(u >> 8);
}

// Low word first, so 0x9AC6CDD7 is written as D7 CD C6 9A.
QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

// One record: its parameters as 16-bit words, then raw bytes padded to even.
QByteArray rec(quint16 function, std::initializer_list<int> words, QByteArray tail = {})
{
    QByteArray params;
    for (int w : words)
        params += le16(w);
    // Sizes count 16-bit words, so an odd byte has to be filled up or the next record would start
    // in the wrong place.
    if (tail.size() % 2)
        tail += '\0';
    params += tail;
    // The size includes the record's own head of three words: a rectangle with four parameters
    // counts 7 words, which are 14 bytes.
    return le32(quint32(3 + params.size() / 2)) + le16(function) + params;
}

// Red sits in the lowest byte, the reverse of a QRgb: pure red is written as FF 00 00 00.
QByteArray colorRef(QColor c)
{
    return le32(quint32(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

// Style 0 fills with the colour; style 1 is the null brush that the outline-only row uses.
QByteArray brush(QColor c, int style = 0, int hatch = 0)
{
    return rec(0x02FC, {style}, colorRef(c) + le16(hatch));
}
// The width is stored as a point whose second word goes unused, hence the zero after it.
QByteArray pen(QColor c, int width, int style = 0)
{
    return rec(0x02FA, {style, width, 0}, colorRef(c));
}
// Style 5 draws no outline at all, so fills meet without a border between them.
QByteArray nullPen() { return pen(Qt::black, 0, 5); }
// The index is a slot of the object table. A new object takes the lowest free slot, so it depends
// on what was created and deleted before.
QByteArray select(int index) { return rec(0x012D, {index}); }
QByteArray deleteObject(int index) { return rec(0x01F0, {index}); }
// Parameters are stored last argument first: bottom, right, top, left. Many of the records below
// follow the same order.
QByteArray rectangle(int l, int t, int r, int b) { return rec(0x041B, {b, r, t, l}); }
QByteArray ellipse(int l, int t, int r, int b) { return rec(0x0418, {b, r, t, l}); }
QByteArray roundRect(int l, int t, int r, int b, int w, int h)
{
    return rec(0x061C, {h, w, b, r, t, l});
}
// The function number picks arc, pie or chord. The two points need not lie on the curve: they give
// the directions from the centre in which it starts and ends.
QByteArray arcLike(quint16 function, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return rec(function, {ye, xe, ys, xs, b, r, t, l});
}
QByteArray moveTo(int x, int y) { return rec(0x0214, {y, x}); }
QByteArray lineTo(int x, int y) { return rec(0x0213, {y, x}); }
// Point lists hold x before y, unlike the reversed parameters of a record.
QByteArray points(const QList<QPoint>& pts)
{
    QByteArray out;
    for (const QPoint& p : pts)
        out += le16(p.x()) + le16(p.y());
    return out;
}
// A polyline has the same layout, so only the function number differs.
QByteArray polygon(const QList<QPoint>& pts, quint16 function = 0x0324)
{
    return rec(function, {int(pts.size())}, points(pts));
}
QByteArray polyline(const QList<QPoint>& pts) { return polygon(pts, 0x0325); }
QByteArray polyPolygon(const QList<QList<QPoint>>& polys)
{
    QByteArray tail;
    // All the counts come before the first point, hence two passes over the polygons. Two squares
    // make 1 + 2 + 16 = 19 words of parameters.
    for (const auto& p : polys)
        tail += le16(int(p.size()));
    for (const auto& p : polys)
        tail += points(p);
    return rec(0x0538, {int(polys.size())}, tail);
}
QByteArray windowOrg(int x, int y) { return rec(0x020B, {y, x}); }
QByteArray windowExt(int x, int y) { return rec(0x020C, {y, x}); }
QByteArray viewportOrg(int x, int y) { return rec(0x020D, {y, x}); }
QByteArray viewportExt(int x, int y) { return rec(0x020E, {y, x}); }
// Mode 1 is alternate and mode 2 winding, as the two poly-polygon rows show.
QByteArray fillMode(int mode) { return rec(0x0106, {mode}); }
QByteArray saveDc() { return rec(0x001E, {}); }
// A negative number counts back from the latest saved state; a positive one names a saved level,
// the first being 1.
QByteArray restoreDc(int n) { return rec(0x0127, {n}); }
QByteArray intersectClip(int l, int t, int r, int b) { return rec(0x0416, {b, r, t, l}); }
QByteArray excludeClip(int l, int t, int r, int b) { return rec(0x0415, {b, r, t, l}); }
QByteArray bkMode(int mode) { return rec(0x0102, {mode}); }
QByteArray bkColor(QColor c) { return rec(0x0201, {}, colorRef(c)); }
QByteArray textColor(QColor c) { return rec(0x0209, {}, colorRef(c)); }
QByteArray textAlign(int mode) { return rec(0x012E, {mode}); }
// The five words are height, width, escapement, orientation and weight; the escapement is in
// tenths of a degree, so 900 is a quarter turn. A negative height measures the characters without
// the leading inside the cell.
QByteArray font(int height, int escapement = 0, const QByteArray& face = "DejaVu Sans")
{
    // The name field has 32 bytes and needs a zero at its end, so at most 31 are kept.
    QByteArray name = face.left(31);
    name += QByteArray(32 - name.size(), '\0');
    return rec(0x02FB, {height, 0, escapement, 0, 700}, QByteArray(8, '\0') + name);
}
QByteArray textOut(int x, int y, const QByteArray& text)
{
    QByteArray padded = text;
    // The position follows the text, so the padding must go in between; rec would only pad the end
    // of the record. The count stays that of the unpadded text.
    if (padded.size() % 2)
        padded += '\0';
    return rec(0x0521, {int(text.size())}, padded + le16(y) + le16(x));
}
QByteArray extTextOut(int x, int y, const QByteArray& text, int options, QRect box = {},
                      const QList<int>& dx = {})
{
    QByteArray tail;
    // The rectangle is in the record only when the opaque (0x0002) or the clipped (0x0004) bit is
    // set. QRect's right and bottom are the last pixels inside, while the record wants the edge
    // after them: QRect(10, 10, 20, 50) is written as 10, 10, 30, 60.
    if (options & 0x0006)
        tail += le16(box.left()) + le16(box.top()) + le16(box.right() + 1)
            + le16(box.bottom() + 1);
    tail += text;
    if (text.size() % 2)
        tail += '\0';
    // Optional distances from one character to the next; without them the font's own widths apply.
    for (int d : dx)
        tail += le16(d);
    return rec(0x0A32, {y, x, int(text.size()), options}, tail);
}

// A bitmap with a BITMAPINFOHEADER; rows given from the top. 24 bits: each
// value an RGB; 1, 4 and 8 bits: palette indices.
QByteArray dib(int bits, const QList<QList<QRgb>>& rows, const QList<QRgb>& palette = {},
               bool topDown = false)
{
    const int width = int(rows.first().size());
    const int height = int(rows.size());
    // Rows are filled up to whole groups of four bytes: two pixels of 24 bits take 6 bytes and are
    // stored in 8.
    const int stride = ((width * bits + 31) / 32) * 4;
    QByteArray pixels;
    for (int i = 0; i < height; ++i) {
        // The usual order is bottom row first; a negative height in the header announces the other
        // one.
        const auto& row = rows[topDown ? i : height - 1 - i];
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb v = row[x];
            if (bits == 24) {
                // Bytes go blue, green, red.
                line[3 * x] = char(qBlue(v));
                line[3 * x + 1] = char(qGreen(v));
                line[3 * x + 2] = char(qRed(v));
            } else if (bits == 8) {
                line[x] = char(v);
            } else if (bits == 4) {
                // The left pixel of a pair takes the high half of the byte: the indices 0 and 15
                // give 0x0F.
                line[x / 2] = char(line[x / 2] | ((v & 0xF) << (x % 2 ? 0 : 4)));
            } else if (v) {
                // The leftmost pixel is the highest bit, so the indices 0 and 1 give 0x40. Zeros
                // need no work because the line starts out cleared.
                line[x / 8] = char(line[x / 8] | (0x80 >> (x % 8)));
            }
        }
        pixels += line;
    }
    QByteArray table;
    // Table entries are blue, green, red and a zero byte. The green one is made an array so that
    // the bytes are joined, not added up.
    for (QRgb c : palette)
        table += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c)) + '\0';
    // The header is 40 bytes long, which is also its first field. The number of colours is that of
    // the given palette, which may be less than the bit depth allows; the short table rows rely on
    // this.
    return le32(40) + le32(quint32(width)) + le32(quint32(topDown ? -height : height)) + le16(1)
        + le16(bits) + le32(0) + le32(quint32(pixels.size())) + le32(0) + le32(0)
        + le32(quint32(palette.size())) + le32(0) + table + pixels;
}
// The first two words are the raster operation 0x00CC0020, a plain copy, low word first. The zero
// after them says that the colour table holds RGB values; the palette-index row puts a 1 there.
QByteArray stretchDib(QRect dest, QRect src, const QByteArray& bitmap)
{
    return rec(0x0F43,
               {0x0020, 0x00CC, 0, src.height(), src.width(), src.y(), src.x(), dest.height(),
                dest.width(), dest.y(), dest.x()},
               bitmap);
}
// The two zeros are the source position. The block is copied without scaling, so one size serves
// for source and target.
QByteArray dibBitBlt(QPoint at, QSize size, const QByteArray& bitmap)
{
    return rec(0x0940, {0x0020, 0x00CC, 0, 0, size.height(), size.width(), at.y(), at.x()},
               bitmap);
}
QByteArray dibStretchBlt(QRect dest, QSize src, const QByteArray& bitmap)
{
    return rec(0x0B41,
               {0x0020, 0x00CC, src.height(), src.width(), 0, 0, dest.height(), dest.width(),
                dest.y(), dest.x()},
               bitmap);
}
// The raster operation is split low word first, as in the bitmap records.
QByteArray patBlt(QRect r, quint32 rop)
{
    return rec(0x061D, {int(rop & 0xFFFF), int(rop >> 16), r.height(), r.width(), r.y(), r.x()});
}

// Sizes are in words here too: 9 for this header of 18 bytes, and the whole file in the next size
// field. The field for the largest record is left at zero, which the loader must accept.
QByteArray standardHeader(const QByteArray& body, int objects)
{
    return le16(1) + le16(9) + le16(0x0300) + le32(quint32((18 + body.size()) / 2))
        + le16(objects) + le32(0) + le16(0);
}

// Every metafile needs this closing record; the loader refuses a file that stops before it.
QByteArray eofRecord()
{
    return rec(0x0000, {});
}

QByteArray placeableHeader(QRect box, int inch)
{
    // The box is stored as edges, so the right one is left plus width and not QRect::right(). With
    // the checksum the header is 22 bytes long, an offset the damage tests cut at.
    QByteArray head = le32(0x9AC6CDD7) + le16(0) + le16(box.left()) + le16(box.top())
        + le16(box.left() + box.width()) + le16(box.top() + box.height()) + le16(inch) + le32(0);
    // The checksum is the exclusive or of the ten words before it.
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(uchar(head[i]) | (uchar(head[i + 1]) << 8));
    return head + le16(sum);
}

// A placeable metafile of 100 by 100 units (one inch) holding the records.
QByteArray picture(const QByteArray& records, QRect box = QRect(0, 0, 100, 100), int inch = 100)
{
    const QByteArray body = records + eofRecord();
    return placeableHeader(box, inch) + standardHeader(body, 16) + body;
}

// With no box in a header, the loader has to work out the frame from the window, the viewport or
// the drawing itself.
QByteArray plainFile(const QByteArray& records)
{
    const QByteArray body = records + eofRecord();
    return standardHeader(body, 16) + body;
}

// Start of every drawing test: no outline, a white background.
QByteArray canvas()
{
    // The null pen takes slot 0 and the white brush slot 1. The pen stays selected, so later
    // shapes get no outline unless the test selects another pen.
    return nullPen() + select(0) + brush(Qt::white) + select(1) + rectangle(0, 0, 100, 100);
}

// Objects 0 and 1 are the canvas's; the first object of a row is 2.
QByteArray filled(QColor c)
{
    // Works only as the first object after canvas(), when slot 2 is the next free one.
    return brush(c) + select(2);
}

// At the default size a picture() of 100 by 100 units has one pixel per unit, so the points in the
// rows can be read as logical coordinates.
QImage render(const WinMetaFile& wmf, QSize size = QSize(100, 100))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    wmf.paint(&image);
    return image;
}

// Compares each channel on its own and ignores alpha. The default tolerance leaves room for
// smoothed edges, while the test colours stay far enough apart to be told from each other.
bool near(QRgb actual, QColor expected, int tolerance = 48)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance
        && qAbs(qGreen(actual) - expected.green()) <= tolerance
        && qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

QString describe(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Pixels darker than mid grey in a rectangle of the image.
int inkIn(const QImage& image, QRect area)
{
    int count = 0;
    // QImage::pixel must not be asked for points outside the image, so the area is cut to it
    // first.
    area = area.intersected(image.rect());
    // Plain red, the test green and blue are dark enough to count as ink too: blue has a grey
    // value of 39.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/wmf/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Share of pixels of a that some pixel of b within one pixel matches.
double matchingShare(const QImage& a, const QImage& b, int tolerance)
{
    // The result depends on the order of the images: something drawn only in b leaves the pixels
    // around it in a matched as long as b has their colour nearby. Comparing like this both ways
    // finds what is missing on either side.
    int matched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            bool found = false;
            // A shift of one pixel in any direction is forgiven, and the search stops at the first
            // match.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    if (b.valid(x + dx, y + dy))
                        found = near(b.pixel(x + dx, y + dy), QColor(pa), tolerance);
            // Adds one for a match and zero otherwise.
            matched += found;
        }
    }
    return double(matched) / (a.width() * a.height());
}

const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);

} // namespace

class TestWmf : public QObject
{
    Q_OBJECT

private slots:
    // ---- headers and size ----------------------------------------------

    void readsFrameAndSize_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("placeable");
        // One point is 72 / 2.54, about 28.35, units of bbox(), which makes an inch about 2041
        // units.
        QTest::addColumn<QSize>("points"); // bbox / (72 / 2.54)

        // Gives the rows something to draw; only frame and size are checked with it, not its
        // colour.
        const QByteArray square = filled(Red) + rectangle(100, 50, 300, 150);
        // 2000 units at 1000 per inch are two inches, which are 144 points; 1000 units are 72.
        QTest::newRow("placeable, 1000 per inch")
            << picture(square, QRect(0, 0, 2000, 1000), 1000) << true << QSize(144, 72);
        // The corner lies away from zero and partly below it, yet only the extent counts: 1440 and
        // 720 twips are one inch and half an inch.
        QTest::newRow("placeable, twips, offset box")
            << picture(square, QRect(-720, 360, 1440, 720), 1440) << true << QSize(72, 36);
        // Zero units per inch would mean a division by zero, so 1440 are assumed: 2880 units are
        // two inches, or 144 points.
        QTest::newRow("placeable without units per inch: twips")
            << picture(square, QRect(0, 0, 1440, 2880), 0) << true << QSize(72, 144);
        QTest::newRow("without placeable header: window in twips")
            << plainFile(windowOrg(0, 0) + windowExt(2880, 1440) + square) << false
            << QSize(144, 72);
        // The negative extent only turns the y axis; the size comes from its absolute value.
        QTest::newRow("without header, flipped window")
            << plainFile(windowOrg(0, 1440) + windowExt(2880, -1440) + square) << false
            << QSize(144, 72);
        // The rectangle starts at (100, 50) and the ellipse ends at (1540, 770). Together they
        // span 1440 by 720 twips, which is 72 by 36 points.
        QTest::newRow("without header or window: bounds of the drawing")
            << plainFile(square + ellipse(200, 100, 1540, 770)) << false << QSize(72, 36);
        // The viewport extent is in device units, a pixel (a point) each.
        QTest::newRow("without header: viewport is the frame")
            << plainFile(windowExt(100, 100) + viewportOrg(0, 0) + viewportExt(1440, 720) + square)
            << false << QSize(1440, 720);
    }

    void readsFrameAndSize()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, placeable);
        QFETCH(QSize, points);

        WinMetaFile wmf;
        QVERIFY(wmf.load(data));
        QVERIFY(wmf.isValid());
        QCOMPARE(wmf.isPlaceable(), placeable);
        const QRect box = wmf.bbox();
        // bbox() holds integers, so the division seldom comes out even and is rounded.
        QCOMPARE(QSize(qRound(box.width() / (72 / 2.54)), qRound(box.height() / (72 / 2.54))),
                 points);
    }

    void sizeMatchesReferenceRendering()
    {
        // wmf2gd renders at 72 pixels per inch: the size the image readers
        // compute from bbox() must be the same.
        const QImage reference(fixture(QStringLiteral("drawing.ref.png")));
        QVERIFY(!reference.isNull());
        WinMetaFile wmf;
        QFile file(fixture(QStringLiteral("drawing.wmf")));
        QVERIFY(wmf.load(&file));
        const double perPoint = 72 / 2.54;
        // Cut down to whole pixels here, not rounded as in readsFrameAndSize.
        QCOMPARE(QSize(int(wmf.bbox().width() / perPoint), int(wmf.bbox().height() / perPoint)),
                 reference.size());
    }

    // ---- drawing records -----------------------------------------------

    void drawsRecords_data()
    {
        QTest::addColumn<QByteArray>("records");
        // Points and colours pair up by index; the records are played after canvas().
        QTest::addColumn<QList<QPoint>>("at");
        QTest::addColumn<QList<QColor>>("expected");

        QTest::newRow("rectangle") << filled(Red) + rectangle(20, 20, 80, 60)
                                   << QList<QPoint>{{50, 40}, {50, 70}, {10, 40}}
                                   << QList<QColor>{Red, White, White};
        // The radius is 40 around (50, 50). (85, 50) is 35 away and inside; (14, 14) is about 51
        // away and stays white.
        QTest::newRow("ellipse") << filled(Green) + ellipse(10, 10, 90, 90)
                                 << QList<QPoint>{{50, 50}, {85, 50}, {14, 14}}
                                 << QList<QColor>{Green, Green, White};
        QTest::newRow("rounded rectangle")
            << filled(Blue) + roundRect(10, 10, 90, 90, 40, 40)
            << QList<QPoint>{{50, 50}, {12, 50}, {12, 12}} << QList<QColor>{Blue, Blue, White};
        // The two white points lie beside the slanted edges but inside the box around the
        // triangle, so filling that box would fail.
        QTest::newRow("polygon") << filled(Red) + polygon({{10, 90}, {90, 90}, {50, 10}})
                                 << QList<QPoint>{{50, 70}, {15, 20}, {85, 20}}
                                 << QList<QColor>{Red, White, White};
        QTest::newRow("poly-polygon, alternate: a hole")
            << filled(Red) + fillMode(1)
                   + polyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                  {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})
            << QList<QPoint>{{20, 50}, {50, 50}} << QList<QColor>{Red, White};
        // Both squares run the same way round, so the inner one has winding number 2 and is
        // filled. The alternate mode above counts two crossings and leaves a hole.
        QTest::newRow("poly-polygon, winding: filled")
            << filled(Red) + fillMode(2)
                   + polyPolygon({{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                  {{30, 30}, {70, 30}, {70, 70}, {30, 70}}})
            << QList<QPoint>{{20, 50}, {50, 50}} << QList<QColor>{Red, Red};
        // The red brush is selected on purpose: (60, 40) lies inside the triangle that closing the
        // line would make, and must stay white.
        QTest::newRow("polyline: stroked, not filled")
            << filled(Red) + pen(Blue, 10) + select(3) + polyline({{10, 10}, {90, 10}, {90, 90}})
            << QList<QPoint>{{50, 10}, {90, 50}, {60, 40}} << QList<QColor>{Blue, Blue, White};
        // No brush comes first, so the pen is object 2. The second moveTo must start a new line;
        // (50, 40) lies between its end and the first line.
        QTest::newRow("move and line")
            << pen(Blue, 8) + select(2) + moveTo(10, 50) + lineTo(90, 50) + moveTo(50, 10)
                   + lineTo(50, 30)
            << QList<QPoint>{{20, 50}, {80, 50}, {50, 20}, {50, 40}}
            << QList<QColor>{Blue, Blue, Blue, White};
        // The brush is object 2 and the pen object 3. A pen 6 wide on the edge at 10 covers about
        // 7 to 13.
        QTest::newRow("null brush: outline only")
            << brush(Red, 1) + select(2) + pen(Blue, 6) + select(3) + rectangle(10, 10, 90, 90)
            << QList<QPoint>{{10, 50}, {50, 50}} << QList<QColor>{Blue, White};
        // Pie and chord from the right-hand point counterclockwise to the top.
        QTest::newRow("pie") << filled(Red) + arcLike(0x081A, 0, 0, 100, 100, 100, 50, 50, 0)
                             << QList<QPoint>{{70, 30}, {30, 30}, {70, 70}}
                             << QList<QColor>{Red, White, White};
        // The straight side joins (100, 50) and (50, 0). (80, 20) lies beyond it, towards the
        // curve, and is filled; (60, 40) lies on the centre's side, where a pie would have filled
        // it.
        QTest::newRow("chord") << filled(Red) + arcLike(0x0830, 0, 0, 100, 100, 100, 50, 50, 0)
                               << QList<QPoint>{{80, 20}, {60, 40}, {30, 70}}
                               << QList<QColor>{Red, White, White};
        // Counterclockwise from the left to the right point passes through the bottom, so the
        // upper half shows no line. The selected red brush must not fill anything.
        QTest::newRow("arc: not filled")
            << filled(Red) + pen(Blue, 6) + select(3)
                   + arcLike(0x0817, 0, 0, 100, 100, 0, 50, 100, 50)
            << QList<QPoint>{{50, 98}, {50, 3}, {50, 70}} << QList<QColor>{Blue, White, White};
        // No angle between start and end means a full turn, not an empty pie.
        QTest::newRow("same start and end: whole ellipse")
            << filled(Red) + arcLike(0x081A, 0, 0, 100, 100, 100, 50, 100, 50)
            << QList<QPoint>{{30, 30}, {70, 70}} << QList<QColor>{Red, Red};

        // Mapping
        QTest::newRow("window origin and extent")
            << windowOrg(1000, 1000) + windowExt(1000, 2000) + filled(Red)
                   + rectangle(1500, 1000, 2000, 3000)
            << QList<QPoint>{{75, 50}, {25, 50}} << QList<QColor>{Red, White};
        // With its origin at 100 and an extent of -100, y grows upwards: 0 to 30 lands on pixel
        // rows 70 to 100.
        QTest::newRow("flipped window") << windowOrg(0, 100) + windowExt(100, -100) + filled(Red)
                                               + rectangle(0, 0, 100, 30)
                                        << QList<QPoint>{{50, 85}, {50, 15}}
                                        << QList<QColor>{Red, White};
        // The picture's 100 units now fill a viewport of 50, so the rectangle ends at pixel 50.
        QTest::newRow("viewport extent") << viewportExt(50, 50) + filled(Red)
                                                + rectangle(0, 0, 100, 100)
                                         << QList<QPoint>{{25, 25}, {75, 75}}
                                         << QList<QColor>{Red, White};
        // The window origin moves 50 to the right and the extent doubles to 200. The rectangle
        // from x 50 to 100 therefore lands on pixels 0 to 25.
        QTest::newRow("offset and scale records")
            << rec(0x020F, {0, 50}) + rec(0x0410, {1, 2, 1, 2}) + filled(Red)
                   + rectangle(50, 0, 100, 100)
            << QList<QPoint>{{10, 10}, {60, 10}} << QList<QColor>{Red, White};

        // Shapes far larger than the target are cut to it before drawing;
        // what shows must not change.
        QTest::newRow("huge ellipse") << windowExt(1, 1) + filled(Red)
                                             + ellipse(-30000, -30000, 30000, 30000)
                                      << QList<QPoint>{{50, 50}, {95, 95}}
                                      << QList<QColor>{Red, Red};
        // One unit is 100 pixels here, so the line runs over six million pixels and its pen is 100
        // wide. Centred on y 0, the pen covers the picture down to row 50.
        QTest::newRow("huge wide line")
            << windowExt(1, 1) + pen(Blue, 1) + select(2) + moveTo(-30000, 0) + lineTo(30000, 0)
            << QList<QPoint>{{50, 25}, {50, 75}} << QList<QColor>{Blue, White};

        // Clipping and saved states
        QTest::newRow("intersect clip")
            << intersectClip(0, 0, 50, 100) + filled(Red) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{25, 50}, {75, 50}} << QList<QColor>{Red, White};
        QTest::newRow("exclude clip")
            << excludeClip(25, 25, 75, 75) + filled(Red) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{10, 10}, {50, 50}} << QList<QColor>{Red, White};
        // After the save, a clip of 10 by 10 and a blue brush are set. (50, 50) is red only if
        // both are undone.
        QTest::newRow("restore state: brush and clip back")
            << filled(Red) + saveDc() + intersectClip(0, 0, 10, 10) + brush(Blue) + select(3)
                   + restoreDc(-1) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};
        // Level 1 is the first save, when the brush was red. Going back just one level would give
        // blue.
        QTest::newRow("restore an absolute level")
            << filled(Red) + saveDc() + brush(Blue) + select(3) + saveDc() + brush(Green)
                   + select(4) + restoreDc(1) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};

        // Object table
        QTest::newRow("deleted slot is reused")
            << brush(Blue) + brush(Red) + deleteObject(2) + brush(Green) + select(2)
                   + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Green};
        // The palette takes slot 2 and the region slot 3, though nothing is drawn with them. If
        // they took none, the index 4 would miss the brush.
        QTest::newRow("palette and region take slots")
            << rec(0x00F7, {0x0300, 0}) + rec(0x06FF, {0, 0}) + brush(Red) + select(4)
                   + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};
        QTest::newRow("index out of range: ignored")
            << filled(Red) + select(9000) + deleteObject(9000) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};
        // Selecting an empty slot keeps the current brush, red.
        QTest::newRow("deleted object cannot be selected")
            << filled(Red) + brush(Blue) + deleteObject(3) + select(3) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};
        // Deleting frees the slot, while the drawing state goes on using the brush it holds.
        QTest::newRow("selected object outlives its deletion")
            << filled(Red) + deleteObject(2) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};

        // Bitmaps
        const QRgb r = qRgb(255, 0, 0), g = qRgb(0, 160, 0), b = qRgb(0, 0, 255);
        // Red and green in the top row, blue and red below. Stretched to 100 by 100, each source
        // pixel covers 50 by 50.
        const QByteArray quad24 = dib(24, {{r, g}, {b, r}});
        QTest::newRow("stretched bitmap, 24 bits")
            << stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), quad24)
            << QList<QPoint>{{25, 25}, {75, 25}, {25, 75}, {75, 75}}
            << QList<QColor>{Red, Green, Blue, Red};
        // The same picture with its rows stored the other way must not come out upside down.
        QTest::newRow("stretched bitmap, top-down rows")
            << stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2),
                          dib(24, {{r, g}, {b, r}}, {}, true))
            << QList<QPoint>{{25, 25}, {75, 25}, {25, 75}} << QList<QColor>{Red, Green, Blue};
        // Of a bottom-up bitmap, the source row 0 is the bottom one.
        QTest::newRow("stretched bitmap, part of the source")
            << stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 1, 1), quad24)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Blue};
        // The target starts at x 100 and runs 100 to the left, so the left and right columns
        // change places.
        QTest::newRow("mirrored by a negative extent")
            << stretchDib(QRect(100, 0, -100, 100), QRect(0, 0, 2, 2), quad24)
            << QList<QPoint>{{25, 25}, {75, 25}} << QList<QColor>{Green, Red};
        // Two pixels at (10, 10), drawn one to one; the third point shows that the block ends
        // there.
        QTest::newRow("bit block, 8-bit palette")
            << dibBitBlt(QPoint(10, 10), QSize(2, 1), dib(8, {{0, 1}}, {g, b}))
            << QList<QPoint>{{10, 10}, {11, 10}, {12, 10}} << QList<QColor>{Green, Blue, White};
        QTest::newRow("stretch block, 1 bit")
            << dibStretchBlt(QRect(0, 0, 100, 100), QSize(2, 1), dib(1, {{0, 1}}, {r, b}))
            << QList<QPoint>{{25, 50}, {75, 50}} << QList<QColor>{Red, Blue};
        // This form has one reserved word more than the one with a bitmap, 11 instead of 10,
        // placed before the target's size. The target is 100 wide and 50 high and is filled with
        // the current brush.
        QTest::newRow("stretch block without bitmap: pattern fill")
            << filled(Red)
                   + rec(0x0B41, {0x0021, 0x00F0, 0, 0, 0, 0, 0, 50, 100, 0, 0})
            << QList<QPoint>{{50, 25}, {50, 75}} << QList<QColor>{Red, White};
        QTest::newRow("pattern blit") << filled(Blue) + patBlt(QRect(0, 0, 50, 100), 0x00F00021)
                                      << QList<QPoint>{{25, 50}, {75, 50}}
                                      << QList<QColor>{Blue, White};
        // The bitmap brush takes slot 2 like any other brush. A single red pixel is its whole
        // pattern.
        QTest::newRow("pattern brush from a bitmap")
            << rec(0x0142, {5, 0}, dib(24, {{r}})) + select(2) + rectangle(0, 0, 100, 100)
            << QList<QPoint>{{50, 50}} << QList<QColor>{Red};

        // Records that do not fit: that record does nothing, the rest draws.
        // Green is object 3 after a red brush, else 2.
        const auto after = [](int slot) {
            // Covers only the right part of the picture, so the left part still shows whether the
            // bad record drew something.
            return brush(Green) + select(slot) + rectangle(60, 0, 100, 100);
        };
        // Announces 500 points while the record has room for three.
        QTest::newRow("polygon count beyond its record")
            << filled(Red) + rec(0x0324, {500, 0, 0, 50, 0, 50, 50}) + after(3)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // The two counts add up to 131070 points, a sum that does not fit in 16 bits either.
        QTest::newRow("poly-polygon counts beyond its record")
            << filled(Red) + rec(0x0538, {2, 0xFFFF, 0xFFFF, 0, 0, 50, 0, 50, 50}) + after(3)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // Holds two of the four words a rectangle needs.
        QTest::newRow("rectangle with missing parameters")
            << filled(Red) + rec(0x041B, {50, 50}) + after(3) << QList<QPoint>{{20, 20}, {80, 50}}
            << QList<QColor>{White, Green};
        // Claims 4000 characters and brings four.
        QTest::newRow("text longer than its record")
            << rec(0x0521, {4000}, "abcd") + after(2) << QList<QPoint>{{80, 50}}
            << QList<QColor>{Green};
        // The header is written by hand, since dib() would have to produce all the pixels. One
        // pixel over the side cap must be enough for a refusal.
        QTest::newRow("bitmap wider than the cap")
            << stretchDib(QRect(0, 0, 50, 100), QRect(0, 0, 1, 1),
                          le32(40) + le32(WinMetaFile::MaxBitmapSide + 1) + le32(1) + le16(1)
                              + le16(24) + QByteArray(24, '\0') + QByteArray(64, '\x7f'))
                   + after(2)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // 16000 by 16000 are 256 million pixels, though at one bit each they would take only 32
        // MB.
        QTest::newRow("bitmap beyond the pixel cap")
            << stretchDib(QRect(0, 0, 50, 100), QRect(0, 0, 1, 1),
                          le32(40) + le32(16000) + le32(16000) + le16(1) + le16(1)
                              + QByteArray(24, '\0') + QByteArray(64, '\x7f'))
                   + after(2)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // The pixels take two rows of 8 bytes; without the last 4 the second stored row is
        // incomplete.
        QTest::newRow("bitmap bits shorter than its header says")
            << stretchDib(QRect(0, 0, 50, 100), QRect(0, 0, 2, 2), quad24.left(quad24.size() - 4))
                   + after(2)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // The third word is 1, so the colour table would hold palette indices instead of RGB
        // values. Nothing is drawn with it.
        QTest::newRow("palette-index colour table")
            << rec(0x0F43, {0x0020, 0x00CC, 1, 1, 1, 0, 0, 100, 50, 0, 0},
                   dib(8, {{0}}, {r}))
                   + after(2)
            << QList<QPoint>{{20, 20}, {80, 50}} << QList<QColor>{White, Green};
        // The size in each head is enough to step over a record whose function the player does not
        // know.
        QTest::newRow("unknown record skipped")
            << rec(0x0626, {1, 2, 3}) + rec(0x7777, {}) + after(2) << QList<QPoint>{{80, 50}}
            << QList<QColor>{Green};
    }

    void drawsRecords()
    {
        QFETCH(QByteArray, records);
        QFETCH(QList<QPoint>, at);
        QFETCH(QList<QColor>, expected);

        WinMetaFile wmf;
        QVERIFY(wmf.load(picture(canvas() + records)));
        const QImage image = render(wmf);
        // Each point is reported with its place and both colours, since one row may check several.
        for (qsizetype i = 0; i < at.size(); ++i) {
            const QRgb actual = image.pixel(at[i]);
            QVERIFY2(near(actual, expected[i]),
                     qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                    .arg(at[i].x())
                                    .arg(at[i].y())
                                    .arg(describe(actual), expected[i].name())));
        }
    }

    void keepsThinPensVisible_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("minRows");
        QTest::addColumn<int>("maxRows");

        // 1000 units onto 100 pixels: a pen narrower than a pixel still draws
        // one, a wide one scales.
        QTest::newRow("zero width") << 0 << 1 << 2;
        // Three units are 0.3 of a pixel, too thin to show if the pen were simply scaled.
        QTest::newRow("under a pixel") << 3 << 1 << 2;
        // 60 units are 6 pixels; a seventh row may be partly covered by a smoothed edge.
        QTest::newRow("scaled") << 60 << 6 << 7;
    }

    void keepsThinPensVisible()
    {
        QFETCH(int, width);
        QFETCH(int, minRows);
        QFETCH(int, maxRows);

        WinMetaFile wmf;
        // There is no canvas() here, so the pen is object 0.
        QVERIFY(wmf.load(picture(pen(Blue, width) + select(0) + moveTo(0, 500) + lineTo(1000, 500),
                                 QRect(0, 0, 1000, 1000), 1000)));
        const QImage image = render(wmf);
        int rows = 0;
        // On white, red and blue are equal; a blue line lowers the red. A difference above 60
        // means that the row is covered by about a quarter or more.
        for (int y = 0; y < 100; ++y)
            rows += qBlue(image.pixel(50, y)) > qRed(image.pixel(50, y)) + 60;
        QVERIFY2(rows >= minRows && rows <= maxRows, qPrintable(QString::number(rows)));
    }

    // ---- text ----------------------------------------------------------

    void alignsText_data()
    {
        QTest::addColumn<int>("align");
        // These four tell on which sides of the point (50, 50) ink must be found, and on which
        // there must be none.
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("below");

        // The point is the top left corner of the text, so all ink lies to its right and below.
        QTest::newRow("left, top") << 0x0000 << false << true << false << true;
        // The point is the right end of the baseline. The letter H has no part below its baseline,
        // so nothing may show under it.
        QTest::newRow("right, baseline") << (0x0002 | 0x0018) << true << false << true << false;
        // Centred text spreads to both sides of the point; aligned by its bottom, it stays above.
        QTest::newRow("centre, bottom") << (0x0006 | 0x0008) << true << true << true << false;
    }

    void alignsText()
    {
        QFETCH(int, align);
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(bool, above);
        QFETCH(bool, below);

        WinMetaFile wmf;
        QVERIFY(wmf.load(picture(canvas() + bkMode(1) + font(-20) + select(2) + textAlign(align)
                                 + textOut(50, 50, "HHH"))));
        const QImage image = render(wmf);
        // The strips leave out a few columns and rows next to the point, where a smoothed edge may
        // spill over.
        QCOMPARE(inkIn(image, QRect(0, 0, 49, 100)) > 0, left);
        QCOMPARE(inkIn(image, QRect(51, 0, 49, 100)) > 0, right);
        QCOMPARE(inkIn(image, QRect(0, 0, 100, 49)) > 0, above);
        QCOMPARE(inkIn(image, QRect(0, 52, 100, 48)) > 0, below);
    }

    void drawsText()
    {
        WinMetaFile wmf;

        // Text colour, and its height in logical units: scaled with the picture.
        QVERIFY(wmf.load(picture(canvas() + bkMode(1) + textColor(Blue) + font(-40) + select(2)
                                 + textOut(5, 5, "HH"))));
        QImage image = render(wmf);
        int blue = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                blue += near(image.pixel(x, y), Blue, 20);
        QVERIFY(blue > 100);
        const QImage large = render(wmf, QSize(200, 200));
        // Twice the size in both directions gives about four times the ink; asking for more than
        // three leaves room for the edges.
        QVERIFY(inkIn(large, QRect(0, 0, 200, 200)) > 3 * inkIn(image, QRect(0, 0, 100, 100)));
        QVERIFY(inkIn(image, QRect(0, 60, 100, 40)) == 0); // 40 units tall, from y 5

        // The background mode: opaque (the default) boxes the text.
        QVERIFY(wmf.load(picture(canvas() + bkColor(Red) + font(-40) + select(2)
                                 + textOut(5, 5, "H"))));
        // This pixel is just inside the corner of the text's box at (5, 5), so it shows the
        // background colour and not the letter.
        QVERIFY(near(render(wmf).pixel(6, 7), Red));

        // Opaque and clipped text rectangles.
        QVERIFY(wmf.load(picture(canvas() + bkColor(Green) + font(-40) + select(2)
                                 + extTextOut(10, 10, "HHHH", 0x0006, QRect(10, 10, 20, 50)))));
        image = render(wmf);
        // The point lies below the letters but within the rectangle, which reaches to y 60, so
        // only the opaque fill can have coloured it.
        QVERIFY(near(image.pixel(25, 55), Green));
        // Four letters of this height would run well past x 30; clipping must stop them at the
        // rectangle's edge.
        QCOMPARE(inkIn(image, QRect(31, 0, 69, 100)), 0);
        QVERIFY(inkIn(image, QRect(10, 10, 20, 50)) > 0);

        // Advances between characters come from the record.
        QVERIFY(wmf.load(picture(canvas() + bkMode(1) + font(-30) + select(2)
                                 + extTextOut(5, 30, "II", 0, {}, {70, 10}))));
        image = render(wmf);
        QVERIFY(inkIn(image, QRect(0, 30, 25, 30)) > 0);
        // The first letter stands at 5 and the second at 5 + 70 = 75, so the space between them
        // must stay empty.
        QCOMPARE(inkIn(image, QRect(30, 30, 40, 30)), 0);
        QVERIFY(inkIn(image, QRect(72, 30, 25, 30)) > 0);

        // Escapement turns the text: 90 degrees runs it upwards.
        QVERIFY(wmf.load(picture(canvas() + bkMode(1) + font(-20, 900) + select(2)
                                 + textAlign(0x0018) + textOut(50, 95, "HHHH"))));
        image = render(wmf);
        QVERIFY(inkIn(image, QRect(30, 0, 20, 90)) > 0);
        // The baseline is a vertical line at x 50. Letters turned to the left stand on its left
        // side, and none may show on the right.
        QCOMPARE(inkIn(image, QRect(55, 0, 45, 100)), 0);

        // The current position moves along with the text.
        QVERIFY(wmf.load(picture(canvas() + bkMode(1) + font(-20) + select(2) + textAlign(0x0001)
                                 + moveTo(5, 5) + textOut(0, 0, "HHH") + textOut(0, 0, "HHH"))));
        image = render(wmf);
        // With this alignment the coordinates of the text record are ignored. If the second text
        // did not go on where the first ended, both would lie over each other near the left edge.
        QVERIFY(inkIn(image, QRect(60, 0, 40, 40)) > 0);
    }

    // Glyphs stretched hundreds of times along one axis: FreeType could not
    // render them into Qt's glyph cache, and Qt then copied from a null
    // bitmap. Such text is drawn as outlines, and still shows.
    void drawsFarStretchedText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QRect>("inked"); // null: nothing to check but the drawing

        // One unit is 100 pixels across but only 0.2 down, so the letters are huge in width and
        // about 2 pixels high. They start at y 250, which is pixel row 50.
        QTest::newRow("500 times across")
            << picture(canvas() + windowExt(1, 500) + bkMode(1) + font(-10) + select(2)
                       + textOut(0, 250, "Wmf"))
            << QRect(0, 40, 100, 20);
        // The other way round, letters are about 100 pixels high and only a fraction of a pixel
        // wide. Whether any of it turns dark is not certain, so no ink is asked for.
        QTest::newRow("500 times upwards")
            << picture(canvas() + windowExt(500, 1) + bkMode(1) + font(-1) + select(2)
                       + textOut(0, 0, "Wmf"))
            << QRect();
        QTest::newRow("fuzzed: 2768 times across and turned")
            << fixtureBytes(QStringLiteral("stretchedtext.wmf")) << QRect();
    }

    void drawsFarStretchedText()
    {
        QFETCH(QByteArray, data);
        QFETCH(QRect, inked);

        WinMetaFile wmf;
        QVERIFY(wmf.load(data));
        // The second size has other proportions and so stretches the glyphs differently.
        for (const QSize size : {QSize(100, 100), QSize(64, 48)}) {
            const QImage image = render(wmf, size);
            if (!inked.isNull() && size == QSize(100, 100))
                QVERIFY(inkIn(image, inked) > 0);
        }
        // At its natural size the picture may reach beyond this image; here it only has to be
        // painted.
        QImage natural(64, 48, QImage::Format_ARGB32_Premultiplied);
        natural.fill(Qt::white);
        QVERIFY(wmf.paint(&natural, true));
    }

    // ---- untrusted input ----------------------------------------------

    void rejectsDamagedData_data()
    {
        QTest::addColumn<QByteArray>("data");

        const QByteArray good = fixtureBytes(QStringLiteral("drawing.wmf"));
        // The rows below cut at fixed offsets and need a real file behind them.
        QVERIFY(good.size() > 100);
        const QByteArray body = canvas() + filled(Red) + rectangle(0, 0, 10, 10);

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a metafile") << QByteArray("GIF89a, and then some more bytes here");
        QTest::newRow("placeable header only") << good.left(22);
        // The standard header starts at byte 22, after the placeable one. Its first words are file
        // type, header size and version, at 22, 24 and 26; this row and the next two replace one
        // of them each.
        QTest::newRow("bad file type") << good.left(22) + le16(7) + good.mid(24);
        QTest::newRow("bad header size") << good.left(24) + le16(12) + good.mid(26);
        QTest::newRow("bad version") << good.left(26) + le16(0x0200) + good.mid(28);
        // Twenty bytes are more than the end record, so the cut reaches into what stands before
        // it.
        QTest::newRow("cut inside a record") << good.left(good.size() - 20);
        // Without its 6-byte end record.
        QTest::newRow("cut at a record boundary") << good.left(good.size() - 6);
        // The size is in words, so its count in bytes is nearly 4 GiB and overflows a signed
        // 32-bit integer.
        QTest::newRow("huge record size")
            << picture(body + le32(0x7FFFFFFF) + le16(0x041B) + QByteArray(8, '\0'));
        // A reader that trusted this size would not move on and would read the same record
        // forever.
        QTest::newRow("record size zero")
            << picture(body + le32(0) + le16(0x041B) + QByteArray(8, '\0'));
        // The head alone takes three words, so a size of two cannot be true.
        QTest::newRow("record size below its head")
            << picture(body + le32(2) + le16(0x041B) + QByteArray(8, '\0'));
        // Creating and selecting a brush draws nothing, and there is no window, viewport or
        // placeable box to take a frame from.
        QTest::newRow("nothing to frame") << plainFile(brush(Red) + select(0));
        QTest::newRow("empty window, nothing drawn")
            << plainFile(windowExt(0, 0) + brush(Red) + select(0));

        const QByteArray noop = rec(0x0035, {});
        // One record over the cap, which acceptsRecordCountAtTheCap below reaches exactly.
        QTest::newRow("too many records")
            << picture(noop.repeated(WinMetaFile::MaxRecordCount + 1));
        // The padding alone is as long as the cap, so the record's head and the file headers push
        // the data over it.
        QTest::newRow("too large")
            << picture(rec(0x0626, {}, QByteArray(int(WinMetaFile::MaxDataSize), '\0')));
    }

    void rejectsDamagedData()
    {
        QFETCH(QByteArray, data);

        WinMetaFile wmf;
        // A good picture is loaded first: a failed load must clear it, not leave the old one in
        // place to be painted.
        QVERIFY(wmf.load(picture(canvas())));
        QVERIFY(!wmf.load(data));
        QVERIFY(!wmf.isValid());
        QVERIFY(wmf.bbox().isEmpty());
        QImage image(10, 10, QImage::Format_RGB32);
        QVERIFY(!wmf.paint(&image));
    }

    void acceptsRecordCountAtTheCap()
    {
        const QByteArray noop = rec(0x0035, {});
        WinMetaFile wmf;
        // The rectangle is the last record the cap allows. The end record that picture() adds is
        // not counted.
        QVERIFY(wmf.load(
            picture(noop.repeated(WinMetaFile::MaxRecordCount - 1) + rectangle(0, 0, 10, 10))));
    }

    void survivesTruncationAndCorruption()
    {
        const QByteArray good = fixtureBytes(QStringLiteral("drawing.wmf"));
        WinMetaFile wmf;
        // Each shorter length lacks at least part of the end record, so no beginning of the file
        // may pass for a whole one.
        for (qsizetype n = 0; n < good.size(); ++n)
            QVERIFY2(!wmf.load(good.left(n)), qPrintable(QString::number(n)));
        QVERIFY(wmf.load(good));

        // Random damage must never crash or hang, whether or not it loads.
        QRandomGenerator random(20240613);
        QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
        // The seed is fixed, so a round that fails can be repeated with the same damage.
        for (int round = 0; round < 1500; ++round) {
            QByteArray bad = good;
            // One to eight bytes are overwritten, and the same place may be hit twice.
            const int hits = 1 + int(random.bounded(8));
            for (int i = 0; i < hits; ++i)
                bad[qsizetype(random.bounded(quint32(bad.size())))] = char(random.bounded(256));
            // Either answer from load is fine, but data it accepts must then paint as well.
            if (wmf.load(bad)) {
                image.fill(Qt::white);
                QVERIFY(wmf.paint(&image));
            }
        }
    }

    // ---- devices and painters -----------------------------------------

    void loadsFromDevices()
    {
        const QByteArray good = fixtureBytes(QStringLiteral("drawing.wmf"));

        // A closed file is opened, read to its end and closed again.
        QFile file(fixture(QStringLiteral("drawing.wmf")));
        WinMetaFile wmf;
        QVERIFY(wmf.load(&file));
        QVERIFY(!file.isOpen());
        const QRect box = wmf.bbox();

        // An open device is read from where it stands.
        QByteArray bytes = QByteArray("prefix") + good;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Steps over the six bytes of the prefix; a loader that went back to the start would meet
        // them and fail.
        buffer.seek(6);
        QVERIFY(wmf.load(&buffer));
        QVERIFY(buffer.atEnd());
        QCOMPARE(wmf.bbox(), box);

        QBuffer writeOnly;
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        // A device that cannot be read, a null one and a missing file all give false.
        QVERIFY(!wmf.load(&writeOnly));
        // The cast chooses the overload that takes a device.
        QVERIFY(!wmf.load(static_cast<QIODevice*>(nullptr)));
        QFile missing(fixture(QStringLiteral("missing.wmf")));
        QVERIFY(!wmf.load(&missing));
    }

    void paintsOntoDevicesAndPainters()
    {
        WinMetaFile wmf;
        // A frame of 1 by 1 inch: 72 points. The rectangle covers its left half.
        QVERIFY(wmf.load(picture(canvas() + filled(Red) + rectangle(0, 0, 50, 100) + brush(Blue)
                                 + select(3) + rectangle(50, 0, 100, 100))));

        // Stretched over the whole device.
        QImage image = render(wmf, QSize(200, 40));
        // Both directions scale on their own, 2 across and 0.4 down, so the border between the
        // colours is at x 100.
        QVERIFY(near(image.pixel(90, 20), Red));
        QVERIFY(near(image.pixel(110, 20), Blue));
        QVERIFY(near(image.pixel(199, 39), Blue));

        // At its natural size from the top left.
        image = QImage(150, 150, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The frame takes 72 by 72 pixels, with the colours meeting at x 36. Pixels beyond it keep
        // their black.
        QVERIFY(wmf.paint(&image, true));
        QVERIFY(near(image.pixel(30, 30), Red));
        QVERIFY(near(image.pixel(40, 70), Blue));
        QVERIFY(near(image.pixel(80, 30), Qt::black));
        QVERIFY(near(image.pixel(30, 80), Qt::black));

        // Into a rectangle of a painter, in its coordinates, nothing outside.
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            painter.translate(10, 10);
            painter.setBrush(Qt::green);
            // The painter's shift of 10 and the rectangle's own 10 add up: the target covers
            // pixels 20 to 60, with the colours meeting at 40.
            QVERIFY(wmf.paint(&painter, QRectF(10, 10, 40, 40)));
            // The painter's own state is left as it was.
            QCOMPARE(painter.brush().color(), QColor(Qt::green));
            QCOMPARE(painter.transform(), QTransform::fromTranslate(10, 10));
        }
        QVERIFY(near(image.pixel(25, 40), Red));
        QVERIFY(near(image.pixel(55, 40), Blue));
        QVERIFY(near(image.pixel(15, 40), Qt::black));
        QVERIFY(near(image.pixel(65, 40), Qt::black));

        // Drawing beyond the frame stays inside the target.
        QVERIFY(wmf.load(picture(brush(Red) + select(0) + rectangle(-100, -100, 200, 200))));
        // The rectangle reaches 100 units beyond the frame on every side. Below, the target covers
        // pixels 50 to 100, and the points at 45 and 105 must stay black.
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            QVERIFY(wmf.paint(&painter, QRectF(50, 50, 50, 50)));
        }
        QVERIFY(near(image.pixel(75, 75), Red));
        QVERIFY(near(image.pixel(45, 75), Qt::black));
        QVERIFY(near(image.pixel(105, 75), Qt::black));

        // A pixmap target works as well.
        QPixmap pixmap(20, 20);
        pixmap.fill(Qt::white);
        QVERIFY(wmf.paint(&pixmap));
        // The picture loaded last is red all over, so any point inside will do.
        QVERIFY(near(pixmap.toImage().pixel(10, 10), Red));

        // An object that has loaded nothing refuses to paint.
        WinMetaFile empty;
        QVERIFY(!empty.paint(&image));
        QVERIFY(!wmf.paint(static_cast<QPaintDevice*>(nullptr)));
    }

    void paintsFromWorkerThread()
    {
        WinMetaFile wmf;
        QFile file(fixture(QStringLiteral("drawing.wmf")));
        QVERIFY(wmf.load(&file));
        const QImage here = render(wmf, QSize(288, 144));
        QImage there;
        // The worker is joined at once, so the two renderings never overlap; the test is about
        // painting outside the main thread, not about painting twice at a time.
        std::thread worker([&] { there = render(wmf, QSize(288, 144)); });
        worker.join();
        QCOMPARE(there, here);
    }

    // A dash-dot pen over a million pixels wide: Qt's stroker took seconds
    // to outline its dashes at full width. The pen covers the whole picture.
    void widePenPaintsQuickly()
    {
        WinMetaFile wmf;
        QFile file(fixture(QStringLiteral("widedashpen.wmf")));
        QVERIFY(wmf.load(&file));
        // Whole pixels, cut down and not rounded, as in sizeMatchesReferenceRendering.
        const QSize size(int(wmf.bbox().width() / (72 / 2.54)), int(wmf.bbox().height() / (72 / 2.54)));
        QCOMPARE(size, QSize(999, 999));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Orbel::Test::ProcessorTimer timer;
        // Only painting is timed; loading is already done.
        timer.start();
        QVERIFY(wmf.paint(&image));
        const qint64 elapsed = timer.elapsed();
        // Pixels are checked before the time, so a quick result that left gaps in the pen does not
        // pass.
        for (const QPoint at : {QPoint(0, 0), QPoint(500, 500), QPoint(998, 998), QPoint(100, 900)})
            QVERIFY2(near(image.pixel(at), Qt::black, 8), qPrintable(describe(image.pixel(at))));
        QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }

    // A bitmap may list fewer colours than its pixels use. Painting looks
    // every pixel up in the table unchecked, so the missing entries must be
    // there: black, as other readers make them.
    void shortColourTableReadsAsBlack_data()
    {
        QTest::addColumn<QByteArray>("bitmap");

        const QList<QRgb> green = {QColor(Green).rgb()};
        // The table has one entry, green. The left pixel uses it, and the right one has the
        // highest index of its depth: 1, 15 or 255.
        QTest::newRow("1 bit") << dib(1, {{0, 1}}, green);
        QTest::newRow("4 bits") << dib(4, {{0, 15}}, green);
        QTest::newRow("8 bits") << dib(8, {{0, 255}}, green);
        // Two runs of one pixel, end of line, end of bitmap.
        const QByteArray runs = QByteArray::fromHex("0100 01ff 0000 0001");
        // Written out by hand because dib() stores rows uncompressed. The header names compression
        // 1 and one colour, and the four bytes before the runs are that colour in the order blue,
        // green, red, zero.
        QTest::newRow("8 bits, run-length")
            << le32(40) + le32(2) + le32(1) + le16(1) + le16(8) + le32(1) + le32(quint32(runs.size()))
                   + le32(0) + le32(0) + le32(1) + le32(0) + QByteArray::fromHex("00a00000") + runs;
    }

    void shortColourTableReadsAsBlack()
    {
        QFETCH(QByteArray, bitmap);

        // Calls the bitmap reader directly, so the table can be checked as well as the pixels.
        const QImage image = Orbel::Wmf::dibToImage(bitmap.constData(), bitmap.size(), 0,
                                                    WinMetaFile::MaxBitmapSide,
                                                    WinMetaFile::MaxBitmapPixels);
        QCOMPARE(image.size(), QSize(2, 1));
        QCOMPARE(QColor(image.pixel(0, 0)), Green);
        QCOMPARE(image.pixel(1, 0), qRgb(0, 0, 0));
        // If the image has a table, it must cover each index a pixel can hold: 2 entries at one
        // bit, else 256. QImage has no 4-bit format, so 4-bit bitmaps count among the latter.
        if (image.colorCount() > 0)
            QCOMPARE(image.colorCount(), 1 << (image.depth() == 1 ? 1 : 8));
    }

    // Pictures found by testing from outside: a bitmap whose colour table is
    // shorter than its pixels need, one whose table runs past its data, wide
    // dashed pens (under equal and very unequal scales) and a frame whose
    // box overflows an int. Each loads and paints quickly, or is refused.
    void hostilePicturesPaintOrAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loads");
        // Points of a 96 by 96 image and their colours.
        QTest::addColumn<QList<QPoint>>("at");
        QTest::addColumn<QList<QColor>>("expected");

        const QColor black(0, 0, 0);
        // The 16 by 16 bitmaps fill the picture, 6 pixels a cell: pixel 0
        // (top left) is the table's one colour, the highest value (beside
        // it, and in the bottom right corner) a missing entry.
        for (const char* bits : {"1", "4", "8"})
            QTest::addRow("%s-bit bitmap, one colour in its table", bits)
                << QStringLiteral("shorttable%1.wmf").arg(QLatin1String(bits)) << true
                << QList<QPoint>{{3, 3}, {9, 3}, {92, 92}} << QList<QColor>{Green, black, black};
        QTest::newRow("colour count past the data")
            << QStringLiteral("longtable.wmf") << true << QList<QPoint>{{48, 48}}
            << QList<QColor>{Red};
        // The pens are far wider than the picture: they cover all of it.
        const QList<QPoint> corners = {{0, 0}, {48, 48}, {95, 95}, {95, 0}};
        const QList<QColor> allBlack(corners.size(), black);
        QTest::newRow("wide dashed pen, equal scales")
            << QStringLiteral("widedashpen.wmf") << true << corners << allBlack;
        QTest::newRow("wide dashed pen, y stretched fifty times more than x")
            << QStringLiteral("widedashstretched.wmf") << true << corners << allBlack;
        QTest::newRow("box beyond an int")
            << QStringLiteral("farframe.wmf") << false << QList<QPoint>() << QList<QColor>();
    }

    void hostilePicturesPaintOrAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(bool, loads);
        QFETCH(QList<QPoint>, at);
        QFETCH(QList<QColor>, expected);

        QFile source(fixture(file));
        // Without this a missing fixture would look like a refused picture and pass the row that
        // expects one.
        QVERIFY(source.exists());
        WinMetaFile wmf;
        QCOMPARE(wmf.load(&source), loads);
        if (!loads) {
            // A refused picture must leave no box that a caller could take for a size.
            QVERIFY(wmf.bbox().isEmpty());
            return;
        }
        QVERIFY(wmf.bbox().width() > 0 && wmf.bbox().height() > 0);
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        QVERIFY(wmf.paint(&image));
        const qint64 elapsed = timer.elapsed();
        for (qsizetype i = 0; i < at.size(); ++i) {
            const QRgb actual = image.pixel(at[i]);
            // Tighter than the default tolerance: the points lie well inside their areas, where no
            // edge blends the colours.
            QVERIFY2(near(actual, expected[i], 8),
                     qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                    .arg(at[i].x())
                                    .arg(at[i].y())
                                    .arg(describe(actual), expected[i].name())));
        }
        // The image is small, so even the widest pens have to be done within a fifth of a second.
        QVERIFY2(elapsed < 200, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }

    // Pattern brushes repeat every 8 device pixels from the device's origin,
    // however the window maps onto the device. The tiles: left half red,
    // right half blue (top of the picture); top half black, bottom half
    // yellow (bottom of the picture).
    void patternTilesFollowDevicePixels_data()
    {
        QTest::addColumn<QSize>("device");
        QTest::addColumn<QRect>("target");

        QTest::newRow("own size") << QSize(72, 72) << QRect(0, 0, 72, 72);
        QTest::newRow("enlarged") << QSize(144, 144) << QRect(0, 0, 144, 144);
        QTest::newRow("reduced") << QSize(50, 50) << QRect(0, 0, 50, 50);
        // Neither 13 nor 7 is a multiple of 8, so the tiles are already under way at the target's
        // corner. Column 14 is the seventh of its tile and blue.
        QTest::newRow("off the device's corner") << QSize(100, 100) << QRect(13, 7, 72, 72);
    }

    void patternTilesFollowDevicePixels()
    {
        QFETCH(QSize, device);
        QFETCH(QRect, target);

        WinMetaFile wmf;
        QFile file(fixture(QStringLiteral("patternbrush.wmf")));
        QVERIFY(wmf.load(&file));
        QImage image(device, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QVERIFY(wmf.paint(&painter, target));
        // The painter has to finish before the image's pixels are read.
        painter.end();

        const QColor yellow(255, 220, 0);
        // Sixteen columns, which are two whole tiles, starting one pixel inside the target's edge.
        for (int x = target.left() + 1; x < target.left() + 17; ++x) {
            const QRgb actual = image.pixel(x, target.top() + 2);
            // The column is counted from the device's edge and not from the target's, which is
            // what the row with the shifted target tells apart.
            QVERIFY2(near(actual, x % 8 < 4 ? Red : Blue, 8),
                     qPrintable(QStringLiteral("x %1: %2").arg(x).arg(describe(actual))));
        }
        // Again two tiles, ending one row above the target's last.
        for (int y = target.bottom() - 16; y < target.bottom(); ++y) {
            const QRgb actual = image.pixel(target.left() + 2, y);
            QVERIFY2(near(actual, y % 8 < 4 ? QColor(Qt::black) : yellow, 8),
                     qPrintable(QStringLiteral("y %1: %2").arg(y).arg(describe(actual))));
        }
    }

    // ---- whole pictures -----------------------------------------------

    void rendersOwnDrawing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");

        // drawing.wmf in pixels of a 400 by 200 rendering: 10 units a pixel.
        const QString d = QStringLiteral("drawing.wmf");
        QTest::newRow("rectangle") << d << QPoint(60, 50) << Red;
        QTest::newRow("ellipse") << d << QPoint(160, 50) << Green;
        QTest::newRow("rounded rectangle") << d << QPoint(260, 50) << Blue;
        // Close to the corner of the rounded rectangle, where the rounding leaves the background
        // visible.
        QTest::newRow("rounded corner") << d << QPoint(222, 22) << White;
        QTest::newRow("polygon, reused slot") << d << QPoint(350, 70) << QColor(255, 220, 0);
        QTest::newRow("poly-polygon") << d << QPoint(30, 140) << QColor(200, 0, 200);
        // Must stay white between the filled parts, as in the alternate mode row of drawsRecords.
        QTest::newRow("poly-polygon hole") << d << QPoint(60, 140) << White;
        QTest::newRow("pie") << d << QPoint(180, 120) << QColor(255, 128, 0);
        QTest::newRow("chord") << d << QPoint(160, 160) << QColor(255, 128, 0);
        QTest::newRow("outside pie and chord") << d << QPoint(135, 120) << White;
        QTest::newRow("line") << d << QPoint(260, 130) << QColor(Qt::black);
        QTest::newRow("clipped rectangle") << d << QPoint(335, 120) << QColor(0, 200, 200);
        QTest::newRow("clipped away") << d << QPoint(370, 120) << White;
        QTest::newRow("checker bitmap") << d << QPoint(322, 152) << Blue;
        // Eight pixels to the right of the point before, where the colour has to change.
        QTest::newRow("checker bitmap, next cell") << d << QPoint(330, 152) << Red;

        const QString p = QStringLiteral("plain.wmf");
        QTest::newRow("plain: rectangle") << p << QPoint(100, 100) << Red;
        QTest::newRow("plain: outline") << p << QPoint(100, 28) << Blue;
        QTest::newRow("plain: ellipse") << p << QPoint(295, 100) << Green;
    }

    void rendersOwnDrawing()
    {
        QFETCH(QString, file);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);

        QFile source(fixture(file));
        WinMetaFile wmf;
        QVERIFY(wmf.load(&source));
        const QRgb actual = render(wmf, QSize(400, 200)).pixel(at);
        QVERIFY2(near(actual, expected), qPrintable(describe(actual)));
    }

    void rendersLikeLibreOffice()
    {
        // lodrawing.wmf was exported by LibreOffice Draw, which rendered it
        // back centred on an A4 page at 96 pixels per inch.
        QFile file(fixture(QStringLiteral("lodrawing.wmf")));
        WinMetaFile wmf;
        QVERIFY(wmf.load(&file));
        QVERIFY(wmf.isPlaceable());
        const QImage page = QImage(fixture(QStringLiteral("lodrawing.page.png")))
                                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        // Kept as fractions until the cut-out is computed, so the margins are not rounded twice.
        const QSizeF size = QSizeF(wmf.bbox().size()) / WinMetaFile::UnitsPerInch * 96;
        // A centred picture leaves the same margin on both sides, so half of the difference is
        // where it starts.
        const QImage reference = page.copy(int((page.width() - size.width()) / 2),
                                           int((page.height() - size.height()) / 2),
                                           qRound(size.width()), qRound(size.height()));

        QImage ours(reference.size(), QImage::Format_RGB32);
        ours.fill(Qt::white);
        QVERIFY(wmf.paint(&ours));
        // Inside every shape (and in the white around them) the colours
        // agree; edges may fall a pixel apart, and LibreOffice smooths the
        // enlarged bitmap where the system's players do not.
        int inside = 0;
        int coloured = 0;
        int agreeing = 0;
        // Leaves out two pixels at each edge, so the 5 by 5 neighbourhood below stays within the
        // image.
        for (int y = 2; y < reference.height() - 2; ++y) {
            for (int x = 2; x < reference.width() - 2; ++x) {
                const QColor c = QColor(reference.pixel(x, y));
                // A pixel counts only when all those around it in the reference have nearly its
                // colour. This keeps edges, thin lines and text out of the strict comparison.
                bool uniform = true;
                for (int dy = -2; dy <= 2 && uniform; ++dy)
                    for (int dx = -2; dx <= 2 && uniform; ++dx)
                        uniform = near(reference.pixel(x + dx, y + dy), c, 8);
                if (!uniform)
                    continue;
                ++inside;
                // Counted apart because white areas would agree even if nothing had been drawn.
                coloured += !near(c.rgb(), White, 8);
                agreeing += near(ours.pixel(x, y), c, 40);
            }
        }
        QVERIFY(coloured > 5000);
        // At most one in 200 of these pixels may differ.
        QVERIFY2(agreeing >= inside * 0.995, qPrintable(QStringLiteral("%1 of %2").arg(agreeing).arg(inside)));
        // Overall, edges and text included, allowing a pixel of shift.
        const double share = matchingShare(ours, reference, 60);
        // Finds what we draw and the reference does not.
        QVERIFY2(share > 0.95, qPrintable(QString::number(share)));
        // The other direction finds what the reference shows and we leave out.
        const double back = matchingShare(reference, ours, 60);
        QVERIFY2(back > 0.95, qPrintable(QString::number(back)));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestWmf)

#include "tst_wmf.moc"
