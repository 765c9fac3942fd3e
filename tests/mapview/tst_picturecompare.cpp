// The picture comparisons the paint tests rest on: they must find every
// pixel that differs by more than the tolerance, and only those, in every
// format a test compares, whatever shortcut they take over equal pixels.
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using Orbel::Test::differingArea;
using Orbel::Test::differingPixels;

namespace {

// Pixel by pixel through QImage::pixel(), as a reader of the pictures sees
// them.
int countOneByOne(const QImage& a, const QImage& b, const QRect& rect, int tolerance)
{
    int count = 0;
    const QRect r = rect.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb one = a.pixel(x, y);
            const QRgb other = b.pixel(x, y);
            const int largest = std::max({ std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                                           std::abs(qBlue(one) - qBlue(other)),
                                           std::abs(qAlpha(one) - qAlpha(other)) });
            count += largest > tolerance ? 1 : 0;
        }
    }
    return count;
}

// A picture with something in every row, so that no two rows are alike.
QImage texture(QImage::Format format, quint32 seed)
{
    QImage image(37, 23, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qPremultiply(random.generate());
    }
    return image.convertToFormat(format);
}

void setPixel(QImage& image, QPoint at, QRgb colour)
{
    if (image.depth() == 32)
        reinterpret_cast<QRgb*>(image.scanLine(at.y()))[at.x()] = colour;
    else
        image.setPixel(at, colour);
}

} // namespace

class TestPictureCompare : public QObject
{
    Q_OBJECT

private slots:
    void differingPixelsCountsWhatAReaderSees_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("otherFormat");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QList<QPoint>>("changed");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("expected");
        const int argb = int(QImage::Format_ARGB32);
        const int premultiplied = int(QImage::Format_ARGB32_Premultiplied);
        const int rgb = int(QImage::Format_RGB32);
        const QRect inner(5, 4, 20, 12);
        QTest::newRow("alike") << argb << argb << inner << QList<QPoint>() << 0 << 0;
        // The rectangle's corners: its first and last column and row.
        QTest::newRow("corners of the rectangle")
            << premultiplied << premultiplied << inner
            << QList<QPoint>{ { 5, 4 }, { 24, 4 }, { 5, 15 }, { 24, 15 } } << 0 << 4;
        QTest::newRow("just outside the rectangle")
            << premultiplied << premultiplied << inner
            << QList<QPoint>{ { 4, 4 }, { 25, 4 }, { 5, 3 }, { 24, 16 } } << 0 << 0;
        QTest::newRow("rectangle past the pictures")
            << argb << argb << QRect(-10, -10, 100, 100) << QList<QPoint>{ { 0, 0 }, { 36, 22 } } << 0 << 2;
        // Below zero even the same colours differ.
        QTest::newRow("nothing tolerated") << argb << argb << inner << QList<QPoint>() << -1 << 240;
        // The unused byte of an RGB32 pixel is no colour.
        QTest::newRow("opaque pictures") << rgb << rgb << inner << QList<QPoint>{ { 6, 6 } } << 0 << 1;
        // The same stored words are other colours in another format.
        QTest::newRow("opaque against transparent") << rgb << argb << inner << QList<QPoint>() << 0 << 240;
        QTest::newRow("grey pictures") << int(QImage::Format_Grayscale8) << int(QImage::Format_Grayscale8) << inner
                                       << QList<QPoint>{ { 7, 8 }, { 24, 15 } } << 0 << 2;
    }
    void differingPixelsCountsWhatAReaderSees()
    {
        QFETCH(int, format);
        QFETCH(int, otherFormat);
        QFETCH(QRect, rect);
        QFETCH(QList<QPoint>, changed);
        QFETCH(int, tolerance);
        QFETCH(int, expected);
        QImage one = texture(QImage::Format(format), 7);
        QImage other = one.convertToFormat(QImage::Format(otherFormat));
        if (format != otherFormat) {
            // The other picture holds the very words of the first, read in
            // its own format: every alpha byte clear.
            for (int y = 0; y < one.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(one.scanLine(y));
                for (int x = 0; x < one.width(); ++x)
                    line[x] &= 0x00ffffffu;
                std::copy_n(line, one.width(), reinterpret_cast<QRgb*>(other.scanLine(y)));
            }
        }
        for (const QPoint& at : changed)
            setPixel(other, at, ~other.pixel(at) | 0xff000000u);
        if (format == int(QImage::Format_RGB32) && otherFormat == format) {
            // Unused bytes that differ everywhere change no colour.
            for (int y = 0; y < other.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(other.scanLine(y));
                for (int x = 0; x < other.width(); ++x)
                    line[x] ^= 0x5a000000u;
            }
        }
        QCOMPARE(countOneByOne(one, other, rect, tolerance), expected);
        QCOMPARE(differingPixels(one, other, rect, tolerance), expected);
    }

    // The area where pictures differ beyond the noise, against the pixels
    // one by one, for random pictures and random changes.
    void differingAreaBoundsEveryDifference_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("changes");
        QTest::newRow("alike") << 1u << 0;
        QTest::newRow("one change") << 2u << 1;
        QTest::newRow("a few changes") << 3u << 5;
        QTest::newRow("many changes") << 4u << 60;
    }
    void differingAreaBoundsEveryDifference()
    {
        QFETCH(quint32, seed);
        QFETCH(int, changes);
        const QImage one = texture(QImage::Format_ARGB32_Premultiplied, seed);
        QRandomGenerator random(seed);
        for (const int tolerance : { 0, 3, 40 }) {
            QImage other = one;
            QRect expected;
            for (int n = 0; n < changes; ++n) {
                const QPoint at(random.bounded(one.width()), random.bounded(one.height()));
                // A change by up to twice the tolerance in one channel, or
                // none: within the noise, at it or beyond.
                const int by = random.bounded(2 * tolerance + 2);
                const QRgb was = other.pixel(at);
                const int blue = qBlue(was) >= by ? qBlue(was) - by : qBlue(was) + by;
                setPixel(other, at, qRgba(qRed(was), qGreen(was), blue, qAlpha(was)));
            }
            for (int y = 0; y < one.height(); ++y) {
                for (int x = 0; x < one.width(); ++x) {
                    if (countOneByOne(one, other, QRect(x, y, 1, 1), tolerance) != 0)
                        expected |= QRect(x, y, 1, 1);
                }
            }
            QCOMPARE(differingArea(one, other, tolerance), expected);
        }
        // The last pixel of the last row alone.
        QImage other = one;
        const QPoint last(one.width() - 1, one.height() - 1);
        setPixel(other, last, ~other.pixel(last) | 0xff000000u);
        QCOMPARE(differingArea(one, other, 3), QRect(last, QSize(1, 1)));
    }
};

ORBEL_TEST_MAIN(TestPictureCompare)

#include "tst_picturecompare.moc"
