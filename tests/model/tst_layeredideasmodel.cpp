/*
 * Checks a table model that shows a node's ideas as rows and their title, type, optional status
 * and lock, and layer visibility as columns. init() gives every test row a fresh document whose
 * node has three layers, and the tests build ideas through newIdea(), put a model over the node
 * and then act from either side: through the model's setData() or settings, or directly on the
 * ideas, the node and the undo stack. Signal spies and the undo stack's count show what an action
 * caused, and in most tests a model tester watches the model's consistency as it changes. The
 * model lives within one test function, while the document stays until cleanup() unless the test
 * drops it earlier.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/models/layeredideanodesmodel.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Stands in for the application's log window.
class LogWindow : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival as flags and text, so a test can check how many messages came as
    // well as what they said.
    QList<QPair<int, QString>> messages;

public slots:
    void logMessage(int flags, const QString& text) { messages.append({ flags, text }); }
};

} // namespace

class TestLayeredIdeasModel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document and set anew by init(); it must not be used once
    // m_fixture has been reset.
    LayeredNode* m_layers = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }

    // Creates a text idea on the given layer and titles it directly afterwards. Tests that compare
    // undo counts take their baseline after this call, so that the creation is not counted.
    // Returns null if no idea was made.
    IdeaNode* newIdea(int layer, const QString& title)
    {
        IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, m_layers, layer, Vec2D(0, 0));
        if (idea)
            idea->setTitle_p(title);
        return idea;
    }

private slots:
    // Runs before every test function and every data row. The registry is created before the
    // fixture that builds the document, and cleanup() goes the other way round.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
        // The column numbers and counts written out in the tests rely on exactly three layers at
        // the start.
        m_layers->ensureLayerCount(3);
    }
    void cleanup()
    {
        // The document has to go before the singletons are destroyed, because it was built while
        // they existed. Resetting is harmless when a test has already dropped the fixture.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Where the optional columns and the layer columns go.
    void columnLayouts_data()
    {
        // Title and type take columns 0 and 1, then come status, lock and the layers, so every
        // hidden column moves the later ones left by one. With both shown, the layers start at 4
        // and end at 6; with neither, they run from 2 to 4. A column of -1 means hidden. Status is
        // never among the check box columns, as it holds a number.
        QTest::addColumn<bool>("showStatus");
        QTest::addColumn<bool>("showLocked");
        QTest::addColumn<int>("statusColumn");
        QTest::addColumn<int>("lockedColumn");
        QTest::addColumn<int>("firstLayerColumn");
        QTest::addColumn<QList<int>>("checkBoxColumns");
        QTest::newRow("both") << true << true << 2 << 3 << 4 << QList<int>{ 3, 4, 5, 6 };
        QTest::newRow("locked only") << false << true << -1 << 2 << 3 << QList<int>{ 2, 3, 4, 5 };
        QTest::newRow("status only") << true << false << 2 << -1 << 3 << QList<int>{ 3, 4, 5 };
        QTest::newRow("neither") << false << false << -1 << -1 << 2 << QList<int>{ 2, 3, 4 };
    }
    void columnLayouts()
    {
        QFETCH(bool, showStatus);
        QFETCH(bool, showLocked);
        QFETCH(int, statusColumn);
        QFETCH(int, lockedColumn);
        QFETCH(int, firstLayerColumn);
        QFETCH(QList<int>, checkBoxColumns);
        IdeaNode* idea = newIdea(1, QStringLiteral("idea"));
        idea->setStatus_p(4);
        // Built without a node, so that the node's arrival can be observed below. The lock switch
        // comes before the status switch here, the reverse of the column order.
        LayeredIdeaNodesModel model(nullptr, nullptr, showLocked, showStatus);
        // Attached before the node is set, so the tester also sees that change; in this mode a
        // broken model rule is reported as a failure of the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy announced(&model, &LayeredIdeaNodesModel::checkBoxColumnsChanged);
        model.setLayeredNode(m_layers);

        QCOMPARE(model.statusColumn(), statusColumn);
        QCOMPARE(model.firstLayerColumn(), firstLayerColumn);
        QCOMPARE(model.columnCount(), firstLayerColumn + 3);
        QCOMPARE(model.checkBoxColumns(), checkBoxColumns);
        // The spy was created after the constructor ran, so this one announcement comes from
        // setLayeredNode() alone.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(0).value<QList<int>>(), checkBoxColumns);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Idea title."));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("idea"));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Text"));
        if (statusColumn >= 0) {
            QCOMPARE(model.headerData(statusColumn, Qt::Horizontal).toString(), QStringLiteral("Status"));
            QCOMPARE(model.data(model.index(0, statusColumn), Qt::EditRole), QVariant(4));
            QVERIFY(model.flags(model.index(0, statusColumn)).testFlag(Qt::ItemIsEditable));
        }
        if (lockedColumn >= 0) {
            QCOMPARE(model.headerData(lockedColumn, Qt::Horizontal).toString(), QStringLiteral("Locked?"));
            QCOMPARE(model.headerData(lockedColumn, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     QStringLiteral("Shows whether an idea is locked."));
            QCOMPARE(model.data(model.index(0, lockedColumn)), QVariant(false));
            QVERIFY(model.flags(model.index(0, lockedColumn)).testFlag(Qt::ItemIsUserCheckable));
        }
        // The idea was created on layer 1, so just the middle layer cell is true. With both
        // optional columns shown, columns 4, 5 and 6 read false, true, false.
        for (int layer = 0; layer < 3; ++layer) {
            const QModelIndex cell = model.index(0, firstLayerColumn + layer);
            QCOMPARE(model.data(cell), QVariant(layer == 1));
            QCOMPARE(model.data(cell, Qt::EditRole), QVariant(layer == 1));
            QVERIFY(model.flags(cell).testFlag(Qt::ItemIsUserCheckable));
        }
        QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
    }

    // An idea never loses its last visible layer.
    void lastVisibleLayer_data()
    {
        // The second row unchecks a layer that is hidden already: with one visible layer left the
        // model refuses any uncheck, whichever layer it names. In the third row layer 0 remains
        // visible, so hiding layer 2 is accepted.
        QTest::addColumn<QList<int>>("visibleOn");
        QTest::addColumn<int>("uncheck");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the only visible layer") << QList<int>{ 0 } << 0 << false;
        QTest::newRow("already hidden, one other") << QList<int>{ 0 } << 1 << false;
        QTest::newRow("one of two") << QList<int>{ 0, 2 } << 2 << true;
    }
    void lastVisibleLayer()
    {
        QFETCH(QList<int>, visibleOn);
        QFETCH(int, uncheck);
        QFETCH(bool, accepted);
        // The idea starts on the first listed layer, and the loop adds the others. This happens
        // before the step count is taken, so the setup does not affect the comparison.
        IdeaNode* idea = newIdea(visibleOn.first(), QStringLiteral("idea"));
        for (int layer : visibleOn)
            idea->setVisible_p(layer, true);
        LayeredIdeaNodesModel model(nullptr, m_layers, true, true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        LogWindow window;
        model.setLogWindow(&window);
        const int steps = stack()->count();

        // With both optional columns shown the layers start at 4, so unchecking layer 2 writes to
        // column 6.
        QCOMPARE(model.setData(model.index(0, model.firstLayerColumn() + uncheck), false), accepted);

        // A refusal must leave the layer as it was: still visible in the first row, still hidden
        // in the second. After an accepted uncheck it is hidden.
        QCOMPARE(idea->isVisible(uncheck), !accepted && visibleOn.contains(uncheck));
        for (int layer : visibleOn) {
            if (layer != uncheck)
                QVERIFY(idea->isVisible(layer));
        }
        // An accepted uncheck is exactly one undo step, and a refused one leaves nothing on the
        // stack.
        QCOMPARE(stack()->count(), steps + (accepted ? 1 : 0));
        if (accepted) {
            QVERIFY(window.messages.isEmpty());
        } else {
            QCOMPARE(window.messages.size(), 1);
            QCOMPARE(window.messages.at(0).first, 0x800);
            QCOMPARE(window.messages.at(0).second, QStringLiteral("Idea must remain visible on at least one layer."));
        }
    }

    // Checking a layer, the lock and the status go through undoable
    // setters; values of the wrong type are refused.
    void edits()
    {
        IdeaNode* idea = newIdea(0, QStringLiteral("idea"));
        LayeredIdeaNodesModel model(nullptr, m_layers, true, true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int steps = stack()->count();

        // Both optional columns are on, so column 2 is the status, 3 the lock and 4 to 6 the
        // layers; column 5 is therefore layer 1.
        QVERIFY(model.setData(model.index(0, 5), true));
        QVERIFY(idea->isVisible(1));
        QVERIFY(model.setData(model.index(0, 3), true));
        QVERIFY(idea->isLocked());
        QVERIFY(model.setData(model.index(0, 2), 3));
        QCOMPARE(idea->status(), 3);
        // A lower bound, because an edit may push more than one step; the exact count is then kept
        // for the refusals below.
        QVERIFY(stack()->count() >= steps + 3);
        const int edited = stack()->count();

        // The values must have the exact type, even where a conversion would work: the text "3" is
        // no status and the number 1 is no lock state. A correct value under the display role is
        // refused too, and so is any title edit.
        QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("3")));
        QVERIFY(!model.setData(model.index(0, 3), 1));
        QVERIFY(!model.setData(model.index(0, 6), QStringLiteral("true")));
        QVERIFY(!model.setData(model.index(0, 6), true, Qt::DisplayRole));
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("title")));
        QCOMPARE(stack()->count(), edited);
        QCOMPARE(model.data(model.index(0, 3)), QVariant(true));
    }

    void layerHeaders()
    {
        m_layers->setLayerName_p(0, QStringLiteral("Main"));
        m_layers->setLayerName_p(2, QString());
        // With both optional columns off, layers 0 to 2 sit in columns 2 to 4, and column 5 lies
        // past the end. The number in a header is the layer's index, not its column.
        LayeredIdeaNodesModel model(nullptr, m_layers, false, false);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("0:Main"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("2:[unnamed layer]"));
        QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Renaming through the node, not the model, shows that the model listens to its node and
        // that the header text is not stale afterwards.
        m_layers->setLayerName(0, QStringLiteral("First"));
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("0:First"));
    }

    // The same node again changes nothing; the same column switch again
    // still resets and announces the columns.
    void repeatedSettings()
    {
        // The constructor already sets the node and shows the lock, so the first two calls below
        // repeat what is in force.
        LayeredIdeaNodesModel model(nullptr, m_layers, true, false);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy announced(&model, &LayeredIdeaNodesModel::checkBoxColumnsChanged);
        model.setLayeredNode(m_layers);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(announced.count(), 0);
        model.setShowLocked(true);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(announced.count(), 1);
        model.setShowStatus(true);
        QCOMPARE(announced.last().at(0).value<QList<int>>(), (QList<int>{ 3, 4, 5, 6 }));
    }

    // Ideas made later come at the end, announced once however often the
    // node reports them; a deleted idea's row goes with its object, and
    // undoing the deletion brings it back.
    void followsChildren()
    {
        newIdea(0, QStringLiteral("first"));
        LayeredIdeaNodesModel model(nullptr, m_layers, false, false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        IdeaNode* later = newIdea(0, QStringLiteral("later"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.ideaAt(1), later);
        QCOMPARE(model.rowOfIdea(later->id()), 1);
        // Reports an idea that is already listed; a second row for the same id would break the
        // lookup by id.
        emit m_layers->childReady(later->id());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.count(), 1);

        // The id is copied first because the pointer is no longer usable once the deferred
        // deletion has run.
        const QUuid laterId = later->id();
        deleteIdea(later);
        Orbel::Test::flushDeferredDeletes();
        // Waits with the event loop running, since the row disappears with the idea's destruction
        // and not with the call that deletes it.
        QTRY_COMPARE(model.rowCount(), 1);
        QCOMPARE(model.rowOfIdea(laterId), -1);
        QVERIFY(!model.ideaAt(1));
        QVERIFY(!model.ideaAt(-1));

        // The deletion was the last step, so one undo restores the idea, which is found by its id
        // at its former row.
        stack()->undo();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowOfIdea(laterId), 1);
    }

    // Changes of the listed ideas and of the layers reset the model.
    void resetsOnChanges()
    {
        IdeaNode* idea = newIdea(0, QStringLiteral("idea"));
        LayeredIdeaNodesModel model(nullptr, m_layers, true, true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy announced(&model, &LayeredIdeaNodesModel::checkBoxColumnsChanged);

        idea->setTitle(QStringLiteral("renamed"));
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("renamed"));
        // Cleared between edits so that each one has to cause a reset of its own.
        resets.clear();
        idea->setLocked(true);
        QVERIFY(resets.count() >= 1);
        resets.clear();
        idea->setStatus(2);
        QVERIFY(resets.count() >= 1);

        // Four fixed columns plus now four layers give eight. The check boxes are the lock in
        // column 3 and the layers in 4 to 7.
        m_layers->addLayer(0);
        QCOMPARE(model.columnCount(), 4 + 4);
        QVERIFY(!announced.isEmpty());
        QCOMPARE(announced.last().at(0).value<QList<int>>(), (QList<int>{ 3, 4, 5, 6, 7 }));
    }

    // Without its node the model has no rows and no layer columns.
    void layeredNodeGone()
    {
        newIdea(0, QStringLiteral("idea"));
        LayeredIdeaNodesModel model(nullptr, m_layers, true, false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QCOMPARE(model.rowCount(), 1);
        // Destroys the document, and the layered node with it, while the model is still alive.
        m_fixture.reset();
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model.rowCount(), 0);
        // Title, type and lock remain as columns, since they do not depend on the node.
        QCOMPARE(model.columnCount(), 3);
        QVERIFY(!model.ideaAt(0));
        // With no rows left, index(0, 2) is an invalid index, and setData() must refuse it.
        QVERIFY(!model.setData(model.index(0, 2), true));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLayeredIdeasModel)

#include "tst_layeredideasmodel.moc"
