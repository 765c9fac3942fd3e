// The shadow's blur is three box averages along the rows and then the
// columns, the values past the picture's edges counted as zero and each
// average rounded down: checked against that definition, worked out value
// by value, on pictures narrower than the box, wider, and of one line.
#include "mapview/items/titleshadow.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Orbel::MMView::TitleShadow;

// One box average of half-width r over the values, the box reaching past
// the ends over zeros.
std::vector<int> boxAverage(const std::vector<int>& values, int r)
{
    const int n = int(values.size());
    std::vector<int> averaged(values.size());
    for (int i = 0; i < n; ++i) {
        int sum = 0;
        for (int j = i - r; j <= i + r; ++j)
            sum += (j >= 0 && j < n) ? values[size_t(j)] : 0;
        averaged[size_t(i)] = sum / (2 * r + 1);
    }
    return averaged;
}

QImage blurredByDefinition(const QImage& mask, int r)
{
    QImage out = mask.copy();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < out.height(); ++y) {
            std::vector<int> line(size_t(out.width()));
            for (int x = 0; x < out.width(); ++x)
                line[size_t(x)] = out.constScanLine(y)[x];
            line = boxAverage(line, r);
            for (int x = 0; x < out.width(); ++x)
                out.scanLine(y)[x] = uchar(line[size_t(x)]);
        }
        for (int x = 0; x < out.width(); ++x) {
            std::vector<int> column(size_t(out.height()));
            for (int y = 0; y < out.height(); ++y)
                column[size_t(y)] = out.constScanLine(y)[x];
            column = boxAverage(column, r);
            for (int y = 0; y < out.height(); ++y)
                out.scanLine(y)[x] = uchar(column[size_t(y)]);
        }
    }
    return out;
}

} // namespace

class TestShadowBlur : public QObject
{
    Q_OBJECT

private slots:
    void blurIsThreeBoxAverages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("saturated");
        QTest::newRow("title at fit zoom") << QSize(41, 23) << 5.0 << false;
        QTest::newRow("box wider than the picture") << QSize(7, 5) << 30.0 << false;
        QTest::newRow("one row") << QSize(50, 1) << 4.0 << false;
        QTest::newRow("one column") << QSize(1, 50) << 4.0 << false;
        QTest::newRow("smallest box") << QSize(33, 17) << 1.0 << false;
        QTest::newRow("largest box, full alpha") << QSize(300, 40) << 250.0 << true;
        QTest::newRow("full alpha") << QSize(64, 32) << 9.0 << true;
    }
    void blurIsThreeBoxAverages()
    {
        QFETCH(QSize, size);
        QFETCH(double, radius);
        QFETCH(bool, saturated);
        // Rows padded past their width, as pictures of odd widths are.
        QImage mask(size, QImage::Format_Alpha8);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> value(0, 255);
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x)
                mask.scanLine(y)[x] = uchar(saturated ? 255 : (value(random) < 96 ? 0 : value(random)));
        }
        const int r = std::max(1, int(std::lround(std::min(radius, 250.0) / 3.0)));
        const QImage expected = blurredByDefinition(mask, r);
        TitleShadow::blurAlpha(mask, radius);
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                QVERIFY2(mask.constScanLine(y)[x] == expected.constScanLine(y)[x],
                         qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                                        .arg(x).arg(y).arg(mask.constScanLine(y)[x])
                                        .arg(expected.constScanLine(y)[x])));
            }
        }
    }

    // Nothing to blur below a radius of one, and only an alpha mask.
    void blurLeavesWhatItDoesNotTake()
    {
        QImage mask(9, 9, QImage::Format_Alpha8);
        mask.fill(0);
        mask.scanLine(4)[4] = 200;
        QImage small = mask.copy();
        TitleShadow::blurAlpha(small, 0.5);
        QCOMPARE(small, mask);
        QImage colour(9, 9, QImage::Format_ARGB32_Premultiplied);
        colour.fill(Qt::black);
        const QImage before = colour.copy();
        TitleShadow::blurAlpha(colour, 4.0);
        QCOMPARE(colour, before);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestShadowBlur)

#include "tst_shadowblur.moc"
