// Title layout and title fitting across shapes, title locations and fit
// options, with a pinned font.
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
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::makeTitleTestShape;
using Orbel::Test::sameTransform;
using Orbel::Test::stepByStepFit;

namespace {

// Indexes the table directly, so the location must be 0 to 5; a number outside that range reads
// past the array. The position in the table is the location number, so 1 gives "underneath". The
// tests use the text in row names only, not as input.
const char* locationName(int location)
{
    static const char* const names[] = {"ontop", "underneath", "above", "left", "right", "invisible"};
    return names[location];
}

// The same kind of direct lookup for fit options, valid for 0 to 3. Option 1 is "adjustshape" and
// 3 is "adjustsingleline", the two for which the tests below expect the transform to change.
const char* optionName(int option)
{
    static const char* const names[] = {"dontfit", "adjustshape", "adjustfont", "adjustsingleline"};
    return names[option];
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Each row builds its own shape and draw data, so no state passes between rows. The
// later tests check the fast paths by comparison: the same question is put to the full layout, to
// a step by step search or to a fit outside a memo, and the answers must agree.
class TestTitleLayout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the others, and a failure here keeps the remaining tests
    // from running.
    void initTestCase();
    void fitAndLayout_data();
    void fitAndLayout();
    void titleThatCannotFit_data();
    void titleThatCannotFit();
    void emptyTitleKeepsShape();
    void singleLineWidensShape();
    void layoutPlacesLinesInsideTheArea_data();
    void layoutPlacesLinesInsideTheArea();
    void appliedLayoutIsTheMeasuredOne_data();
    void appliedLayoutIsTheMeasuredOne();
    void quickAnswersMatchTheFullLayout_data();
    void quickAnswersMatchTheFullLayout();
    void fitMatchesTheStepByStepSearch_data();
    void fitMatchesTheStepByStepSearch();
    void memoTellsFitsApart_data();
    void memoTellsFitsApart();
};

void TestTitleLayout::initTestCase()
{
    // The tests compare measured sizes and line breaks, which depend on glyph widths. With a
    // substitute font they would fail for reasons that have nothing to do with the layout.
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
}

void TestTitleLayout::fitAndLayout_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("option");
    QTest::addColumn<double>("startScale");

    const QStringList shapes = {"ellipse", "rectangle", "roundedrectangle", "star"};
    // Location 4 ("right") has no row here. Four shapes, five locations, four options and two
    // starts make 160 rows.
    const QList<int> locations = {0, 1, 2, 3, 5};
    // A small start makes the fit grow the shape, a large one shrink it.
    const QList<double> starts = {20.0, 600.0};
    for (const QString& shape : shapes) {
        for (int location : locations) {
            for (int option = 0; option <= 3; ++option) {
                for (double start : starts) {
                    QTest::addRow("%s %s %s from %g", qPrintable(shape), locationName(location),
                                  optionName(option), start)
                        << shape << location << option << start;
                }
            }
        }
    }
}

