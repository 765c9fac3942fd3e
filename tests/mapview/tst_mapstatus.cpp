// The map's answers to the status-marker commands: the marker the selected
// ideas share, setting one as one step with locked ideas named, the guard
// every change asks, and the status entries of the selection menu.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::Document::Node;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

using Change = std::function<void(MindmapViewImpl*)>;

} // namespace

// Lets the data table of guarded() carry a function as a column. It has to stand at global scope.
Q_DECLARE_METATYPE(Change)

class TestMapStatus : public QObject
{
    Q_OBJECT

private:
    // Owns the view and document the tests work on. The idea and link pointers below are plain
    // ones into that document, set anew by init() and not to be used after cleanup().
    std::unique_ptr<ViewFixture> m_fixture;
    IdeaNode* m_a = nullptr;
    IdeaNode* m_b = nullptr;
    IdeaNode* m_c = nullptr;
    LinkNode* m_link = nullptr;

    MindmapViewImpl* view() const { return m_fixture->view(); }

private slots:
    void init()
    {
        // Comes before the fixture, whose view needs the canvas services. cleanup() goes the other
        // way round: first the fixture, then the singletons.
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
        m_a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        m_b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        m_c = m_fixture->addIdea(QStringLiteral("C"), Vec2D(600, 0));
        m_link = m_fixture->link(m_a, m_b);
        // Adding the ideas and the link may have left undo steps. With the history emptied, the
        // tests can compare the step count with plain 0 and 1.
        m_fixture->clearHistory();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // An answer of -1 means that there is no one marker to report: the ideas differ, as with 2 and
    // 7, or no idea is selected. Links are passed over, so an idea with 5 selected together with a
    // link gives 5. In that row the second idea's 0 is not selected and plays no part.
    void ideaStatus_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("expected");

        QTest::newRow("2 and 2") << 2 << 2 << "ideas" << 2;
        QTest::newRow("2 and 7") << 2 << 7 << "ideas" << -1;
        QTest::newRow("links only") << 2 << 2 << "link" << -1;
        QTest::newRow("an idea and a link") << 5 << 0 << "first and link" << 5;
        QTest::newRow("nothing selected") << 2 << 2 << "none" << -1;
    }
    void ideaStatus()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, selection);
        QFETCH(int, expected);
        // Set on the ideas directly and not through the view, so this test does not depend on
        // setIdeaStatus().
        m_a->setStatus(first);
        m_b->setStatus(second);
        if (selection == QLatin1String("ideas"))
            m_fixture->select({ m_a, m_b });
        else if (selection == QLatin1String("link"))
            m_fixture->select({ m_link });
        else if (selection == QLatin1String("first and link"))
            m_fixture->select({ m_link, m_a });
        else
            m_fixture->select({});

        QCOMPARE(view()->ideaStatus(), expected);
        QCOMPARE(view()->selectedIdeasStatus(), expected);
        // Asks less than the status does: a selection of links alone gives -1 above and yet counts
        // as true here. Only the empty selection is false.
        QCOMPARE(view()->canSetIdeaStatus(), selection != QLatin1String("none"));
    }

    // One step over the unlocked ideas; the locked one keeps its marker and
    // is named once.
    void lockedIdeaIsNamed()
    {
        m_b->setLocked(true);
        // Empties the history again after the lock, so that the count below covers the marker
        // change alone.
        m_fixture->clearHistory();
        // The locked idea stands between two free ones, so stopping at it would leave C without
        // its marker. The link is there to show that it neither gets in the way nor adds a
        // message.
        m_fixture->select({ m_a, m_b, m_link, m_c });
        QSignalSpy log(view(), &MindmapViewImpl::logMessage);

        view()->setIdeaStatus(3);

        QCOMPARE(m_a->status(), 3);
        QCOMPARE(m_b->status(), 0);
        QCOMPARE(m_c->status(), 3);
        // A and C changed, yet there is one step. A single undo() below takes both of them back to
        // 0.
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("set status"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().at(0).toInt(), 2048);
        QVERIFY(log.first().at(1).toString().contains(QStringLiteral("B")));
        m_fixture->stack()->undo();
        QCOMPARE(m_a->status(), 0);
        QCOMPARE(m_c->status(), 0);
    }

    // Every way of setting a marker refuses a view that takes no edits.
    void guarded_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("state");

        // The three ways in are the two setters of the view and the trigger of a menu entry. Each
        // of them asks for marker 4, so guarded() can use the same checks for all.
        const QList<QPair<QString, Change>> changes{
            { QStringLiteral("setIdeaStatus"), [](MindmapViewImpl* v) { v->setIdeaStatus(4); } },
            { QStringLiteral("setSelectedIdeasStatus"), [](MindmapViewImpl* v) { v->setSelectedIdeasStatus(4); } },
            { QStringLiteral("the menu's marker"), [](MindmapViewImpl* v) { v->statusActions().at(4)->trigger(); } },
        };
        // Pairs each way with each of the four states, twelve rows in all, with names such as
        // "setIdeaStatus, read-only".
        for (const auto& [name, change] : changes) {
            for (const QString& state : { QStringLiteral("editable"), QStringLiteral("read-only"),
                                          QStringLiteral("no-edit mode"), QStringLiteral("locked by another key") })
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + state)) << change << state;
        }
    }
    // The editable rows are the counterproof: they show that the same call does set the marker, so
    // an unchanged idea in the other rows comes from the refusal.
    void guarded()
    {
        QFETCH(Change, change);
        QFETCH(QString, state);
        m_fixture->select({ m_a, m_c });
        // The menu is built while the view still takes edits.
        QMenu menu;
        view()->fillSelectionContextMenu(&menu, nullptr, true, false, false);
        // The menu way reads entry 4, so the list needs at least five entries. The menu itself
        // lives to the end of the function and keeps its actions alive until then.
        QVERIFY(view()->statusActions().size() > 4);
        if (state == QLatin1String("read-only"))
            view()->setReadOnly(true);
        else if (state == QLatin1String("no-edit mode"))
            m_fixture->canvas()->setMode(Orbel::MMView::CanvasStateRoot::ReadOnlyMode);
        else if (state == QLatin1String("locked by another key"))
            QVERIFY(m_fixture->document()->lockWithKey(QStringLiteral("someone else")));

        change(view());

        // In the editable state both ideas get marker 4 in one step. In the other three neither
        // changes and the history stays empty.
        const bool editable = state == QLatin1String("editable");
        QCOMPARE(m_a->status() == 4, editable);
        QCOMPARE(m_c->status() == 4, editable);
        QCOMPARE(m_fixture->stack()->count(), editable ? 1 : 0);
    }

    // Only an entry of the last selection menu sets a marker, the one of
    // its place.
    void menuActions()
    {
        m_fixture->select({ m_a });
        // Held by a pointer so that it can be deleted in the middle of the test, after the second
        // menu has been filled.
        auto older = std::make_unique<QMenu>();
        view()->fillSelectionContextMenu(older.get(), nullptr, true, false, false);
        // Copied before the next menu is filled, because statusActions() then gives the entries of
        // the new one. The older menu is still alive, so these pointers stay valid for the call
        // below.
        const QList<QAction*> olderMarkers = view()->statusActions();
        QVERIFY(olderMarkers.size() > 7);
        const int markerCount = int(view()->ideaMapStyle()->ideaStatusMarkerTextList().size());
        QCOMPARE(olderMarkers.size(), markerCount);

        QMenu menu;
        view()->fillSelectionContextMenu(&menu, nullptr, true, false, false);
        // An entry of the menu before, or an action of nobody's: nothing.
        view()->handleSelectedItemsChangeIdeaStatusClicked(olderMarkers.at(7));
        // Carries 7 both as its text and as its data, to show that neither is enough to be taken
        // for a marker entry.
        QAction stranger(QStringLiteral("7"));
        stranger.setData(7);
        view()->handleSelectedItemsChangeIdeaStatusClicked(&stranger);
        view()->handleSelectedItemsChangeIdeaStatusClicked(nullptr);
        QCOMPARE(m_a->status(), 0);
        // A refused action must not leave an empty undo step behind either.
        QCOMPARE(m_fixture->stack()->count(), 0);

        // The current menu's eighth marker: status 7, one step.
        view()->statusActions().at(7)->trigger();
        QCOMPARE(m_a->status(), 7);
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("set status"));

        // The entries go with their menu; the list then names none.
        older.reset();
        QMenu* gone = new QMenu;
        view()->fillSelectionContextMenu(gone, nullptr, true, false, false);
        delete gone;
        // The view may still list entries of a deleted menu, but they have to read as null and not
        // point to actions that are gone.
        for (QAction* marker : view()->statusActions())
            QCOMPARE(marker, nullptr);
    }
};

ORBEL_TEST_MAIN(TestMapStatus)
#include "tst_mapstatus.moc"
