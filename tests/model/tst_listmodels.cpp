/*
 * Checks the two models that show the ideas of a list as rows of number and title, one for images
 * and one for tables. Every test runs once per kind from a data table, and because makeModel()
 * hands back both models through one base pointer, the test bodies are shared. init() makes a
 * fresh document with a central idea, and buildList() then hangs the list idea, four listed ideas
 * and a referring text idea below it. Tests change the ideas, emit the list's signals or call the
 * model directly, then compare row order through titles() and the row contents through
 * verifyRowsInStep().
 */
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/citationentry.h"
#include "model/idea/ideanode.h"
#include "model/models/idealoimodel.h"
#include "model/models/idealotmodel.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;

namespace {

// The titles of the rows, in row order, joined by ",".
QString titles(const QAbstractItemModel& model)
{
    // Reads through data() as a view would, so the result reflects the model's own order and
    // titles. A title containing a comma would look like two rows, so the test titles have none.
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, 1)).toString();
    return result.join(',');
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so no document, idea or model state
// carries over from images to tables.
class TestListModels : public QObject
{
    Q_OBJECT

private:
    // Holds the document that the raw pointers below lead into, so they must not be used once
    // cleanup() has reset it.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    IdeaNode* m_central = nullptr;
    // Set by buildList() only, like the text idea, so a test has to call that before it makes a
    // model.
    IdeaNode* m_list = nullptr;
    // The listed ideas in tree order: beta, Alpha, alpha, Gamma (numbers
    // 1 to 4); the list's table holds them by id.
    QList<IdeaNode*> m_listed;
    // A text idea whose body refers to Gamma.
    IdeaNode* m_text = nullptr;

    // A null parent leaves the idea without a tree link, which is how init() makes the central
    // idea. All other ideas are linked below a parent, and the order of these calls gives the tree
    // order.
    IdeaNode* addIdea(int kind, IdeaNode* parent, const QString& title)
    {
        IdeaNode* idea = addTreeIdea(m_layers, kind);
        idea->setTitle_p(title);
        if (parent)
            addTreeLink(m_layers, parent, idea);
        return idea;
    }

    // Has to run after ideas are linked into the tree, since the tests rely on the numbers
    // following the tree order on layer 0.
    void renumber() { m_central->updateNeighbourSequence(0, true, false); }

    // The order of steps matters: the text needs Gamma's id, so the listed ideas come first, and
    // numbering comes last, when the whole tree stands.
    void buildList(int listKind)
    {
        const int listed = listKind == IdeaNodeTypes::LOI ? IdeaNodeTypes::Image : IdeaNodeTypes::Table;
        m_list = addIdea(listKind, m_central, QStringLiteral("List"));
        for (const char* title : { "beta", "Alpha", "alpha", "Gamma" })
            m_listed << addIdea(listed, m_central, QLatin1String(title));
        m_text = addIdea(IdeaNodeTypes::Text, m_central, QStringLiteral("Text"));
        // The link target is "#" followed by Gamma's id. This one reference is what makes the text
        // idea the referrer of Gamma's row and leaves the other rows without one.
        m_text->setText_p(QStringLiteral("<p>See <a href=\"#%1\">it</a>.</p>").arg(m_listed.at(3)->id().toString()));
        renumber();
    }

    // Works because the table model derives from the image model. The caller owns the result, and
    // deleting it through the base pointer is correct since QObject's destructor is virtual.
    static std::unique_ptr<IdeaLOIModel> makeModel(int listKind, IdeaNode* list, int layer = 0)
    {
        if (listKind == IdeaNodeTypes::LOI)
            return std::make_unique<IdeaLOIModel>(list, layer);
        return std::make_unique<IdeaLOTModel>(list, layer);
    }

    // Reads layer 0, which matches the default layer of makeModel(). A model made for another
    // layer could not be compared with these numbers.
    static int numberOf(int listKind, const IdeaNode* idea)
    {
        return listKind == IdeaNodeTypes::LOI ? idea->imageNo(0) : idea->tableNo(0);
    }