void TestTitleLayout::fitAndLayout()
{
    QFETCH(QString, shapeName);
    QFETCH(int, location);
    QFETCH(int, option);
    QFETCH(double, startScale);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    // A uniform scale, so the two diagonal entries start equal. The "adjustshape" check further
    // down relies on this when it asks for equal entries after the fit.
    const QTransform start = QTransform::fromScale(startScale, startScale);
    ShapeDrawData data(start, QStringLiteral("Plan the summer field trip with the class"),
                       Orbel::Test::pinnedTitleFont(), location);
    data.setFitTitleOption(option);

    const bool fitted = shape->fitTitle(&data);
    // Under options 0 and 2 a fit must return false and leave the transform exactly as it was.
    // There is no fitted size to examine then, so the row ends here.
    if (option == 0 || option == 2) {
        QVERIFY(!fitted);
        QCOMPARE(data.transform(), start);
        return;
    }
    QVERIFY(fitted);
    // The fit writes its result into the data's transform, so scale 1.0 asks about the fitted size
    // itself. Scales passed to these calls are relative to that transform, not to the starting
    // one.
    QVERIFY(shape->titleFits(1.0, &data));
    // The fit is tight: one step smaller is below the minimum or too small.
    QVERIFY(shape->isBelowMinimumSize(1.0 / 1.1, &data) || !shape->titleFits(1.0 / 1.1, &data));
    if (option == 1) {
        // "adjustshape" keeps the proportions of the transform.
        QVERIFY(qFuzzyCompare(data.transform().m11(), data.transform().m22()));
    }

    // The fit is read back through the transform alone; size, shapeSize and shapeOffset are read
    // only after this call, which stores the layout for the fitted transform in the data.
    shape->applyTitleLayout(1.0, &data);
    const QSizeF item = data.size();
    const QSizeF shapeSize = data.shapeSize();
    QVERIFY(shapeSize.width() > 0 && shapeSize.height() > 0);
    // The drawn proportions are the shape's own ratio stretched by the transform. For a shape with
    // ratio 2, equal entries give 2, while m11 at three times m22 gives 6. This holds for the
    // shape without its title band, hence shapeSize and not the item size.
    QCOMPARE(shapeSize.width() / shapeSize.height(),
             data.transform().m11() / data.transform().m22() * shape->aspectRatio(&data));
    switch (location) {
    case 1:
    case 2: {
        // A title band below or above the shape; the shape moves away from it.
        const double band = item.height() - shapeSize.height();
        // The band must be at least one font pixel size high, so a layout that reserved no room
        // for the title would fail here.
        QVERIFY(band >= Orbel::Test::pinnedTitleFont().pixelSize());
        QCOMPARE(item.width(), shapeSize.width());
        const double offset = data.shapeOffset().y();
        // The y axis points down, so a title underneath (location 1) pushes the shape up with a
        // negative offset, and a title above pushes it down with a positive one.
        QVERIFY(location == 1 ? offset < 0 : offset > 0);
        // The offset is half the band, because it moves the shape's centre within the taller item.
        // A band of 30 allows an offset of 14.5 to 15.5 in size; the tolerance of one pixel on the
        // doubled value leaves room for rounding.
        QVERIFY(qAbs(2 * qAbs(offset) - band) <= 1.0);
        break;
    }
    // Locations 0, 3 and 5 land here: the item is exactly the shape, and nothing is shifted to
    // make room for a title.
    default:
        QCOMPARE(item, shapeSize);
        QCOMPARE(data.shapeOffset(), QPointF(0, 0));
        break;
    }
}

void TestTitleLayout::titleThatCannotFit_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<int>("option");

    // A vertical scale of 0 leaves no height, and multiplying the transform by any factor keeps it
    // at 0, so a search that only grows the shape could not end by success.
    const QTransform flat = QTransform::fromScale(100, 0);
    // All four entries are 1, so the determinant is 1 * 1 - 1 * 1 = 0. Unlike the flat transform,
    // no diagonal entry is zero, so checking the entries alone would not reveal that it cannot be
    // inverted.
    const QTransform singular(1, 1, 1, 1, 0, 0);
    const QTransform normal = QTransform::fromScale(100, 100);
    // Only the two options that change the transform are used. With 0 or 2 a fit returns false
    // anyway, which would say nothing about these areas.
    for (int option : {1, 3}) {
        QTest::addRow("flattened ellipse %s", optionName(option)) << "ellipse" << flat << option;
        QTest::addRow("singular rectangle %s", optionName(option))
            << "rectangle" << singular << option;
        QTest::addRow("area holding no line %s", optionName(option)) << "hollow" << normal << option;
    }
}

