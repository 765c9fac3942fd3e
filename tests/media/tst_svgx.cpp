/*
 * Checks the SVGX format and the functions that turn SVG data, SVGX data and files into pictures
 * and images. An SVGX datum is one zero byte followed by the qCompress output of the SVG,
 * scrambled with RC4. The helpers in the anonymous namespace build such data without svgToSvgx(),
 * so a mistake made alike in writing and reading can still show. Failure has to travel through the
 * layers: refused bytes give an empty array, that gives a null picture, and that a null image.
 */
#include "core/util/rc4transform.h"
#include "core/util/svgxformat.h"
#include "media/images/svgx.h"
#include "tests/support/testenvironment.h"

#include <QtEndian>
#include <QTest>

#include <QPainter>
#include <QPicture>

#include <memory>

using namespace Orbel::UIUtil;

namespace {

const QByteArray sampleSvg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>\n"
    "<circle cx='100' cy='50' r='10' style='fill:#336699'/></svg>";

// RC4 XORs the data with a key stream, so the result is as long as the input and the same call
// with the same key restores it.
QByteArray scrambleWithKey(const QByteArray& key, const QByteArray& data)
{
    QByteArray out(data.size(), '\0');
    Orbel::Util::rc4Transform(reinterpret_cast<const unsigned char*>(key.constData()),
                              std::uint32_t(key.size()),
                              reinterpret_cast<const unsigned char*>(data.constData()),
                              std::uint32_t(data.size()), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// An SVGX datum built by hand around a given qCompress-style payload.
QByteArray svgxAround(const QByteArray& payload, const QByteArray& key = Orbel::Util::svgxKey)
{
    return QByteArray(1, '\0') + scrambleWithKey(key, payload);
}

// A picture whose bounding rectangle is exactly `rect`.
QPicture rectPicture(const QRect& rect, const QColor& fill = Qt::transparent)
{
    QPicture picture;
    QPainter painter(&picture);
    // Without a pen the outline adds no width, which could otherwise push the picture's bounds
    // past `rect`.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill == Qt::transparent ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter.drawRect(rect);
    painter.end();
    return picture;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two have
// to be renamed together. QVERIFY and QCOMPARE leave the method on failure and so guard the lines
// after them.
class TestSvgx : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptySvgGivesFiveBytes();
    void refusedInput_data();
    void refusedInput();
    void independentlyWrittenFileReadsBack();
    void files();

    void pictureToImageSizes_data();
    void pictureToImageSizes();
    void pictureToImageMovesCornerToOrigin();
    void pictureKeepsViewBoxProportions();
    void hugeViewBoxIsCapped_data();
    void hugeViewBoxIsCapped();
    void extremeViewBoxes_data();
    void extremeViewBoxes();
    void boundsBeyondIntRangeAreRefused();
    void unreadableSvgGivesNullImage();
    void convertsOffTheGuiThread();

    void whitenSvgFills_data();
    void whitenSvgFills();
};

void TestSvgx::roundTrip_data()
{
    QTest::addColumn<QByteArray>("svg");
    QByteArray allBytes(256, '\0');
    // The 256 values include a zero byte and sequences that are not valid UTF-8, so packing may
    // neither stop at a null nor treat the data as text.
    for (int i = 0; i < 256; ++i)
        allBytes[i] = char(i);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("svg") << sampleSvg;
    QTest::newRow("every byte value") << allBytes.repeated(3);
    QTest::newRow("large") << sampleSvg.repeated(5000);
}

void TestSvgx::roundTrip()
{
    QFETCH(QByteArray, svg);
    const QByteArray svgx = svgToSvgx(svg);
    QCOMPARE(svgx.at(0), '\0');
    // The extra byte is the marker. The comparison also ties the writer to compression level 9, as
    // another level may give another length.
    QCOMPARE(svgx.size(), qCompress(svg, 9).size() + 1);
    QCOMPARE(svgxToSvg(svgx), svg);
    QCOMPARE(svgxToSvgText(svgx), QString::fromUtf8(svg));
}

void TestSvgx::emptySvgGivesFiveBytes()
{
    const QByteArray svgx = svgToSvgx(QByteArray());
    QCOMPARE(svgx.size(), 5);
    // For empty input qCompress() gives four zero length bytes and no zlib stream, so 1 marker + 4
    // = 5.
    QCOMPARE(svgx, svgxAround(QByteArray(4, '\0')));
}

void TestSvgx::refusedInput_data()
{
    QTest::addColumn<QByteArray>("svgx");
    const QByteArray good = svgToSvgx(sampleSvg);
    QByteArray damaged = good;
    damaged[good.size() / 2] = char(damaged.at(good.size() / 2) ^ 0x5a);
    // Claims 4 GiB but inflates to a few bytes: must not allocate the claim.
    QByteArray liar = qCompress(sampleSvg, 9);
    // The first four bytes of qCompress output hold the uncompressed length, big-endian. Just this
    // claim is overwritten; the zlib stream behind it stays intact.
    qToBigEndian<quint32>(0xFFFFFFF0u, liar.data());
    QByteArray shortClaim = qCompress(sampleSvg, 9);
    // One byte less than the real length, so a buffer of the claimed size cannot hold the text.
    // The reader must refuse it and not return the text cut short.
    qToBigEndian<quint32>(quint32(sampleSvg.size() - 1), shortClaim.data());

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain svg") << sampleSvg;
    QTest::newRow("no marker") << good.mid(1);
    QTest::newRow("damaged") << damaged;
    QTest::newRow("truncated") << good.left(good.size() - 3);
    QTest::newRow("other key") << svgxAround(qCompress(sampleSvg, 9), "0123456789abcdef");
    QTest::newRow("oversized length claim") << svgxAround(liar);
    QTest::newRow("length claim too short") << svgxAround(shortClaim);
}

void TestSvgx::refusedInput()
{
    QFETCH(QByteArray, svgx);
    QVERIFY(svgxToSvg(svgx).isEmpty());
    QVERIFY(svgxToPicture(svgx).isNull());
    QVERIFY(svgxToImage(svgx, 0).isNull());
}

void TestSvgx::independentlyWrittenFileReadsBack()
{
    // Written by tools/make-svgx.py from the format alone.
    const QString folder = Orbel::Test::testDataFolder() + QStringLiteral("/svgx/");
    const QByteArray svg = readFileContents(folder + QStringLiteral("sample.svg"));
    // Needed because a missing file reads as empty, and two missing files would compare equal in
    // the next check.
    QVERIFY(!svg.isEmpty());
    QCOMPARE(readSvgxFile(folder + QStringLiteral("sample.svgx")), svg);
    QVERIFY(svgxToSvgText(readFileContents(folder + QStringLiteral("sample.svgx")))
                .contains(QStringLiteral("Grüße")));
    QCOMPARE(svgxFileToImage(folder + QStringLiteral("sample.svgx"), 0).size(), QSize(80, 40));
}

void TestSvgx::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString svgPath = dir.filePath(QStringLiteral("a.svg"));
    const QString svgxPath = dir.filePath(QStringLiteral("a.svgx"));
    QFile svgFile(svgPath);
    QVERIFY(svgFile.open(QIODevice::WriteOnly));
    svgFile.write(sampleSvg);
    svgFile.close();
    QFile svgxFile(svgxPath);
    QVERIFY(svgxFile.open(QIODevice::WriteOnly));
    svgxFile.write(svgToSvgx(sampleSvg));
    svgxFile.close();

    QCOMPARE(readFileContents(svgPath), sampleSvg);
    QCOMPARE(readSvgxFile(svgxPath), sampleSvg);
    QCOMPARE(svgFileToPicture(svgPath).boundingRect(), QRect(0, 0, 200, 100));
    // The requested 50 becomes the longer side: 200 by 100 scaled by 50 / 200 = 0.25 gives 50 by
    // 25.
    QCOMPARE(svgFileToImage(svgPath, 50).size(), QSize(50, 25));
    QCOMPARE(svgxFileToImage(svgxPath, 50).size(), QSize(50, 25));

    const QString missing = dir.filePath(QStringLiteral("missing.svgx"));
    QVERIFY(readFileContents(missing).isEmpty());
    QVERIFY(readSvgxFile(missing).isEmpty());
    QVERIFY(svgFileToPicture(missing).isNull());
    QVERIFY(svgxFileToImage(missing, 0).isNull());
}

// A size of 0 keeps the picture's own size; a nonzero one is meant for the longer side, so 50 by
// 200 at 100 is scaled by 0.5 to 25 by 100. Rounding can cost a pixel, as the 9 by 10 result
// shows.
void TestSvgx::pictureToImageSizes_data()
{
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<uint>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("own size") << QRect(5, 7, 200, 50) << 0u << QSize(200, 50);
    QTest::newRow("wide") << QRect(0, 0, 200, 50) << 100u << QSize(100, 25);
    QTest::newRow("high") << QRect(0, 0, 50, 200) << 100u << QSize(25, 100);
    QTest::newRow("square") << QRect(0, 0, 40, 40) << 10u << QSize(10, 10);
    // The single-precision scale times 3 lies just below 10.
    QTest::newRow("3x3 at 10") << QRect(0, 0, 3, 3) << 10u << QSize(9, 10);
    QTest::newRow("enlarged") << QRect(0, 0, 20, 10) << 300u << QSize(300, 150);
}

void TestSvgx::pictureToImageSizes()
{
    QFETCH(QRect, bounds);
    QFETCH(uint, size);
    QFETCH(QSize, expected);
    const QPicture picture = rectPicture(bounds);
    QCOMPARE(picture.boundingRect(), bounds);
    const QImage image = pictureToImage(picture, size);
    QCOMPARE(image.size(), expected);
    QVERIFY(image.hasAlphaChannel());
}

// The rectangle starts at (30, 40) but the image is just 4 by 2, so the drawing has to be shifted
// by its corner. Without the shift it would fall outside the image and no pixel would be red.
void TestSvgx::pictureToImageMovesCornerToOrigin()
{
    const QImage image = pictureToImage(rectPicture(QRect(30, 40, 4, 2), Qt::red), 0);
    QCOMPARE(image.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::red));

    // A picture with nothing recorded has no extent to scale, whatever size is asked for. The flat
    // rectangle further down is scaled by 0.1 to a height of 0.1, which leaves no row of pixels.
    QVERIFY(pictureToImage(QPicture(), 0).isNull());
    QVERIFY(pictureToImage(QPicture(), 10).isNull());
    // Too flat to keep a whole pixel of height.
    QVERIFY(pictureToImage(rectPicture(QRect(0, 0, 1000, 1)), 100).isNull());
}

void TestSvgx::pictureKeepsViewBoxProportions()
{
    // The circle covers a small part of the view box; the image is the view box.
    const QImage image = svgDataToImage(sampleSvg, 100);
    // The scale of 0.5 puts the circle's centre at (50, 25) with a radius of 5. Pixel (2, 2) is
    // well outside it and (50, 25) well inside, away from blended edge pixels.
    QCOMPARE(image.size(), QSize(100, 50));
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    QCOMPARE(image.pixelColor(50, 25), QColor(0x33, 0x66, 0x99));
    QCOMPARE(svgxToImage(svgToSvgx(sampleSvg), 100), image);
    QCOMPARE(svgxDataToImage(svgToSvgx(sampleSvg), 100), image);
    QCOMPARE(svgDataToImage(sampleSvg, 0).size(), QSize(200, 100));
    QCOMPARE(svgxDataToPicture(svgToSvgx(sampleSvg)).boundingRect(), QRect(0, 0, 200, 100));
}

// The rows strain the limits in different ways: by area, by one long side, by a height of 1 that
// must not vanish when scaled down, and by the requested size, where 200 by 2 at 100000 would
// become 100000 by 1000.
void TestSvgx::hugeViewBoxIsCapped_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<uint>("size");
    QTest::newRow("square at own size")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1000000 1000000'/>") << 0u;
    QTest::newRow("wide at own size")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 900000 30000'/>") << 0u;
    QTest::newRow("flat at own size")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100000 1'/>") << 0u;
    QTest::newRow("requested too large")
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 2'/>") << 100000u;
}

