// Title questions answered over a title shaped once give what a fresh
// layout of the same title gives: whether it fits at each size, and where
// a fit ends, over many titles, shapes and fonts.
#include "shapes/shapedrawdata.h"
#include "shapes/shaperectangle.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titleshaping.h"
#include "tests/shapes/helper_shapetest.h"
#include "tests/shapes/helper_titleshapes.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orbel::ShapeLib;
using Orbel::Test::makeTitleTestShape;
using Orbel::Test::sameTransform;
using Orbel::Test::stepByStepFit;

namespace {

// Titles of every kind the layout treats apart: empty, short, numbered,
// long, one word longer than any line, breaks and blanks of every sort,
// right to left, scripts without spaces, glyphs from other fonts,
// combining marks and invisible characters.
QStringList titles()
{
    return {
        QString(),
        QStringLiteral("plan"),
        QStringLiteral("Wi"),
        QStringLiteral("Idea 42"),
        QStringLiteral("Chapter 3.2.1 draft of 2024-12-31"),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaen"),
        QStringLiteral("Plan the summer field trip with the class and the parents"),
        QStringLiteral("review light plan river budget idea market garden theory green question north "
                       "summary test draft chapter review light plan"),
        QStringLiteral("first line\nsecond line\nthird"),
        QStringLiteral("  leading blanks"),
        QStringLiteral("trailing blanks   "),
        QStringLiteral("col\tumn and\u00a0kept\u00a0together"),
        QStringLiteral("Donau\u00addampf\u00adschiff\u00adfahrt"),
        QStringLiteral("one\u200btwo\u200bthree four"),
        QStringLiteral("e\u0301te\u0301 cafe\u0301 office affine"),
        QStringLiteral("line\u2028separated title"),
        QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d"),
        QString::fromUtf8("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85 plan 7"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x88"
                          "\xe3\x83\xab\xe3\x81\xa8\xe8\xaa\xac\xe6\x98\x8e"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac review \xe6\x97\xa5\xe6\x9c\xac outline plan"),
        QString::fromUcs4(U"\U0001D49Cxiom draft \U0001F4A1 note \U0001F4A1\U0001F4A1 claim"),
        // Characters the test fonts give: private-use ones, and Han ones,
        // which are laid out apart from the Latin text around them.
        QStringLiteral("plan \ue000\ue001 review outline \ue002 of the summer \ue003 field trip"),
        QString::fromUtf8("summer field trip \xe6\x97\xa5\xe6\x9c\xac with the class"),
    };
}

QFont tallFallback(int pixelSize)
{
    return Orbel::Test::fallbackTestFont(QStringLiteral("Orbel Tall Fallback"), pixelSize);
}

QFont shortFallback(int pixelSize)
{
    return Orbel::Test::fallbackTestFont(QStringLiteral("Orbel Short Fallback"), pixelSize);
}

// A title area that is the rectangle itself: each line goes 3 pixels in from
// either side, and each line below the one before, so that a fresh layout can
// lay the same lines out from the first line's top alone.
class PlainAreaShape : public ShapeRectangle
{
public:
    QPainterPath titleAreaPath(const QRectF& rect) const override
    {
        QPainterPath path;
        path.addRect(rect);
        return path;
    }
};

QFont mergingFont(int pixelSize)
{
    // Glyphs the font lacks come from other fonts.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

class TestTitleShaping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersMatchFreshLayouts_data();
    void answersMatchFreshLayouts();
    void fitsMatchTheFullLayoutSearch_data();
    void fitsMatchTheFullLayoutSearch();
    void drawingMatchesFreshLayouts_data();
    void drawingMatchesFreshLayouts();
    void shapingKeepsTheLayoutShaped();
    void drawingOfManyLinesIsAFreshLayoutOfThem_data();
    void drawingOfManyLinesIsAFreshLayoutOfThem();
};

void TestTitleShaping::initTestCase()
{
    QVERIFY2(Orbel::Test::pinnedFontAvailable(), "DejaVu Sans is missing (fonts-dejavu-core)");
    QVERIFY2(Orbel::Test::loadTestFallbackFonts(), "the fonts of tests/data/fonts cannot be read");
}

void TestTitleShaping::answersMatchFreshLayouts_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("proportions");

    QFont bold = Orbel::Test::pinnedTitleFont(30);
    bold.setBold(true);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(11);
    serif.setItalic(true);
    const QList<QPair<const char*, QFont>> fonts = {
        {"16px", Orbel::Test::pinnedTitleFont()},
        {"9px", Orbel::Test::pinnedTitleFont(9)},
        {"30px bold", bold},
        {"14px merging", mergingFont(14)},
        {"11pt serif italic", serif},
        // Lines holding a lent glyph are higher than the others.
        {"16px tall fallback", tallFallback(16)},
        // Lent glyphs that raise no line. Qt shares the engine of Han text
        // between fonts that differ only in their fallback families: a size
        // of its own keeps the tall font's from serving this one.
        {"15px short fallback", shortFallback(15)},
    };
    for (const char* shape : {"ellipse", "circle", "rectangle", "roundedrectangle", "star"}) {
        for (const auto& [fontName, font] : fonts) {
            QTest::addRow("%s %s", shape, fontName) << shape << font << QTransform::fromScale(150.0, 100.0);
            // A band as wide as fits to a single line make it.
            QTest::addRow("%s %s band", shape, fontName) << shape << font << QTransform::fromScale(600.0, 40.0);
        }
    }
}

// Every title at sizes across the whole range, asked first without a
// shaping (each question shapes the title anew), then inside one: title by
// title, each at every size, and size by size, the titles taking turns so
// that each question may find its title shaped by an earlier one, laid out
// at another size, or no longer kept, and its lines' places worked out for
// another title.
void TestTitleShaping::answersMatchFreshLayouts()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);
    QFETCH(QTransform, proportions);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    const QStringList all = titles();
    QList<double> scales;
    for (int step = -36; step <= 30; step += 3)
        scales.append(std::pow(1.1, step));

    QList<QList<bool>> fresh;
    int fitting = 0;
    for (const QString& title : all) {
        const ShapeDrawData data(proportions, title, font, 0);
        QList<bool> answers;
        for (double scale : scales) {
            answers.append(shape->titleFits(scale, &data));
            fitting += answers.last() ? 1 : 0;
            // The layout that measures its lines, as drawing does, agrees.
            QSizeF item;
            QPointF offset;
            QSizeF shapeSize;
            shape->layoutTitle(scale, &data, &item, &offset, &shapeSize);
            QRectF placed;
            QCOMPARE(shape->layoutTitleText(title, QRectF(QPointF(0, 0), shapeSize), &data, data.titleAlignment(),
                                            font, nullptr, &placed),
                     answers.last());
        }
        fresh.append(answers);
    }
    QVERIFY(fitting > 0);
    QVERIFY(fitting < all.size() * scales.size());

    // A title measured before a shaping opens, as a growing fit measures it
    // before it asks: the shaping's first questions, at the sizes most
    // titles fit, take that measure.
    for (int t = 0; t < all.size(); ++t) {
        const ShapeDrawData data(proportions, all.at(t), font, 0);
        shape->titleFits(scales.first(), &data);
        const TitleShaping measured;
        for (int s = scales.size() - 1; s >= 0; --s) {
            QVERIFY2(shape->titleFits(scales.at(s), &data) == fresh.at(t).at(s),
                     qPrintable(QStringLiteral("measured first: title %1 at %2").arg(t).arg(scales.at(s))));
        }
    }

    const TitleShaping shaping;
    QCOMPARE(TitleShaping::active(), &shaping);
    for (int t = 0; t < all.size(); ++t) {
        const ShapeDrawData data(proportions, all.at(t), font, 0);
        for (int s = 0; s < scales.size(); ++s) {
            QVERIFY2(shape->titleFits(scales.at(s), &data) == fresh.at(t).at(s),
                     qPrintable(QStringLiteral("title %1 at %2").arg(t).arg(scales.at(s))));
        }
    }
    // Inside a memo too, which also keeps each size's area and line places.
    const TitleFitMemo memo;
    for (int s = scales.size() - 1; s >= 0; --s) {
        for (int t = 0; t < all.size(); ++t) {
            const ShapeDrawData data(proportions, all.at(t), font, 0);
            QVERIFY2(shape->titleFits(scales.at(s), &data) == fresh.at(t).at(s),
                     qPrintable(QStringLiteral("in turn: title %1 at %2").arg(t).arg(scales.at(s))));
        }
    }
}