void TestTitleLayout::titleThatCannotFit()
{
    QFETCH(QString, shapeName);
    QFETCH(QTransform, transform);
    QFETCH(int, option);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    ShapeDrawData data(transform, QStringLiteral("Title"), Orbel::Test::pinnedTitleFont(), 0);
    data.setFitTitleOption(option);
    // Ends, reports the failure and leaves the shape as it was.
    QVERIFY(!shape->fitTitle(&data));
    QCOMPARE(data.transform(), transform);
    // A scale far above 1 shows that the failure does not come from a shape that is merely too
    // small.
    QVERIFY(!shape->titleFits(1000.0, &data));

    // Drawing the title into such an area places nothing and ends too.
    QImage canvas = Orbel::Test::transparentCanvas(200, 200);
    QPainter painter(&canvas);
    // Starts as a non-empty rectangle on purpose: the isEmpty check at the end passes only if the
    // layout call itself overwrote it.
    QRectF bounds(1, 1, 1, 1);
    QVERIFY(!shape->layoutTitleText(QStringLiteral("A title that cannot be placed"),
                                    QRectF(0, 0, 200, 100), &data, data.titleAlignment(),
                                    Orbel::Test::pinnedTitleFont(), &painter, &bounds));
    painter.end();
    QVERIFY(bounds.isEmpty());
}

// With no text there is nothing to search for, so the fit counts as successful and must not touch
// the transform. This differs from options 0 and 2, which also keep the transform but return
// false.
void TestTitleLayout::emptyTitleKeepsShape()
{
    ShapeEllipse shape;
    const QTransform start = QTransform::fromScale(80, 80);
    ShapeDrawData data(start, QString(), Orbel::Test::pinnedTitleFont(), 0);
    QVERIFY(shape.fitTitle(&data));
    QCOMPARE(data.transform(), start);
}

void TestTitleLayout::singleLineWidensShape()
{
    // Fitting to one line stretches a rectangle into a wide band; fitting the
    // shape keeps its proportions and wraps the title instead.
    const QString title = QStringLiteral("A rather long single line title for the idea");
    ShapeRectangle shape;
    ShapeDrawData single(QTransform::fromScale(100, 100), title, Orbel::Test::pinnedTitleFont(), 0);
    // Both data objects start from the same square scale and title, so the option is the only
    // cause of a difference between the results.
    single.setFitTitleOption(3);
    QVERIFY(shape.fitTitle(&single));
    ShapeDrawData wrapped(QTransform::fromScale(100, 100), title, Orbel::Test::pinnedTitleFont(), 0);
    wrapped.setFitTitleOption(1);
    QVERIFY(shape.fitTitle(&wrapped));

    shape.applyTitleLayout(1.0, &single);
    shape.applyTitleLayout(1.0, &wrapped);
    const double singleRatio = single.size().width() / single.size().height();
    const double wrappedRatio = wrapped.size().width() / wrapped.size().height();
    // The wrapped rectangle keeps its ratio of 2.0, checked next, so the single line one must come
    // out more than four times as wide as it is high.
    QVERIFY(singleRatio > wrappedRatio * 2);
    QCOMPARE(wrappedRatio, 2.0);
}

void TestTitleLayout::layoutPlacesLinesInsideTheArea_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("complete");

    const QString shortTitle = QStringLiteral("Short idea");
    const QString wrapping = QStringLiteral("An idea title that needs two lines");
    // Thirty numbered words of 200 characters in all, counting the space after each, which is more
    // than the 240 by 120 item can hold at this font size.
    QString tooLong;
    for (int i = 0; i < 30; ++i)
        tooLong += QStringLiteral("word%1 ").arg(i);
    for (const char* shape : {"ellipse", "rectangle", "roundedrectangle"}) {
        QTest::addRow("%s short", shape) << shape << shortTitle << true;
        QTest::addRow("%s two lines", shape) << shape << wrapping << true;
        // The last column is the expected return value. False means the title was not placed
        // whole; the test still expects some of it to be placed and drawn.
        QTest::addRow("%s too long", shape) << shape << tooLong << false;
    }
}

