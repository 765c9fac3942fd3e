/*
 * Exercises a document's undo stack along two routes: operations pushed through a node, and
 * histories parsed from XML and handed to readHistory(), which applies the operations as it reads
 * them. Results are judged from outside, by the stack's index, count and offered texts and by the
 * titles left on nodes. Operations that do nothing, called markers here, may sit between real
 * steps, so several tests tell a move of the index from a step the user sees. CountingOp keeps its
 * tallies in static members, which ties the tests to the reset in init().
 */
#include "core/uiutil/guivaluetext.h"
#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodenameop.h"
#include "model/ops/nodenopop.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::addChild;
using Orbel::Test::CountingOp;
using Orbel::Test::DocumentFixture;

namespace {

// A NodeNameOp element for the node, giving it the title when applied.
QString nameOp(const DocumentFixture& fixture, const Node* node, const QString& title)
{
    // The title goes into the attribute unescaped, so it must hold no quote, ampersand or angle
    // bracket. Passing the three values to one arg() call keeps a "%1" inside a title from being
    // replaced in turn.
    return QStringLiteral("<NodeNameOp docid=\"%1\" nodeid=\"%2\" val=\"%3\"/>")
        .arg(Orbel::UIUtil::toString(fixture.document()->uuid()), Orbel::UIUtil::toString(node->id()), title);
}

// Text that is not well-formed XML gives a null element instead of a failure, so a test whose
// input is complicated checks isNull() before it reads the history.
QDomElement parsed(QDomDocument& dom, const QString& text)
{
    if (!dom.setContent(text))
        return QDomElement();
    return dom.documentElement();
}

// Zero or fewer times gives an empty string.
QString repeated(const QString& text, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

class TestUndoStack : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // The counts are static and would carry over from the previous test, while the tests
        // compare them with exact numbers.
        CountingOp::resetCounts();
    }
    void cleanup()
    {
        // Objects waiting for deletion go first, while the singletons still exist; the other way
        // round their destructors would run after the registry is gone.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // In the commands column "M" stands for a marker and any other letter for a title operation
    // named by that letter. Undo and redo are both tried from the position in the index column, so
    // the two result columns are independent of each other.
    void markersAreSteppedOver_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<QString>("redoText");
        QTest::addColumn<int>("indexAfterUndo");
        QTest::addColumn<int>("indexAfterRedo");
        // From 2, undo passes the marker in slot 1 and takes back A in slot 0, so the index drops
        // by two. Redo has nothing left and stays at 2.
        QTest::newRow("[A, marker] at 2") << "A,M" << 2 << "A" << "" << 0 << 2;
        // One redo applies A and takes the marker behind it along, from 0 to 2.
        QTest::newRow("[A, marker] at 0") << "A,M" << 0 << "" << "A" << 0 << 2;
        // A marker with nothing before it is no step: no name, no undo.
        QTest::newRow("[marker] at 1") << "M" << 1 << "" << "" << 1 << 1;
        // The text offered is already A's, but a redo that starts on a marker ends right behind
        // it, at 1. The row with A, marker, B at 1 goes to 2 for the same reason.
        QTest::newRow("[marker, A] at 0") << "M,A" << 0 << "" << "A" << 0 << 1;
        QTest::newRow("[marker, A] at 1") << "M,A" << 1 << "" << "A" << 1 << 2;
        // Undo stops as soon as B is taken back. The marker before it stays on the done side until
        // the next undo, which is the case of the following row.
        QTest::newRow("[A, marker, B] at 3") << "A,M,B" << 3 << "B" << "" << 2 << 3;
        QTest::newRow("[A, marker, B] at 2") << "A,M,B" << 2 << "A" << "B" << 0 << 3;
        QTest::newRow("[A, marker, B] at 1") << "A,M,B" << 1 << "A" << "B" << 0 << 2;
        QTest::newRow("[A, B, marker] at 1") << "A,B,M" << 1 << "A" << "B" << 0 << 3;
    }