void TestTitleShaping::fitsMatchTheFullLayoutSearch_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QTransform>("start");

    QFont bold = Orbel::Test::pinnedTitleFont(30);
    bold.setBold(true);
    const QList<QPair<const char*, QFont>> fonts = {
        {"16px", Orbel::Test::pinnedTitleFont()},
        {"30px bold", bold},
        {"14px merging", mergingFont(14)},
        {"16px tall fallback", tallFallback(16)},
        {"15px short fallback", shortFallback(15)},
    };
    // From small starts the shapes grow, from a large one they shrink.
    const QList<QPair<const char*, QTransform>> starts = {
        {"10 by 10", QTransform::fromScale(10, 10)},
        {"wide", QTransform::fromScale(150, 40)},
        {"large", QTransform::fromScale(900, 700)},
        {"sheared", QTransform(1.0, 0.3, 0.2, 0.8, 0, 0)},
    };
    for (const char* shape : {"ellipse", "circle", "rectangle", "star"}) {
        for (const auto& [fontName, font] : fonts) {
            for (const auto& [startName, start] : starts)
                QTest::addRow("%s %s %s", shape, fontName, startName) << shape << font << start;
        }
    }
}

// A fit, which shapes its title once for all its steps, ends where the
// search asking full layouts ends, and a fit that starts there ends there
// again; inside a memo too, as when a document's items are made.
void TestTitleShaping::fitsMatchTheFullLayoutSearch()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);
    QFETCH(QTransform, start);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    const QStringList all = titles();
    QList<QTransform> ends;
    QList<bool> endsFitted;
    for (const QString& title : all) {
        ShapeDrawData quick(start, title, font, 0);
        ShapeDrawData oracle(start, title, font, 0);
        const bool fitted = shape->fitTitle(&quick);
        QCOMPARE(fitted, stepByStepFit(*shape, &oracle));
        QVERIFY2(sameTransform(quick.transform(), oracle.transform()), qPrintable(title));
        ends.append(oracle.transform());
        endsFitted.append(fitted);

        // From where it ended, as a map saved with its fitted shapes starts.
        ShapeDrawData again(oracle.transform(), title, font, 0);
        ShapeDrawData againOracle(oracle.transform(), title, font, 0);
        QCOMPARE(shape->fitTitle(&again), stepByStepFit(*shape, &againOracle));
        QVERIFY2(sameTransform(again.transform(), againOracle.transform()), qPrintable(title));
    }
    const TitleFitMemo memo;
    for (int i = 0; i < all.size(); ++i) {
        ShapeDrawData kept(start, all.at(i), font, 0);
        QCOMPARE(shape->fitTitle(&kept), endsFitted.at(i));
        QVERIFY2(sameTransform(kept.transform(), ends.at(i)), qPrintable(all.at(i)));
    }
}

