// Sticky mode: ideas dragged onto an idea are linked under it in one step,
// before the last child of a list, and the deeper of the two is collapsed.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QApplication>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The titles of the idea's children in their row's order.
QStringList childTitles(const IdeaNode* idea, int layer)
{
    QStringList titles;
    for (LinkNode* link = idea->firstDownLink(layer); link; link = idea->nextDownLink(layer, link, true)) {
        if (const IdeaNode* child = link->toIdea())
            titles.append(child->title());
    }
    return titles;
}

} // namespace

class TestStickyDrop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // A dragged lone idea dropped onto the root of a list goes under it
    // before the former last child; the dragged idea, now the deeper one,
    // is collapsed and the root remembered for the arrangement. Undo gives
    // back the links and the collapse flag.
    void stickOntoListRoot()
    {
        IdeaNode* root = m_fixture->addIdea(QStringLiteral("Root"), Vec2D(0, 0));
        IdeaNode* first = m_fixture->addIdea(QStringLiteral("First"), Vec2D(200, -100));
        IdeaNode* last = m_fixture->addIdea(QStringLiteral("Last"), Vec2D(200, 100));
        m_fixture->link(root, first);
        m_fixture->link(root, last);
        root->setSubtreeLayout(0, int(Orbel::Global::Enums::SimpleListRight), true);
        IdeaNode* dragged = m_fixture->addIdea(QStringLiteral("Dragged"), Vec2D(-300, 150));
        m_fixture->centreOn(QPointF(0, 0));
        QCOMPARE(childTitles(root, 0), QStringList({ "First", "Last" }));
        m_fixture->clearHistory();
        canvas()->setMode(CanvasStateRoot::StickyMode);

        m_fixture->click(m_fixture->viewPoint(dragged));
        m_fixture->drag(m_fixture->viewPoint(dragged), m_fixture->viewPoint(root), 8);

        QCOMPARE(childTitles(root, 0), QStringList({ "First", "Dragged", "Last" }));
        QVERIFY(dragged->isCollapsed(0));
        QVERIFY(!root->isCollapsed(0));
        QCOMPARE(canvas()->stickyIdeaIds(), QList<QUuid>({ root->id() }));
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("stick ideas together"));

        const int steps = m_fixture->stack()->count();
        m_fixture->stack()->undo();
        // The move of the drag is a step of its own before the sticking.
        QCOMPARE(m_fixture->stack()->index(), steps - 1);
        QCOMPARE(childTitles(root, 0), QStringList({ "First", "Last" }));
        QVERIFY(!dragged->isCollapsed(0));
        m_fixture->stack()->redo();
        QStringList redone = childTitles(root, 0);
        redone.sort();
        QCOMPARE(redone, QStringList({ "Dragged", "First", "Last" }));
        QVERIFY(dragged->isCollapsed(0));
    }

};

QTEST_MAIN(TestStickyDrop)
#include "tst_stickydrop.moc"