    void markersAreSteppedOver()
    {
        QFETCH(QString, commands);
        QFETCH(int, index);
        QFETCH(QString, undoText);
        QFETCH(QString, redoText);
        QFETCH(int, indexAfterUndo);
        QFETCH(int, indexAfterRedo);
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        DocumentUndoStack* stack = fixture.stack();
        for (const QString& command : commands.split(QLatin1Char(','))) {
            if (command == QLatin1String("M")) {
                node->pushOp(new NodeNopOp(node), true);
            } else {
                auto* op = new NodeNameOp(node, command);
                // Replaces the operation's own text with the letter, so that undoText() and
                // redoText() tell which command is meant.
                op->setText(command);
                node->pushOp(op, true);
            }
        }
        // The plain steps of the base class reach the index one by one.
        while (stack->index() > index)
            stack->Orbel::OpMan::UndoStack::undo();

        QCOMPARE(stack->undoText(), undoText);
        QCOMPARE(stack->redoText(), redoText);
        // Every step the user is offered has a name.
        QCOMPARE(stack->canUndo(), !undoText.isEmpty());
        QCOMPARE(stack->canRedo(), !redoText.isEmpty());
        stack->undo();
        QCOMPARE(stack->index(), indexAfterUndo);
        // Climbs back to the starting index with the base class's single steps, so that redo is
        // tried from the same place as undo was. If undo did not move, the loop does nothing.
        while (stack->index() < index)
            stack->Orbel::OpMan::UndoStack::redo();
        stack->redo();
        QCOMPARE(stack->index(), indexAfterRedo);
        QVERIFY(!stack->isBusy());
    }