void TestTitleShaping::drawingMatchesFreshLayouts_data()
{
    QTest::addColumn<QString>("shapeName");
    QTest::addColumn<QFont>("font");

    QFont bold = Orbel::Test::pinnedTitleFont(22);
    bold.setBold(true);
    for (const char* shape : {"ellipse", "rectangle", "star"}) {
        QTest::addRow("%s 16px", shape) << shape << Orbel::Test::pinnedTitleFont();
        QTest::addRow("%s 22px bold", shape) << shape << bold;
        QTest::addRow("%s 14px merging", shape) << shape << mergingFont(14);
        QTest::addRow("%s 16px tall fallback", shape) << shape << tallFallback(16);
    }
}

// Each title measured and drawn as a title item does, at sizes where it
// fits and where it is shortened with an ellipsis, first with fresh
// layouts, then inside a shaping: the same answers, the same bounds, the
// same pixels. (Drawing changes the shaped text where a line ends at a soft
// hyphen: a drawing that took the title as shaped by an earlier one at
// another size showed hyphens inside lines.)
void TestTitleShaping::drawingMatchesFreshLayouts()
{
    QFETCH(QString, shapeName);
    QFETCH(QFont, font);

    const std::unique_ptr<Shape> shape = makeTitleTestShape(shapeName);
    const QStringList all = titles();
    const QList<QSizeF> sizes = {QSizeF(60, 40), QSizeF(150, 100), QSizeF(320, 150), QSizeF(900, 600)};
    struct Drawn
    {
        bool measuredFits = false;
        QRectF measured;
        bool drawnFits = false;
        QRectF drawn;
        QImage image;
    };
    const auto draw = [&](const QString& title, const QSizeF& size) {
        const ShapeDrawData data(QTransform::fromScale(size.width(), size.height()), title, font, 0);
        const QRectF rect(QPointF(0, 0), size);
        Drawn out;
        out.measuredFits =
            shape->layoutTitleText(title, rect, &data, data.titleAlignment(), font, nullptr, &out.measured);
        out.image = Orbel::Test::transparentCanvas(int(size.width()), int(size.height()));
        QPainter painter(&out.image);
        painter.setPen(Qt::black);
        out.drawnFits = shape->layoutTitleText(title, rect, &data, data.titleAlignment(), font, &painter, &out.drawn);
        painter.end();
        return out;
    };

    QList<Drawn> fresh;
    int shortened = 0;
    for (const QString& title : all) {
        for (const QSizeF& size : sizes) {
            fresh.append(draw(title, size));
            shortened += fresh.last().drawnFits ? 0 : 1;
        }
    }
    QVERIFY(shortened > 0);
    QVERIFY(shortened < fresh.size());

    TitleShaping shaping;
    int at = 0;
    for (const QString& title : all) {
        for (const QSizeF& size : sizes) {
            const Drawn kept = draw(title, size);
            const Drawn& expected = fresh.at(at++);
            const QString where = QStringLiteral("%1 in %2 by %3").arg(title).arg(size.width()).arg(size.height());
            QVERIFY2(kept.measuredFits == expected.measuredFits && kept.drawnFits == expected.drawnFits,
                     qPrintable(where));
            QVERIFY2(kept.measured == expected.measured && kept.drawn == expected.drawn, qPrintable(where));
            QVERIFY2(kept.image == expected.image, qPrintable(where));
        }
    }
}

