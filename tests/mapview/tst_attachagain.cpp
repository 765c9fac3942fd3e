// A canvas attached to its map again makes every item anew where, and as
// large as, it stood, and its hover search finds at every pixel what the
// scene's own search finds: the indexes the attach sizes for the map's
// items once held the items of the first attach, filed or not yet.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_hovercompare.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cmath>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Records how each idea looks on a canvas, attaches the canvas to the same map again and checks
// that nothing visible has changed. shownIdeas takes the record before and after, and differences
// names the first mismatch. The hover search is then compared with the scene's own search, and the
// index's family count with the one taken before. Both records must be taken once the canvas has
// stopped animating, or they would catch items on their way.
struct Shown
{
    QPointF pos;
    QSizeF size;
    double z = 0.0;
    QString title;
};

// Copies values instead of keeping item pointers, because attaching again replaces the items. One
// idea without an item empties the whole result, which the size checks then report.
QList<Shown> shownIdeas(const InputFixture& f, const QList<IdeaNode*>& ideas)
{
    QList<Shown> out;
    for (const IdeaNode* idea : ideas) {
        const CanvasIdeaNode* item = f.itemOf(idea);
        if (!item)
            return {};
        const QString title = item->titleItem() ? item->titleItem()->toPlainText() : QString();
        out.append({ item->pos(), item->itemSize(), item->zValue(), title });
    }
    return out;
}

// An empty string means no difference, so callers compare with QString() and a failure prints the
// reason. Sizes are checked first because the loop indexes both lists together.
QString differences(const QList<Shown>& before, const QList<Shown>& after)
{
    if (before.size() != after.size())
        return QStringLiteral("%1 ideas shown, %2 before").arg(after.size()).arg(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const Shown& a = before.at(i);
        const Shown& b = after.at(i);
        if (a.pos != b.pos || a.size != b.size || a.z != b.z || a.title != b.title)
            return QStringLiteral("idea %1 differs").arg(i);
    }
    return {};
}

} // namespace

class TestAttachAgain : public QObject
{
    Q_OBJECT

private slots:
    // The services are made once for all rows, while each row builds its own fixture, which is
    // gone before cleanupTestCase destroys the singletons.
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void attachedAgainShowsTheSame_data()
    {
        QTest::addColumn<bool>("searchedFirst");
        QTest::addColumn<int>("attaches");
        // A search files the families in the index's cells; without one
        // they wait unfiled.
        QTest::newRow("unfiled, once again") << false << 1;
        QTest::newRow("filed, once again") << true << 1;
        QTest::newRow("filed, three times again") << true << 3;
    }
    void attachedAgainShowsTheSame()
    {
        QFETCH(bool, searchedFirst);
        QFETCH(int, attaches);
        InputFixture f(QSize(640, 480));
        Canvas* canvas = f.canvas();
        QList<IdeaNode*> ideas{ f.addIdea(QStringLiteral("hub"), Vec2D(0, 0)) };
        for (int k = 0; k < 6; ++k) {
            // Spreads six ideas 60 degrees apart on an ellipse around the hub. The 0.2 turns them
            // off the axes: k = 0 lands near (255, 36) rather than at (260, 0).
            const double angle = k * 3.14159265358979 / 3 + 0.2;
            ideas.append(
                f.addIdea(QStringLiteral("idea %1").arg(k), Vec2D(260 * std::cos(angle), 180 * std::sin(angle))));
            f.link(ideas.first(), ideas.last());
        }
        // Ideas 1 and 4 come from k = 0 and k = 3, half a turn apart, so the straight line between
        // them runs through the hub.
        f.link(ideas.at(1), ideas.at(4))->setTitle(QStringLiteral("across"));
        // Two ideas of one stacking value on one spot.
        ideas.append(f.addIdea(QStringLiteral("twin"), ideas.at(2)->position(0)));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        QTRY_VERIFY(!canvas->isAnimating());
        // Waits for the idea added last, as shownIdeas gives up when an item is missing.
        QTRY_VERIFY(f.itemOf(ideas.last()));
        QGraphicsView* view = f.view();
        const QList<Shown> before = shownIdeas(f, ideas);
        QCOMPARE(before.size(), ideas.size());
        int onItemsBefore = 0;
        if (searchedFirst)
            QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &onItemsBefore), QString());
        // Without an index this is -1, which would not match the count taken after attaching.
        const int families = canvas->hoverIndex() ? canvas->hoverIndex()->familyCount() : -1;

        // Hands over the same layers each time, and the rounds follow each other without waiting
        // for animations in between.
        for (int i = 0; i < attaches; ++i)
            canvas->setDocumentNode(f.layers());
        QTRY_VERIFY(!canvas->isAnimating());
        // Catches items left over from an earlier attach, which differences cannot see because it
        // looks items up by idea.
        QCOMPARE(canvas->ideaItemCount(), int(ideas.size()));
        QCOMPARE(differences(before, shownIdeas(f, ideas)), QString());

        int onItems = 0;
        const QString failure = Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &onItems);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Two searches that agree only on empty canvas would prove little, so enough hits on items
        // are required.
        QVERIFY2(onItems > 100, qPrintable(QString::number(onItems)));
        // Rows that did not search first have no earlier count to compare with; theirs is still 0.
        if (searchedFirst)
            QCOMPARE(onItems, onItemsBefore);
        QVERIFY(canvas->hoverIndex());
        QCOMPARE(canvas->hoverIndex()->familyCount(), families);
        QCOMPARE(canvas->hoverIndex()->askedAlwaysCount(), 0);
    }
};

// QTEST_MAIN creates the application object before the slots run, which the fixture's view, a
// widget, needs.
QTEST_MAIN(TestAttachAgain)
#include "tst_attachagain.moc"
