// What single ideas hold and are: the required word count through its
// dialog, tasks done, splitting a text idea into its paragraphs, converting
// an idea's kind, exploding the map, and the guard every change asks.
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

// Counts the nodes the child iterator yields that linkNodeCast() accepts, so ideas and other node
// kinds are passed over. The layers pointer is dereferenced straight away and must not be null.
int linkCount(Orbel::Document::LayeredNode* layers)
{
    int count = 0;
    for (Orbel::Document::NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
        if (Orbel::Document::linkNodeCast(it.currentNode()))
            ++count;
    }
    return count;
}

// Finds the dialog by search, because the view hands back no pointer to it. Visibility is part of
// the test: a dialog that is closed but not yet deleted is still a top-level widget, and must
// count as gone. Returns null when none is shown.
QInputDialog* shownInputDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QInputDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

using Command = std::function<void(MindmapViewImpl*)>;

} // namespace

// QTest keeps column values in QVariant, so the function type must be declared as a metatype
// before addColumn and QFETCH can use it. The macro has to stand at global scope, hence its place
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)

class TestMapContent : public QObject
{
    Q_OBJECT

private:
    // Holds a new fixture for each data row, so no undo step or selection carries over. Null
    // outside the span from init() to cleanup(), and the two helpers below dereference it
    // unchecked.
    std::unique_ptr<ViewFixture> m_fixture;

