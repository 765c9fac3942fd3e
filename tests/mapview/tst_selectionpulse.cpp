// The selection pulse that every selected item shares: each item's pulse
// keeps the course a pulse of its own had (full strength to half in a
// second, eased, and back), and an idea among many selected at once looks
// as it does selected alone, at every point of the pulse.
#include "core/options/mmviewoptionscontainer.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/selectionpulse.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QEasingCurve>
#include <QImage>
#include <QScopeGuard>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::SelectionPulse;

class TestSelectionPulse : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_options = std::make_unique<Orbel::Test::ViewOptionsInForce>();
        m_options->options().setAnimateOpacityOfSelectedItems(true);
        m_options->options().setMiniCanvasViewEnabled(false);
    }
    void cleanup()
    {
        m_options.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The value at each point of the pulse is the one an animation of the
    // item's own gave: forward through the first sweep, backward through the
    // second, and so on.
    void followsTheCourseOfAnItemsOwnPulse_data()
    {
        QTest::addColumn<int>("elapsed");
        for (const int ms : { 0, 1, 130, 500, 870, 999, 1000, 1001, 1250, 1999, 2000, 2400, 3750, 10001 })
            QTest::newRow(qPrintable(QString::number(ms))) << ms;
    }
    void followsTheCourseOfAnItemsOwnPulse()
    {
        QFETCH(int, elapsed);
        QVariantAnimation own;
        own.setStartValue(1.0);
        own.setEndValue(0.0);
        own.setDuration(1000);
        own.setEasingCurve(QEasingCurve::InOutQuart);
        const int sweep = elapsed / 1000;
        const int within = elapsed % 1000;
        own.setDirection(sweep % 2 == 0 ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        own.setCurrentTime(sweep % 2 == 0 ? within : 1000 - within);
        QCOMPARE(SelectionPulse::valueAt(elapsed), own.currentValue().toDouble());
    }

    // At two points of the pulse (half way down, and on the way back up), an
    // idea selected with many others shows the pixels it shows selected
    // alone; the two points differ, so the point is what is drawn.
    void manySelectedLookAsOneSelected()
    {
        Orbel::Test::ViewFixture fixture;
        fixture.view()->resize(800, 600);
        QList<Orbel::Document::IdeaNode*> ideas;
        for (int i = 0; i < 20; ++i)
            ideas << fixture.addIdea(QStringLiteral("Idea %1").arg(i), Orbel::UIUtil::Vec2D(-300 + 150 * (i % 5), -210 + 140 * (i / 5)));
        Orbel::Document::IdeaNode* watched = ideas.at(7);
        CanvasIdeaNode* item = fixture.canvas()->findCanvasIdea(watched->id());
        QVERIFY(item);
        QWidget* viewport = fixture.viewport();
        fixture.view()->canvasView()->centerOn(item);
        const QRect area = fixture.view()->canvasView()->mapFromScene(item->sceneBoundingRect()).boundingRect().adjusted(-4, -4, 4, 4);
        QVERIFY(viewport->rect().contains(area));
        SelectionPulse* pulse = SelectionPulse::shared();
        QVERIFY(pulse);
        const auto release = qScopeGuard([pulse] { pulse->hold(false); });

        const auto pictureAt = [&](const QList<Orbel::Document::Node*>& selected, int elapsed) {
            pulse->hold(false);
            fixture.select(selected);
            // The pulses start with the paint that shows the selection.
            bool started = QTest::qWaitFor([&] {
                for (const Orbel::Document::Node* node : selected) {
                    const CanvasIdeaNode* shown = fixture.canvas()->findCanvasIdea(node->id());
                    if (!shown || !shown->selectionPulseStarted())
                        return false;
                }
                return true;
            });
            if (!started)
                return QImage();
            pulse->hold(true);
            for (const Orbel::Document::Node* node : selected)
                SelectionPulse::showAt(fixture.canvas()->findCanvasIdea(node->id()), elapsed);
            return viewport->grab(area).toImage();
        };
        QList<Orbel::Document::Node*> all;
        for (Orbel::Document::IdeaNode* idea : ideas)
            all << idea;
        const QImage aloneDown = pictureAt({ watched }, 400);
        const QImage aloneUp = pictureAt({ watched }, 1700);
        QVERIFY(!aloneDown.isNull() && !aloneUp.isNull());
        QVERIFY(aloneDown != aloneUp);
        fixture.select({});
        const QImage manyDown = pictureAt(all, 400);
        QCOMPARE(pulse->pulsing(), int(all.size()));
        const QImage manyUp = pictureAt(all, 1700);
        QVERIFY(!manyDown.isNull() && !manyUp.isNull());
        QCOMPARE(manyDown, aloneDown);
        QCOMPARE(manyUp, aloneUp);
    }

private:
    std::unique_ptr<Orbel::Test::ViewOptionsInForce> m_options;
};

ORBEL_TEST_MAIN(TestSelectionPulse)

#include "tst_selectionpulse.moc"
