/*
 * Checks lightening, colour replacement and the size and format texts of images, using small
 * images built in memory. The slots ending in _data fill a table, and Qt Test then runs the slot
 * of the same name once per row, which fetches its columns by name. Nothing is shared between the
 * slots, so they can run alone or in a different order.
 */
#include "media/images/imageutils.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::UIUtil;

class TestImageUtils : public QObject
{
    Q_OBJECT

private slots:
    void lightenImage_data();
    void lightenImage();
    void replaceImageColor();
    void imageSizeText();
    void imageFormatText_data();
    void imageFormatText();
};

void TestImageUtils::lightenImage_data()
{
    QTest::addColumn<QRgb>("pixel");
    // Qt Test compares the type of a streamed value with the column's type, so factors need a
    // decimal point: an int literal such as 1 would stop the run with a type mismatch.
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("factor 0 keeps") << qRgba(10, 100, 200, 255) << 0.0 << qRgba(10, 100, 200, 255);
    // The low alpha of 40 must come back as it was, since lightening touches just the three colour
    // channels.
    QTest::newRow("factor 1 whitens") << qRgba(10, 100, 200, 40) << 1.0 << qRgba(255, 255, 255, 40);
    // (255 - c) * 0.5 + c, truncated: 132.5, 177.5, 227.5
    QTest::newRow("half way") << qRgba(10, 100, 200, 255) << 0.5 << qRgba(132, 177, 227, 255);
    // Results above 255 are clamped: 10 gives 245 * 1.5 + 10 = 377.5, and even 250 gives 257.5.
    QTest::newRow("beyond 1 stays white") << qRgba(10, 100, 250, 255) << 1.5 << qRgba(255, 255, 255, 255);
    // A negative factor moves channels away from white: 10 becomes 10 - 24.5, clamped to 0, while
    // 100 becomes 84.5 and 200 becomes 194.5, both truncated.
    QTest::newRow("negative darkens to 0") << qRgba(10, 100, 200, 255) << -0.1 << qRgba(0, 84, 194, 255);
}

void TestImageUtils::lightenImage()
{
    QFETCH(QRgb, pixel);
    QFETCH(double, factor);
    QFETCH(QRgb, expected);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(pixel);
    // The full qualification is needed because this slot has the same name and would hide the
    // function brought in by the using directive.
    const QImage result = Orbel::UIUtil::lightenImage(image, factor);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.size(), image.size());
    // The last and the first pixel are compared, so a loop that misses the final row or column
    // shows up.
    QCOMPARE(result.pixel(2, 1), expected);
    QCOMPARE(result.pixel(0, 0), expected);
}

void TestImageUtils::replaceImageColor()
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    // One step away from pure red, this pixel must survive: the match is exact, with no tolerance.
    image.setPixel(1, 0, qRgb(254, 0, 0));
    image.setPixel(2, 0, qRgb(255, 0, 0));
    const QImage result = Orbel::UIUtil::replaceImageColor(image, Qt::red, Qt::blue);
    // The source was RGB32, so this also pins down that the result is converted to a format with
    // alpha.
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(result.pixel(1, 0), qRgb(254, 0, 0));
    QCOMPARE(result.pixel(2, 0), qRgb(0, 0, 255));

    // Alpha is part of the match.
    QImage translucent(1, 1, QImage::Format_ARGB32);
    translucent.fill(qRgba(255, 0, 0, 128));
    QCOMPARE(Orbel::UIUtil::replaceImageColor(translucent, Qt::red, Qt::blue).pixel(0, 0),
             qRgba(255, 0, 0, 128));
}

void TestImageUtils::imageSizeText()
{
    // Ten rows of ten pixels at 4 bytes each make 400; a null image has no data and counts as 0.
    QCOMPARE(ImageUtils::imageSizeText(QImage(10, 10, QImage::Format_ARGB32)), QStringLiteral("400 bytes"));
    QCOMPARE(ImageUtils::imageSizeText(QImage()), QStringLiteral("0 bytes"));
}

void TestImageUtils::imageFormatText_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QImage() << "invalid image format";
    QTest::newRow("mono lsb") << QImage(2, 2, QImage::Format_MonoLSB) << "monochrome";
    QTest::newRow("indexed") << QImage(2, 2, QImage::Format_Indexed8) << "indexed 8 bit colormap";
    QTest::newRow("rgb32") << QImage(2, 2, QImage::Format_RGB32) << "rgb 32 bits";
    QTest::newRow("premultiplied") << QImage(2, 2, QImage::Format_ARGB32_Premultiplied)
                                   << "rgb 32 bits + alpha";
    QTest::newRow("8565") << QImage(2, 2, QImage::Format_ARGB8565_Premultiplied)
                          << "rgb + alpha 24 bits (8-5-6-5)";
    QTest::newRow("4444") << QImage(2, 2, QImage::Format_ARGB4444_Premultiplied)
                          << "rgb + alpha 16 bits (4-4-4-4)";
    // Grayscale8 and RGBA8888 are valid images without a text of their own, so they get a
    // different answer from the null image above.
    QTest::newRow("grayscale") << QImage(2, 2, QImage::Format_Grayscale8) << "unknown image format";
    QTest::newRow("rgba8888") << QImage(2, 2, QImage::Format_RGBA8888) << "unknown image format";
}

void TestImageUtils::imageFormatText()
{
    QFETCH(QImage, image);
    QFETCH(QString, expected);
    QCOMPARE(ImageUtils::imageFormatText(image), expected);
}

ORBEL_TEST_GUILESS_MAIN(TestImageUtils)
#include "tst_imageutils.moc"
