#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/nodeop.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QDateTime>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include <memory>
#include <optional>

using namespace Orbel::Document;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;
using Orbel::Util::VersionId;
namespace Enums = Orbel::Global::Enums;

namespace {

// Counts its application, so that a test sees which commands a step runs.
class CountingCommand : public QUndoCommand
{
public:
    CountingCommand(QUndoCommand* parent, int* redos, int* undos)
        : QUndoCommand(QStringLiteral("counting"), parent)
        , m_redos(redos)
        , m_undos(undos)
    {
    }
    void redo() override { ++*m_redos; }
    void undo() override { ++*m_undos; }

private:
    int* m_redos;
    int* m_undos;
};

QString versionText(const VersionId& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
}

QList<Vec2D> positionsOf(const GeneratedMap& map)
{
    QList<Vec2D> positions;
    for (const IdeaNode* idea : map.ideas())
        positions << idea->position(0) << idea->circleCentre(0);
    return positions;
}

bool samePositions(const QList<Vec2D>& a, const QList<Vec2D>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).x != b.at(i).x || a.at(i).y != b.at(i).y)
            return false;
    }
    return true;
}

// The operations of a step in the order they were applied, nested steps
// opened.
void collectOps(const QUndoCommand* command, QList<const DocumentOp*>& ops)
{
    if (const auto* op = dynamic_cast<const DocumentOp*>(command))
        ops << op;
    for (int i = 0; i < command->childCount(); ++i)
        collectOps(command->child(i), ops);
}

} // namespace

