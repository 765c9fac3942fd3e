// Fits inside a memo pass the sizes their title is known not to fit
// without laying the title out, the start included, on sizes shared by
// every fit from the same start. Each must end where the same fit ends
// outside a memo, which asks the layout at every size, whether it grows
// from its start or shrinks from it.
#include "shapes/shapedrawdata.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapepolygon.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/titlefitmemo.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/shapes/helper_titleshapes.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <optional>

using namespace Orbel::ShapeLib;
using Orbel::Test::makeTitleTestShape;

namespace {

const QStringList& titles()
{
    static const QStringList all = {
        QStringLiteral("plan"),
        QStringLiteral("Wi"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("Plan the summer field trip with the class"),
        QStringLiteral("review light plan river budget idea market garden theory green question north"),
        QStringLiteral("well-known long-term/short-term trade-offs"),
        QStringLiteral("a b c d e f g h i j k l m n o p"),
        QStringLiteral("soft\u00adhyphen\u00adated title"),
        QStringLiteral("  indented\ttitle\nwith breaks"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d plan"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
        QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note \U0001F4A1\U0001F4A1 claim"),
    };
    return all;
}

struct Outcome
{
    bool fitted = false;
    QTransform transform;
};

Outcome fit(const Shape& shape, const QTransform& start, const QString& title, const QFont& font, int option)
{
    ShapeDrawData data(start, title, font, 0);
    data.setFitTitleOption(option);
    Outcome outcome;
    outcome.fitted = shape.fitTitle(&data);
    outcome.transform = data.transform();
    return outcome;
}

bool sameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

} // namespace

class TestTitleFitLadder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsInsideAMemoEndWhereTheyEndOutside_data();
    void fitsInsideAMemoEndWhereTheyEndOutside();
};

void TestTitleFitLadder::initTestCase()
{
    if (!Orbel::Test::pinnedFontAvailable())
        QSKIP("DejaVu Sans is not installed");
}

void TestTitleFitLadder::fitsInsideAMemoEndWhereTheyEndOutside_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("start");
    QTest::addColumn<int>("option");
    // Fill the memo first with fits from many other starts, until it keeps
    // no more sizes: the fits then work each size out on their own.
    QTest::addColumn<bool>("memoFull");

    // A font that takes glyphs it lacks from others: lines of such titles
    // may differ in height.
    QFont merging(QStringLiteral("DejaVu Sans"));
    merging.setPixelSize(16);
    const QList<QPair<const char*, QFont>> fonts = {
        {"16px", Orbel::Test::pinnedTitleFont()},
        {"9px", Orbel::Test::pinnedTitleFont(9)},
        {"16px merging", merging},
        {"40px", Orbel::Test::pinnedTitleFont(40)},
    };
    // Small starts grow (items show a stored identity as 10 by 10); large
    // ones, where most titles fit at once, shrink; a start between ends a
    // step or two away either way, as a refit after a font change does.
    const QList<QPair<const char*, QTransform>> starts = {
        {"identity", QTransform()},
        {"ten", QTransform::fromScale(10, 10)},
        {"flat", QTransform::fromScale(30, 3)},
        {"sheared", QTransform(1.0, 0.3, 0.2, 0.8, 0, 0)},
        {"turned", QTransform().rotate(30).scale(8, 12)},
        {"between", QTransform::fromScale(140, 140)},
        {"large", QTransform::fromScale(400, 400)},
        {"large turned", QTransform().rotate(-20).scale(300, 200)},
    };
    for (const char* shape : {"ellipse", "rectangle", "roundedrectangle", "star", "hollow"}) {
        for (const auto& [fontName, font] : fonts) {
            for (const auto& [startName, start] : starts)
                QTest::addRow("%s %s %s", shape, fontName, startName) << shape << font << start << 1 << false;
        }
    }
    const QFont pinned = Orbel::Test::pinnedTitleFont();
    QTest::newRow("ellipse single line") << "ellipse" << pinned << QTransform::fromScale(10, 10) << 3 << false;
    QTest::newRow("star single line") << "star" << pinned << QTransform() << 3 << false;
    QTest::newRow("ellipse memo full") << "ellipse" << pinned << QTransform::fromScale(10, 10) << 1 << true;
    QTest::newRow("star memo full") << "star" << merging << QTransform() << 1 << true;
}

void TestTitleFitLadder::fitsInsideAMemoEndWhereTheyEndOutside()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);
    QFETCH(QTransform, start);
    QFETCH(int, option);
    QFETCH(bool, memoFull);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    QList<Outcome> outside;
    for (const QString& title : titles())
        outside.append(fit(*shape, start, title, font, option));

    std::optional<TitleFitMemo> memo;
    if (memoFull) {
        // Each of these grows through dozens of sizes of its own start; the
        // one that fills the memo keeps the first of its sizes only.
        const ShapeRectangle other;
        const QString filler = QStringLiteral("filler title");
        QList<Outcome> fillers;
        for (int i = 0; i < 150; ++i)
            fillers.append(fit(other, QTransform::fromScale(1.0 + i / 1000.0, 1.0), filler, font, 1));
        memo.emplace();
        for (int i = 0; i < 150; ++i) {
            const Outcome inside = fit(other, QTransform::fromScale(1.0 + i / 1000.0, 1.0), filler, font, 1);
            QCOMPARE(inside.fitted, fillers.at(i).fitted);
            QVERIFY2(sameTransform(inside.transform, fillers.at(i).transform), qPrintable(QString::number(i)));
        }
    } else {
        memo.emplace();
    }
    // The titles share the sizes of the one start; each is asked in turn,
    // so each later fit finds the sizes an earlier one made.
    for (int i = 0; i < titles().size(); ++i) {
        const Outcome inside = fit(*shape, start, titles().at(i), font, option);
        QCOMPARE(inside.fitted, outside.at(i).fitted);
        QVERIFY2(sameTransform(inside.transform, outside.at(i).transform), qPrintable(titles().at(i)));
    }
    if (shapeName == QLatin1String("hollow"))
        QVERIFY(!outside.first().fitted);
    else
        QVERIFY(outside.first().fitted);
}

ORBEL_TEST_GUILESS_MAIN(TestTitleFitLadder)

#include "tst_titlefitladder.moc"