// A kept layout laid out again at another width, its lines cleared and
// not begun again (which keeps its shaping), gives the lines a fresh
// layout gives; each title and font has a layout of its own.
void TestTitleShaping::shapingKeepsTheLayoutShaped()
{
    const QString title = QStringLiteral("Plan the summer field trip with the class");
    const QFont font = Orbel::Test::pinnedTitleFont();
    const auto linesAt = [](QTextLayout& layout, double width, bool begin) {
        layout.clearLayout();
        if (begin)
            layout.beginLayout();
        QList<int> starts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            starts.append(line.textStart());
            starts.append(int(line.naturalTextWidth() * 64));
        }
        if (begin)
            layout.endLayout();
        return starts;
    };

    TitleShaping shaping;
    QTextLayout& kept = shaping.layout(title, font);
    QCOMPARE(&shaping.layout(title, font), &kept);
    for (double width : {1.0e7, 120.0, 61.5, 300.0}) {
        QTextLayout fresh(title, font);
        QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::WordWrap);
        fresh.setTextOption(option);
        QCOMPARE(linesAt(kept, width, false), linesAt(fresh, width, true));
    }
    // Other fonts and texts are other layouts.
    QVERIFY(&shaping.layout(title, Orbel::Test::pinnedTitleFont(15)) != &kept);
    QVERIFY(&shaping.layout(title + QLatin1Char('!'), font) != &kept);
}