    // The two titles inside the UndoCommand element must count as one command named after the
    // group. A single undo then leads from "two" past "one" back to "start", which shows that both
    // members were taken back.
    void groupBecomesOneStep()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("start"));
        QDomDocument dom;
        const QDomElement history = parsed(dom, QStringLiteral("<history count=\"2\" index=\"2\">"
                                                               "<UndoCommand name=\"two titles\">%1%2</UndoCommand>"
                                                               "</history>")
                                                    .arg(nameOp(fixture, node, QStringLiteral("one")),
                                                         nameOp(fixture, node, QStringLiteral("two"))));

        QVERIFY(fixture.stack()->readHistory(history));

        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("two titles"));
        QCOMPARE(node->title(), QStringLiteral("two"));
        fixture.stack()->undo();
        QCOMPARE(node->title(), QStringLiteral("start"));
    }

    void unregisteredElementIsSkipped()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("start"));
        QDomDocument dom;
        // Between the two operations stand a comment, bare text and an unknown element. Only the
        // unknown element causes a warning, and none of the three ends the reading or takes a
        // place on the stack.
        const QDomElement history = parsed(dom, QStringLiteral("<history>%1<!-- note -->text<NoSuchOp/>%2</history>")
                                                    .arg(nameOp(fixture, node, QStringLiteral("one")),
                                                         nameOp(fixture, node, QStringLiteral("two"))));
        // The warning names the tag in lower case. Qt Test fails a test whose announced message
        // never arrives, so this line also checks that the warning is given, and it has to come
        // before the read.
        QTest::ignoreMessage(QtWarningMsg, "DocumentUndoStack::readRecursive() failed to create nosuchop");

        QVERIFY(fixture.stack()->readHistory(history));

        QCOMPARE(fixture.stack()->count(), 2);
        QCOMPARE(node->title(), QStringLiteral("two"));
    }

    // An operation that cannot read itself is left out: kept, it would replay
    // something other than was stored. A creation without its child's id
    // adds a node on every redo that no undo removes, and so does a deletion
    // whose undo creates nodes outside the child it deletes; a group that
    // loses a member stays one step.
    void unreadableOperationsAreLeftOut()
    {
        DocumentFixture fixture;
        Node* document = fixture.document()->documentNode();
        QVERIFY(document);
        const QString title = document->title();
        // The stored text carries placeholders for the ids, filled in here so that its operations
        // address this fixture's document and document node.
        const QString text = Orbel::Test::modelFixtureText(QStringLiteral("history-unreadable.xml"))
                                 .replace(QStringLiteral("{doc}"), Orbel::UIUtil::toString(fixture.document()->uuid()))
                                 .replace(QStringLiteral("{document}"), Orbel::UIUtil::toString(document->id()));
        QDomDocument dom;
        const QDomElement history = parsed(dom, text);
        QVERIFY(!history.isNull());
        const int before = fixture.root()->countDescendants(1);
        // Each ignoreMessage() call accounts for one message, so the loop bounds are the expected
        // numbers: three creations left out, two complaints about a creation outside the deleted
        // child, and three deletions left out.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, "DocumentUndoStack::readRecursive() skipped nodecreatechildop: it could not be read");
        for (int i = 0; i < 2; ++i)
            QTest::ignoreMessage(QtWarningMsg, "NodeDeleteChildOp::readDom() found a creation outside the deleted child");
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, "DocumentUndoStack::readRecursive() skipped nodedeletechildop: it could not be read");

        QVERIFY(fixture.stack()->readHistory(history));

        DocumentUndoStack* stack = fixture.stack();
        // What survives is the group "two ideas", which adds one descendant, and above it the
        // renaming of the document node.
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->command(0)->text(), QStringLiteral("two ideas"));
        QCOMPARE(fixture.root()->countDescendants(1), before + 1);
        QCOMPARE(document->title(), QStringLiteral("renamed"));
        // The first undo takes back only the title, so the count stays at before + 1; the second
        // removes the node. The second cycle is there for leftovers: a node that redo adds and
        // undo does not remove would push the count above these values.
        for (int cycle = 1; cycle <= 2; ++cycle) {
            stack->undo();
            QCOMPARE(document->title(), title);
            QCOMPARE(fixture.root()->countDescendants(1), before + 1);
            stack->undo();
            QCOMPARE(fixture.root()->countDescendants(1), before);
            QVERIFY(!stack->canUndo());
            stack->redo();
            QCOMPARE(fixture.root()->countDescendants(1), before + 1);
            stack->redo();
            QCOMPARE(fixture.root()->countDescendants(1), before + 1);
            QCOMPARE(document->title(), QStringLiteral("renamed"));
            QVERIFY(!stack->canRedo());
        }
    }

    // A numeric id attribute outranks the tag name, and an id that is no number leaves the choice
    // to the name. The tags here contradict their ids on purpose.
    void idAttributeChoosesTheClass()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("start"));
        QDomDocument dom;
        const QDomElement history = parsed(
            dom, QStringLiteral("<history><NodeStateOp id=\"2\" docid=\"%1\" nodeid=\"%2\" val=\"by id\"/>"
                                "<undocommand id=\"0\" docid=\"%1\" nodeid=\"%2\"/>"
                                "<NodeNameOp id=\"x\" docid=\"%1\" nodeid=\"%2\" val=\"by name\"/></history>")
                     .arg(Orbel::UIUtil::toString(fixture.document()->uuid()), Orbel::UIUtil::toString(node->id())));

        fixture.stack()->readHistory(history);

        QCOMPARE(fixture.stack()->count(), 3);
        // The element is tagged as a group, yet its id of 0 makes it a marker.
        QVERIFY(DocumentUndoStack::isMarker(fixture.stack()->command(1)));
        QCOMPARE(node->title(), QStringLiteral("by name"));
        // Had the first element been read by its tag, it would have been a state operation and not
        // a title change. The unchanged state and the title "by id" after the undo show that the
        // id decided.
        QCOMPARE(node->state(), int(Node::Active));
        fixture.stack()->undo();
        QCOMPARE(node->title(), QStringLiteral("by id"));
    }

    // Three different readers recurse into nested elements, and each stops at 64 levels with a
    // warning of its own; the rows reach them one at a time.
    void deepNestingIsCut_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("warning");
        QTest::newRow("groups") << "<undocommand name=\"g\">" << "</undocommand>"
                                << "DocumentUndoStack::readRecursive() skipped groups nested deeper than 64 levels";
        QTest::newRow("deletions") << "<NodeDeleteChildOp docid=\"\" nodeid=\"\" childid=\"\">" << "</NodeDeleteChildOp>"
                                   << "NodeDeleteChildOp::readDom() skipped operations nested deeper than 64 levels";
        QTest::newRow("search for docid") << "<wrapper>" << "</wrapper>"
                                          << "DocumentOp::readDom() skipped content nested deeper than 64 levels";
    }

    void deepNestingIsCut()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, warning);
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("start"));
        // 200 levels is well past the limit of 64, with a single operation at the innermost point.
        QString deep = repeated(open, 200) + QStringLiteral("<NodeNopOp docid=\"\" nodeid=\"\"/>")
            + repeated(close, 200);
        // A wrapper is not an operation by itself. Enclosed in a NodeNopOp without a docid
        // attribute, it becomes content that the operation searches for its docid, which is the
        // recursion this row is after.
        if (open == QLatin1String("<wrapper>"))
            deep = QStringLiteral("<NodeNopOp>") + deep + QStringLiteral("</NodeNopOp>");
        QDomDocument dom;
        const QDomElement history = parsed(dom, QStringLiteral("<history>%1%2</history>")
                                                    .arg(deep, nameOp(fixture, node, QStringLiteral("after"))));
        QVERIFY(!history.isNull());
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

        fixture.stack()->readHistory(history);

        // The title operation follows the deep element as its sibling, so reading went on after
        // the cut and did not give up the whole history.
        QCOMPARE(node->title(), QStringLiteral("after"));
        QVERIFY(!fixture.stack()->isBusy());
    }

    void inactiveStackNeitherAppliesNorKeeps()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("kept"));
        DocumentUndoStack* stack = fixture.stack();
        node->setTitle(QStringLiteral("done"));
        stack->setActive(false);
        // Attached after setActive(false), so that only signals from the calls below are counted.
        QSignalSpy changed(stack, &DocumentUndoStack::changed);

        // The caller hands over the operation for good: an inactive stack destroys it without
        // applying it, hence redone 0 and destroyed 1 below.
        node->pushOp(new CountingOp(node, 0x4000), true);
        node->setTitle(QStringLiteral("ignored"));
        stack->undo();
        stack->beginMacro(QStringLiteral("macro"));
        stack->endMacro();

        QCOMPARE(CountingOp::redone, 0);
        QCOMPARE(CountingOp::destroyed, 1);
        QCOMPARE(stack->count(), 1);
        QCOMPARE(node->title(), QStringLiteral("done"));
        // Undo is not available while the stack is inactive, although the recorded step and its
        // text are still there. Activating the stack makes the same step usable again.
        QVERIFY(!stack->canUndo());
        QCOMPARE(stack->undoText(), QStringLiteral("change title"));
        QCOMPARE(changed.count(), 0);

        stack->setActive(true);
        QVERIFY(stack->canUndo());
        stack->undo();
        QCOMPARE(node->title(), QStringLiteral("kept"));
    }

    // While recording is paused, operations take effect but are dropped at once. A group opened
    // before the pause stays open across it and collects what follows, here only the title
    // "grouped".
    void pausedRecordingAppliesWithoutKeeping()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("kept"));
        DocumentUndoStack* stack = fixture.stack();
        node->setTitle(QStringLiteral("recorded"));
        {
            const Orbel::OrbelUtil::OperationHandle before = node->startOperation(QStringLiteral("open before"));
            {
                // Declared before the inner handle and therefore destroyed after it, so the group
                // "during" both opens and closes within the pause and leaves no command.
                const Orbel::OpMan::UndoStack::RecordingPause pause(stack);
                QVERIFY(!stack->isRecording());
                const Orbel::OrbelUtil::OperationHandle during = node->startOperation(QStringLiteral("during"));
                node->pushOp(new CountingOp(node, 0x4000), true);
                node->setTitle(QStringLiteral("applied"));
            }
            QVERIFY(stack->isRecording());
            node->setTitle(QStringLiteral("grouped"));
        }

        QCOMPARE(CountingOp::redone, 1);
        QCOMPARE(CountingOp::destroyed, 1);
        // The two commands are the title "recorded" and the group "open before".
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->undoText(), QStringLiteral("open before"));
        stack->undo();
        // The group holds only the change from "applied" to "grouped", so its undo returns to a
        // title that was never recorded. The next undo goes straight to "kept", the title from
        // before the first recorded change.
        QCOMPARE(node->title(), QStringLiteral("applied"));
        stack->undo();
        QCOMPARE(node->title(), QStringLiteral("kept"));
    }

    void exceptionDuringUndoReachesTheCaller()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        // The stack owns the operation once it is pushed. The pointer stays usable below because
        // the failed undo leaves the command on the stack.
        auto* op = new CountingOp(node, 0x4000);
        op->throwOnUndo = true;
        node->pushOp(op, true);
        // With a marker on top, undo has to step over it before it reaches the operation that
        // throws, so the exception comes from the middle of a longer move.
        node->pushOp(new NodeNopOp(node), true);
        DocumentUndoStack* stack = fixture.stack();

        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception, stack->undo());

        // The call counts even though it threw. The busy flags must be cleared on this way out
        // too, or the stack would appear to be in the middle of an undo from then on.
        QCOMPARE(CountingOp::undone, 1);
        QVERIFY(!stack->isUndoing());
        QVERIFY(!stack->isRedoing());
        QVERIFY(!stack->isBusy());
        // Once the operation no longer throws, a plain undo finishes the work down to index 0, so
        // the failure did not lose the step.
        op->throwOnUndo = false;
        stack->undo();
        QCOMPARE(stack->index(), 0);
    }

    void emptyMacroIsNoUndoStep()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        DocumentUndoStack* stack = fixture.stack();
        node->setTitle(QStringLiteral("before"));
        {
            // Handles close in reverse order of declaration, so "inner" ends inside "outer", and
            // neither has received an operation.
            const Orbel::OrbelUtil::OperationHandle outer = node->startOperation(QStringLiteral("outer"));
            const Orbel::OrbelUtil::OperationHandle inner = node->startOperation(QStringLiteral("inner"));
        }

        // The empty group is not on the done side: the index still stands behind "before", and
        // "outer" is offered only as a redo.
        QCOMPARE(stack->index(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("change title"));
        QCOMPARE(stack->redoText(), QStringLiteral("outer"));

        node->setTitle(QStringLiteral("after"));
        // A new operation discards the redo side, and the empty group goes with it. That leaves
        // the two title changes; had the group stayed, the count would be 3.
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->redoText(), QString());
    }

    // The lifetime of the handle marks the group: both titles set inside the scope become one
    // command under the handle's text, and it is complete when the scope ends.
    void handleGroupsItsOperations()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        DocumentUndoStack* stack = fixture.stack();
        {
            const Orbel::OrbelUtil::OperationHandle operation = node->startOperation(QStringLiteral("rename twice"));
            node->setTitle(QStringLiteral("one"));
            node->setTitle(QStringLiteral("two"));
        }

        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("rename twice"));
        stack->undo();
        QCOMPARE(node->title(), QStringLiteral("node"));
    }

    // An unmatched endMacro() only warns and must not leave an empty command behind.
    void endMacroWithoutBeginIsRefused()
    {
        DocumentFixture fixture;
        QTest::ignoreMessage(QtWarningMsg, "UndoStack::endMacro() called without prior beginMacro()");
        fixture.stack()->endMacro();
        QCOMPARE(fixture.stack()->count(), 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestUndoStack)

#include "tst_undostack.moc"
