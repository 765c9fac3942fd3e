/*
 * Checks IdeaTOCModel, the table of rows behind a table-of-contents idea, on a small document of
 * real ideas. init() builds the same tree for each test; a test then makes its model with
 * makeModel(), usually hands it invented word counts through feedCounts(), and reads whole columns
 * back as joined strings. Changes reach the model either by direct calls to its slots or by
 * altering the ideas and the style it follows. Signal spies tell a full reset from an update of
 * single cells, so each is created only after the set-up whose signals must not be counted.
 */
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/models/ideatocmodel.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/tocstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// Blank cells keep their place between the commas, so five empty cells read ",,,,". The titles
// used in these tests contain no comma, which keeps the joined text unambiguous.
QString column(const QAbstractItemModel& model, int section)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, section)).toString();
    return result.join(',');
}

QString titles(const QAbstractItemModel& model)
{
    return column(model, 2);
}

} // namespace

class TestTocModel : public QObject
{
    Q_OBJECT

private:
    // Keeps the document alive. The raw pointers below point into that document, so they are good
    // only from init() to cleanup().
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // Central Idea (level 1), below it Introduction (2) with Background (3)
    // and Details (4) beneath, then "background" (2) and the table of
    // contents.
    IdeaNode* m_central = nullptr;
    IdeaNode* m_introduction = nullptr;
    IdeaNode* m_background = nullptr;
    IdeaNode* m_details = nullptr;
    IdeaNode* m_last = nullptr;
    IdeaNode* m_toc = nullptr;

    // Models made from m_toc follow this style while they live: wordCountCells() raises the level
    // here and reads the new value from the model straight away.
    TOCStyle* tocStyle() const { return m_fixture->document()->documentSettings()->tocStyle(); }

    // Without a parent no link is made and the idea stays a root, as Central Idea does.
    IdeaNode* addIdea(const QString& title, int kind = IdeaNodeTypes::Text, IdeaNode* parent = nullptr)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers, kind);
        idea->setTitle_p(title);
        if (parent)
            Orbel::Test::addTreeLink(m_layers, parent, idea);
        return idea;
    }

    // The tests all use layer 0, which is why countChangesAndLayers() can send changes for layer 1
    // and expect them to be ignored.
    std::unique_ptr<IdeaTOCModel> makeModel(int layer = 0)
    {
        return std::make_unique<IdeaTOCModel>(m_toc, layer);
    }

    // Section and own word counts as the ideas would announce them.
    void feedCounts(IdeaTOCModel& model)
    {
        // The three lists run in parallel, one entry per idea in list order. The figures are not
        // meant to add up: Introduction gets 8 words although Background beneath it gets 30.
        // Within each list the numbers differ, so a sort by them has no ties, and neither list
        // rises in step with the rows.
        const QList<IdeaNode*> ideas{ m_central, m_introduction, m_background, m_details, m_last };
        const QList<int> sections{ 64, 8, 30, 5, 20 };
        const QList<int> own{ 1, 4, 2, 9, 3 };
        for (int i = 0; i < ideas.size(); ++i) {
            model.onIdeaNodeSubtreeWordCountChanged(ideas.at(i)->id(), 0, sections.at(i));
            model.onIdeaNodeWordCountChanged(ideas.at(i)->id(), own.at(i));
        }
        // The percentages are taken from this total, not from the sum of the rows. It equals
        // Central Idea's section count, so that row reads 100.0.
        model.onTotalWordCountChanged(m_central->id(), 0, 64);
    }

    // Each row's id names the idea whose title it shows.
    void verifyRowsInStep(const IdeaTOCModel& model)
    {
        // A failing check returns from this helper only. The failure is recorded, but the calling
        // test carries on with its next line.
        for (int row = 0; row < model.rowCount(); ++row) {
            const IdeaNode* idea = ideaNodeCast(m_layers->childById(model.ideaId(row)));
            QVERIFY2(idea, qPrintable(QStringLiteral("row %1 names no idea").arg(row)));
            QCOMPARE(model.data(model.index(row, 2)).toString(), idea->title());
        }
    }

