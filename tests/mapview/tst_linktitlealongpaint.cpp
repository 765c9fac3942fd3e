// A title written along its link draws, pixel for pixel, what drawing each
// glyph on its own in a painter state of its own draws: on straight, bent and
// curved links, read either way, with glyph fonts of their own (a graduated
// line, the 3D view) and at several scales and turns of the view.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasLinkTitle;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// Every glyph alone: its own saved state, font, metrics, pen and turn.
void paintGlyphByGlyph(QPainter* painter, const CanvasLinkTitle* title)
{
    // The band and the glyph positions are both shifted back by this point, because paintedTitle
    // has already moved the painter to the title's pos() and paint() draws relative to that.
    const QPointF origin = title->titlePos();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(title->fillBrush());
    // Painted before the glyphs so that they lie on top of it. Winding fill keeps parts filled
    // where the band overlaps itself on a tight bend, which an odd-even fill could leave as holes.
    painter->drawPolygon(title->titleBand().translated(-origin), Qt::WindingFill);
    painter->restore();
    const QString& text = title->displayText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The same index reads the font, position and angle lists, so each needs an entry for
        // every character shown; the test checks fonts and positions before it paints.
        const QFont font = title->glyphFonts().at(i);
        const QFontMetricsF metrics(font);
        painter->save();
        painter->setFont(font);
        painter->setPen(title->defaultTextColor());
        // Moving before turning makes the glyph rotate about its own point. The other way round,
        // the offset itself would be rotated and the glyph would land elsewhere.
        painter->translate(title->glyphPositions().at(i) - origin);
        painter->rotate(title->glyphAngles().at(i));
        // The box is centred on the local origin, so the two centring flags put the glyph's middle
        // on its position. With a maxWidth of 20 and a height of 16 it runs from (-20, -16) to
        // (20, 16).
        const QRectF box(-metrics.maxWidth(), -metrics.height(), 2 * metrics.maxWidth(), 2 * metrics.height());
        // One UTF-16 unit is drawn at a time, so a character outside the basic plane is drawn as
        // two separate halves.
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, QString(text.at(i)));
        painter->restore();
    }
}

// The title's scene area drawn at the scale and turn, as a view shows it.
QImage paintedTitle(const CanvasLinkTitle* title, double scale, double turn, bool glyphByGlyph)
{
    const QRectF area = title->sceneBoundingRect();
    // A square of the longer side has a diagonal of about 1.42 times that side, so the factor 1.5
    // keeps the area inside the image at any turn. An area of 200 by 40 at scale 2.5 gives 750 + 8
    // = 758 pixels.
    const int side = int(std::ceil(std::max(area.width(), area.height()) * scale * 1.5)) + 8;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; without the fill, the comparison of
    // two images would be meaningless.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Points pass through these steps from last to first: from the item to the scene by pos(),
    // then the area's centre to the origin, then scaled, turned and moved to the middle of the
    // image.
    painter.translate(side / 2.0, side / 2.0);
    painter.rotate(turn);
    painter.scale(scale, scale);
    painter.translate(-area.center());
    painter.translate(title->pos());
    if (glyphByGlyph) {
        paintGlyphByGlyph(&painter, title);
    } else {
        QStyleOptionGraphicsItem option;
        // paint() is not const in Qt, hence the cast. It is called directly, without a view, so
        // both drawings start from the same painter state.
        const_cast<CanvasLinkTitle*>(title)->paint(&painter, &option, nullptr);
    }
    // Painting ends before the image is returned, as the painter would otherwise still be active
    // on it.
    painter.end();
    return image;
}

