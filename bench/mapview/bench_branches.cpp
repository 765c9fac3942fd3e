// Branch visibility on a shown bushy map of 5,000 ideas, each against the
// model doing exactly the same in one operation, in the same run:
// - keeping one branch open two levels down (goal at most 1.5x; a
//   quadratic comparison of every idea with the selection would miss it);
// - hiding the central idea's subtree from the text view, against setting
//   the flags and numbering the headings again once (goal at most 1.5x).
// Timed in processor time.
#include "bench/mapview/mapbench.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"
#include "core/util/singleton.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"

#include <QTest>

using namespace Orbel;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;

namespace {

// Gives the first child that has a down link of its own, passing over leaves and links without a
// target idea, so a second call on the result can go one level deeper. Null when no child
// qualifies.
Document::IdeaNode* firstChild(Document::IdeaNode* idea)
{
    for (Document::LinkNode* link = idea->firstDownLink(0); link; link = idea->nextDownLink(0, link, true)) {
        if (Document::IdeaNode* child = link->toIdea(); child && child->firstDownLink(0))
            return child;
    }
    return nullptr;
}

} // namespace

// The test functions share one map and one view. Each undoes both its view command and its
// baseline, so that the next measurement starts from the same map.
class BenchBranches : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;

    MMView::MindmapViewImpl* view() const { return m_shown.view(); }
    Document::LayeredNode* layers() const { return m_map->document()->documentNode(); }

    // The view commands measured here take no idea as an argument and work from the selection, so
    // whatever was selected before has to go first.
    void selectOnly(Document::IdeaNode* idea)
    {
        layers()->clearSelection();
        idea->setSelected(true, false);
    }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), ideaCount(5000));
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
    }
    void cleanupTestCase()
    {
        // The view goes before the map it shows, and the deferred deletes run while the singletons
        // still exist.
        m_shown.close();
        m_map.reset();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // The view's command has to run first: the ideas it leaves folded are the list that the
    // baseline then folds.
    void keepOneBranchOpen()
    {
        Document::IdeaNode* branch = firstChild(m_map->root());
        Document::IdeaNode* twoDown = branch ? firstChild(branch) : nullptr;
        // Stops here on a map scaled down so far that no such idea exists two levels down.
        QVERIFY(twoDown);
        m_map->document()->clearUndoStack();
        selectOnly(twoDown);
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        view()->collapseEverythingButSubtreeIdeas();
        // Inside the timing, so that work the command has queued is counted too; the baseline does
        // the same.
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("view keeps one branch open");
        const double measured = double(timer.elapsed());
        // Must be gathered before the undo, which opens these ideas again, and after the time is
        // taken, so that the walk isn't counted.
        QList<Document::IdeaNode*> folded;
        for (Document::IdeaNode* idea : m_map->ideas()) {
            if (idea->isCollapsed(0))
                folded.append(idea);
        }
        m_map->stack()->undo();
        QCoreApplication::processEvents();

        timer.start();
        ORBEL_CALLGRIND_START();
        {
            // The inner block destroys the operation handle before endCanvasUpdate, so the canvas
            // update stays open around the whole operation.
            view()->beginCanvasUpdate();
            const OrbelUtil::OperationHandle operation = layers()->startOperation(QStringLiteral("collapse"));
            for (Document::IdeaNode* idea : std::as_const(folded))
                idea->setCollapsed(0, true);
        }
        view()->endCanvasUpdate();
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("model folds the same ideas");
        const double baseline = double(timer.elapsed());
        m_map->stack()->undo();
        qInfo("%lld ideas folded", qint64(folded.size()));
        // With a baseline of 40 ms, for example, the goal of 1.5 allows the view 60 ms.
        Orbel::Bench::reportAgainstBaseline("keep one branch open", measured, baseline, 1.5);
    }

    void hideFromTheTextView()
    {
        Document::IdeaNode* root = m_map->root();
        m_map->document()->clearUndoStack();
        selectOnly(root);
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        view()->hideSelectedItemsInTextView();
        QCoreApplication::processEvents();
        const double measured = double(timer.elapsed());
        m_map->stack()->undo();
        QCoreApplication::processEvents();

        timer.start();
        {
            view()->beginCanvasUpdate();
            const OrbelUtil::OperationHandle operation = layers()->startOperation(QStringLiteral("hide"));
            for (Document::IdeaNode* idea = root; idea; idea = idea->adjacentIdeaInTree(0, root, true))
                idea->setShowInTextView(0, false);
            // A second walk, once every flag is set, numbers each heading once instead of again
            // after each change.
            for (Document::IdeaNode* idea = root; idea; idea = idea->adjacentIdeaInTree(0, nullptr, true))
                idea->updateHeadingId(0);
        }
        view()->endCanvasUpdate();
        QCoreApplication::processEvents();
        const double baseline = double(timer.elapsed());
        // The time is already taken, so this undo counts in neither figure.
        m_map->stack()->undo();
        Orbel::Bench::reportAgainstBaseline("hide a central idea's subtree from the text view", measured, baseline,
                                            1.5);
    }
};

ORBEL_TEST_MAIN(BenchBranches)
#include "bench_branches.moc"
