// Where a link's title stands: written glyph by glyph along the link,
// shortened with dots where the link is short, narrowed between the ideas it
// overlaps, and pulsing while selected.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/selectionpulse.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLineF>
#include <QTest>
#include <QTextDocument>

#include <cmath>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasLinkTitle;
using Orbel::MMView::SelectionPulse;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

class TestLinkTitlePlace : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    LinkNode* m_link = nullptr;
    IdeaNode* m_from = nullptr;
    IdeaNode* m_lastChild = nullptr;

    // The point at a fraction of the line's length, walked segment by
    // segment.
    static QPointF alongLine(const QPolygonF& line, double fraction)
    {
        double total = 0.0;
        for (qsizetype i = 1; i < line.size(); ++i)
            total += QLineF(line.at(i - 1), line.at(i)).length();
        double left = total * fraction;
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QLineF segment(line.at(i - 1), line.at(i));
            if (segment.length() >= left && segment.length() > 0.0)
                return segment.pointAt(left / segment.length());
            left -= segment.length();
        }
        return line.last();
    }
    static bool near(const QPointF& a, const QPointF& b) { return QLineF(a, b).length() <= 1.5; }

    CanvasLinkTitle* titledLink(const Vec2D& from, const Vec2D& to, const QString& text, int location)
    {
        InputFixture& f = *m_fixture;
        IdeaNode* a = f.addIdea(QStringLiteral("from"), from);
        m_from = a;
        IdeaNode* b = f.addIdea(QStringLiteral("to"), to);
        m_link = f.link(a, b);
        a->setSubtreeLayout(0, Enums::Star, false);
        m_link->setTitleLocation(location);
        m_link->setTitle(text);
        f.centreOn(QPointF((from.x + to.x) / 2, (from.y + to.y) / 2));
        CanvasLinkNode* item = f.canvas()->canvasLinkForNode(m_link);
        return item ? item->titleItem() : nullptr;
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>(QSize(1000, 700));
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Along a straight link the glyphs read from left to right whichever
    // way the link runs, turned with it and half a turn more when it runs
    // leftward (so upright), spaced at twice their
    // advance and centred in the room between the two ideas; the glyph
    // length is written to the link.
    void alongStraightLink_data()
    {
        QTest::addColumn<double>("fromX");
        QTest::addColumn<double>("toX");
        QTest::addColumn<double>("angle");
        QTest::newRow("left to right") << -250.0 << 250.0 << 0.0;
        QTest::newRow("right to left") << 250.0 << -250.0 << 360.0;
    }
    void alongStraightLink()
    {
        QFETCH(double, fromX);
        QFETCH(double, toX);
        QFETCH(double, angle);
        const QString text = QStringLiteral("along");
        CanvasLinkTitle* title = titledLink(Vec2D(fromX, 0), Vec2D(toX, 0), text, Enums::LinkTitleAlong);
        QVERIFY(title);
        QCOMPARE(title->displayText(), text);
        const QPolygonF& at = title->glyphPositions();
        QCOMPARE(at.size(), text.size());
        for (qsizetype i = 0; i < at.size(); ++i) {
            QCOMPARE(title->glyphAngles().at(i), angle);
            QVERIFY(std::abs(at.at(i).y()) < 0.5);
            if (i > 0)
                QVERIFY2(at.at(i).x() > at.at(i - 1).x(), "the text reads from left to right");
        }
        // Twice each glyph's advance: the glyph length the layouts reserve,
        // measured with DejaVu Sans itself at the glyphs' size.
        const QFont glyphFont = title->glyphFonts().at(0);
        QCOMPARE(QFontInfo(glyphFont).family(), QStringLiteral("DejaVu Sans"));
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        if (glyphFont.pixelSize() > 0)
            dejaVu.setPixelSize(glyphFont.pixelSize());
        else
            dejaVu.setPointSizeF(glyphFont.pointSizeF());
        const QFontMetricsF metrics(dejaVu);
        double advance = 0.0;
        for (const QChar ch : text)
            advance += 2 * metrics.horizontalAdvance(ch);
        QVERIFY2(std::abs(m_link->titleLength() - advance) <= text.size(), qPrintable(QString::number(m_link->titleLength())));
        // Centred on the link's middle, between the two ideas.
        QVERIFY(std::abs((at.first().x() + at.last().x()) / 2) < metrics.maxWidth() * 2);
        QVERIFY(title->titleBand().boundingRect().contains(at.at(2)));
    }

    // On a bent link the title stands on the last leg; on a vertical one the
    // glyphs are upright and read from top to bottom either way.
    void alongLastLeg_data()
    {
        QTest::addColumn<QPolygonF>("line");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("vertical, downward") << QPolygonF{ { -250, 0 }, { 0, 0 }, { 0, 400 } } << true;
        QTest::newRow("vertical, upward") << QPolygonF{ { -250, 400 }, { 0, 400 }, { 0, 0 } } << true;
        QTest::newRow("four points, level leg") << QPolygonF{ { 0, -300 }, { 0, -1 }, { 0, 0 }, { 400, 0 } } << false;
    }
    void alongLastLeg()
    {
        QFETCH(QPolygonF, line);
        QFETCH(bool, vertical);
        CanvasLinkTitle* title = titledLink(Vec2D(-250, 0), Vec2D(250, 0), QStringLiteral("leg"), Enums::LinkTitleAlong);
        QVERIFY(title);
        title->setCentreLine(line);
        const QPolygonF& at = title->glyphPositions();
        QCOMPARE(at.size(), 3);
        const QPointF legStart = line.at(line.size() - 2);
        const QPointF legEnd = line.last();
        for (qsizetype i = 0; i < at.size(); ++i) {
            QCOMPARE(title->glyphAngles().at(i), 0.0);
            if (vertical) {
                QCOMPARE(at.at(i).x(), legEnd.x());
                QVERIFY(at.at(i).y() >= std::min(legStart.y(), legEnd.y()));
                QVERIFY(at.at(i).y() <= std::max(legStart.y(), legEnd.y()));
                if (i > 0)
                    QVERIFY2(at.at(i).y() > at.at(i - 1).y(), "the text reads from top to bottom");
            } else {
                QVERIFY(std::abs(at.at(i).y()) < 1.0);
                QVERIFY(at.at(i).x() > 0.0);
            }
        }
    }

    // A title shorter than its room: centred in the room between the two
    // ideas' radii, or with 90 % of the spare room before it on the link to
    // a list's last child, so that it stands by that child. An emptied
    // title takes no length of its link.
    void alongRoom_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<double>("before");
        QTest::newRow("centred under a star") << false << 0.5;
        QTest::newRow("a list's last child") << true << 0.9;
    }
    void alongRoom()
    {
        QFETCH(bool, list);
        QFETCH(double, before);
        CanvasLinkTitle* title = list ? titledListLink(2, Enums::LinkTitleAlong)
                                      : titledLink(Vec2D(-250, 0), Vec2D(250, 0), QStringLiteral("title"),
                                                   Enums::LinkTitleAlong);
        QVERIFY(title);
        if (list) {
            m_from->setSubtreeLayout(0, Enums::SimpleListRight, false);
            m_link->setLineStyle(Enums::LinePolygon);
        }
        const CanvasLinkNode* item = m_fixture->canvas()->canvasLinkForNode(m_link);
        const QPolygonF& line = item->centreLine();
        QCOMPARE(line.size(), 2);
        QCOMPARE(title->displayText(), QStringLiteral("title"));
        const auto radius = [](const CanvasIdeaNode* idea) {
            return std::max(idea->itemWidth() / 2, idea->itemHeight() / 2);
        };
        const int rFrom = radius(item->fromItem());
        const int rTo = radius(item->toItem());
        const QPointF d = line.last() - line.first();
        const double length = std::abs(d.x()) + std::abs(d.y());
        const double textLength = m_link->titleLength();
        const double spare = length - rFrom - rTo - textLength;
        QVERIFY2(spare > 20.0, qPrintable(QString::number(spare)));
        // Where the text begins along the link: its first glyph's centre
        // less half that glyph's room.
        const QPointF first = title->glyphPositions().first() - line.first();
        const double firstHalf = QFontMetricsF(title->glyphFonts().first()).horizontalAdvance(QLatin1Char('t'));
        const double begins = std::abs(first.x()) + std::abs(first.y()) - std::ceil(firstHalf);
        QVERIFY2(std::abs(begins - (rFrom + before * spare)) <= 2.0,
                 qPrintable(QStringLiteral("begins at %1 of %2, room from %3, spare %4")
                                .arg(begins)
                                .arg(length)
                                .arg(rFrom)
                                .arg(spare)));
        m_link->setTitle(QString());
        QCOMPARE(m_link->titleLength(), 0.0);
    }

    // A parent with three children beside it, the middle one standing out
    // of the line of the other two, and the title on the link to child (0
    // first, 1 middle, 2 last).
    CanvasLinkTitle* titledListLink(int child, int location)
    {
        InputFixture& f = *m_fixture;
        m_from = f.addIdea(QStringLiteral("parent"), Vec2D(-200, -150));
        const QList<Vec2D> places{ Vec2D(100, -50), Vec2D(180, 100), Vec2D(100, 250) };
        QList<LinkNode*> links;
        for (qsizetype i = 0; i < places.size(); ++i) {
            m_lastChild = f.addIdea(QStringLiteral("child %1").arg(i), places.at(i));
            links.append(f.link(m_from, m_lastChild));
        }
        m_link = links.at(child);
        m_link->setTitleLocation(location);
        m_link->setTitle(QStringLiteral("title"));
        f.centreOn(QPointF(-50, 50));
        CanvasLinkNode* item = f.canvas()->canvasLinkForNode(m_link);
        return item ? item->titleItem() : nullptr;
    }

    // Where the title is centred on its link, for each place and each kind
    // of layout with a rule of its own: the middle of the ends under a star,
    // for a first child of a list, chain or circle and for a reference; a
    // bent polygon's last leg halfway to where it meets the to-idea's
    // outline; 0.7 along for the end place, half way for the others, off the
    // link level with or above the to-idea beside a tree; a later straight
    // link of a list off its to-idea by half the room its sibling leaves;
    // a curved middle child of a list halfway across the list's line.
    // Placed again, the title stays.
    void titlePoint_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("rule");
        const int polygon = Enums::LinePolygon;
        const int spline = Enums::LineSpline;
        const QString pair = QStringLiteral("pair");
        QTest::newRow("star, centre") << pair << int(Enums::Star) << spline << int(Enums::LinkTitleCenter) << "ends";
        QTest::newRow("star, end") << pair << int(Enums::Star) << spline << int(Enums::LinkTitleEnd) << "ends";
        QTest::newRow("star, moveable") << pair << int(Enums::Star) << spline << int(Enums::LinkTitleMoveable)
                                        << "ends";
        QTest::newRow("top-down polygon, four points")
            << pair << int(Enums::TopDown) << polygon << int(Enums::LinkTitleCenter) << "last leg";
        QTest::newRow("own three points, polygon")
            << QStringLiteral("bent") << int(Enums::TopDown) << polygon << int(Enums::LinkTitleEnd) << "last leg";
        QTest::newRow("top-down curve, centre")
            << pair << int(Enums::TopDown) << spline << int(Enums::LinkTitleCenter) << "0.5";
        QTest::newRow("top-down curve, along")
            << pair << int(Enums::TopDown) << spline << int(Enums::LinkTitleAlong) << "0.5";
        QTest::newRow("top-down curve, moveable")
            << pair << int(Enums::TopDown) << spline << int(Enums::LinkTitleMoveable) << "0.5";
        QTest::newRow("top-down curve, end") << pair << int(Enums::TopDown) << spline << int(Enums::LinkTitleEnd)
                                             << "0.7";
        QTest::newRow("top-down curve, off the link")
            << pair << int(Enums::TopDown) << spline << int(Enums::LinkTitleOffLink) << "above the to-idea";
        QTest::newRow("left-to-right curve, end")
            << pair << int(Enums::LeftToRight) << spline << int(Enums::LinkTitleEnd) << "0.7";
        QTest::newRow("left-to-right curve, off the link")
            << pair << int(Enums::LeftToRight) << spline << int(Enums::LinkTitleOffLink) << "level with the to-idea";
        QTest::newRow("reference, top-down, end")
            << QStringLiteral("reference") << int(Enums::TopDown) << spline << int(Enums::LinkTitleEnd) << "ends";
        QTest::newRow("list, first child, end")
            << QStringLiteral("list first") << int(Enums::SimpleListRight) << polygon << int(Enums::LinkTitleEnd)
            << "ends";
        QTest::newRow("chain, first child, off the link")
            << QStringLiteral("list first") << int(Enums::ChainRight) << polygon << int(Enums::LinkTitleOffLink)
            << "ends";
        QTest::newRow("circle, first child, end")
            << QStringLiteral("list first") << int(Enums::CircularChainClockwise) << polygon
            << int(Enums::LinkTitleEnd) << "ends";
        QTest::newRow("list, last child, straight")
            << QStringLiteral("list last") << int(Enums::SimpleListRight) << polygon << int(Enums::LinkTitleCenter)
            << "list fraction";
        QTest::newRow("list, middle child, curve")
            << QStringLiteral("list middle") << int(Enums::SimpleListRight) << spline << int(Enums::LinkTitleCenter)
            << "across";
        QTest::newRow("list, middle child, first and last in one place")
            << QStringLiteral("list one place") << int(Enums::SimpleListRight) << spline
            << int(Enums::LinkTitleCenter) << "0.5";
        QTest::newRow("list, middle child, first and last in one place, moveable")
            << QStringLiteral("list one place") << int(Enums::SimpleListRight) << spline
            << int(Enums::LinkTitleMoveable) << "kept";
    }
    void titlePoint()
    {
        QFETCH(QString, family);
        QFETCH(int, layout);
        QFETCH(int, lineStyle);
        QFETCH(int, location);
        QFETCH(QString, rule);
        CanvasLinkTitle* title = nullptr;
        if (family.startsWith(QLatin1String("list"))) {
            const int child = family == QLatin1String("list first") ? 0 : family == QLatin1String("list last") ? 2 : 1;
            title = titledListLink(child, location);
        } else {
            title = titledLink(Vec2D(-200, -150), Vec2D(150, 200), QStringLiteral("title"), location);
        }
        QVERIFY(title);
        // A layout brings its own line style: the row's style comes after.
        m_from->setSubtreeLayout(0, layout, false);
        m_link->setLineStyle(lineStyle);
        if (family == QLatin1String("reference"))
            m_link->setReference(true);
        if (family == QLatin1String("bent")) {
            Orbel::UIUtil::Vec2DList points;
            points.append(Vec2D(0, 0));
            points.append(Vec2D(0.3, 0.6));
            points.append(Vec2D(0, 1));
            m_link->setUseDefaultShape(false);
            m_link->setPoints(points);
        }
        CanvasLinkNode* item = m_fixture->canvas()->canvasLinkForNode(m_link);
        if (family == QLatin1String("list one place")) {
            // The last child's item passing over the first (as while it is
            // dragged there): the list's line has no direction left to
            // measure across.
            const CanvasIdeaNode* first
                = m_fixture->canvas()->findCanvasIdea(m_from->firstDownLink(0)->constToIdea()->id());
            CanvasIdeaNode* last = m_fixture->canvas()->findCanvasIdea(m_lastChild->id());
            last->setPos(first->pos());
            item->placeTitle();
        }
        const QPolygonF& line = item->centreLine();
        const qsizetype n = line.size();
        QPointF expected;
        if (rule == QLatin1String("ends")) {
            QCOMPARE(n, 2);
            expected = (item->fromEnd() + item->toEnd()) / 2;
        } else if (rule == QLatin1String("last leg")) {
            QVERIFY2(n == 3 || n == 4, qPrintable(QString::number(n)));
            QPointF crossing;
            QVERIFY(item->toItem()->outlineIntersection(line.at(n - 2), line.at(n - 1), crossing));
            expected = (line.at(n - 2) + crossing) / 2;
        } else if (rule == QLatin1String("list fraction")) {
            // The middle child stands at 0.856 of the way from the parent to
            // the last (measured along that way): 0.144 left, half of it.
            QCOMPARE(n, 2);
            expected = 0.928 * item->toEnd() + 0.072 * item->fromEnd();
        } else if (rule == QLatin1String("kept")) {
            // Put somewhere by the user, it stays there.
            title->setTitlePos(QPoint(300, -260));
            expected = title->sceneBoundingRect().center();
            item->placeTitle();
            QVERIFY(near(title->sceneBoundingRect().center(), expected));
        } else if (rule == QLatin1String("across")) {
            // Half way from the list's line (its first point, upright) to
            // where the link meets the to-idea, on the link.
            QVERIFY2(n > 4, "a curve of many points");
            QPointF crossing;
            bool crosses = false;
            for (qsizetype i = 1; i < n && !crosses; ++i)
                crosses = item->toItem()->outlineIntersection(line.at(i - 1), line.at(i), crossing);
            QVERIFY(crosses);
            const QPoint at = item->titlePoint();
            const double half = std::abs(crossing.x() - line.first().x()) / 2;
            QVERIFY2(std::abs(std::abs(at.x() - line.first().x()) - half) <= 6.0,
                     qPrintable(QStringLiteral("%1,%2 across %3").arg(at.x()).arg(at.y()).arg(half)));
            double nearest = 1e9;
            for (qsizetype i = 1; i < n; ++i) {
                const QLineF segment(line.at(i - 1), line.at(i));
                for (int k = 0; k <= 20; ++k)
                    nearest = std::min(nearest, QLineF(segment.pointAt(k / 20.0), at).length());
            }
            QVERIFY2(nearest <= 3.0, "on the link");
            expected = at;
        } else {
            QVERIFY2(n > 4, "a curve of many points");
            expected = alongLine(line, rule == QLatin1String("0.7") ? 0.7 : 0.5);
            const QPointF to = item->toItem()->pos();
            if (rule == QLatin1String("above the to-idea"))
                expected.setX(to.x());
            else if (rule == QLatin1String("level with the to-idea"))
                expected.setY(to.y());
        }
        const QPoint at = item->titlePoint();
        QVERIFY2(near(at, expected), qPrintable(QStringLiteral("%1,%2 for %3,%4")
                                                    .arg(at.x())
                                                    .arg(at.y())
                                                    .arg(expected.x())
                                                    .arg(expected.y())));
        // The title stands centred there, and stays there when placed again.
        if (location != Enums::LinkTitleAlong) {
            QVERIFY(near(title->sceneBoundingRect().center(), at));
            const QPointF placed = title->pos();
            item->placeTitle();
            item->placeTitle();
            QCOMPARE(title->pos(), placed);
        }
    }

    // A link shorter than its title drops the tail and ends in three dots; one
    // shorter than the two ideas' radii keeps the layout it had.
    void shortLinks()
    {
        const QString text = QStringLiteral("a title far longer than the link");
        CanvasLinkTitle* title = titledLink(Vec2D(-150, 0), Vec2D(150, 0), text, Enums::LinkTitleAlong);
        QVERIFY(title);
        const QString shown = title->displayText();
        QVERIFY2(shown.size() < text.size() && shown.size() >= 3, qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("...")), qPrintable(shown));
        QVERIFY(text.startsWith(shown.left(shown.size() - 3)));
        const QPolygonF before = title->glyphPositions();
        title->setCentreLine(QPolygonF{ { -5, 0 }, { 5, 0 } });
        QCOMPARE(title->glyphPositions(), before);
        QCOMPARE(title->displayText(), shown);
        // Points that repeat make no segment to divide by.
        title->setCentreLine(QPolygonF{ { -250, 0 }, { -250, 0 }, { 250, 0 }, { 250, 0 } });
        for (const QPointF& p : title->glyphPositions())
            QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    }

    // A title along its link fits its text again on every zoom, from what
    // it last fitted where nothing changed: whatever changed in between,
    // its width is the one a fresh fit gives.
    void fitAsAFreshFit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("title") << "title";
        QTest::newRow("font") << "font";
        QTest::newRow("tilted: a font by its depth") << "tilt";
        QTest::newRow("font set on the item alone") << "item font";
        QTest::newRow("width set from outside") << "width";
        QTest::newRow("text edited in place") << "edit";
    }
    void fitAsAFreshFit()
    {
        QFETCH(QString, change);
        CanvasLinkTitle* title = titledLink(Vec2D(-300, 0), Vec2D(300, 0), QStringLiteral("a title of some words"),
                                            Enums::LinkTitleAlong);
        QVERIFY(title);
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        canvas->setZoomAtOnce(canvas->zoom() * 1.1);
        if (change == QLatin1String("title")) {
            m_link->setTitle(QStringLiteral("another, much longer title than the one before"));
        } else if (change == QLatin1String("font")) {
            QFont font = m_link->font();
            font.setPointSizeF(font.pointSizeF() * 2.5);
            m_link->setFont(font);
        } else if (change == QLatin1String("tilt")) {
            const QFont flat = title->font();
            canvas->setRotationCentre(0, -400);
            canvas->setTiltAndRotation(3500, 0);
            QVERIFY(title->font() != flat);
        } else if (change == QLatin1String("item font")) {
            QFont font = title->baseFont();
            font.setPointSizeF(font.pointSizeF() * 2.5);
            title->setTitleFont(font);
        } else if (change == QLatin1String("width")) {
            title->setTextWidth(23.0);
        } else if (change == QLatin1String("edit")) {
            title->document()->setPlainText(QStringLiteral("a different text, typed straight into the item"));
        }
        canvas->setZoomAtOnce(canvas->zoom() * 1.1);
        const double fitted = title->textWidth();
        const QRectF bounds = title->boundingRect();
        title->adjustSize();
        QCOMPARE(title->textWidth(), fitted);
        QCOMPARE(title->boundingRect(), bounds);
    }

    // A title overlapping both ideas of its link is narrowed to the width
    // they leave free about its centre; one that overlaps nothing keeps the
    // width its text takes by itself.
    void narrowing_data()
    {
        QTest::addColumn<double>("half");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("ideas close by") << 100.0 << true;
        QTest::newRow("ideas far apart") << 450.0 << false;
    }
    void narrowing()
    {
        QFETCH(double, half);
        QFETCH(bool, narrowed);
        const QString text = QStringLiteral("a centred title that is wider than the room between the ideas");
        CanvasLinkTitle* title = titledLink(Vec2D(-half, 0), Vec2D(half, 0), text, Enums::LinkTitleCenter);
        QVERIFY(title);
        QGraphicsTextItem alone;
        alone.setFont(title->font());
        alone.setHtml(CanvasLinkTitle::titleHtml(text));
        alone.adjustSize();
        const CanvasLinkNode* item = m_fixture->canvas()->canvasLinkForNode(m_link);
        const double free = 2 * half - item->toItem()->itemWidth();
        if (!narrowed) {
            QCOMPARE(title->textWidth(), alone.textWidth());
            return;
        }
        QVERIFY2(free < alone.textWidth(), "the fixture's ideas leave less room than the title takes");
        QVERIFY2(std::abs(title->textWidth() - free) <= 2.0, qPrintable(QString::number(title->textWidth())));
        // Still centred on the link.
        QVERIFY(std::abs(title->sceneBoundingRect().center().x()) <= 1.0);
    }

    // Between two ideas above each other, a title of two lines that
    // overlaps both is narrowed by the free height: its width becomes the
    // one that keeps its area in the height they leave about its centre.
    void narrowingToHeight()
    {
        CanvasLinkTitle* title = titledLink(Vec2D(0, -300), Vec2D(0, 300), QStringLiteral("x"), Enums::LinkTitleCenter);
        QVERIFY(title);
        const CanvasLinkNode* item = m_fixture->canvas()->canvasLinkForNode(m_link);
        const int ideaHeight = item->toItem()->itemHeight();
        QCOMPARE(item->fromItem()->itemHeight(), ideaHeight);
        const QString text = QStringLiteral("a centred title that runs on for a while\nand a second line just as long");
        QGraphicsTextItem alone;
        alone.setFont(title->font());
        alone.setHtml(CanvasLinkTitle::titleHtml(text));
        alone.adjustSize();
        const QSizeF size = alone.boundingRect().size();
        // Three quarters of the title's height left free: more than a line,
        // and the title still reaches into both ideas.
        const int half = int(std::lround((ideaHeight + 0.75 * size.height()) / 2));
        m_from->moveTo(0, Vec2D(0, -half), false, false, false);
        m_link->toIdea()->moveTo(0, Vec2D(0, half), false, false, false);
        QTRY_COMPARE(item->toItem()->pos().y() - item->fromItem()->pos().y(), 2.0 * half);
        m_link->setTitle(text);
        const double freeHeight = 2 * half - ideaHeight;
        QVERIFY2(freeHeight > QFontMetricsF(title->font()).height() && freeHeight < size.height(),
                 qPrintable(QString::number(freeHeight)));
        const double expected = size.width() * size.height() / freeHeight;
        QVERIFY2(std::abs(title->textWidth() - expected) <= 3.0,
                 qPrintable(QStringLiteral("%1 for %2").arg(title->textWidth()).arg(expected)));
        QVERIFY(std::abs(title->sceneBoundingRect().center().y()) <= 1.0);
    }

    // Selected, the title pulses between full and half opacity with the
    // ideas' shared pulse, swinging back while the link stays selected and
    // ending at the end of a sweep once it is not.
    void pulse()
    {
        CanvasLinkTitle* title = titledLink(Vec2D(-250, 0), Vec2D(250, 0), QStringLiteral("pulse"), Enums::LinkTitleCenter);
        QVERIFY(title);
        QCOMPARE(title->selectionPulseValue(), 1.0);
        QVERIFY(!title->pulses());
        SelectionPulse* shared = SelectionPulse::shared();
        QVERIFY(shared);
        shared->hold(true);
        m_link->setSelected(true, false);
        QVERIFY(title->pulses());
        for (const int ms : { 400, 1400, 2300 }) {
            SelectionPulse::showAt(title, ms);
            QCOMPARE(title->selectionPulseValue(), SelectionPulse::valueAt(ms));
        }
        shared->hold(false);
        m_link->setSelected(false, false);
        QTRY_VERIFY_WITH_TIMEOUT(!title->pulses(), 5000);
        QCOMPARE(title->selectionPulseValue(), 1.0);
    }
};

QTEST_MAIN(TestLinkTitlePlace)
#include "tst_linktitleplace.moc"