    MindmapViewImpl* view() const { return m_fixture->view(); }
    QString undoText() const { return m_fixture->stack()->undoText(); }

private slots:
    // QTest calls this before every test function, and again for each row of a data-driven one.
    // The services are made before the fixture, and cleanup() goes the other way round.
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
    }
    // Runs after a failed check too, when a test may have returned early with its dialog still
    // open. Such a dialog would otherwise be found by shownInputDialog() in the next test.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(window))
                window->close();
        }
        // The fixture goes before the singletons, so that nothing it owns is torn down after them.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void requiredWordCountDialog_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1500 and Return") << "1500" << 1500 << true;
        // Empty keys stand for cancelling: the test presses Escape instead of typing, and expects
        // a count of 0, no word count display and no undo step.
        QTest::newRow("Escape") << "" << 0 << false;
    }
    void requiredWordCountDialog()
    {
        QFETCH(QString, keys);
        QFETCH(int, count);
        QFETCH(bool, shown);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Essay"), Vec2D(0, 0));
        m_fixture->clearHistory();
        m_fixture->select({ idea });

        // The call must return while the dialog is still open, since the lines after it find the
        // dialog and send it keys. A blocking exec() would stop the test here.
        view()->enterRequiredWordCount();
        QInputDialog* dialog = shownInputDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Required Number of Words"));
        auto* spin = dialog->findChild<QSpinBox*>();
        QVERIFY(spin);
        // This limit is matched by requiredWordCountNeedsOneIdea(), where 100000000, one more than
        // the maximum, is refused.
        QCOMPARE(spin->maximum(), 99999999);
        if (keys.isEmpty()) {
            QTest::keyClick(spin, Qt::Key_Escape);
        } else {
            // Selecting the old value makes the typed digits replace it. Without this, 1500 would
            // be added to the text already in the box.
            spin->selectAll();
            QTest::keyClicks(spin, keys);
            QTest::keyClick(spin, Qt::Key_Return);
        }
        // Keeps the event loop running until the dialog is hidden, so the checks below don't
        // depend on it closing within the key press.
        QTRY_VERIFY(!shownInputDialog());
        QCOMPARE(idea->requiredWordCount(0), count);
        QCOMPARE(view()->showWordCount(), shown);
        QCOMPARE(m_fixture->stack()->count(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(undoText(), QStringLiteral("Set Required Word Count"));
    }

    // Covers both refusals: two selected ideas open no dialog and ignore the setter, and with one
    // idea selected the values just outside 0 to 99999999 are ignored. The empty undo stack shows
    // that B was left alone as well.
    void requiredWordCountNeedsOneIdea()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        m_fixture->clearHistory();
        m_fixture->select({ a, b });
        view()->enterRequiredWordCount();
        QVERIFY(!shownInputDialog());
        view()->setSelectedIdeaRequiredWordCount(10);
        m_fixture->select({ a });
        view()->setSelectedIdeaRequiredWordCount(-1);
        view()->setSelectedIdeaRequiredWordCount(100000000);
        QCOMPARE(a->requiredWordCount(0), 0);
        QCOMPARE(m_fixture->stack()->count(), 0);
    }

    void taskDone()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        // The locked idea is expected to be marked done along with the other: a lock doesn't hold
        // back the task state.
        b->setLocked(true);
        m_fixture->clearHistory();
        m_fixture->select({ a, b });
        view()->taskDoneItems();
        QCOMPARE(undoText(), QStringLiteral("set task done"));
        QVERIFY(a->taskDone());
        QVERIFY(b->taskDone());
        view()->taskUndoneItems();
        QCOMPARE(undoText(), QStringLiteral("unset task done"));
        QVERIFY(!a->taskDone());
    }

    // "A", an empty paragraph and "B": two child ideas, the body emptied,
    // one step that undoes it all.
    void splitIdea()
    {
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Notes"), Vec2D(0, 0));
        idea->setText(QStringLiteral("<p>Alpha</p><p></p><p><b>Beta</b></p>"));
        IdeaNode* single = m_fixture->addIdea(QStringLiteral("One"), Vec2D(600, 0));
        single->setText(QStringLiteral("<p>Only one</p>"));
        IdeaNode* parent = m_fixture->addIdea(QStringLiteral("Parent"), Vec2D(0, 600));
        parent->setText(QStringLiteral("<p>C</p><p>D</p>"));
        m_fixture->link(parent, m_fixture->addIdea(QStringLiteral("Child"), Vec2D(0, 800)));
        m_fixture->clearHistory();
        // Taken after all four ideas exist and before the split, so the single undo at the end
        // must bring the map back to this number.
        const int before = m_fixture->ideas().size();
        m_fixture->select({ idea, single, parent });

        view()->splitIdeas();

        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(undoText(), QStringLiteral("split idea"));
        QList<IdeaNode*> made;
        for (IdeaNode* other : m_fixture->ideas()) {
            // An idea at the top has no uplink, so the pointer is tested before its source is
            // read. Only children of the first idea are gathered; Parent's existing child is
            // passed over.
            if (other->upLink(0) && other->upLink(0)->fromIdea() == idea)
                made.append(other);
        }
        QCOMPARE(made.size(), 2);
        QStringList bodies;
        for (const IdeaNode* part : std::as_const(made)) {
            // Comparing plain text keeps the check free of the HTML around each part, such as the
            // bold tag on Beta.
            QTextDocument body;
            body.setHtml(part->text());
            bodies.append(body.toPlainText());
            QVERIFY(!part->showTitleInTextView(0));
        }
        // Sorted so that the result doesn't depend on the order in which ideas() lists the new
        // children.
        bodies.sort();
        QCOMPARE(bodies, QStringList({ "Alpha", "Beta" }));
        QTextDocument emptied;
        emptied.setHtml(idea->text());
        QVERIFY(emptied.toPlainText().isEmpty());
        m_fixture->stack()->undo();
        QCOMPARE(m_fixture->ideas().size(), before);
    }

    void convertKind_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("step");
        QTest::newRow("image to text") << int(Kinds::Image) << int(Kinds::Text) << "convert idea from Image to Text";
        // An empty step name marks a conversion that must be refused, leaving the kind and the
        // undo stack as they were.
        QTest::newRow("text to image") << int(Kinds::Text) << int(Kinds::Image) << "";
    }
    void convertKind()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, step);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Idea"), Vec2D(0, 0), from);
        QVERIFY(idea);
        m_fixture->clearHistory();
        m_fixture->select({ idea });

        // An action without a whole number converts nothing.
        QAction stray;
        stray.setData(QStringLiteral("text"));
        connect(&stray, &QAction::triggered, view(), &MindmapViewImpl::onConvertSelectedItemsTriggered);
        stray.trigger();
        QCOMPARE(m_fixture->stack()->count(), 0);

        QAction action;
        // The wanted kind travels in the action's data, as triggered() itself carries only the
        // checked flag. The stray action above left no step, so a count of 1 below can only come
        // from this one.
        action.setData(to);
        connect(&action, &QAction::triggered, view(), &MindmapViewImpl::onConvertSelectedItemsTriggered);
        action.trigger();
        if (step.isEmpty()) {
            QCOMPARE(m_fixture->stack()->count(), 0);
            QCOMPARE(idea->ideaType(), from);
            return;
        }
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(undoText(), step);
        QCOMPARE(idea->ideaType(), to);
    }

    // The selected ideas stay; every link goes in one step that undo
    // brings back with the positions.
    void explodeDeletesLinksOnly()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        IdeaNode* c = m_fixture->addIdea(QStringLiteral("C"), Vec2D(0, 300));
        m_fixture->link(a, b);
        m_fixture->link(a, c);
        m_fixture->clearHistory();
        // C is left out of the selection, yet its link from A must go too: the count falls from 2
        // to 0, and undo brings it back to 2.
        m_fixture->select({ a, b });
        // A copy made before the map changes, to compare with C's position after undo.
        const Vec2D where = c->position(0);
        // A fixed seed, set before explode() is called, keeps the run repeatable.
        view()->setExplodeSeed(7);

        view()->explode();

        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(undoText(), QStringLiteral("explode"));
        QCOMPARE(m_fixture->ideas().size(), 3);
        QCOMPARE(linkCount(m_fixture->layers()), 0);
        m_fixture->stack()->undo();
        QCOMPARE(linkCount(m_fixture->layers()), 2);
        QCOMPARE(c->position(0).x, where.x);
        QCOMPARE(c->position(0).y, where.y);
    }

    // Every change of the document refuses a view that takes no edits:
    // read-only, the no-edit mode, or a document another key holds.
    void guardedCommands_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("state");

        // Each lambda binds its own arguments, so commands of different shapes fit one column.
        const QList<QPair<QString, Command>> commands{
            { QStringLiteral("collapse"), [](MindmapViewImpl* v) { v->collapseSubtreeIdeas(); } },
            { QStringLiteral("text view"), [](MindmapViewImpl* v) { v->hideSelectedItemsInTextView(); } },
            { QStringLiteral("split"), [](MindmapViewImpl* v) { v->splitIdeas(); } },
            { QStringLiteral("word count"), [](MindmapViewImpl* v) { v->setSelectedIdeaRequiredWordCount(5); } },
            { QStringLiteral("explode"), [](MindmapViewImpl* v) { v->explode(); } },
            { QStringLiteral("grid"), [](MindmapViewImpl* v) { v->setGridLineWidth(4); } },
            { QStringLiteral("background"), [](MindmapViewImpl* v) { v->setCanvasBackgroundColor(Qt::red); } },
            { QStringLiteral("snap"), [](MindmapViewImpl* v) { v->setSnapToGrid(true); } },
        };
        // Crosses eight commands with four states into 32 rows. The row name starts with the
        // command's name, which guardedCommands() reads back to choose the selection.
        for (const auto& [name, command] : commands) {
            for (const QString& state : { QStringLiteral("editable"), QStringLiteral("read-only"),
                                          QStringLiteral("no-edit mode"), QStringLiteral("locked by another key") })
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + state)) << command << state;
        }
    }
    void guardedCommands()
    {
        QFETCH(Command, command);
        QFETCH(QString, state);
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        // Two paragraphs give the split something to do, and C below B gives the collapse a branch
        // to work on.
        a->setText(QStringLiteral("<p>One</p><p>Two</p>"));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        m_fixture->link(b, m_fixture->addIdea(QStringLiteral("C"), Vec2D(300, 300)));
        m_fixture->clearHistory();
        // The word count takes exactly one idea; the others change B's
        // branch too.
        if (QByteArray(QTest::currentDataTag()).startsWith("word count"))
            m_fixture->select({ a });
        else
            m_fixture->select({ a, b });
        // The state is set only after the map is built, its history cleared and the ideas
        // selected, so the setup itself runs on a view that still takes edits.
        if (state == QLatin1String("read-only"))
            view()->setReadOnly(true);
        else if (state == QLatin1String("no-edit mode"))
            m_fixture->canvas()->setMode(Orbel::MMView::CanvasStateRoot::ReadOnlyMode);
        else if (state == QLatin1String("locked by another key"))
            QVERIFY(m_fixture->document()->lockWithKey(QStringLiteral("someone else")));
        const int ideas = m_fixture->ideas().size();

        command(view());

        // The editable row is the control: the same command on the same map must leave a step
        // there, so an empty stack in the other three rows is due to the state and not to a
        // command with nothing to do.
        const bool editable = state == QLatin1String("editable");
        QCOMPARE(m_fixture->stack()->count() > 0, editable);
        if (!editable)
            QCOMPARE(m_fixture->ideas().size(), ideas);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class, as the last
// line does; without it the meta-object is undefined at link time.
ORBEL_TEST_MAIN(TestMapContent)
#include "tst_mapcontent.moc"