void TestTitleLayout::layoutPlacesLinesInsideTheArea()
{
    QFETCH(QString, shapeName);
    QFETCH(QString, title);
    QFETCH(bool, complete);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    // An item of 240 x 120 drawn with a uniform transform.
    ShapeDrawData data(QTransform::fromScale(240, 240), title, Orbel::Test::pinnedTitleFont(), 0);
    const QRectF rect(0, 0, 240, 120);
    QImage canvas = Orbel::Test::transparentCanvas(240, 120);
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    QRectF bounds;
    // One call both draws and reports: the painter receives the lines, and bounds receives the
    // rectangle around them. The ink and the reported place checked below therefore come from the
    // same layout.
    QCOMPARE(shape->layoutTitleText(title, rect, &data, data.titleAlignment(),
                                    Orbel::Test::pinnedTitleFont(), &painter, &bounds),
             complete);
    painter.end();

    // Every placed line lies within the title area, centred horizontally.
    const QPainterPath area = shape->titleAreaPath(rect);
    // Holds for the too long title as well, so a shortened title must leave something visible.
    QVERIFY(!bounds.isEmpty());
    QVERIFY(rect.contains(bounds));
    // Only the centre is tested against the area. The rectangle around several lines of different
    // widths can have corners outside a curved area even when each line lies inside it.
    QVERIFY(area.contains(bounds.center()));
    QVERIFY(qAbs(bounds.center().x() - rect.center().x()) < 2.0);
    // Ink was drawn only inside the area (antialiasing may touch a pixel
    // at its border).
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // The canvas starts transparent, so any alpha above zero marks a pixel the text
            // touched.
            if (canvas.pixelColor(x, y).alpha() == 0)
                continue;
            // The square reaches one pixel past the inked one on each side: for ink at 10,5 it
            // covers x 9 to 12 and y 4 to 7. It only has to touch the area, which gives the border
            // its tolerance.
            QVERIFY2(area.intersects(QRectF(x - 1, y - 1, 3, 3)),
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestTitleLayout::appliedLayoutIsTheMeasuredOne_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<double>("scale");
    for (int location : {0, 1, 2, 3}) {
        // The title fits the large shape and not the small one.
        QTest::addRow("%s, title fits", locationName(location)) << location << 400.0;
        QTest::addRow("%s, title too long", locationName(location)) << location << 30.0;
    }
}

void TestTitleLayout::appliedLayoutIsTheMeasuredOne()
{
    QFETCH(int, location);
    QFETCH(double, scale);

    // Applying the layout skips the fit test; what it stores must still be
    // what the full measurement gives, whether the title fits or not.
    const std::unique_ptr<Shape> shape = makeTitleTestShape(QStringLiteral("ellipse"));
    // The vertical scale is 0.6 of the horizontal one, so the two stored dimensions do not follow
    // from a uniform transform: 400 gives 400 by 240, and 30 gives 30 by 18.
    ShapeDrawData data(QTransform::fromScale(scale, scale * 0.6),
                       QStringLiteral("Plan the summer field trip with the class"), Orbel::Test::pinnedTitleFont(),
                       location);
    QSizeF item;
    QPointF offset(0, 0);
    QSizeF shapeSize;
    // The results go to local variables and are taken before applyTitleLayout stores its own,
    // which keeps the two sets independent for the comparisons.
    const bool fits = shape->layoutTitle(1.0, &data, &item, &offset, &shapeSize);
    // The threshold only separates the two scales of the rows, 400 and 30. Checking it ensures
    // that both outcomes, fitting and not fitting, are really covered.
    QCOMPARE(fits, scale > 100);
    shape->applyTitleLayout(1.0, &data);
    QCOMPARE(data.size(), item);
    QCOMPARE(data.shapeOffset(), offset);
    QCOMPARE(data.shapeSize(), shapeSize);
    QCOMPARE(shape->titleFits(1.0, &data), fits);
}

ORBEL_TEST_GUILESS_MAIN(TestTitleLayout)
// Fitting asks two questions at each step of its search: whether the item
// is below the shape's minimum size, and whether the title fits. Both are
// answered without the work that only drawing needs; the answers must be
// those of the full layout, at every scale the search visits.
void TestTitleLayout::quickAnswersMatchTheFullLayout_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("title");

    const QStringList shapes = {"ellipse", "rectangle", "roundedrectangle", "star", "hollow"};
    const QList<int> locations = {0, 1, 2};
    // Each title stresses a different part of line breaking or measuring. Thirteen titles with
    // five shapes and three locations give 195 rows.
    const QList<QPair<const char*, QString>> titles = {
        {"one word", QStringLiteral("plan")},
        {"sentence", QStringLiteral("Plan the summer field trip with the class")},
        {"long word", QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen")},
        {"paragraph", QStringLiteral("river budget idea market garden theory green question north summary "
                                     "test draft chapter review light plan river budget idea market")},
        {"hyphens and slashes", QStringLiteral("well-known long-term/short-term trade-offs")},
        {"runs of spaces", QStringLiteral("wide   gaps  between\u00a0words   ")},
        {"leading space", QStringLiteral("  indented title")},
        {"line break", QStringLiteral("first line\nsecond line")},
        {"tab", QStringLiteral("col\tumn")},
        {"ligatures and digits", QStringLiteral("office staff 2024-12-31 fifty affine")},
        {"right to left", QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d plan")},
        // Glyphs from other fonts may make some lines higher than others.
        {"other fonts", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan")},
        {"astral", QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note \U0001F4A1\U0001F4A1 claim")},
    };
    for (const QString& shape : shapes) {
        for (int location : locations) {
            for (const auto& [name, title] : titles) {
                QTest::addRow("%s %s %s", qPrintable(shape), locationName(location), name)
                    << shape << location << title;
            }
        }
    }
}

void TestTitleLayout::quickAnswersMatchTheFullLayout()
{
    QFETCH(QString, shapeName);
    QFETCH(int, location);
    QFETCH(QString, title);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    ShapeDrawData data(QTransform::fromScale(150.0, 100.0), title, Orbel::Test::pinnedTitleFont(), location);
    const QSize minimum = shape->minimumSize();
    // These two counters guard against an empty comparison: if every scale gave the same answer,
    // the quick and full answers could agree without the boundary between them being tested.
    int fitting = 0;
    int shortened = 0;
    // Up and down the search's ladder of factors 1.1.
    for (int step = -40; step <= 30; ++step) {
        // The factors run from about 0.022 to about 17.4, so the horizontal scale of 150 goes from
        // roughly 3.3 to roughly 2617 over 71 steps.
        const double scale = std::pow(1.1, step);
        // The invalid start value would show up as below a non-negative minimum if the layout left
        // the item unset.
        QSizeF item(-1, -1);
        QPointF offset;
        QSizeF shapeSize;
        const bool measured = shape->layoutTitle(scale, &data, &item, &offset, &shapeSize);
        // One short side is enough, and the comparison is strict: an item exactly at the minimum
        // is not below it.
        const bool below = item.height() < minimum.height() || item.width() < minimum.width();
        QCOMPARE(shape->isBelowMinimumSize(scale, &data), below);

        // Only with location 0 is the title laid out in the rectangle of the shape itself, which
        // the call below rebuilds from shapeSize. For the other locations the row checks just the
        // minimum size.
        if (location != 0 || !shapeSize.isValid())
            continue;
        // The laid-out answer, with the placed lines measured.
        QRectF placed;
        // The null painter makes this a measuring run without drawing, while the rectangle passed
        // last still asks for the place of the lines.
        const bool full = shape->layoutTitleText(title, QRectF(QPointF(0, 0), shapeSize), &data,
                                                 data.titleAlignment(), data.baseFont(), nullptr, &placed);
        QCOMPARE(shape->titleFits(scale, &data), full);
        QCOMPARE(measured, full);
        fitting += full ? 1 : 0;
        shortened += full ? 0 : 1;
    }
    // The hollow shape holds no line at any scale, and other locations skip the counting above, so
    // both counters can be demanded only for the remaining rows.
    if (location == 0 && shapeName != QLatin1String("hollow")) {
        // The ladder crosses from titles that do not fit to titles that do.
        QVERIFY(fitting > 0);
        QVERIFY(shortened > 0);
    }
}


void TestTitleLayout::fitMatchesTheStepByStepSearch_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("start");

    QFont bold = Orbel::Test::pinnedTitleFont(30);
    bold.setBold(true);
    const QList<QPair<const char*, QFont>> fonts = {
        {"16px", Orbel::Test::pinnedTitleFont()},
        {"9px", Orbel::Test::pinnedTitleFont(9)},
        {"30px bold", bold},
    };
    // From the identity the shapes grow, from a large start they shrink.
    const QList<QPair<const char*, QTransform>> starts = {
        {"identity", QTransform()},
        {"wide", QTransform::fromScale(150, 100)},
        {"large", QTransform::fromScale(900, 700)},
        {"sheared", QTransform(1.0, 0.3, 0.2, 0.8, 0, 0)},
    };
    // Four shapes, three fonts and four starts give 48 rows, each of which fits every title in the
    // test's list.
    for (const char* shape : {"ellipse", "rectangle", "roundedrectangle", "star"}) {
        for (const auto& [fontName, font] : fonts) {
            for (const auto& [startName, start] : starts)
                QTest::addRow("%s %s %s", shape, fontName, startName) << shape << font << start;
        }
    }
}

void TestTitleLayout::fitMatchesTheStepByStepSearch()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);
    QFETCH(QTransform, start);

    const QStringList titles = {
        QStringLiteral("plan"),
        QStringLiteral("Wi"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("Plan the summer field trip with the class"),
        QStringLiteral("review light plan river budget idea market garden theory green question north"),
        QStringLiteral("well-known long-term/short-term trade-offs"),
        QStringLiteral("a b c d e f g h i j k l m n o p"),
        QStringLiteral("office staff   2024-12-31 fifty\u00a0affine"),
        QStringLiteral("  indented\ttitle\nwith breaks"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d plan"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
        QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note \U0001F4A1\U0001F4A1 claim"),
        QString::fromUcs4(U"\U0001F4A1"),
    };
    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    // The expected results are collected before the memo below exists, so no remembered answer can
    // influence them.
    QList<QTransform> oracles;
    QList<bool> oraclesFitted;
    for (const QString& title : titles) {
        // A fit changes the transform of the data it is given, so the two searches need separate
        // objects with the same start.
        ShapeDrawData quick(start, title, font, 0);
        ShapeDrawData oracle(start, title, font, 0);
        const bool fitted = shape->fitTitle(&quick);
        oraclesFitted.append(stepByStepFit(*shape, &oracle));
        QCOMPARE(fitted, oraclesFitted.last());
        // Matching return values are not enough: the searches must also stop at the same size,
        // since a quick one could otherwise skip a step and still succeed.
        QVERIFY2(sameTransform(quick.transform(), oracle.transform()), qPrintable(title));
        oracles.append(oracle.transform());
    }
    // Inside a memo the titles share the areas of each size, and a title
    // fitted again takes the remembered answer: both as the search finds.
    const TitleFitMemo memo;
    // The memo is not passed to any call; it takes effect by being alive while the fits run. Round
    // 0 meets each title for the first time, and round 1 repeats the same inputs in the same
    // order.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < titles.size(); ++i) {
            ShapeDrawData kept(start, titles.at(i), font, 0);
            QCOMPARE(shape->fitTitle(&kept), oraclesFitted.at(i));
            QVERIFY2(sameTransform(kept.transform(), oracles.at(i)),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(titles.at(i))));
        }
    }
}

