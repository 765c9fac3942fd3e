// The idea a link is drawn from by clicking: once the link tracking from it
// stops, the canvas hears the idea as before (its title-edit endings), and
// only the tracking's own connections to it are gone.
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "core/util/singleton.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"

#include <QApplication>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// How a title edit ends.
enum class Ending { Return, CtrlReturn, Escape, FocusOut };

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestLinkStart : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_fixture->viewport(), Qt::Key(key), modifiers);
    }
    // Link tracking from the idea as a user starts it (the link mode with
    // the idea selected) and stops it (Escape).
    bool trackAndStop(IdeaNode* idea)
    {
        idea->setSelected(true, true);
        canvas()->setMode(CanvasStateRoot::LinkStartMode);
        if (canvas()->linkStartItem() != m_fixture->itemOf(idea))
            return false;
        key(Qt::Key_Escape);
        return !canvas()->hasLinkStartItem() && canvas()->mode() == CanvasStateRoot::NormalMode;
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
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // In focused brainstorming the canvas answers every ending of the link
    // start idea's editor: Return and Ctrl+Return add an idea linked to it,
    // Escape and focus leaving end the brainstorm.
    void titleEditEndingsReachTheCanvas_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("Return") << Ending::Return << 1 << int(CanvasStateRoot::LinkedBrainstormMode);
        QTest::newRow("Ctrl+Return") << Ending::CtrlReturn << 1 << int(CanvasStateRoot::LinkedBrainstormMode);
        QTest::newRow("Escape") << Ending::Escape << 0 << int(CanvasStateRoot::NormalMode);
        QTest::newRow("focus out") << Ending::FocusOut << 0 << int(CanvasStateRoot::NormalMode);
    }
    void titleEditEndingsReachTheCanvas()
    {
        QFETCH(Ending, ending);
        QFETCH(int, added);
        QFETCH(int, modeAfter);
        IdeaNode* start = m_fixture->addIdea(QStringLiteral("Start"), Vec2D(0, 0));
        m_fixture->addIdea(QStringLiteral("Other"), Vec2D(400, 0));
        CanvasIdeaNode* item = m_fixture->itemOf(start);
        m_fixture->centreOn(item->pos());
        QVERIFY(trackAndStop(start));

        // Focused brainstorming from the start idea makes a first idea and
        // opens its editor; that one is closed unheard, as the canvas does
        // while it makes the next idea.
        start->setSelected(true, true);
        canvas()->setMode(CanvasStateRoot::LinkedBrainstormMode);
        QCOMPARE(canvas()->mode(), int(CanvasStateRoot::LinkedBrainstormMode));
        QCOMPARE(canvas()->focusIdeaItem(), item);
        canvas()->setCreatingFocusedIdea(true);
        canvas()->closeAllTitleEditors();
        canvas()->setCreatingFocusedIdea(false);
        const int ideas = canvas()->ideaItemCount();

        item->showTitleEdit();
        QTRY_VERIFY(item->isTitleEditOpen() && item->titleEdit()->hasFocus());
        switch (ending) {
        case Ending::Return:
            key(Qt::Key_Return);
            break;
        case Ending::CtrlReturn:
            key(Qt::Key_Return, Qt::ControlModifier);
            break;
        case Ending::Escape:
            key(Qt::Key_Escape);
            break;
        case Ending::FocusOut:
            canvas()->setFocusItem(nullptr, Qt::TabFocusReason);
            break;
        }
        QVERIFY(!item->isTitleEditOpen());
        QCOMPARE(canvas()->mode(), modeAfter);
        QCOMPARE(canvas()->ideaItemCount(), ideas + added);
        if (added) {
            IdeaNode* made = canvas()->ideaItems().last()->ideaNode();
            QVERIFY(made != start && made->title().isEmpty());
            QCOMPARE(made->parentIdea(0), start);
        }
    }

    // The tracking's own connections go with it: deleting an idea tracked
    // before leaves a later tracking from another idea running.
    void laterTrackingOutlivesAnEarlierStart()
    {
        IdeaNode* first = m_fixture->addIdea(QStringLiteral("First"), Vec2D(0, 0));
        IdeaNode* second = m_fixture->addIdea(QStringLiteral("Second"), Vec2D(400, 0));
        const QUuid firstId = first->id();
        QVERIFY(trackAndStop(first));
        first->setSelected(false, true);
        second->setSelected(true, true);
        canvas()->setMode(CanvasStateRoot::LinkStartMode);
        CanvasIdeaNode* secondItem = m_fixture->itemOf(second);
        QCOMPARE(canvas()->linkStartItem(), secondItem);

        Orbel::Document::deleteIdea(first);
        Orbel::Test::flushDeletes();
        QVERIFY(!canvas()->findCanvasIdea(firstId));
        QCOMPARE(canvas()->linkStartItem(), secondItem);
        QCOMPARE(canvas()->mode(), int(CanvasStateRoot::LinkEndMode));
    }
};

QTEST_MAIN(TestLinkStart)
#include "tst_linkstart.moc"
