// A title is laid out once and then drawn from what was kept: every later
// paint shows the same pixels as the first, in each title location, with
// its shadow, and a font's underline or strike-out lines still show. A
// title counts as readable down to glyphs three device pixels high, and
// below that darkens the picture about as much, and in the same place, as
// its glyphs would.
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaTitle;
using Orbel::MMView::CanvasView;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

enum Decoration { Plain, Underline, StrikeOut };

// The scene's area drawn at the scale into a white picture, as a view
// zoomed to it draws it.
QImage renderScaled(Canvas* canvas, const QRectF& area, double scale)
{
    const QSizeF size = area.size() * scale;
    QImage image(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), QImage::Format_ARGB32);
    image.fill(Qt::white);
    canvas->setBackgroundBrush(Qt::white);
    QPainter painter(&image);
    canvas->render(&painter, QRectF(QPointF(0, 0), size), area);
    painter.end();
    return image;
}

// How much one picture differs from the other in grey, in whole pixels
// (negative where it is lighter: a light title on a dark shape), and the
// pixels that differ.
double inkBetween(const QImage& with, const QImage& without, QRect* inked)
{
    double ink = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const double dark = (qGray(without.pixel(x, y)) - qGray(with.pixel(x, y))) / 255.0;
            ink += dark;
            if (std::abs(dark) > 0.02)
                *inked |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestTitleGlyphs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CanvasFixture> m_fixture;
    std::unique_ptr<CanvasView> m_view;

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<CanvasFixture>();
        m_view = std::make_unique<CanvasView>(m_fixture->canvas(), nullptr);
        m_view->resize(800, 600);
    }
    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void keptDrawingPaintsAsTheFirst_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("decoration");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("on top") << int(Enums::TitleOnTop) << int(Plain) << 1.0 << false;
        QTest::newRow("on top, shadow") << int(Enums::TitleOnTop) << int(Plain) << 1.0 << true;
        QTest::newRow("on top, zoom 2.5, shadow") << int(Enums::TitleOnTop) << int(Plain) << 2.5 << true;
        QTest::newRow("underneath") << int(Enums::TitleUnderneath) << int(Plain) << 1.0 << false;
        QTest::newRow("above, zoom 0.5") << int(Enums::TitleAbove) << int(Plain) << 0.5 << false;
        QTest::newRow("on top, underlined") << int(Enums::TitleOnTop) << int(Underline) << 1.0 << true;
        QTest::newRow("underneath, struck out") << int(Enums::TitleUnderneath) << int(StrikeOut) << 1.0 << false;
        QTest::newRow("above, underlined, zoom 2") << int(Enums::TitleAbove) << int(Underline) << 2.0 << false;
    }
    // Every paint of an unchanged title shows what the first showed, text
    // inside its rectangle; a decorated font shows its line besides.
    void keptDrawingPaintsAsTheFirst()
    {
        QFETCH(int, location);
        QFETCH(int, decoration);
        QFETCH(double, zoom);
        QFETCH(bool, shadow);
        Orbel::Test::ViewOptionsInForce inForce;
        Orbel::MMViewOptionsUI::MMViewOptionsContainer& options = inForce.options();
        options.setUseDropShadowEffect(shadow);
        options.setDropShadowBlurRadius(4.0);
        options.setDropShadowOffset(QPointF(2.0, 2.0));

        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("A title of a few words"), Vec2D(0, 0));
        QVERIFY(idea);
        m_fixture->clearHistory();
        idea->setTitleLocation(location);
        QFont font = idea->font();
        font.setPointSizeF(14);
        idea->setFont(font);
        m_fixture->canvas()->Orbel::MMView::CanvasStateRoot::setZoom(zoom);
        const CanvasIdeaNode* shown = m_fixture->itemOf(idea);
        QVERIFY(shown);
        const CanvasIdeaTitle* title = shown->titleItem();
        QVERIFY(title);
        // Room for a title laid beside the shape, which is measured as it
        // is first painted.
        const QRectF frame = shown->sceneBoundingRect().adjusted(-80, -160, 80, 160);
        const auto area = [&] { return frame; };

        const QImage plain = Orbel::Test::renderCanvasArea(m_fixture->canvas(), area());
        if (decoration != Plain) {
            font.setUnderline(decoration == Underline);
            font.setStrikeOut(decoration == StrikeOut);
            idea->setFont(font);
        }
        const QImage first = Orbel::Test::renderCanvasArea(m_fixture->canvas(), area());
        const int laidOut = title->layoutCount();
        QCOMPARE(first.size(), plain.size());
        QCOMPARE(title->shadowShown(), shadow);
        const QRect text = title->mapRectToScene(title->textRect()).translated(-area().topLeft()).toAlignedRect();
        QVERIFY(!text.isEmpty());
        QVERIFY(first.rect().contains(text));
        const QImage blank = [&] {
            QImage image(first.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            return image;
        }();
        QVERIFY2(Orbel::Test::differingPixels(first, blank, text) > 0, "no text inside the title's rectangle");
        for (int repaint = 0; repaint < 2; ++repaint) {
            const QImage again = Orbel::Test::renderCanvasArea(m_fixture->canvas(), area());
            QCOMPARE(Orbel::Test::differingPixels(first, again, first.rect()), 0);
        }
        QCOMPARE(title->layoutCount(), laidOut);
        if (decoration != Plain)
            QVERIFY2(Orbel::Test::differingPixels(first, plain, text) > 0, "the font's line does not show");
    }

    void readableDownToThreePixels_data()
    {
        QTest::addColumn<int>("decoration");
        QTest::newRow("plain") << int(Plain);
        QTest::newRow("underlined") << int(Underline);
    }
    // Glyphs under three device pixels high cannot be read, and their
    // shadow is drawn from their ink; a title drawn as a picture (a font
    // with lines) keeps its glyphs' shadow at any scale.
    void readableDownToThreePixels()
    {
        QFETCH(int, decoration);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("A title of a few words"), Vec2D(0, 0));
        QVERIFY(idea);
        QFont font = idea->font();
        font.setPointSizeF(12);
        font.setUnderline(decoration == Underline);
        idea->setFont(font);
        const CanvasIdeaNode* shown = m_fixture->itemOf(idea);
        QVERIFY(shown && shown->titleItem());
        Orbel::Test::renderCanvasArea(m_fixture->canvas(), shown->sceneBoundingRect());
        const CanvasIdeaTitle* title = shown->titleItem();
        QVERIFY(title->layoutCount() > 0);
        QVERIFY(title->readableAt(1.0));
        if (decoration != Plain) {
            QVERIFY(title->readableAt(0.01));
            return;
        }
        // The font's x-height at the title's size, in item coordinates.
        QFont laidOut = font;
        laidOut.setPointSizeF(font.pointSizeF() * shown->effectiveScale());
        const double xHeight = QFontMetricsF(laidOut).xHeight();
        QVERIFY(xHeight > 0);
        QVERIFY(title->readableAt(3.05 / xHeight));
        QVERIFY(!title->readableAt(2.95 / xHeight));
        QVERIFY(!title->readableAt(0.05));
    }

    // A title too small to read is drawn as its ink, not its glyphs: the
    // scene drawn at a small scale changes as much with the title as the
    // glyphs would change it (their ink at 100 % shrunk by the scale's
    // square), and only over the text's rectangle.
    void unreadableTitleDrawsItsInk()
    {
        Orbel::Test::ViewOptionsInForce inForce;
        inForce.options().setUseDropShadowEffect(false);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("A title of a few words"), Vec2D(0, 0));
        QVERIFY(idea);
        QFont font = idea->font();
        font.setPointSizeF(12);
        idea->setFont(font);
        const CanvasIdeaNode* shown = m_fixture->itemOf(idea);
        QVERIFY(shown && shown->titleItem());
        CanvasIdeaTitle* title = shown->titleItem();
        const QRectF area = shown->sceneBoundingRect().adjusted(-20, -20, 20, 20);
        Orbel::Test::renderCanvasArea(m_fixture->canvas(), area);
        QVERIFY(!title->shadowShown());
        const QRectF text = title->mapRectToScene(title->textRect()).translated(-area.topLeft());
        QVERIFY(!text.isEmpty());
        // The title's ink: the scene with it against the scene without it.
        const auto titleInk = [&](double scale, QRect* inked) {
            title->setVisible(true);
            const QImage with = renderScaled(m_fixture->canvas(), area, scale);
            title->setVisible(false);
            const QImage without = renderScaled(m_fixture->canvas(), area, scale);
            title->setVisible(true);
            return inkBetween(with, without, inked);
        };
        QRect glyphsInked;
        const double whole = titleInk(1.0, &glyphsInked);
        QVERIFY(title->readableAt(1.0));
        QVERIFY2(std::abs(whole) > 20, qPrintable(QStringLiteral("the glyphs' ink is %1 pixels").arg(whole)));
        QVERIFY(text.toAlignedRect().adjusted(-1, -1, 1, 1).contains(glyphsInked));
        for (const double scale : { 0.1, 0.2, 0.3 }) {
            QVERIFY(!title->readableAt(scale));
            QRect inked;
            const double small = titleInk(scale, &inked);
            const double expected = whole * scale * scale;
            QVERIFY2(small / expected > 0.7 && small / expected < 1.3,
                     qPrintable(QStringLiteral("at %1 the ink is %2 pixels, the glyphs' %3").arg(scale).arg(small).arg(expected)));
            const QRectF scaled(text.topLeft() * scale, text.size() * scale);
            QVERIFY2(scaled.toAlignedRect().adjusted(-1, -1, 1, 1).contains(inked),
                     qPrintable(QStringLiteral("at %1 ink outside the text's rectangle").arg(scale)));
            // Spread along the line as the glyphs are, not in a dot.
            QVERIFY(inked.width() >= 0.6 * scaled.width());
        }
    }
};

ORBEL_TEST_MAIN(TestTitleGlyphs)

#include "tst_titleglyphs.moc"