// An arrangement writes one undoable move per idea straight into the step
// being composed: each move must be stamped as if it had been pushed (the
// version and time it found, raised for the next), whatever else joins the
// step meanwhile, and where no step is composed the moves go the plain way.
class TestArrangeWriteBack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!Orbel::DocLib::DocRegistrySingleton::hasInstance())
            Orbel::DocLib::DocRegistrySingleton::create();
    }

    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // The innermost open macro is the step commands may be made into; they
    // count as received, so the step is kept, and undo and redo run them.
    void composedStepTakesCommands()
    {
        GeneratedMap map(QStringLiteral("wide"), 3);
        QVERIFY(map.isComplete());
        DocumentUndoStack* stack = map.stack();
        const int steps = stack->index();
        QCOMPARE(stack->composedStep(), nullptr);

        QSignalSpy changed(stack, &DocumentUndoStack::changed);
        int redos = 0;
        int undos = 0;
        stack->beginMacro(QStringLiteral("outer"));
        QUndoCommand* outer = stack->composedStep();
        QVERIFY(outer);
        QCOMPARE(outer->text(), QStringLiteral("outer"));
        stack->beginMacro(QStringLiteral("inner"));
        QUndoCommand* inner = stack->composedStep();
        QVERIFY(inner && inner != outer);
        QCOMPARE(inner->text(), QStringLiteral("inner"));
        new CountingCommand(inner, &redos, &undos);
        qsizetype heard = changed.count();
        stack->appendedToStep();
        QCOMPARE(changed.count(), heard + 1);
        stack->endMacro();
        QCOMPARE(stack->composedStep(), outer);
        new CountingCommand(outer, &redos, &undos);
        heard = changed.count();
        stack->appendedToStep();
        QCOMPARE(changed.count(), heard + 1);
        stack->endMacro();
        QCOMPARE(stack->composedStep(), nullptr);

        // Made, not pushed: neither was applied by the stack.
        QCOMPARE(redos, 0);
        QCOMPARE(stack->index(), steps + 1);
        QCOMPARE(stack->command(steps)->childCount(), 2);
        QCOMPARE(stack->command(steps)->child(0)->text(), QStringLiteral("inner"));
        stack->undo();
        QCOMPARE(undos, 2);
        QCOMPARE(stack->index(), steps);
        stack->redo();
        QCOMPARE(redos, 2);

        // No step while recording is paused.
        {
            const DocumentUndoStack::RecordingPause pause(stack);
            stack->beginMacro(QStringLiteral("unrecorded"));
            QCOMPARE(stack->composedStep(), nullptr);
            stack->endMacro();
        }
    }

    void stampsAsPushed_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("context");
        QTest::newRow("top-down") << int(Enums::TopDown) << QString();
        QTest::newRow("left-to-right, a listener edits while moved") << int(Enums::LeftToRight)
                                                                    << QStringLiteral("listener");
        QTest::newRow("top-down inside an outer step") << int(Enums::TopDown) << QStringLiteral("outer step");
        QTest::newRow("chain, a listener edits while moved") << int(Enums::ChainRight) << QStringLiteral("listener");
        QTest::newRow("star inside an outer step") << int(Enums::Star) << QStringLiteral("outer step");
        QTest::newRow("top-down, recording paused") << int(Enums::TopDown) << QStringLiteral("paused");
        QTest::newRow("top-down, the clock stands still") << int(Enums::TopDown) << QStringLiteral("still clock");
    }
    void stampsAsPushed()
    {
        QFETCH(int, layout);
        QFETCH(QString, context);

        // What the same arrangement of the same map gives undisturbed.
        QList<Vec2D> expected;
        {
            GeneratedMap reference(QStringLiteral("bushy"), 400);
            QVERIFY(reference.isComplete());
            reference.setLayout(layout);
            reference.root()->autoArrange(0, -1, false, 0.0, false);
            expected = positionsOf(reference);
        }

        GeneratedMap map(QStringLiteral("bushy"), 400);
        QVERIFY(map.isComplete());
        map.setLayout(layout);
        DocumentObj* document = map.document();
        DocumentUndoStack* stack = map.stack();
        const QList<Vec2D> before = positionsOf(map);
        const VersionId versionBefore = document->version();
        const QDateTime timeBefore = document->modificationDateTime();
        const int steps = stack->index();

        // Every stamp reads the clock once: a second apart, or all at one
        // time when the clock stands still.
        const qint64 clockStep = context == QLatin1String("still clock") ? 0 : 1000;
        const TestClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)), clockStep);
        IdeaNode* renamed = map.ideas().back();
        IdeaNode* heard = map.ideas().at(map.ideas().size() / 2);
        int renames = 0;
        if (context == QLatin1String("listener")) {
            connect(heard, &IdeaNode::movedTo, this, [renamed, &renames] {
                if (renames++ == 0)
                    renamed->setTitle(QStringLiteral("renamed while moving"));
            });
        }
        std::optional<DocumentUndoStack::RecordingPause> pause;
        if (context == QLatin1String("paused"))
            pause.emplace(stack);
        if (context == QLatin1String("outer step"))
            stack->beginMacro(QStringLiteral("outer"));

        map.root()->autoArrange(0, -1, false, 0.0, false);

        if (context == QLatin1String("outer step"))
            stack->endMacro();
        pause.reset();
        QVERIFY(samePositions(positionsOf(map), expected));
        const VersionId arrangedVersion = document->version();
        const QDateTime arrangedTime = document->modificationDateTime();

        if (context == QLatin1String("paused")) {
            // Applied and dropped, each stamping the document.
            QCOMPARE(stack->index(), steps);
            QVERIFY(arrangedVersion.minor() > versionBefore.minor());
            return;
        }
        if (context == QLatin1String("listener")) {
            QCOMPARE(renames > 0, true);
            QCOMPARE(renamed->title(), QStringLiteral("renamed while moving"));
        }

        QCOMPARE(stack->index(), steps + 1);
        QList<const DocumentOp*> ops;
        collectOps(stack->command(steps), ops);
        int moves = 0;
        int renameOps = 0;
        for (const DocumentOp* op : std::as_const(ops)) {
            moves += dynamic_cast<const IdeaNodeXYOp*>(op) ? 1 : 0;
            const auto* nodeOp = dynamic_cast<const NodeOp*>(op);
            if (nodeOp && nodeOp->nodeId() == renamed->id() && !dynamic_cast<const IdeaNodeXYOp*>(op))
                ++renameOps;
        }
        QVERIFY(moves > 100);
        QCOMPARE(renameOps > 0, context == QLatin1String("listener"));

        // Each operation found what the one before left: its version raised
        // by the kind of change and the next reading of the clock.
        QVERIFY(!ops.isEmpty());
        QCOMPARE(versionText(ops.front()->versionId()), versionText(versionBefore));
        QCOMPARE(ops.front()->time(), timeBefore);
        for (qsizetype i = 1; i < ops.size(); ++i) {
            const DocumentOp* previous = ops.at(i - 1);
            const DocumentOp* op = ops.at(i);
            QVERIFY2(versionText(op->versionId())
                         == versionText(DocumentOp::raisedVersion(previous->versionId(), previous->kindFlags())),
                     qPrintable(QStringLiteral("operation %1 of %2").arg(i).arg(ops.size())));
            // A listener's edit reads the clock for more than its stamp.
            if (i > 1 && context != QLatin1String("listener"))
                QCOMPARE(previous->time().msecsTo(op->time()), clockStep);
            else if (i > 1)
                QVERIFY(previous->time() < op->time());
        }
        QCOMPARE(versionText(arrangedVersion),
                 versionText(DocumentOp::raisedVersion(ops.back()->versionId(), ops.back()->kindFlags())));
        QCOMPARE(ops.back()->time().msecsTo(arrangedTime), clockStep);
        if (clockStep == 0) {
            // Stamped with the clock's time from the second operation on.
            QCOMPARE(arrangedTime, clock.time());
            QVERIFY(ops.size() > 1);
            QCOMPARE(ops.at(1)->time(), clock.time());
        }

        // Undo puts back what the first found, redo what the last left.
        stack->undo();
        QVERIFY(samePositions(positionsOf(map), before));
        QCOMPARE(versionText(document->version()), versionText(versionBefore));
        QCOMPARE(document->modificationDateTime(), timeBefore);
        stack->redo();
        QVERIFY(samePositions(positionsOf(map), expected));
        QCOMPARE(versionText(document->version()), versionText(arrangedVersion));
    }
};

ORBEL_TEST_MAIN(TestArrangeWriteBack)

#include "tst_arrangewriteback.moc"