    // Each row's id names the idea whose title and number the row shows, and
    // only Gamma's row has Gamma's referrer.
    void verifyRowsInStep(const IdeaLOIModel& model, int listKind)
    {
        // The QVERIFY2 and QCOMPARE macros return from this helper only, so after a failure here
        // the calling test is marked failed but still runs on.
        for (int row = 0; row < model.rowCount(); ++row) {
            const IdeaNode* idea = ideaNodeCast(m_layers->childById(model.ideaId(row)));
            QVERIFY2(idea, qPrintable(QStringLiteral("row %1 names no idea").arg(row)));
            QCOMPARE(model.data(model.index(row, 1)).toString(), idea->title());
            QCOMPARE(model.data(model.index(row, 0)).toInt(), numberOf(listKind, idea));
            // Gamma is found by its position 3 in the listed ideas, so tests may append to that
            // list but must not reorder it. For the other rows the expected referrer is the null
            // id.
            const QUuid referrer = idea == m_listed.at(3) ? m_text->id() : QUuid();
            QCOMPARE(model.referencingIdeaId(row, 0), referrer);
        }
    }

    // Qt Test finds a test's data by the name of the test plus "_data", so each test keeps its own
    // small slot that forwards to this one.
    static void addListKinds()
    {
        QTest::addColumn<int>("listKind");
        QTest::newRow("images") << int(IdeaNodeTypes::LOI);
        QTest::newRow("tables") << int(IdeaNodeTypes::LOT);
    }

private slots:
    void init()
    {
        // The registry is created before the document, and cleanup() goes the other way: first the
        // document, then the singletons.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_central = addIdea(IdeaNodeTypes::Text, nullptr, QStringLiteral("Central"));
        // buildList() appends to this list, so a leftover entry would shift the positions that the
        // tests use and point into a destroyed document.
        m_listed.clear();
    }
    void cleanup()
    {
        m_listed.clear();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Column 0 orders by number, column 1 by title without regard to case;
    // equal keys keep their order, and an unknown column moves nothing.
    void sorting_data()
    {
        QTest::addColumn<int>("listKind");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");

        for (const int kind : { int(IdeaNodeTypes::LOI), int(IdeaNodeTypes::LOT) }) {
            const QString name = kind == IdeaNodeTypes::LOI ? QStringLiteral("images ") : QStringLiteral("tables ");
            // The kind goes in front of the label so that the same five cases get different row
            // names for images and tables.
            auto row = [&](const char* label) -> QTestData& { return QTest::newRow(qPrintable(name + QLatin1String(label))); };
            row("number ascending") << kind << 0 << int(Qt::AscendingOrder) << "beta,Alpha,alpha,Gamma";
            row("number descending") << kind << 0 << int(Qt::DescendingOrder) << "Gamma,alpha,Alpha,beta";
            row("title ascending") << kind << 1 << int(Qt::AscendingOrder) << "Alpha,alpha,beta,Gamma";
            // Descending is not simply ascending read backwards: "Alpha" and "alpha" compare
            // equal, so they keep their tree order here too, while beta and Gamma change sides.
            row("title descending") << kind << 1 << int(Qt::DescendingOrder) << "Gamma,beta,Alpha,alpha";
            row("no such column") << kind << 7 << int(Qt::AscendingOrder) << "beta,Alpha,alpha,Gamma";
        }
    }
    void sorting()
    {
        QFETCH(int, listKind);
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);

        buildList(listKind);
        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        QCOMPARE(model->rowCount(), 4);
        // Start from the tree order, whatever order the ids gave the table.
        model->sort(0, Qt::AscendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("beta,Alpha,alpha,Gamma"));

        // Created after the preparing sort, so that the count below covers only the sort under
        // test.
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        model->sort(column, Qt::SortOrder(order));
        QCOMPARE(titles(*model), expected);
        // This holds for the unknown column 7 as well: the rows stay put, yet the model resets
        // once and reports 7 as its sort column.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->sortColumn(), column);
        QCOMPARE(model->sortOrder(), order);
        verifyRowsInStep(*model, listKind);
        // A rebuild keeps the table's order and does not sort again.
        model->rebuild();
        // Only the remembered column is compared. The row order after a rebuild follows the table,
        // which is ordered by ids that differ from run to run.
        QCOMPARE(model->sortColumn(), column);
    }

