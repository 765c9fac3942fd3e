// Ending a brainstorm on its empty idea takes that idea back by undoing the
// step that made it, without the tree repair the program's own undo runs
// after each step. The map must be left exactly as it was before the idea
// came: every idea's place, order and heading number, and a forced repair
// afterwards finds nothing to change.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

class TestBrainstormUndo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    QList<IdeaNode*> m_ideas;

    Canvas* canvas() const { return m_fixture->canvas(); }

    // Place, order and heading number of every idea of the map, by title.
    QStringList state() const
    {
        QStringList lines;
        for (IdeaNode* idea : m_ideas) {
            const Vec2D at = idea->position(0);
            lines << QStringLiteral("%1 at %2,%3 order %4 number %5")
                         .arg(idea->title())
                         .arg(at.x)
                         .arg(at.y)
                         .arg(idea->priority(0))
                         .arg(idea->headingId(0).toString());
        }
        return lines;
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        m_fixture->view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->view()));
    }
    void cleanup()
    {
        m_ideas.clear();
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    void endingTakesTheIdeaBack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("arrange");
        QTest::newRow("brainstorm") << int(CanvasStateRoot::BrainstormMode) << false;
        QTest::newRow("brainstorm, arranging") << int(CanvasStateRoot::BrainstormMode) << true;
        QTest::newRow("linked") << int(CanvasStateRoot::LinkedBrainstormMode) << false;
        QTest::newRow("linked, arranging") << int(CanvasStateRoot::LinkedBrainstormMode) << true;
    }
    void endingTakesTheIdeaBack()
    {
        QFETCH(int, mode);
        QFETCH(bool, arrange);
        // A parent with three numbered children; the middle child has one
        // of its own, so numbers run below more than one level.
        IdeaNode* parent = m_fixture->addIdea(QStringLiteral("P"), Vec2D(0, 0));
        parent->setSubtreeLayout(0, Orbel::Global::Enums::LeftToRight, true);
        m_ideas << parent;
        const QStringList titles{ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        for (int i = 0; i < titles.size(); ++i) {
            IdeaNode* child = m_fixture->addIdea(titles.at(i), Vec2D(300, -150 + 150 * i));
            m_fixture->link(parent, child);
            m_ideas << child;
        }
        IdeaNode* grandchild = m_fixture->addIdea(QStringLiteral("b1"), Vec2D(600, 0));
        m_fixture->link(m_ideas.at(2), grandchild);
        m_ideas << grandchild;
        m_fixture->stack()->afterUndoRedo();
        m_fixture->centreOn(QPointF(300, 0));
        m_fixture->clearHistory();
        canvas()->setAutoArrange(arrange);
        const QStringList before = state();

        parent->setSelected(true, true);
        const int items = canvas()->ideaItemCount();
        canvas()->setMode(mode);
        QCOMPARE(canvas()->ideaItemCount(), items + 1);
        IdeaNode* made = canvas()->ideaItems().last()->ideaNode();
        QVERIFY(made && made->title().isEmpty() && !m_ideas.contains(made));
        const QUuid madeId = made->id();

        canvas()->setMode(CanvasStateRoot::NormalMode);
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->layers()->findDescendantById(madeId), 2000);
        QCOMPARE(canvas()->ideaItemCount(), items);
        QCOMPARE(state(), before);
        m_fixture->stack()->afterUndoRedo();
        QCOMPARE(state(), before);
    }
};

QTEST_MAIN(TestBrainstormUndo)
#include "tst_brainstormundo.moc"