private slots:
    // QtTest runs this before each test and before each data row, so no sort case sees the order
    // left by another. The registry is created before the document, and cleanup() takes them down
    // in the reverse order.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        // The switch is static and outlives the document. Setting it here also repairs it when
        // wordCountColumnsSwitchedOff() stops early at a failed check.
        TOCStyle::setShowWordCountEnabled(true);
        // The table of contents lists text ideas only.
        tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::TOC, false);
        m_central = addIdea(QStringLiteral("Central Idea"));
        m_introduction = addIdea(QStringLiteral("Introduction"), IdeaNodeTypes::Text, m_central);
        m_background = addIdea(QStringLiteral("Background"), IdeaNodeTypes::Text, m_introduction);
        m_details = addIdea(QStringLiteral("Details"), IdeaNodeTypes::Text, m_background);
        // Differs from the title of m_background by case alone, which gives the title sort a pair
        // of equal keys.
        m_last = addIdea(QStringLiteral("background"), IdeaNodeTypes::Text, m_central);
        // Hangs in the tree like the others but gets no row, as its kind was excluded above. That
        // leaves five rows.
        m_toc = addIdea(QStringLiteral("Contents"), IdeaNodeTypes::TOC, m_central);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A new model shows the list in table-of-contents order, sorted by
    // column 0.
    void newModelInListOrder()
    {
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        // The tester watches the model's signals and fails the test when they break Qt's rules. It
        // is declared after the model so that it is destroyed first.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(titles(*model), QStringLiteral("Central Idea,Introduction,Background,Details,background"));
        QCOMPARE(column(*model, 0), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(model->sortColumn(), 0);
        QCOMPARE(model->columnCount(), 6);
        QCOMPARE(model->ideaId(1), m_introduction->id());
        // Rows run from 0 to 4. Asking one past the end gives a null id instead of reading outside
        // the list.
        QVERIFY(model->ideaId(5).isNull());
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("# Words / Section"));
        QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
        QVERIFY(model->data(model->index(1, 2), Qt::ToolTipRole).isValid());
        verifyRowsInStep(*model);
    }

    void sorting_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");

        // The columns are declared as int, and QtTest wants the streamed type to match, so the
        // enum values are turned into int here and back into Qt::SortOrder at the call.
        const int up = Qt::AscendingOrder;
        const int down = Qt::DescendingOrder;
        QTest::newRow("number ascending") << 0 << up << "Central Idea,Introduction,Background,Details,background";
        QTest::newRow("number descending") << 0 << down << "background,Details,Background,Introduction,Central Idea";
        QTest::newRow("heading ascending") << 1 << up << "Central Idea,Introduction,Background,Details,background";
        QTest::newRow("heading descending") << 1 << down
                                            << "background,Details,Background,Introduction,Central Idea";
        // Titles compare without regard to case, so "Background" and "background" tie. The tie
        // keeps list order, and descending does not turn it round: Background comes first in both
        // rows.
        QTest::newRow("title ascending") << 2 << up << "Background,background,Central Idea,Details,Introduction";
        QTest::newRow("title descending") << 2 << down << "Introduction,Details,Central Idea,Background,background";
        // From the section counts of feedCounts(): 5, 8, 20, 30, 64.
        QTest::newRow("section words ascending")
            << 3 << up << "Details,Introduction,background,Background,Central Idea";
        QTest::newRow("percent descending") << 4 << down << "Central Idea,Background,background,Introduction,Details";
        QTest::newRow("idea words ascending") << 5 << up << "Central Idea,Background,background,Introduction,Details";
        // A column the table lacks gives no row a different key, so the order stays as it was.
        QTest::newRow("no such column") << 9 << up << "Central Idea,Introduction,Background,Details,background";
    }
    void sorting()
    {
        QFETCH(int, section);
        QFETCH(int, order);
        QFETCH(QString, expected);

        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        feedCounts(*model);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        model->sort(section, Qt::SortOrder(order));
        // One reset is expected for every sort() call, including those that leave the rows where
        // they were, such as number ascending on a new model.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(titles(*model), expected);
        // The requested column is remembered as given, even 9, which does not exist.
        QCOMPARE(model->sortColumn(), section);
        QCOMPARE(model->sortOrder(), order);
        verifyRowsInStep(*model);
        // Number ascending restores the table-of-contents order.
        model->sort(0, Qt::AscendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("Central Idea,Introduction,Background,Details,background"));
    }

    // Rows of equal keys keep the order the table had before the sort, in
    // either direction, so a sort by a second column refines the first.
    void equalKeysKeepThePreviousOrder_data()
    {
        QTest::addColumn<int>("firstOrder");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");

        const int up = Qt::AscendingOrder;
        const int down = Qt::DescendingOrder;
        // Own counts 3, 4, 3, 9, 3 in list order.
        QTest::newRow("list order, ascending") << up << up << "Central Idea,Background,background,Introduction,Details";
        QTest::newRow("list order, descending")
            << up << down << "Details,Introduction,Central Idea,Background,background";
        // The first sort gives background, Details, Background, Introduction, Central Idea. The
        // three ideas with 3 words keep that order among themselves, then come 4 and 9.
        QTest::newRow("reversed, ascending") << down << up << "background,Background,Central Idea,Introduction,Details";
        QTest::newRow("reversed, descending")
            << down << down << "Details,Introduction,background,Background,Central Idea";
    }
    void equalKeysKeepThePreviousOrder()
    {
        QFETCH(int, firstOrder);
        QFETCH(int, order);
        QFETCH(QString, expected);

        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        const QList<IdeaNode*> ideas{ m_central, m_introduction, m_background, m_details, m_last };
        const QList<int> own{ 3, 4, 3, 9, 3 };
        for (int i = 0; i < ideas.size(); ++i)
            model->onIdeaNodeWordCountChanged(ideas.at(i)->id(), own.at(i));
        // Sets the order that ties must keep. It runs before the spy exists, so only the second
        // sort is counted.
        model->sort(0, Qt::SortOrder(firstOrder));
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        model->sort(5, Qt::SortOrder(order));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(titles(*model), expected);
        verifyRowsInStep(*model);
    }

    // A new total announces the percentages that read differently, in runs
    // of rows, and none of those that read the same.
    void newTotalAnnouncesChangedSharesOnly()
    {
        // Level 3 shows counts down to level 4, the level of Details, so all five rows have a
        // share to compare.
        tocStyle()->setShowWordCountMaxLevel(3);
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        feedCounts(*model);
        model->onTotalWordCountChanged(m_central->id(), 0, 1000);
        QCOMPARE(column(*model, 4), QStringLiteral("6.4,0.8,3.0,0.5,2.0"));
        QSignalSpy cells(model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

        // One word more moves no share by a shown tenth.
        model->onTotalWordCountChanged(m_central->id(), 0, 1001);
        // For instance 64 of 1001 is 6.39 percent, which still reads 6.4.
        QCOMPARE(column(*model, 4), QStringLiteral("6.4,0.8,3.0,0.5,2.0"));
        QCOMPARE(cells.count(), 0);

        model->onTotalWordCountChanged(m_central->id(), 0, 1100);
        QCOMPARE(column(*model, 4), QStringLiteral("5.8,0.7,2.7,0.5,1.8"));
        // Details goes from 0.50 to 0.45 percent and reads 0.5 both times. Its row 3 is left out,
        // which splits the change into rows 0 to 2 and row 4.
        QCOMPARE(cells.count(), 2);
        QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), model->index(0, 4));
        QCOMPARE(cells.at(0).at(1).value<QModelIndex>(), model->index(2, 4));
        QCOMPARE(cells.at(1).at(0).value<QModelIndex>(), model->index(4, 4));
        QCOMPARE(cells.at(1).at(1).value<QModelIndex>(), model->index(4, 4));

        // From no total every shown share appears; sorted by share, nothing
        // is sorted again, as the order cannot change.
        model->sort(4, Qt::DescendingOrder);
        const QString sorted = titles(*model);
        cells.clear();
        resets.clear();
        model->onTotalWordCountChanged(m_central->id(), 0, 0);
        QCOMPARE(column(*model, 4), QStringLiteral(",,,,"));
        model->onTotalWordCountChanged(m_central->id(), 0, 64);
        // One signal for the shares going blank and one for their return. The second spans all
        // five rows in a single run.
        QCOMPARE(cells.count(), 2);
        QCOMPARE(cells.at(1).at(0).value<QModelIndex>(), model->index(0, 4));
        QCOMPARE(cells.at(1).at(1).value<QModelIndex>(), model->index(4, 4));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(titles(*model), sorted);
    }

    // Section counts show down to showWordCountMaxLevel + 1; the percentage
    // needs a total.
    void wordCountCells()
    {
        tocStyle()->setShowWordCountMaxLevel(1);
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        feedCounts(*model);
        // A total of zero leaves the shares blank rather than dividing by it.
        model->onTotalWordCountChanged(m_central->id(), 0, 0);
        QCOMPARE(column(*model, 4), QStringLiteral(",,,,"));
        model->onTotalWordCountChanged(m_central->id(), 0, 64);
        // Levels 1, 2, 3, 4, 2: the third and fourth rows are too deep.
        QCOMPARE(column(*model, 3), QStringLiteral("64,8,,,20"));
        // 8 of 64 is 12.5 percent, and 20 of 64 is 31.25, shown as 31.3. The own counts in column
        // 5 have no such depth limit.
        QCOMPARE(column(*model, 4), QStringLiteral("100.0,12.5,,,31.3"));
        QCOMPARE(column(*model, 5), QStringLiteral("1,4,2,9,3"));
        QVERIFY(!model->data(model->index(1, 3), Qt::EditRole).isValid());

        tocStyle()->setShowWordCountMaxLevel(3);
        QCOMPARE(model->showWordCountMaxLevel(), 3);
        // The rebuild reads the ideas' own counts again.
        model->onIdeaNodeSubtreeWordCountChanged(m_background->id(), 0, 30);
        // Background is on level 3, hidden under a maximum of 1 but shown under 3.
        QVERIFY(!model->data(model->index(2, 3)).toString().isEmpty());
    }

    // A word-count change updates its cell without a reset and re-sorts only
    // when sorted by that column; other layers change nothing.
    void countChangesAndLayers()
    {
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        feedCounts(*model);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy cells(model.get(), &QAbstractItemModel::dataChanged);

        model->onIdeaNodeWordCountChanged(m_details->id(), 0);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(cells.count(), 1);
        // Details is the fourth row and own counts are in column 5. The table is still sorted by
        // number here, so the row stays put although its count fell to 0.
        QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), model->index(3, 5));
        QCOMPARE(titles(*model), QStringLiteral("Central Idea,Introduction,Background,Details,background"));

        model->sort(5, Qt::AscendingOrder);
        model->onIdeaNodeWordCountChanged(m_central->id(), 99);
        // Central Idea rises from 1 to 99 and moves from second place to last, this time because
        // column 5 is the sorted one.
        QCOMPARE(titles(*model), QStringLiteral("Details,Background,background,Introduction,Central Idea"));

        resets.clear();
        cells.clear();
        model->onIdeaNodeSubtreeWordCountChanged(m_central->id(), 1, 7);
        model->onTotalWordCountChanged(m_central->id(), 1, 7);
        model->onIdeaNodeLevelChanged(m_details->id(), 1, 2);
        model->onIdeaNodeHeadingIdChanged(m_details->id(), 1, QString());
        QCOMPARE(resets.count(), 0);
        QCOMPARE(cells.count(), 0);
        QCOMPARE(model->totalWordCount(), 64);
    }

    // With the program-wide switch off there are three columns, and count
    // changes announce no cells that do not exist.
    void wordCountColumnsSwitchedOff()
    {
        TOCStyle::setShowWordCountEnabled(false);
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Id"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Title"));
        QVERIFY(!model->headerData(3, Qt::Horizontal).isValid());
        // Created before the counts are fed, unlike in the other tests, because it is the feeding
        // that must stay silent.
        QSignalSpy cells(model.get(), &QAbstractItemModel::dataChanged);
        feedCounts(*model);
        QCOMPARE(cells.count(), 0);
        TOCStyle::setShowWordCountEnabled(true);
    }

    // A listed idea that is deleted leaves the list (the walk skips it);
    // until the model hears of it, its row gives no tooltip, and the next
    // refresh drops the row with ids and titles in step.
    void deletedIdeaLeavesTheRows()
    {
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(2, Qt::DescendingOrder);
        m_background->setState(Node::Zombie);
        QVERIFY(!m_toc->tocIdeaList(0).contains(m_background->id()));
        // Titles descending put Background in row 3. The row is still there, but its id no longer
        // leads to a live idea.
        QVERIFY(!model->data(model->index(3, 2), Qt::ToolTipRole).isValid());

        // Details, below Background, leaves with it.
        model->onIdeaNodeLevelChanged(m_introduction->id(), 0, 2);
        QCOMPARE(titles(*model), QStringLiteral("Introduction,Central Idea,background"));
        verifyRowsInStep(*model);
        model->sort(0, Qt::AscendingOrder);
        // The numbers are dealt out afresh over the remaining rows, with no gap where the two
        // ideas were.
        QCOMPARE(column(*model, 0), QStringLiteral("1,2,3"));
        // The same list again is no change of order.
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        model->refreshOrder();
        QCOMPARE(resets.count(), 0);
    }

    // Qt's model checks hold while the tree, the style and the layer change.
    void modelCheckedWhileDocumentChanges()
    {
        const std::unique_ptr<IdeaTOCModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(2, Qt::AscendingOrder);
        m_introduction->setTitle_p(QStringLiteral("aardvark"));
        // The model hears of the new title from the idea itself and sorts again, which brings the
        // row to the top.
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("aardvark"));
        m_central->recalculateTreeWordCount(0);
        addIdea(QStringLiteral("Appendix"), IdeaNodeTypes::Text, m_central);
        // Raised by hand, so that the row count below does not depend on the new link announcing
        // itself.
        emit m_toc->tocIdeaListChanged(m_toc->id(), 0);
        QCOMPARE(model->rowCount(), 6);
        tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, false);
        QCOMPARE(model->rowCount(), 0);
        tocStyle()->setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, true);
        QCOMPARE(model->rowCount(), 6);
        model->setLayer(1);
        model->setLayer(0);
        verifyRowsInStep(*model);
        delete m_toc;
        m_toc = nullptr;
        // The model outlives the idea it was made for. It must empty itself, and the rebuild and
        // sort that follow must cope with having no idea.
        QCOMPARE(model->rowCount(), 0);
        model->rebuild();
        model->sort(0, Qt::AscendingOrder);
    }
};

ORBEL_TEST_MAIN(TestTocModel)
#include "tst_tocmodel.moc"
