/*
 * Checks that operation handles share one undo step by counting their copies. The first handle
 * begins a macro on its stack and can show a wait cursor; releasing the last copy ends the macro
 * and restores the cursor. A recording stack writes the macro calls to a log that the tests
 * compare. Further tests cover a null, busy or destroyed stack, assignment between handles, and
 * the stack's general change signal.
 */
#include "core/ops/operationhandle.h"
#include "core/ops/operationstack.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QDomElement>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUndoCommand>

using Orbel::OrbelUtil::OperationHandle;
using Orbel::OrbelUtil::OperationStack;

namespace {

// Records the macro calls into a log that outlives the stack.
class RecordingStack : public OperationStack
{
public:
    // The log is not owned. Tests declare it before the stack so that it is destroyed later.
    explicit RecordingStack(QStringList* log)
        : m_log(log)
    {
    }

    // Sets the nesting counters of the base class directly. A depth other than zero makes the
    // stack count as undoing or redoing, and so as busy, without running a command.
    void setDepths(int undoDepth, int redoDepth)
    {
        m_undoDepth = undoDepth;
        m_redoDepth = redoDepth;
    }

    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    void redo() override {}
    void undo() override {}
    QString undoText() const override { return {}; }
    QString redoText() const override { return {}; }
    // The stack takes ownership of a pushed command, and this one keeps none, so it has to delete
    // it.
    void push(QUndoCommand* command) override { delete command; }
    void clear() override {}
    void beginMacro(const QString& text) override { *m_log << QStringLiteral("begin ") + text; }
    void endMacro() override { *m_log << QStringLiteral("end"); }
    int count() const override { return 0; }
    int index() const override { return 0; }
    const QUndoCommand* command(int) const override { return nullptr; }
    QUndoCommand* command(int) override { return nullptr; }
    void afterUndoRedo() override {}
    bool readHistory(const QDomElement&) override { return true; }

private:
    QStringList* m_log;
};

Qt::CursorShape currentOverrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // BitmapCursor stands for no override, since overrideCursor() is then null. The tests never
    // set that shape themselves.
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

} // namespace

