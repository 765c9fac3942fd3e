// Fitting titles to shapes that start at the identity transform, as ideas
// read from a file without a stored size do: every shape grows from its
// minimum in steps of 1.1 until its title fits.
#include "shapes/shapecircle.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeellipse.h"
#include "shapes/shaperectangle.h"
#include "shapes/titlefitmemo.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <QFont>

#include <optional>
#include <random>

using namespace Orbel::ShapeLib;

namespace {

const char* const Words[] = {"plan",    "river",  "budget",  "idea",     "market", "garden",
                             "theory",  "green",  "question", "north",   "summary", "test",
                             "draft",   "chapter", "review",  "light",    "summer", "field"};
constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

// Titles of one to six words, a fixed mix; with otherFonts, one word in
// five is one the font has no glyphs for (CJK, astral characters); with
// numbered, each ends in its own number, so that no two are alike.
QStringList titles(int count, bool otherFonts = false, bool numbered = false)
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
        if (numbered)
            parts << QString::number(i);
        result << parts.join(QLatin1Char(' '));
    }
    return result;
}

// Titles as a generated document's: one to six words drawn from twenty
// (accented, CJK and astral among them), so that short titles repeat.
QStringList documentTitles(int count)
{
    const QStringList words = {
        "idea", "map", "plan", QString::fromUtf8("Gr\xc3\xbcnde"), QString::fromUtf8("r\xc3\xa9sum\xc3\xa9"),
        "essay", "thesis", "source", "note", QString::fromUtf8("\xc3\xa9tude"), "chapter", "draft",
        QString::fromUtf8("Stra\xc3\x9f" "e"), "point", "claim", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"),
        "review", "outline", QString::fromUcs4(U"\U0001D49Cxiom"), QString::fromUcs4(U"\U0001F4A1")};
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> wordCount(1, 6);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    QStringList result;
    for (int i = 0; i < count; ++i) {
        QStringList title;
        for (int w = wordCount(random); w > 0; --w)
            title.append(words.at(word(random)));
        result << title.join(QLatin1Char(' '));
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
    void documentFit_data();
    void documentFit();
};

void BenchTitleFit::fitFromIdentity_data()
{
    QTest::addColumn<bool>("otherFonts");
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<bool>("memo");
    QTest::newRow("own glyphs") << false << false << false;
    QTest::newRow("other fonts") << true << false << false;
    // Titles all different, as a document's mostly are: inside a memo the
    // shapes' areas at each size are shared, the answers are not.
    QTest::newRow("numbered") << false << true << false;
    QTest::newRow("numbered, memo") << false << true << true;
}

void BenchTitleFit::fitFromIdentity()
{
    QFETCH(bool, otherFonts);
    QFETCH(bool, numbered);
    QFETCH(bool, memo);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const QStringList all = titles(200, otherFonts, numbered);
    ShapeEllipse ellipse;
    ShapeRectangle rectangle;
    QBENCHMARK {
        std::optional<TitleFitMemo> scope;
        if (memo)
            scope.emplace();
        for (int i = 0; i < all.size(); ++i) {
            ShapeDrawData data(QTransform(), all.at(i), font, 0);
            const Shape& shape = i % 2 ? static_cast<const Shape&>(ellipse) : rectangle;
            QVERIFY(shape.fitTitle(&data));
        }
    }
}

// The fits of making a document's items: circles starting at the 10 by 10
// that items show for a stored identity, one font, titles as a generated
// document's; with a memo as over a whole document's items.
void BenchTitleFit::documentFit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("memo");
    QTest::newRow("1k") << 1000 << false;
    QTest::newRow("1k, memo") << 1000 << true;
    QTest::newRow("10k, memo") << 10000 << true;
}

void BenchTitleFit::documentFit()
{
    QFETCH(int, count);
    QFETCH(bool, memo);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    const QStringList all = documentTitles(count);
    ShapeCircle circle;
    QBENCHMARK {
        std::optional<TitleFitMemo> scope;
        if (memo)
            scope.emplace();
        for (const QString& title : all) {
            ShapeDrawData data(QTransform::fromScale(10, 10), title, font, 0);
            QVERIFY(circle.fitTitle(&data));
        }
    }
}

ORBEL_TEST_GUILESS_MAIN(BenchTitleFit)
#include "bench_titlefit.moc"
