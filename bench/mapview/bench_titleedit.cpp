// Typing a title in place on a 10,000-idea map (one generated "bushy" map,
// a link per idea) in a 1920 x 1080 view at 100 %: the editor is opened
// on one idea, 30 keystrokes are typed into it, and Return commits the
// title. Baseline, in the same run: the same title set through the model
// alone (IdeaNode::setTitle), without a canvas.
// Printed: each keystroke with its repaint (goal <= 4 ms), the commit beside
// the baseline and the repaint that follows it, the area each keystroke repainted beside its bound (twice
// the editor's, the idea's and its links' viewport rectangles), and how many
// idea and link items built their geometry again (only the edited idea and
// its links may). Under callgrind (--instr-atstart=no) each keystroke, the
// commit and the repaint after it are dumps of their own.
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitleedit.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaTitleEdit;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::PaintMeter;
using Orbel::Bench::regionArea;

namespace {

// A leaf: its title is edited.
IdeaNode* someLeaf(const GeneratedMap& map)
{
    const auto& ideas = map.ideas();
    for (auto it = ideas.rbegin(); it != ideas.rend(); ++it) {
        if (*it != map.root() && (*it)->subtreeIdeaCount(0) == 1)
            return *it;
    }
    return nullptr;
}

} // namespace

class BenchTitleEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
    }
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void typeTitle()
    {
        const int count = ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        IdeaNode* edited = someLeaf(map);
        QVERIFY(edited);
        const QString oldTitle = edited->title();
        const QString typed = QStringLiteral("A title typed in place");

        // Baseline: the same title through the model alone.
        QElapsedTimer timer;
        timer.start();
        edited->setTitle(oldTitle + typed);
        const double baseline = double(timer.nsecsElapsed()) / 1e6;
        map.stack()->undo();
        QCOMPARE(edited->title(), oldTitle);

        auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        auto view = std::make_unique<CanvasView>(canvas, nullptr);
        view->setFitOnNextShow(false);
        view->resize(1920, 1080);
        canvas->setDocumentNode(map.document()->documentNode());
        view->show();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        CanvasIdeaNode* item = canvas->canvasItemForId(edited);
        QVERIFY(item);
        view->centerOn(item);
        QCoreApplication::processEvents();

        edited->setSelected(true, true);
        QTest::keyClick(view->viewport(), Qt::Key_Return);
        QTRY_VERIFY(item->isTitleEditOpen());
        auto* editor = qobject_cast<CanvasIdeaTitleEdit*>(item->titleEdit());
        QVERIFY(editor);
        QTRY_VERIFY(editor->textEdit()->hasFocus()
                    && editor->textEdit()->textCursor().position() == oldTitle.size());
        QCoreApplication::processEvents();

        QList<const CanvasLinkNode*> ownLinks;
        for (const CanvasLinkNode* link : canvas->linkItems()) {
            const LinkNode* node = link->linkNode();
            if (node && (node->fromIdea() == edited || node->toIdea() == edited))
                ownLinks.append(link);
        }
        const auto buildCounts = [&] {
            qint64 others = 0;
            for (const CanvasLinkNode* link : canvas->linkItems()) {
                if (!ownLinks.contains(link))
                    others += link->geometryBuildCount();
            }
            return others;
        };
        const qint64 othersBefore = buildCounts();
        const auto bound = [&] {
            QRegion region = view->mapFromScene(editor->sceneBoundingRect()).boundingRect();
            region += view->mapFromScene(item->sceneBoundingRect()).boundingRect();
            for (const CanvasLinkNode* link : std::as_const(ownLinks))
                region += view->mapFromScene(link->sceneBoundingRect()).boundingRect();
            return 2 * regionArea(region.boundingRect().adjusted(-4, -4, 4, 4));
        };

        PaintMeter meter;
        view->viewport()->installEventFilter(&meter);
        std::vector<double> strokes;
        qint64 worstArea = 0;
        qint64 worstBound = 0;
        for (const QChar c : typed) {
            meter.painted = 0;
            QElapsedTimer stroke;
            ORBEL_CALLGRIND_START();
            stroke.start();
            QTest::keyClick(view->viewport(), c.toLatin1());
            QCoreApplication::processEvents();
            strokes.push_back(double(stroke.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("keystroke");
            worstArea = std::max(worstArea, meter.painted);
            worstBound = std::max(worstBound, bound());
        }
        const qint64 othersRebuilt = buildCounts() - othersBefore;

        ORBEL_CALLGRIND_START();
        timer.restart();
        QTest::keyClick(view->viewport(), Qt::Key_Return);
        const double commit = double(timer.nsecsElapsed()) / 1e6;
        ORBEL_CALLGRIND_STOP("commit");
        ORBEL_CALLGRIND_START();
        timer.restart();
        QCoreApplication::processEvents();
        const double commitRepaint = double(timer.nsecsElapsed()) / 1e6;
        ORBEL_CALLGRIND_STOP("repaint after the commit");
        view->viewport()->removeEventFilter(&meter);
        QCOMPARE(edited->title(), QString(oldTitle + typed).simplified());

        std::sort(strokes.begin(), strokes.end());
        const double worst = strokes.back();
        qInfo("map of %d ideas; the edited idea has %lld links", count, qlonglong(ownLinks.size()));
        qInfo("keystroke with its repaint: median %.2f ms, worst %.2f ms (goal <= 4 ms) %s",
              strokes[strokes.size() / 2], worst, worst <= 4.0 ? "met" : "MISSED");
        qInfo("commit: %.2f ms; baseline (model setTitle) %.2f ms; ratio %.2f", commit, baseline,
              baseline > 0 ? commit / baseline : 0.0);
        qInfo("repaint after the commit (the idea, its links and what lies under them): %.2f ms", commitRepaint);
        qInfo("painted area per keystroke: worst %lld px, bound %lld px %s", qlonglong(worstArea),
              qlonglong(worstBound), worstArea <= worstBound ? "within" : "EXCEEDED");
        qInfo("link geometry rebuilt while typing, other than the edited idea's links: %lld %s",
              qlonglong(othersRebuilt), othersRebuilt == 0 ? "(none)" : "TOO MANY");

        view.reset();
        delete canvas;
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchTitleEdit)

#include "bench_titleedit.moc"
