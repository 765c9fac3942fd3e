/*
 * Checks the table model that lists the references of a bibliography idea, with their number,
 * title, type and one column for each field in use. Before every test a small document is built in
 * which two references are cited and a third is just linked below the bibliography. The tests then
 * create a model for layer 0, change the document or sort the model, and compare the joined titles
 * and numbers. verifyRowsInStep is the shared check that a row's id, title, number and citing idea
 * still belong together after a change of order. Set-up and tear-down depend on order: the
 * registry comes before the document and goes after it.
 */
#include "core/global/ideanodetypes.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/citationentry.h"
#include "model/idea/ideanode.h"
#include "model/models/ideabibmodel.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/model/helper_namedideas.h"
#include "tests/support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::BibRefLib::BibRefStruct;
using Orbel::Test::DocumentFixture;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// The titles of the rows, in row order, joined by ",".
QString titles(const QAbstractItemModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, 1)).toString();
    return result.join(',');
}

// Column 0 holds the citation number, or "unused" for a reference that no idea cites.
QString indexes(const QAbstractItemModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, 0)).toString();
    return result.join(',');
}

} // namespace

class TestBibIdeaModel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document and set again in init; it is usable just while that
    // fixture lives.
    LayeredNode* m_layers = nullptr;
    Orbel::Test::NamedIdeas m_ideas;

    // verifyRowsInStep reads a null result as a name that belongs to no idea.
    IdeaNode* idea(const QString& name) const { return m_ideas[name]; }

    // The name is the short handle the tests use, such as "r1"; the title is what the model shows.
    IdeaNode* addIdea(const QString& name, const QString& title, int kind, const QString& parent = QString())
    {
        return m_ideas.add(name, title, kind, parent);
    }

    IdeaNode* addReference(const QString& name, const QString& title, int year)
    {
        IdeaNode* reference = addIdea(name, title, IdeaNodeTypes::BibRef);
        // The author is made from the title, as in "Author of beta". The title itself is set on
        // the idea, and that is where the checks read it.
        reference->setBibRef(Orbel::Test::articleRecord(QStringLiteral("Author of ") + title, QString(), year));
        return reference;
    }

    // Sets the whole text of the citing idea, so one idea can cite just one reference this way;
    // the link target is the cited idea's id in braces.
    void cite(const QString& citing, const QString& cited)
    {
        idea(citing)->setText_p(QStringLiteral("<p>See <a href=\"#%1\">it</a>.</p>")
                                    .arg(idea(cited)->id().toString(QUuid::WithBraces)));
    }

    // Title and year: r1 "beta" 2001 and r2 "Alpha" 1999 are cited in this
    // order, r3 "alpha" 2010 is only linked below the bibliography.
    void setUpBibliography()
    {
        // Creation order matters: chapter a comes before b, so r1 gets number 1 and r2 number 2.
        addIdea(QStringLiteral("central"), QStringLiteral("Central"), IdeaNodeTypes::Text);
        addIdea(QStringLiteral("a"), QStringLiteral("Chapter A"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addIdea(QStringLiteral("bib"), QStringLiteral("References"), IdeaNodeTypes::Bib, QStringLiteral("central"));
        addIdea(QStringLiteral("b"), QStringLiteral("Chapter B"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addReference(QStringLiteral("r1"), QStringLiteral("beta"), 2001);
        addReference(QStringLiteral("r2"), QStringLiteral("Alpha"), 1999);
        addReference(QStringLiteral("r3"), QStringLiteral("alpha"), 2010);
        // This link alone brings r3 into the list, which gives the tests a row that is listed but
        // not cited.
        Orbel::Test::addTreeLink(m_layers, idea(QStringLiteral("bib")), idea(QStringLiteral("r3")));
        cite(QStringLiteral("a"), QStringLiteral("r1"));
        cite(QStringLiteral("b"), QStringLiteral("r2"));
        // Comes last, so that the ids cached for layer 0 take in the link and the citations made
        // above.
        idea(QStringLiteral("bib"))->updateCachedConnectedBibRefIds(0);
    }

    std::unique_ptr<IdeaBibModel> makeModel(int layer = 0)
    {
        return std::make_unique<IdeaBibModel>(idea(QStringLiteral("bib")), layer);
    }

    QString nameOf(const QUuid& id) const { return m_ideas.nameOf(id); }

    // Each row's id names the reference whose title it shows, and the first
    // citing idea is the one that cites that reference.
    void verifyRowsInStep(const IdeaBibModel& model)
    {
        // r3 is left out on purpose: value() then returns an empty name, and the citing idea of
        // its row must have an empty name too.
        const QMap<QString, QString> citedBy{ { "r1", "a" }, { "r2", "b" } };
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString name = nameOf(model.referenceIdeaId(row));
            // Checked before the idea is used, since the next line reads its title through the
            // pointer.
            QVERIFY2(idea(name), qPrintable(QStringLiteral("row %1 names no reference").arg(row)));
            QCOMPARE(model.data(model.index(row, 1)).toString(), idea(name)->title());
            QCOMPARE(nameOf(model.citingIdeaId(row, 0)), citedBy.value(name));
            // Compares two truth values, so it fails both for a cited row marked "unused" and for
            // an uncited row with a number.
            QCOMPARE(model.data(model.index(row, 0)).toString() == QStringLiteral("unused"),
                     !citedBy.contains(name));
        }
    }

    int yearColumn(const IdeaBibModel& model) const
    {
        // Index, title and type take columns 0 to 2. With author and year as fields the year is at
        // 1, so this gives 4. A record with a year must be listed: indexOf would otherwise return
        // -1 and the result would be 2, the type column.
        return 3 + int(model.fieldColumns().indexOf(BibUtils::FieldYear));
    }

private slots:
    void init()
    {
        // The registry has to exist before the fixture creates its document.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.reset(m_layers);
        setUpBibliography();
    }
    void cleanup()
    {
        // Undoes init backwards: first the names that point at ideas, then the document, then the
        // singletons.
        m_ideas.reset(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Cited references are numbered in citation order, the uncited one is
    // "unused"; every field a record sets has a column headed by its label.
    void rowsAndColumns()
    {
        const std::unique_ptr<IdeaBibModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(titles(*model), QStringLiteral("beta,Alpha,alpha"));
        QCOMPARE(indexes(*model), QStringLiteral("1,2,unused"));
        QCOMPARE(model->data(model->index(0, 0)).toInt(), 1);
        verifyRowsInStep(*model);
        // r1 is cited once, so position 1 is already past its citing ideas. That and a negative
        // position give a null id, as does a row past the end.
        QVERIFY(model->citingIdeaId(0, 1).isNull());
        QVERIFY(model->citingIdeaId(0, -1).isNull());
        QVERIFY(model->referenceIdeaId(3).isNull());

        // Just the fields the records have set get a column, here two, which with the three fixed
        // ones makes five.
        QCOMPARE(model->fieldColumns(), (QList<int>{ BibUtils::FieldAuthor, BibUtils::FieldYear }));
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), Orbel::BibRefLib::fieldLabel(BibUtils::FieldYear));
        QCOMPARE(model->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 Orbel::BibRefLib::fieldHelp(BibUtils::FieldYear));
        QVERIFY(!model->headerData(5, Qt::Horizontal).isValid());
        QCOMPARE(model->data(model->index(1, 4)).toInt(), 1999);
        QCOMPARE(model->data(model->index(0, 2)).toString(), Orbel::BibRefLib::refTypeLabel(BibUtils::RefArticle));
        // The tooltip of the author cell must be rich text.
        QVERIFY(model->data(model->index(0, 3), Qt::ToolTipRole).toString().contains(QStringLiteral("<html>")));
        QCOMPARE(model->data(model->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignRight));

        // A new field of a listed record gets its column at the rebuild the
        // change brings.
        idea(QStringLiteral("r3"))->setRefFieldValue(BibUtils::FieldJournal, QStringLiteral("Nature"));
        // The test does not call rebuild; the columns follow from the field change alone. The
        // journal is added after the year, as column 5 of now six.
        QVERIFY(model->fieldColumns().contains(BibUtils::FieldJournal));
        QCOMPARE(model->columnCount(), 6);
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(),
                 Orbel::BibRefLib::fieldLabel(BibUtils::FieldJournal));
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        // Held as int and turned back into Qt::SortOrder when sort is called.
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");

        // The year column is given as -1.
        QTest::newRow("index ascending") << 0 << int(Qt::AscendingOrder) << "beta,Alpha,alpha";
        // An unused reference counts as higher than any number, so it moves to the top here.
        QTest::newRow("index descending") << 0 << int(Qt::DescendingOrder) << "alpha,Alpha,beta";
        // Case is ignored, so "Alpha" and "alpha" are equal and keep their citation order.
        QTest::newRow("title ascending") << 1 << int(Qt::AscendingOrder) << "Alpha,alpha,beta";
        // Descending order does not turn equal rows around: "Alpha" still comes before "alpha".
        QTest::newRow("title descending") << 1 << int(Qt::DescendingOrder) << "beta,Alpha,alpha";
        // With all types equal the rows stay in the title order the test starts from; a fall back
        // to citation order would give "beta,Alpha,alpha".
        QTest::newRow("type, all equal") << 2 << int(Qt::DescendingOrder) << "Alpha,alpha,beta";
        // The years are 1999, 2001 and 2010, an order that differs from both title and citation
        // order.
        QTest::newRow("year ascending") << -1 << int(Qt::AscendingOrder) << "Alpha,beta,alpha";
        QTest::newRow("year descending") << -1 << int(Qt::DescendingOrder) << "alpha,beta,Alpha";
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);

        const std::unique_ptr<IdeaBibModel> model = makeModel();
        // The real column depends on the fields the model found, so it can be worked out just
        // after the model is made.
        if (column < 0)
            column = yearColumn(*model);
        // From title order, so that the index sort shows it restores the
        // citation order.
        model->sort(1, Qt::AscendingOrder);
        // Placed after the preparing sort, so that the one reset counted is that of the sort under
        // test.
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        model->sort(column, Qt::SortOrder(order));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(titles(*model), expected);
        QCOMPARE(model->sortColumn(), column);
        QCOMPARE(model->sortOrder(), order);
        verifyRowsInStep(*model);
    }

    // A table entry whose reference idea was deleted gets no row: ids,
    // numbers, titles and citing ideas stay in step and sorting works.
    void deletedReferenceGetsNoRow()
    {
        const QUuid goneId = idea(QStringLiteral("r1"))->id();
        // The idea is marked as deleted but not freed, which leaves its entry in the cached table.
        idea(QStringLiteral("r1"))->setState(Node::Zombie);
        // Makes sure the stale entry exists. Had the table been refreshed, the rest would pass
        // without meeting the case.
        bool named = false;
        for (const CitationEntry& entry : idea(QStringLiteral("bib"))->cachedBibTable(0))
            named |= entry.id == goneId;
        QVERIFY2(named, "the fixture needs a table that still names the deleted reference");

        const std::unique_ptr<IdeaBibModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha"));
        // Numbers are given to the rows that remain: Alpha moves from 2 to 1 and leaves no gap.
        QCOMPARE(indexes(*model), QStringLiteral("1,unused"));
        verifyRowsInStep(*model);
        QVERIFY(model->referenceIdeaId(2).isNull());

        // Sorting moves ids, titles and citing ideas together, so a skipped entry that shifted one
        // of them would show up in the next check.
        model->sort(yearColumn(*model), Qt::DescendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("alpha,Alpha"));
        verifyRowsInStep(*model);
        model->sort(0, Qt::AscendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha"));
        verifyRowsInStep(*model);
    }

    // Qt's model checks hold while the references and citations change.
    void modelCheckedWhileDocumentChanges()
    {
        const std::unique_ptr<IdeaBibModel> model = makeModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(1, Qt::AscendingOrder);

        // A title change updates its cell and re-sorts by title.
        model->onIdeaNodeTitleChanged(idea(QStringLiteral("r1"))->id(), QStringLiteral("aardvark"));
        QCOMPARE(titles(*model), QStringLiteral("aardvark,Alpha,alpha"));
        model->sort(0, Qt::AscendingOrder);
        // Sorted by number now, so "zulu" stays second and is not moved to the end.
        model->onIdeaNodeTitleChanged(idea(QStringLiteral("r2"))->id(), QStringLiteral("zulu"));
        QCOMPARE(titles(*model), QStringLiteral("aardvark,zulu,alpha"));

        // From here the ideas themselves are changed, and the new type label below must reach the
        // model without a direct call.
        idea(QStringLiteral("r2"))->setTitle_p(QStringLiteral("Omega"));
        idea(QStringLiteral("r3"))->setRefType(BibUtils::RefBook);
        QCOMPARE(model->data(model->index(2, 2)).toString(), Orbel::BibRefLib::refTypeLabel(BibUtils::RefBook));
        // The central idea comes before the chapters, so its citation makes r3 number 1. The row
        // count stays at three and no row is "unused" any more.
        cite(QStringLiteral("central"), QStringLiteral("r3"));
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(indexes(*model), QStringLiteral("1,2,3"));
        QCOMPARE(nameOf(model->citingIdeaId(0, 0)), QStringLiteral("central"));
        idea(QStringLiteral("r2"))->setState(Node::Zombie);
        // Asked for directly after the deletion, so the two rows expected next do not depend on a
        // signal.
        model->rebuild();
        QCOMPARE(model->rowCount(), 2);

        // The model outlives its bibliography here. The name is removed straight after, so the
        // helper does not keep a pointer to the freed idea.
        delete idea(QStringLiteral("bib"));
        m_ideas.remove(QStringLiteral("bib"));
        QCOMPARE(model->rowCount(), 0);
        // The fixed columns stay when no records are left to supply fields.
        QCOMPARE(model->columnCount(), 3);
        QVERIFY(model->referenceIdeaId(0).isNull());
        // Rebuilding and sorting must still work without a bibliography, with Qt's model tester
        // attached.
        model->rebuild();
        model->sort(0, Qt::AscendingOrder);
    }

    // Changes announced for another layer leave the rows alone.
    void otherLayerIgnored()
    {
        const std::unique_ptr<IdeaBibModel> model = makeModel();
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        IdeaNode* bib = idea(QStringLiteral("bib"));
        // The signals are emitted by hand, so the layer number is what decides whether the model
        // reacts.
        emit bib->bibContentsChanged(bib->id(), 1);
        emit bib->bibIdeaListChanged(bib->id(), 1);
        QCOMPARE(resets.count(), 0);
        // The counterpart for the model's own layer: without it a model that was never connected
        // would pass too.
        emit bib->bibIdeaListChanged(bib->id(), 0);
        QCOMPARE(resets.count(), 1);
    }
};

ORBEL_TEST_MAIN(TestBibIdeaModel)
#include "tst_bibideamodel.moc"