class TestOperationHandle : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Overrides form a stack, so one restore may not be enough. The test with the outer cross
        // cursor leaves it set, and later checks for no override would fail on it.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void handleWithoutStackDoesNothing()
    {
        {
            // A wait cursor is asked for, yet none may appear: without a stack the request is
            // ignored.
            OperationHandle handle(nullptr, QStringLiteral("Move"), true);
            QVERIFY(!QGuiApplication::overrideCursor());
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void handleGroupsOneStepAndClosesWithLastCopy()
    {
        QStringList log;
        RecordingStack stack(&log);
        // An outer cursor shows that the handle restores exactly once.
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
        {
            // The unique pointers let the test release the handles one at a time, in an order of
            // its choice.
            auto first = std::make_unique<OperationHandle>(&stack, QStringLiteral("Move"), true);
            QCOMPARE(currentOverrideShape(), Qt::WaitCursor);
            QCOMPARE(log, QStringList{QStringLiteral("begin Move")});

            auto second = std::make_unique<OperationHandle>(*first);
            OperationHandle third;
            third = *second;
            // The original goes first, which shows that the step belongs to the shared state and
            // not to the handle that opened it.
            first.reset();
            second.reset();
            QCOMPARE(currentOverrideShape(), Qt::WaitCursor);
            QCOMPARE(log.size(), 1);
        }
        QCOMPARE(log, (QStringList{QStringLiteral("begin Move"), QStringLiteral("end")}));
        // If more than one copy restored the cursor, the outer one would be gone too.
        QCOMPARE(currentOverrideShape(), Qt::CrossCursor);
    }

    void stackMakesHandles()
    {
        QStringList log;
        RecordingStack stack(&log);
        {
            OperationHandle handle;
            // The returned temporary dies at the end of this statement. The log then still lacks
            // an "end", so the share has passed to the named handle.
            handle = stack.createOperationHandle(QStringLiteral("Paste"), false);
            QVERIFY(!QGuiApplication::overrideCursor());
            QCOMPARE(log, QStringList{QStringLiteral("begin Paste")});
        }
        QCOMPARE(log.last(), QStringLiteral("end"));
        QCOMPARE(log.size(), 2);
    }

    void nestedHandlesNestTheirSteps()
    {
        QStringList log;
        RecordingStack stack(&log);
        {
            OperationHandle outer(&stack, QStringLiteral("outer"));
            {
                OperationHandle inner(&stack, QStringLiteral("inner"));
            }
        }
        // The first "end" comes from the inner handle while the outer step is still open; the two
        // steps are nested, not merged.
        QCOMPARE(log, (QStringList{QStringLiteral("begin outer"), QStringLiteral("begin inner"),
                                   QStringLiteral("end"), QStringLiteral("end")}));
    }

    void busyStackOpensNoStep_data()
    {
        QTest::addColumn<bool>("busyFlag");
        QTest::addColumn<int>("undoDepth");
        QTest::addColumn<int>("redoDepth");
        // Each row uses one cause by itself, so each must be enough to make the stack busy.
        QTest::newRow("busy flag") << true << 0 << 0;
        QTest::newRow("undoing") << false << 1 << 0;
        QTest::newRow("redoing") << false << 0 << 1;
    }

    void busyStackOpensNoStep()
    {
        QFETCH(bool, busyFlag);
        QFETCH(int, undoDepth);
        QFETCH(int, redoDepth);
        QStringList log;
        RecordingStack stack(&log);
        stack.setBusy(busyFlag);
        stack.setDepths(undoDepth, redoDepth);
        QVERIFY(stack.isBusy());
        QCOMPARE(stack.isUndoing(), undoDepth != 0);
        QCOMPARE(stack.isRedoing(), redoDepth != 0);

        {
            // The stack is busy both when this handle opens and when it is released, so neither
            // call is logged.
            OperationHandle whileBusy(&stack, QStringLiteral("busy"));
        }
        QVERIFY(log.isEmpty());

        // Opened while busy, released after: the close is still sent.
        {
            OperationHandle handle(&stack, QStringLiteral("late"));
            stack.setBusy(false);
            stack.setDepths(0, 0);
            QVERIFY(!stack.isBusy());
        }
        // The handle asks the stack again on release and does not go by the state at opening, so
        // "end" appears here without a "begin".
        QCOMPARE(log, QStringList{QStringLiteral("end")});
    }

    void stackDestroyedBeforeHandle()
    {
        QStringList log;
        auto stack = std::make_unique<RecordingStack>(&log);
        {
            OperationHandle handle(stack.get(), QStringLiteral("Delete"), true);
            // The handle must notice that its stack is gone, while its wait cursor stays until its
            // own release.
            stack.reset();
            QCOMPARE(currentOverrideShape(), Qt::WaitCursor);
        }
        // There is no "end", because nothing may be called on the destroyed stack. The cursor
        // belongs to the application and is still restored.
        QCOMPARE(log, QStringList{QStringLiteral("begin Delete")});
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void assignment()
    {
        QStringList log;
        RecordingStack stack(&log);
        {
            OperationHandle a(&stack, QStringLiteral("a"));
            OperationHandle b(&stack, QStringLiteral("b"));
            OperationHandle& self = a;
            // This handle is the single holder of its step, so releasing the old share before
            // taking the new one would end the step here.
            a = self;
            QCOMPARE(log.size(), 2);

            // Sharing already: the count stays, so one release does not close.
            OperationHandle copy(a);
            // One count too few would let the temporary below close the step; one too many would
            // keep it open past the end of the scope.
            copy = a;
            {
                OperationHandle temp(copy);
            }
            QCOMPARE(log.size(), 2);

            // Taking another handle's object releases the old one first.
            b = a;
            // Handle b was the single holder of its step, so that step ends at once. Afterwards a,
            // b and copy share the other one.
            QCOMPARE(log, (QStringList{QStringLiteral("begin a"), QStringLiteral("begin b"),
                                       QStringLiteral("end")}));
        }
        // Three handles leave the scope but add one "end" between them: two begins and two ends
        // make four entries.
        QCOMPARE(log.size(), 4);
        QCOMPARE(log.last(), QStringLiteral("end"));
    }

    void specificSignalsAreFollowedByChanged_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("canUndoChanged") << 0;
        QTest::newRow("canRedoChanged") << 1;
        QTest::newRow("cleanChanged") << 2;
        QTest::newRow("indexChanged") << 3;
        QTest::newRow("undoTextChanged") << 4;
        QTest::newRow("redoTextChanged") << 5;
    }

    void specificSignalsAreFollowedByChanged()
    {
        QFETCH(int, which);
        QStringList log;
        RecordingStack stack(&log);
        QSignalSpy changed(&stack, &OperationStack::changed);
        // The numbers follow the data rows, which name the signal emitted in each case.
        switch (which) {
        case 0: emit stack.canUndoChanged(true); break;
        case 1: emit stack.canRedoChanged(false); break;
        case 2: emit stack.cleanChanged(true); break;
        case 3: emit stack.indexChanged(3); break;
        case 4: emit stack.undoTextChanged(QStringLiteral("Undo")); break;
        case 5: emit stack.redoTextChanged(QStringLiteral("Redo")); break;
        }
        // Counted right after the emit, with no event loop in between, so the forwarding must be
        // direct and happen once.
        QCOMPARE(changed.count(), 1);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestOperationHandle)

#include "tst_operationhandle.moc"