// Fits inside one memo that differ in one thing each (the font, the title,
// the start, the shape, the title location, the fit option) each give what
// they give without a memo.
void TestTitleLayout::memoTellsFitsApart_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("start");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("option");

    const QString title = QStringLiteral("Plan the summer field trip");
    const QFont font = Orbel::Test::pinnedTitleFont();
    const QTransform start;
    // Same inputs as the fit at scale 1 in the test, since that scale is the identity transform.
    // This row therefore checks that a repeated fit is answered correctly, while the rows below
    // check that a changed input is not mistaken for it.
    QTest::newRow("as it is") << "ellipse" << title << font << start << 0 << 1;
    QTest::newRow("larger font") << "ellipse" << title << Orbel::Test::pinnedTitleFont(22) << start << 0 << 1;
    QFont bold = font;
    bold.setBold(true);
    QTest::newRow("bold font") << "ellipse" << title << bold << start << 0 << 1;
    QTest::newRow("other title") << "ellipse" << QStringLiteral("Plan the winter field trip") << font << start << 0
                                 << 1;
    // The earlier title is the beginning of this one, so comparing only the leading text would
    // confuse the two.
    QTest::newRow("longer title") << "ellipse" << title + QStringLiteral(" now") << font << start << 0 << 1;
    QTest::newRow("wider start") << "ellipse" << title << font << QTransform::fromScale(3, 1) << 0 << 1;
    QTest::newRow("sheared start") << "ellipse" << title << font << QTransform(1.0, 0.3, 0.2, 0.8, 0, 0) << 0
                                   << 1;
    QTest::newRow("other shape") << "star" << title << font << start << 0 << 1;
    QTest::newRow("title underneath") << "ellipse" << title << font << start << 1 << 1;
    QTest::newRow("single line") << "ellipse" << title << font << start << 0 << 3;
}