// Has the size, format and white ground of a painted image, so whatever differs from it was drawn
// by the title.
QImage blank(const QImage& like)
{
    QImage image(like.size(), like.format());
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestLinkTitleAlongPaint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

private slots:
    void init()
    {
        // The services are made before the canvas fixture, and cleanup() takes them down in the
        // opposite order. Qt Test runs both around each data row, so no row inherits a canvas from
        // another.
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>(QSize(1000, 700));
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void paintsAsGlyphByGlyph_data()
    {
        QTest::addColumn<Vec2D>("from");
        QTest::addColumn<Vec2D>("to");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<bool>("graduated");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("underline");
        // The columns are declared as int, and Qt Test insists on the exact type of each value, so
        // the enum values are converted first.
        const int star = Enums::Star;
        const int topDown = Enums::TopDown;
        const int polygon = Enums::LinePolygon;
        const int spline = Enums::LineSpline;
        // An empty text stands for the default title, which the test fills in.
        QTest::newRow("straight, rightward") << Vec2D(-300, 0) << Vec2D(300, 0) << star << spline << false << 0.0 << QString() << false;
        QTest::newRow("straight, leftward") << Vec2D(300, 40) << Vec2D(-300, -40) << star << spline << false << 0.0 << QString() << false;
        QTest::newRow("curve") << Vec2D(-250, -200) << Vec2D(200, 250) << topDown << spline << false << 0.0 << QString() << false;
        QTest::newRow("curve, graduated") << Vec2D(-250, -200) << Vec2D(200, 250) << topDown << spline << true << 0.0 << QString() << false;
        QTest::newRow("bent, vertical last leg")
            << Vec2D(-250, -250) << Vec2D(150, 250) << topDown << polygon << false << 0.0 << QString() << false;
        QTest::newRow("straight, graduated") << Vec2D(-300, 0) << Vec2D(300, 0) << star << spline << true << 0.0 << QString() << false;
        QTest::newRow("curve, 3D") << Vec2D(-250, -200) << Vec2D(200, 250) << topDown << spline << false << 3000.0 << QString() << false;
        QTest::newRow("straight, 3D, graduated")
            << Vec2D(-300, -100) << Vec2D(300, 100) << star << spline << true << 2500.0 << QString() << false;
        // Characters of other scripts and fonts, a tab, a character outside
        // the basic plane (two halves), and a font with a line under it.
        QTest::newRow("curve, mixed characters") << Vec2D(-250, -200) << Vec2D(200, 250) << topDown << spline << false
                                                 << 0.0 << QStringLiteral("Tab\tand \u05D0\u05D1 \u6F22\u5B57 \u00E9 \U0001F600 end")
                                                 << false;
        QTest::newRow("curve, underlined") << Vec2D(-250, -200) << Vec2D(200, 250) << topDown << spline << false << 0.0
                                           << QString() << true;
    }
    void paintsAsGlyphByGlyph()
    {
        QFETCH(Vec2D, from);
        QFETCH(Vec2D, to);
        QFETCH(int, layout);
        QFETCH(int, lineStyle);
        QFETCH(bool, graduated);
        QFETCH(double, tilt);
        QFETCH(QString, text);
        QFETCH(bool, underline);
        InputFixture& f = *m_fixture;
        IdeaNode* a = f.addIdea(QStringLiteral("from"), from);
        IdeaNode* b = f.addIdea(QStringLiteral("to"), to);
        LinkNode* link = f.link(a, b);
        a->setSubtreeLayout(0, layout, false);
        // Comes after the layout, which brings a line style of its own and would replace the
        // row's.
        link->setLineStyle(lineStyle);
        if (graduated) {
            link->setLineWidthStyle(Enums::LineWidthGraduated);
            link->setLineWidth(12);
        }
        link->setTitleLocation(Enums::LinkTitleAlong);
        if (underline) {
            QFont font = link->font();
            font.setUnderline(true);
            link->setFont(font);
        }
        link->setTitle(text.isEmpty() ? QStringLiteral("Wavy title, glyph by glyph: jq") : text);
        // Centres the view midway between the ideas: from (-250, -200) to (200, 250) gives (-25,
        // 25).
        f.centreOn(QPointF((from.x + to.x) / 2, (from.y + to.y) / 2));
        if (tilt != 0.0)
            f.canvas()->setTiltAndRotation(tilt, 700.0);
        // Keeps the event loop running until the canvas has settled, so that the geometry read
        // below does not change between the two drawings.
        QTRY_VERIFY(f.settled());
        CanvasLinkNode* item = f.canvas()->canvasLinkForNode(link);
        QVERIFY(item);
        const CanvasLinkTitle* title = item->titleItem();
        QVERIFY(title);
        // The text shown can be shorter than the title set, as a short link cuts it down to dots;
        // too few glyphs would prove little.
        QVERIFY2(title->displayText().size() > 10, qPrintable(title->displayText()));
        QVERIFY(title->glyphFonts().size() >= title->displayText().size());
        QCOMPARE(title->glyphPositions().size(), title->displayText().size());

        // What the row is for: glyphs turned several ways on a curve, and
        // fonts that change from glyph to glyph where they have their own.
        QSet<double> angles(title->glyphAngles().cbegin(), title->glyphAngles().cend());
        // Counts distinct angles, so at least four are needed.
        if (QTest::currentDataTag() == QLatin1String("curve"))
            QVERIFY2(angles.size() > 3, "the glyphs turn with the curve");
        // Each comparison adds 1 where neighbouring fonts differ: fonts A, A, B, A count 2.
        int fontChanges = 0;
        for (qsizetype i = 1; i < title->glyphFonts().size(); ++i)
            fontChanges += title->glyphFonts().at(i) != title->glyphFonts().at(i - 1);
        if (graduated || tilt != 0.0)
            QVERIFY2(fontChanges > 0, "every glyph has the same font");

        for (const double scale : { 0.5, 1.0, 2.5 }) {
            for (const double turn : { 0.0, 33.0 }) {
                const QImage expected = paintedTitle(title, scale, turn, true);
                const QImage painted = paintedTitle(title, scale, turn, false);
                // Two empty images would also be equal, so the reference must first show some ink.
                QVERIFY2(Orbel::Test::differingPixels(expected, blank(expected), expected.rect()) > 0,
                         "nothing painted");
                // Equality is exact, with no tolerance; the count of differing pixels serves only
                // the message.
                QVERIFY2(painted == expected, qPrintable(QStringLiteral("scale %1, turn %2: %3 pixels differ")
                                                             .arg(scale)
                                                             .arg(turn)
                                                             .arg(Orbel::Test::differingPixels(
                                                                 expected, painted, expected.rect()))));
            }
        }
    }
};

// The class carries Q_OBJECT and is defined in this source file, so its moc output has to be
// included after it.
QTEST_MAIN(TestLinkTitleAlongPaint)
#include "tst_linktitlealongpaint.moc"