// The tolerance in the last check shrinks as the image gets higher. For 900000 by 30000 the ratio
// is 30, so an image 100 pixels high may be off by 30 / 100 = 0.3.
void TestSvgx::hugeViewBoxIsCapped()
{
    QFETCH(QByteArray, svg);
    QFETCH(uint, size);
    const QPicture picture = svgDataToPicture(svg);
    const QRect bounds = picture.boundingRect();
    const QImage image = svgxToImage(svgToSvgx(svg), size);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() <= maxPictureImageSide);
    QVERIFY(image.height() <= maxPictureImageSide);
    // Widened to 64 bits before multiplying, so the product cannot overflow an int and slip under
    // the limit.
    QVERIFY(qint64(image.width()) * image.height() <= maxPictureImagePixels);
    // Proportions are kept within a pixel.
    QVERIFY(qAbs(double(image.width()) / image.height() - double(bounds.width()) / bounds.height())
            < double(bounds.width()) / bounds.height() / image.height() + 1e-9);
}

// The rows go past what int or float can hold, or give a size that is negative, not a number or
// far below a pixel. 1e300, for instance, fits a double but not a float, which ends near 3.4e38.
void TestSvgx::extremeViewBoxes_data()
{
    QTest::addColumn<QByteArray>("viewBox");
    QTest::newRow("beyond int range") << QByteArray("-1e12 -1e12 3e12 2e12");
    QTest::newRow("beyond float range") << QByteArray("0 0 1e300 1e300");
    QTest::newRow("negative size") << QByteArray("0 0 -100 50");
    QTest::newRow("not a number") << QByteArray("0 0 nan 10");
    QTest::newRow("flat") << QByteArray("0 0 100000 0.0001");
}

