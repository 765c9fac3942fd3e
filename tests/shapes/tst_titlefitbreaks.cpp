// A title made only of Latin letters and plain spaces is measured without
// asking where its lines may break: between two of those letters a line
// never breaks, so its pieces are its runs of
// non-blanks. The rule is held against Qt's own line breaking, and fits of
// generated titles (several seeds, letters of other scripts and fonts among
// them) against the search that lays the title out at every size.
#include "shapes/shapedrawdata.h"
#include "shapes/titlefitmemo.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/shapes/helper_titleshapes.h"
#include "tests/support/testenvironment.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>
#include <QTextBoundaryFinder>

#include <memory>
#include <random>

using namespace Orbel::ShapeLib;
using Orbel::Test::makeTitleTestShape;
using Orbel::Test::sameTransform;
using Orbel::Test::stepByStepFit;

namespace {

// The characters measured as unbroken: letters below U+0180.
QList<char16_t> unbrokenCharacters()
{
    QList<char16_t> all;
    for (char16_t u = 0; u < 0x180; ++u) {
        if (QChar::isLetter(u))
            all.append(u);
    }
    return all;
}

// Qt keeps a number together with a number after blanks ("1  8" has no
// break), so digits are not among them.


// The line-break positions Qt finds in text.
QList<qsizetype> lineBreaks(const QString& text)
{
    QList<qsizetype> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        found.append(at);
    return found;
}

// Titles of one to six words: Latin words (accented ones among them, and
// one word longer than any line), words with letters the pinned font has no
// glyphs for (CJK, astral), right-to-left words and punctuated ones.
QStringList generatedTitles(unsigned seed, int count)
{
    const QStringList words = {
        QStringLiteral("idea"), QStringLiteral("map"), QStringLiteral("plan"), QStringLiteral("Gr\u00fcnde"),
        QStringLiteral("r\u00e9sum\u00e9"), QStringLiteral("essay"), QStringLiteral("\u00e9tude"),
        QStringLiteral("Stra\u00dfe"), QStringLiteral("Wi"), QStringLiteral("office"), QStringLiteral("2024"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"), QStringLiteral("\u0141\u00f3d\u017a"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), QString::fromUcs4(U"\U0001D49Cxiom"),
        QString::fromUcs4(U"\U0001F4A1"), QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"),
        QStringLiteral("long-term"), QStringLiteral("(note)"), QStringLiteral("claim,")};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wordCount(1, 6);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    QStringList titles = {QString()};
    while (titles.size() < count) {
        QStringList title;
        for (int w = wordCount(random); w > 0; --w)
            title.append(words.at(word(random)));
        titles.append(title.join(QLatin1Char(' ')));
    }
    return titles;
}

} // namespace

class TestTitleFitBreaks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noBreakBetweenUnbrokenCharacters();
    void plainWordsBreakOnlyAtTheirSpaces();
    void generatedTitlesFitAsTheStepByStepSearch_data();
    void generatedTitlesFitAsTheStepByStepSearch();
};

void TestTitleFitBreaks::initTestCase()
{
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
}

// Every pair of the characters, alone and inside a word.
void TestTitleFitBreaks::noBreakBetweenUnbrokenCharacters()
{
    const QList<char16_t> all = unbrokenCharacters();
    QVERIFY(all.size() > 200);
    // Why digits are left out.
    QCOMPARE(lineBreaks(QStringLiteral("plan 1  8 map")), (QList<qsizetype>{5, 10, 13}));
    QString text(4, QLatin1Char('a'));
    for (char16_t first : all) {
        for (char16_t second : all) {
            text[1] = QChar(first);
            text[2] = QChar(second);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
            finder.setPosition(0);
            QVERIFY2(finder.toNextBoundary() == text.size(),
                     qPrintable(QStringLiteral("U+%1 U+%2").arg(int(first), 4, 16).arg(int(second), 4, 16)));
        }
    }
}

// Random words of those characters between plain spaces: the breaks are the
// words' starts after the first.
void TestTitleFitBreaks::plainWordsBreakOnlyAtTheirSpaces()
{
    const QList<char16_t> all = unbrokenCharacters();
    std::mt19937 random(7);
    std::uniform_int_distribution<qsizetype> pick(0, all.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> spaces(1, 3);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        QList<qsizetype> starts;
        for (int w = length(random) % 6 + 1; w > 0; --w) {
            if (!text.isEmpty()) {
                text += QString(spaces(random), QLatin1Char(' '));
                starts.append(text.size());
            }
            for (int c = length(random); c > 0; --c)
                text += QChar(all.at(pick(random)));
        }
        starts.append(text.size());
        QCOMPARE(lineBreaks(text), starts);
    }
}

void TestTitleFitBreaks::generatedTitlesFitAsTheStepByStepSearch_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("start");
    QTest::addColumn<unsigned>("seed");

    QFont bold = Orbel::Test::pinnedTitleFont(30);
    bold.setBold(true);
    // The font a map's ideas get by default: other fonts give the glyphs
    // it lacks.
    QFont merging(QStringLiteral("DejaVu Sans"));
    merging.setPointSize(12);
    const QList<QPair<const char*, QFont>> fonts = {
        {"16px", Orbel::Test::pinnedTitleFont()},
        {"30px bold", bold},
        {"12pt merging", merging},
    };
    // Ideas read without a size grow from 10 by 10; saved ones start near
    // their fit and shrink or stay.
    const QList<QPair<const char*, QTransform>> starts = {
        {"smallest", QTransform::fromScale(10, 10)},
        {"sized", QTransform::fromScale(150, 100)},
    };
    for (const char* shape : {"ellipse", "rectangle", "star"}) {
        for (const auto& [fontName, font] : fonts) {
            for (const auto& [startName, start] : starts) {
                for (unsigned seed : {1u, 2u, 3u})
                    QTest::addRow("%s %s %s seed %u", shape, fontName, startName, seed)
                        << shape << font << start << seed;
            }
        }
    }
}

// Each title alone and all of them inside one memo, as a map's items are
// made.
void TestTitleFitBreaks::generatedTitlesFitAsTheStepByStepSearch()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);
    QFETCH(QTransform, start);
    QFETCH(unsigned, seed);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    const QStringList titles = generatedTitles(seed, 24);
    QList<bool> fitted;
    QList<QTransform> found;
    for (const QString& title : titles) {
        ShapeDrawData quick(start, title, font, 0);
        ShapeDrawData oracle(start, title, font, 0);
        fitted.append(shape->fitTitle(&quick));
        QCOMPARE(fitted.last(), title.isEmpty() || stepByStepFit(*shape, &oracle));
        QVERIFY2(sameTransform(quick.transform(), oracle.transform()), qPrintable(title));
        found.append(quick.transform());
    }
    const TitleFitMemo memo;
    for (int i = 0; i < titles.size(); ++i) {
        ShapeDrawData kept(start, titles.at(i), font, 0);
        QCOMPARE(shape->fitTitle(&kept), fitted.at(i));
        QVERIFY2(sameTransform(kept.transform(), found.at(i)), qPrintable(titles.at(i)));
    }
}

ORBEL_TEST_GUILESS_MAIN(TestTitleFitBreaks)
#include "tst_titlefitbreaks.moc"