void TestTitleLayout::memoTellsFitsApart()
{
    QFETCH(QString, shapeName);
    QFETCH(QString, title);
    QFETCH(QFont, font);
    QFETCH(QTransform, start);
    QFETCH(int, location);
    QFETCH(int, option);

    // The shapes outlive the memo, as a document's shapes outlive making
    // its items.
    const std::unique_ptr<Shape> ellipse = makeTitleTestShape(QStringLiteral("ellipse"));
    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    // Ellipse rows must use the very object that the memo has already seen. Using the second
    // ellipse would change the shape as well, and the row would no longer differ in one thing
    // only.
    const Shape& used = shapeName == QLatin1String("ellipse") ? *ellipse : *shape;

    ShapeDrawData alone(start, title, font, location);
    alone.setFitTitleOption(option);
    // Runs before the memo is created, which makes it the independent answer for the comparison at
    // the end.
    const bool fittedAlone = used.fitTitle(&alone);

    const TitleFitMemo memo;
    // The first fit in the memo is the plain one, at every size a fit tries.
    for (int scale : {1, 2, 4}) {
        ShapeDrawData first(QTransform::fromScale(scale, scale), QStringLiteral("Plan the summer field trip"),
                            Orbel::Test::pinnedTitleFont(), 0);
        first.setFitTitleOption(1);
        // Each of these fits has to succeed, so that the memo has met successful fits of the plain
        // title before the row's own fit is asked.
        QVERIFY(ellipse->fitTitle(&first));
    }
    ShapeDrawData inMemo(start, title, font, location);
    inMemo.setFitTitleOption(option);
    // Return value and transform are both compared, because an answer taken from the wrong earlier
    // fit could agree on success and still carry another size.
    QCOMPARE(used.fitTitle(&inMemo), fittedAlone);
    QVERIFY(sameTransform(inMemo.transform(), alone.transform()));
}

#include "tst_titlelayout.moc"
