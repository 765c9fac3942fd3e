// A title beside its shape (underneath or above) fits when each of its words
// is narrower than the shape, and moves the item's size and the shape's
// offset by its wrapped height. Fits of different titles and fonts asked one
// after the other on one thread end exactly where each ends alone on a fresh
// thread, and the sizes laid out after them are the same.
#include "core/global/enums.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeimagedummy.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/shapes/helper_titleshapes.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>
#include <thread>

using namespace Orbel::ShapeLib;

namespace {

struct Outcome
{
    bool fitted = false;
    QTransform transform;
    QSizeF itemSize;
    QPointF shapeOffset;
    QSizeF shapeSize;
    bool fitsLaidOut = false;
    QSizeF itemSizeAlone;
};

Outcome fitAndLayOut(const Shape& shape, const QTransform& start, const QString& title, const QFont& font,
                     int location)
{
    ShapeDrawData data(start, title, font, location);
    data.setFitTitleOption(Orbel::Global::Enums::AdjustShape);
    Outcome outcome;
    outcome.fitted = shape.fitTitle(&data);
    outcome.transform = data.transform();
    // The item's size asked alone, as the minimum size check asks it.
    outcome.fitsLaidOut = shape.layoutTitle(1.0, &data, &outcome.itemSizeAlone, nullptr, nullptr);
    shape.applyTitleLayout(1.0, &data);
    outcome.itemSize = data.size();
    outcome.shapeOffset = data.shapeOffset();
    outcome.shapeSize = data.shapeSize();
    return outcome;
}

bool sameOutcome(const Outcome& a, const Outcome& b)
{
    const QTransform& s = a.transform;
    const QTransform& t = b.transform;
    return a.fitted == b.fitted && s.m11() == t.m11() && s.m12() == t.m12() && s.m13() == t.m13()
        && s.m21() == t.m21() && s.m22() == t.m22() && s.m23() == t.m23() && s.m31() == t.m31()
        && s.m32() == t.m32() && s.m33() == t.m33() && a.itemSize == b.itemSize && a.shapeOffset == b.shapeOffset
        && a.shapeSize == b.shapeSize && a.fitsLaidOut == b.fitsLaidOut && a.itemSizeAlone == b.itemSizeAlone;
}

std::unique_ptr<Shape> makeShape(const QString& name)
{
    if (name == QLatin1String("picture placeholder"))
        return std::make_unique<ShapeImageDummy>();
    return Orbel::Test::makeTitleTestShape(name);
}

} // namespace

class TestTitleBeside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!Orbel::Test::pinnedFontAvailable())
            QSKIP("DejaVu Sans is not installed");
    }

    void fitsAsEachAloneOnAFreshThread_data()
    {
        QTest::addColumn<QString>("shapeName");
        QTest::addColumn<int>("location");
        QTest::addColumn<QTransform>("start");
        // Small starts grow until the widest word fits; large ones shrink.
        const QList<QPair<const char*, QTransform>> starts = {
            { "ten", QTransform::fromScale(10, 10) },
            { "flat", QTransform::fromScale(30, 3) },
            { "large", QTransform::fromScale(400, 400) },
        };
        const QList<QPair<const char*, int>> locations = {
            { "underneath", Orbel::Global::Enums::TitleUnderneath },
            { "above", Orbel::Global::Enums::TitleAbove },
        };
        for (const char* shape : { "picture placeholder", "ellipse" }) {
            for (const auto& [locationName, location] : locations) {
                for (const auto& [startName, start] : starts)
                    QTest::addRow("%s %s %s", shape, locationName, startName) << shape << location << start;
            }
        }
    }

    // Each title in a small and a large font in turn, then each font with
    // every title in turn: the same title with another font, and another
    // title with the same font, follow each other. The item's size asked
    // alone is the one laid out.
    void fitsAsEachAloneOnAFreshThread()
    {
        QFETCH(QString, shapeName);
        QFETCH(int, location);
        QFETCH(QTransform, start);
        const QStringList titles = {
            QStringLiteral("plan"),
            QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
            QStringLiteral("Plan the summer field trip"),
            QStringLiteral("Wi"),
            QStringLiteral("  indented\ttitle\nwith breaks"),
            QString(),
            QStringLiteral("review light plan river"),
        };
        const QList<QFont> fonts = { Orbel::Test::pinnedTitleFont(9), Orbel::Test::pinnedTitleFont(40) };
        const std::unique_ptr<Shape> shape = makeShape(shapeName);

        QList<Outcome> alone;
        for (const QString& title : titles) {
            for (const QFont& font : fonts) {
                Outcome outcome;
                std::thread fresh([&] { outcome = fitAndLayOut(*shape, start, title, font, location); });
                fresh.join();
                alone.append(outcome);
            }
        }
        int grown = 0;
        const auto inTurn = [&](qsizetype t, qsizetype f) {
            const Outcome outcome = fitAndLayOut(*shape, start, titles.at(t), fonts.at(f), location);
            if (outcome.itemSize.height() > outcome.shapeSize.height())
                ++grown;
            return sameOutcome(outcome, alone.at(t * fonts.size() + f))
                && outcome.itemSizeAlone == outcome.itemSize;
        };
        for (qsizetype t = 0; t < titles.size(); ++t) {
            for (qsizetype f = 0; f < fonts.size(); ++f)
                QVERIFY2(inTurn(t, f), qPrintable(QStringLiteral("\"%1\" at %2 px").arg(titles.at(t)).arg(f)));
        }
        for (qsizetype f = 0; f < fonts.size(); ++f) {
            for (qsizetype t = 0; t < titles.size(); ++t)
                QVERIFY2(inTurn(t, f), qPrintable(QStringLiteral("\"%1\" at font %2, by font").arg(titles.at(t)).arg(f)));
        }
        // The titles' heights are part of what is compared.
        QVERIFY(grown > 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTitleBeside)

#include "tst_titlebeside.moc"