void TestTitleShaping::drawingOfManyLinesIsAFreshLayoutOfThem_data()
{
    QTest::addColumn<QFont>("font");

    QFont bold = Orbel::Test::pinnedTitleFont(22);
    bold.setBold(true);
    QTest::newRow("16px") << Orbel::Test::pinnedTitleFont();
    QTest::newRow("22px bold") << bold;
    QTest::newRow("14px merging") << mergingFont(14);
    // Lines holding a lent glyph are higher than the others.
    QTest::newRow("16px tall fallback") << tallFallback(16);
}

// A title of several lines is placed pass by pass, each pass allowing one
// line more before the block moves up, all in one layout of the text. What
// is measured and drawn is what a fresh layout of the text gives with the
// last pass's lines alone: the same bounds and the same pixels, line breaks
// at soft hyphens and lent glyphs included.
void TestTitleShaping::drawingOfManyLinesIsAFreshLayoutOfThem()
{
    QFETCH(QFont, font);

    const PlainAreaShape shape;
    const QList<QSizeF> sizes = {QSizeF(70, 400), QSizeF(130, 400), QSizeF(260, 300), QSizeF(900, 200)};
    const auto inked = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    };
    int compared = 0;
    int severalLines = 0;
    for (const QString& title : titles()) {
        for (const QSizeF& size : sizes) {
            const QString where = QStringLiteral("\"%1\" in %2 by %3").arg(title).arg(size.width()).arg(size.height());
            const ShapeDrawData data(QTransform(), title, font, 0);
            const QRectF rect(QPointF(0, 0), size);
            QRectF measured;
            const bool measuredFits =
                shape.layoutTitleText(title, rect, &data, data.titleAlignment(), font, nullptr, &measured);
            QImage drawn = Orbel::Test::transparentCanvas(int(size.width()), int(size.height()));
            QPainter painter(&drawn);
            painter.setPen(Qt::black);
            QRectF drawnBounds;
            const bool drawnFits =
                shape.layoutTitleText(title, rect, &data, data.titleAlignment(), font, &painter, &drawnBounds);
            painter.end();
            QVERIFY2(measuredFits == drawnFits && measured == drawnBounds, qPrintable(where));
            // A shortened title is drawn as another text.
            if (!drawnFits || title.isEmpty())
                continue;

            QTextLayout fresh(title, font);
            QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
            option.setWrapMode(QTextOption::WordWrap);
            fresh.setTextOption(option);
            fresh.setCacheEnabled(true);
            fresh.beginLayout();
            double y = drawnBounds.top();
            QRectF placed;
            int lines = 0;
            for (QTextLine line = fresh.createLine(); line.isValid(); line = fresh.createLine()) {
                line.setLineWidth(size.width() - 6);
                line.setPosition(QPointF(3, y));
                y += line.height();
                placed |= QRectF(line.x(), line.y(), std::max(line.width(), line.naturalTextWidth()), line.height());
                ++lines;
            }
            fresh.endLayout();
            QImage expected = Orbel::Test::transparentCanvas(int(size.width()), int(size.height()));
            QPainter freshPainter(&expected);
            freshPainter.setPen(Qt::black);
            freshPainter.setFont(font);
            freshPainter.setRenderHint(QPainter::TextAntialiasing, true);
            for (int i = 0; i < fresh.lineCount(); ++i)
                fresh.lineAt(i).draw(&freshPainter, QPointF(0, 0));
            freshPainter.end();

            QVERIFY2(placed == drawnBounds, qPrintable(where));
            QVERIFY2(drawn == expected, qPrintable(where));
            QVERIFY2(inked(drawn), qPrintable(where));
            ++compared;
            severalLines += lines > 1 ? 1 : 0;
        }
    }
    // Most titles fit somewhere, and many need several passes.
    QVERIFY(compared > titles().size());
    QVERIFY(severalLines > titles().size() / 2);
}

ORBEL_TEST_GUILESS_MAIN(TestTitleShaping)
#include "tst_titleshaping.moc"