void TestSvgx::extremeViewBoxes()
{
    // A view box no image can show answers a null image or one within the
    // caps, never a crash or a giant allocation.
    QFETCH(QByteArray, viewBox);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='" + viewBox
        + "'><rect x='0' y='0' width='10' height='10' style='fill:#ff0000'/></svg>";
    for (const uint size : {0u, 64u}) {
        const QImage image = svgDataToImage(svg, size);
        if (image.isNull())
            continue;
        QVERIFY(image.width() <= maxPictureImageSide);
        QVERIFY(image.height() <= maxPictureImageSide);
        QVERIFY(qint64(image.width()) * image.height() <= maxPictureImagePixels);
    }
}

// A view box whose top lies beyond int range comes back as picture bounds
// from INT_MIN to INT_MAX, an extent no int holds: the picture is refused
// rather than measured with an overflowing height.
void TestSvgx::boundsBeyondIntRangeAreRefused()
{
    const QString folder = Orbel::Test::testDataFolder() + QStringLiteral("/svgx/");
    const QByteArray svg = readFileContents(folder + QStringLiteral("farviewbox.svg"));
    const QByteArray svgx = readFileContents(folder + QStringLiteral("farviewbox.svgx"));
    QVERIFY(!svg.isEmpty());
    QCOMPARE(svgxToSvg(svgx), svg);
    // The SVG itself is readable, so the refusal has to come from the step to an image, which
    // needs the extent: INT_MIN to INT_MAX spans 2^32 units.
    QVERIFY(!svgDataToPicture(svg).isNull());
    for (const uint size : {0u, 1u, 64u}) {
        QVERIFY(svgDataToImage(svg, size).isNull());
        QVERIFY(svgxToImage(svgx, size).isNull());
        QVERIFY(svgxFileToImage(folder + QStringLiteral("farviewbox.svgx"), size).isNull());
    }
}

