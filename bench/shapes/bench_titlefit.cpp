// Fitting titles to shapes that start at the identity transform, as ideas
// read from a file without a stored size do: every shape grows from its
// minimum in steps of 1.1 until its title fits.
#include "shapes/shapedrawdata.h"
#include "shapes/shapeellipse.h"
#include "shapes/shaperectangle.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <QFont>

using namespace Orbel::ShapeLib;

namespace {

const char* const Words[] = {"plan",    "river",  "budget",  "idea",     "market", "garden",
                             "theory",  "green",  "question", "north",   "summary", "test",
                             "draft",   "chapter", "review",  "light",    "summer", "field"};
constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

// Titles of one to six words, a fixed mix; with otherFonts, one word in
// five is one the font has no glyphs for (CJK, astral characters).
QStringList titles(int count, bool otherFonts = false)
{
    const QStringList foreign = {QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"),
                                 QString::fromUcs4(U"\U0001D49Cxiom"), QString::fromUcs4(U"\U0001F4A1")};
    QStringList result;
    for (int i = 0; i < count; ++i) {
        const int words = 1 + (i * 7) % 6;
        QStringList parts;
        for (int w = 0; w < words; ++w) {
            const int at = (i * 5 + w * 3) % WordCount;
            parts << (otherFonts && at % 5 == 0 ? foreign.at(at % 3) : QString::fromLatin1(Words[at]));
        }
        result << parts.join(QLatin1Char(' '));
    }
    return result;
}

} // namespace

class BenchTitleFit : public QObject
{
    Q_OBJECT

private slots:
    void fitFromIdentity_data();
    void fitFromIdentity();
};

void BenchTitleFit::fitFromIdentity_data()
{
    QTest::addColumn<bool>("otherFonts");
    QTest::newRow("own glyphs") << false;
    QTest::newRow("other fonts") << true;
}

void BenchTitleFit::fitFromIdentity()
{
    QFETCH(bool, otherFonts);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const QStringList all = titles(200, otherFonts);
    ShapeEllipse ellipse;
    ShapeRectangle rectangle;
    QBENCHMARK {
        for (int i = 0; i < all.size(); ++i) {
            ShapeDrawData data(QTransform(), all.at(i), font, 0);
            const Shape& shape = i % 2 ? static_cast<const Shape&>(ellipse) : rectangle;
            QVERIFY(shape.fitTitle(&data));
        }
    }
}

ORBEL_TEST_GUILESS_MAIN(BenchTitleFit)
#include "bench_titlefit.moc"