    // A table entry whose idea was deleted gets no row: ids, titles, numbers
    // and referrers stay in step, and sorting works on the rest.
    void deletedIdeaGetsNoRow_data() { addListKinds(); }
    void deletedIdeaGetsNoRow()
    {
        QFETCH(int, listKind);
        buildList(listKind);
        const QUuid goneId = m_listed.at(1)->id();
        // Marks the idea as deleted while its object stays in memory, so the pointer in the list
        // of ideas remains usable.
        m_listed.at(1)->setState(Node::Zombie);
        const CitationTable table = listKind == IdeaNodeTypes::LOI ? m_list->cachedListOfImagesTable(0)
                                                                   : m_list->cachedListOfTablesTable(0);
        // Guards the precondition of the test. If the table had already dropped the deleted idea,
        // three rows would prove nothing about how the model skips such an entry.
        bool named = false;
        for (const CitationEntry& entry : table)
            named |= entry.id == goneId;
        QVERIFY2(named, "the fixture needs a table that still names the deleted idea");

        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        // Follows the model's signals from here on and reports a broken model rule as a test
        // failure. Declared after the model, it is also destroyed before it.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Four table entries, one of them deleted, leave rows 0 to 2. Row 3 is therefore the first
        // one past the end, and asking for its ids has to give null ids.
        QCOMPARE(model->rowCount(), 3);
        verifyRowsInStep(*model, listKind);
        QVERIFY(model->ideaId(3).isNull());
        QVERIFY(model->referencingIdeaId(3, 0).isNull());
        QVERIFY(!model->data(model->index(2, 1)).toString().isEmpty());

        // Both sorts have to carry ids, numbers and referrers along with the titles, so the rows
        // are checked again after each.
        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("Gamma,beta,alpha"));
        verifyRowsInStep(*model, listKind);
        model->sort(0, Qt::AscendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("beta,alpha,Gamma"));
        verifyRowsInStep(*model, listKind);
    }

    // Qt's model checks hold while the list and its ideas change.
    void modelCheckedWhileDocumentChanges_data() { addListKinds(); }
    void modelCheckedWhileDocumentChanges()
    {
        QFETCH(int, listKind);
        buildList(listKind);
        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        model->sort(1, Qt::AscendingOrder);
        // No rebuild is asked for here: the model has to pick up the new title by itself. Only its
        // presence is tested, because the retitling may put the rows back in table order.
        m_listed.at(0)->setTitle_p(QStringLiteral("aardvark"));
        QVERIFY(titles(*model).split(',').contains(QStringLiteral("aardvark")));
        verifyRowsInStep(*model, listKind);

        const int listed = listKind == IdeaNodeTypes::LOI ? IdeaNodeTypes::Image : IdeaNodeTypes::Table;
        // Appended at the end, so Gamma stays at position 3, where verifyRowsInStep() looks for
        // it.
        m_listed << addIdea(listed, m_central, QStringLiteral("Delta"));
        renumber();
        // The fifth row must appear without a call to rebuild(); linking and renumbering are
        // enough.
        QCOMPARE(model->rowCount(), 5);
        verifyRowsInStep(*model, listKind);

        m_listed.at(2)->setState(Node::Zombie);
        // After the deletion the rebuild is explicit, and the five entries shrink to four rows.
        model->rebuild();
        QCOMPARE(model->rowCount(), 4);
        model->sort(0, Qt::DescendingOrder);
        verifyRowsInStep(*model, listKind);
        // Without the reference the list's table changes and the model
        // follows it.
        m_text->setText_p(QString());
        // The emptied text held the only reference, so now even Gamma's row must have a null
        // referrer.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(model->referencingIdeaId(row, 0).isNull());
    }

    // A number change reaches its cell on the model's layer only, and
    // re-sorts only when sorted by number; a title change only when sorted
    // by title.
    void numberAndTitleChanges_data() { addListKinds(); }
    void numberAndTitleChanges()
    {
        QFETCH(int, listKind);
        const bool images = listKind == IdeaNodeTypes::LOI;
        buildList(listKind);
        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        model->sort(0, Qt::AscendingOrder);
        const QUuid betaId = m_listed.at(0)->id();
        // Emits the list's signal by hand for beta, which lets the test pick any layer and number
        // without changing the tree.
        auto announceNumber = [&](int layer, int number) {
            if (images)
                emit m_list->imageNoChanged(betaId, layer, number);
            else
                emit m_list->tableNoChanged(betaId, layer, number);
        };

        QSignalSpy cells(model.get(), &QAbstractItemModel::dataChanged);
        // The model shows layer 0, so a number for layer 1 must neither signal a cell change nor
        // alter beta's 1.
        announceNumber(1, 9);
        QCOMPARE(cells.count(), 0);
        QCOMPARE(model->data(model->index(0, 0)).toInt(), 1);

        // Beta goes from 1 to 9, beyond the others' 2, 3 and 4, and so moves from row 0 to row 3.
        announceNumber(0, 9);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,Gamma,beta"));
        QCOMPARE(model->data(model->index(3, 0)).toInt(), 9);

        // Sorted by title: a number change leaves the order.
        model->sort(1, Qt::AscendingOrder);
        // With 0 beta would come first in a list sorted by number. That it stays third shows that
        // the title order was left alone.
        announceNumber(0, 0);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta,Gamma"));
        // The titles as the ideas announce them (a real retitling also
        // changes the list idea's contents, which rebuilds in table order).
        model->onIdeaNodeTitleChanged(m_listed.at(3)->id(), QStringLiteral("Aaron"));
        // Gamma, last until now, becomes "Aaron" and moves to the front, since the model is sorted
        // by title.
        QCOMPARE(titles(*model), QStringLiteral("Aaron,Alpha,alpha,beta"));

        // Sorted by number: a title change leaves the order.
        model->sort(0, Qt::AscendingOrder);
        // The announced values outlast the new sort: beta has 0, the others 2, 3 and 4, and Gamma
        // keeps the title "Aaron" in the last row.
        QCOMPARE(titles(*model), QStringLiteral("beta,Alpha,alpha,Aaron"));
        // Drops the signals of the earlier steps, so that exactly one remains to be counted for
        // the next title change.
        cells.clear();
        model->onIdeaNodeTitleChanged(m_listed.at(1)->id(), QStringLiteral("zulu"));
        QCOMPARE(titles(*model), QStringLiteral("beta,zulu,alpha,Aaron"));
        QCOMPARE(cells.count(), 1);
        // The first argument of dataChanged is the top left index: row 1, still the place of the
        // retitled idea, in the title column.
        QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), model->index(1, 1));
    }

    // Headers and cells: numbers right, titles left; images show their
    // idea's tooltip, tables none.
    void headersAndCells_data()
    {
        // Holds the texts and the tooltip flag in which the two kinds differ; what they have in
        // common is compared directly in the test.
        QTest::addColumn<int>("listKind");
        QTest::addColumn<QString>("indexTip");
        QTest::addColumn<QString>("titleHeader");
        QTest::addColumn<QString>("titleTip");
        QTest::addColumn<bool>("cellTooltip");
        QTest::newRow("images") << int(IdeaNodeTypes::LOI) << "Index of this image" << "Image Title"
                                << "Image Idea Title" << true;
        QTest::newRow("tables") << int(IdeaNodeTypes::LOT) << "Index of this table" << "Table Title"
                                << "Table Idea Title" << false;
    }
    void headersAndCells()
    {
        QFETCH(int, listKind);
        QFETCH(QString, indexTip);
        QFETCH(QString, titleHeader);
        QFETCH(QString, titleTip);
        QFETCH(bool, cellTooltip);

        buildList(listKind);
        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), indexTip);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), titleHeader);
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), titleTip);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        // There are two columns, so section 2 is past the end, and rows have no headers. Both must
        // give an invalid value rather than an empty text.
        QVERIFY(!model->headerData(2, Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(0, Qt::Vertical).isValid());

        QCOMPARE(model->data(model->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignRight));
        QCOMPARE(model->data(model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole).isValid(), cellTooltip);
        QVERIFY(model->data(model->index(0, 0), Qt::BackgroundRole).isValid());
        // The cells are read-only, and row 4 is the first past the four listed ideas.
        QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("x")));
        QVERIFY(!model->data(model->index(4, 1)).isValid());
    }

    // A changed list on another layer leaves the rows; a list idea that is
    // destroyed empties the model through a reset.
    void listChangesAndLoss_data() { addListKinds(); }
    void listChangesAndLoss()
    {
        QFETCH(int, listKind);
        const bool images = listKind == IdeaNodeTypes::LOI;
        buildList(listKind);
        const std::unique_ptr<IdeaLOIModel> model = makeModel(listKind, m_list);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        // Layer 1 is not the model's layer, so the signal must pass without a reset; the same
        // signal for layer 0 then causes exactly one.
        if (images)
            emit m_list->loiIdeaListChanged(m_list->id(), 1);
        else
            emit m_list->lotIdeaListChanged(m_list->id(), 1);
        QCOMPARE(resets.count(), 0);
        if (images)
            emit m_list->loiIdeaListChanged(m_list->id(), 0);
        else
            emit m_list->lotIdeaListChanged(m_list->id(), 0);
        QCOMPARE(resets.count(), 1);

        // The list idea goes while the model still exists. The model has to notice this itself and
        // reset, which brings the count from 1 to 2.
        delete m_list;
        m_list = nullptr;
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(model->ideaId(0).isNull());
        // Rebuilding and sorting must stay possible without a list idea and must not bring rows
        // back.
        model->rebuild();
        model->sort(1, Qt::AscendingOrder);
        QCOMPARE(model->rowCount(), 0);
    }
};

ORBEL_TEST_MAIN(TestListModels)
#include "tst_listmodels.moc"