void TestSvgx::unreadableSvgGivesNullImage()
{
    QVERIFY(svgDataToPicture(QByteArray()).isNull());
    QVERIFY(svgDataToPicture("<svg this is not").isNull());
    QVERIFY(svgDataToImage("<svg this is not", 32).isNull());
    // Here unpacking succeeds, since the SVGX is well formed, and the refusal has to come from
    // reading the SVG.
    QVERIFY(svgxToImage(svgToSvgx("not svg at all"), 0).isNull());
    QVERIFY(svgxDataToImage(QByteArray(), 0).isNull());
    QVERIFY(svgxDataToPicture(QByteArray()).isNull());
}

void TestSvgx::convertsOffTheGuiThread()
{
    const QByteArray svgx = svgToSvgx(sampleSvg);
    const QImage expected = svgxToImage(svgx, 64);
    QImage fromWorker;
    // The lambda writes fromWorker by reference on the other thread, so the image may be read only
    // after wait() has returned true.
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = svgxToImage(svgx, 64); }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QVERIFY(!fromWorker.isNull());
    QCOMPARE(fromWorker, expected);
}

// A match needs fill:# directly followed by six hex digits in either case. A further letter or
// digit rules it out, so #12345678 is not turned into #ffffff78. Strokes, short or named colours
// and fill attributes stay as they are.
void TestSvgx::whitenSvgFills_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("mixed case") << QByteArray("style=\"fill:#aBcDeF;stroke:#123456\"")
                                << QByteArray("style=\"fill:#ffffff;stroke:#123456\"");
    QTest::newRow("several") << QByteArray("fill:#000000 x fill:#FF0000")
                             << QByteArray("fill:#ffffff x fill:#ffffff");
    QTest::newRow("blank after colon") << QByteArray("fill: #aabbcc") << QByteArray("fill: #aabbcc");
    QTest::newRow("three digits") << QByteArray("fill:#abc;") << QByteArray("fill:#abc;");
    QTest::newRow("attribute") << QByteArray("fill=\"#aabbcc\"") << QByteArray("fill=\"#aabbcc\"");
    QTest::newRow("named") << QByteArray("fill:red") << QByteArray("fill:red");
    QTest::newRow("longer token") << QByteArray("fill:#12345678;fill:#abcdefg")
                                  << QByteArray("fill:#12345678;fill:#abcdefg");
    QTest::newRow("numbers around kept")
        << QByteArray("<path d='M10.5 20' style='fill:#102030;stroke-width:1.25'/>")
        << QByteArray("<path d='M10.5 20' style='fill:#ffffff;stroke-width:1.25'/>");
    QTest::newRow("non-ASCII kept") << QByteArray("<text>Grüße</text>fill:#010203")
                                    << QByteArray("<text>Grüße</text>fill:#ffffff");
}

void TestSvgx::whitenSvgFills()
{
    QFETCH(QByteArray, svg);
    QFETCH(QByteArray, expected);
    QCOMPARE(Orbel::UIUtil::whitenSvgFills(svg), expected);
}

ORBEL_TEST_GUILESS_MAIN(TestSvgx)
#include "tst_svgx.moc"
