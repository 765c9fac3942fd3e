/*
 * Tests the four table models that list a document's headings, references, images and tables.
 * Before each test a new document is filled with a small text tree and three ideas of each other
 * kind, and a model attached to it fills itself because the document is active. The tests then
 * sort, read cells, drag rows or change ideas, and compare the title column as one joined string,
 * so a wrong row and a wrong order show alike. Many run Qt's model tester beside them, which
 * checks every reset and change the model announces. The registry singleton must be created before
 * the document and destroyed after it.
 */
#include "core/global/ideanodetypes.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/models/ideabibreftablemodel.h"
#include "model/models/ideaimagereftablemodel.h"
#include "model/models/ideareftablemodel.h"
#include "model/models/ideatablereftablemodel.h"
#include "model/node/layerednode.h"
#include "model/node/nodewriterhook.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QMimeData>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::BibRefLib::BibRefStruct;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// The numbers are the kinds that the document's ideaRefTableModel takes, so they must stay in step
// with it; values outside 0 to 3 are refused there.
enum ModelKind { Headings = 0, References = 1, Images = 2, Tables = 3 };

// Headings has no case of its own: it is the base class, which any other number gives as well. The
// other three models derive from it, so the tests can handle all four through one pointer type.
IdeaRefTableModel* makeModel(int kind, DocumentObj* document)
{
    switch (kind) {
    case References:
        return new IdeaBibRefTableModel(document);
    case Images:
        return new IdeaImageRefTableModel(document);
    case Tables:
        return new IdeaTableRefTableModel(document);
    default:
        return new IdeaRefTableModel(document);
    }
}

// The titles of the rows, in row order, joined by ",".
QString titles(const QAbstractItemModel& model)
{
    QStringList result;
    // Column 1 holds the idea's title in all four models, which lets one helper serve them all.
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row, 1)).toString();
    return result.join(',');
}

// Uses setTitle_p, whereas the tests that expect a model to follow a change call setTitle.
IdeaNode* titledIdea(LayeredNode* layers, int kind, const QString& title)
{
    IdeaNode* idea = addTreeIdea(layers, kind);
    idea->setTitle_p(title);
    return idea;
}

// Fields that are not given stay unset in the record, which is how R3 comes to have no date and no
// DOI. The record is filled first and then handed to the idea in one call.
IdeaNode* reference(LayeredNode* layers, const QString& title, const QList<QPair<int, QString>>& fields)
{
    IdeaNode* idea = titledIdea(layers, IdeaNodeTypes::BibRef, title);
    BibRefStruct record;
    // The type cell in showsCells expects the label of this same type, 1.
    record.setRefType(1);
    for (const auto& [field, text] : fields)
        record.setFieldFromString(field, text, true);
    idea->setBibRef(record);
    return idea;
}

IdeaNode* image(LayeredNode* layers, const QString& title, int width, int height)
{
    IdeaNode* idea = titledIdea(layers, IdeaNodeTypes::Image, title);
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is given a defined content.
    picture.fill(Qt::white);
    idea->setImage_p(picture);
    return idea;
}

// Columns become the width and rows the height of the table's size, so a call with 3, 5 shows 3 in
// the width column and 5 in the height column.
IdeaNode* table(LayeredNode* layers, const QString& title, int columns, int rows)
{
    IdeaNode* idea = titledIdea(layers, IdeaNodeTypes::Table, title);
    // The cast holds only because initTestCase registers the factory for TestTable; with another
    // factory the object would be of a different type.
    auto* live = static_cast<Orbel::Test::TestTable*>(idea->ensureTable());
    if (live)
        live->size = QSize(columns, rows);
    return idea;
}

// Stands in for the native writer: one element per node.
void writeTitleElement(QXmlStreamWriter* stream, Node* node, int layer)
{
    stream->writeStartElement(QStringLiteral("idea"));
    stream->writeAttribute(QStringLiteral("title"), node->title());
    stream->writeAttribute(QStringLiteral("layer"), QString::number(layer));
    stream->writeEndElement();
}

// The titles of the idea elements of node data, joined by ",".
QString draggedTitles(const QMimeData& data)
{
    QDomDocument document;
    // The text returned here matches none of the expected title lists, so unreadable data fails
    // the comparison and does not pass for an empty drag.
    if (!document.setContent(data.data(nodesMimeType())))
        return QStringLiteral("<unreadable>");
    QStringList result;
    const QDomElement root = document.documentElement();
    // Only the root's direct children are visited, one for each node the writer was called for.
    for (QDomElement idea = root.firstChildElement(); !idea.isNull(); idea = idea.nextSiblingElement())
        result << idea.attribute(QStringLiteral("title"));
    return result.join(',');
}

} // namespace

class TestReferenceModels : public QObject
{
    Q_OBJECT

private:
    // Owns the document. The raw pointers below lead into it and dangle once cleanup resets it;
    // init sets them anew.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // The text tree: beta (central), below it Alpha, alpha and Gamma in
    // this order.
    IdeaNode* m_beta = nullptr;
    IdeaNode* m_alpha = nullptr;
    IdeaNode* m_alphaLower = nullptr;
    // Gamma is also the idea that tests hide or move to another level.
    IdeaNode* m_gamma = nullptr;

    DocumentObj* document() const { return m_fixture->document(); }

    // Every kind the models list, with values that sort without ties.
    void buildFixture()
    {
        // The _p setters and the links come before any model is made, so a model meets the whole
        // tree when it first fills.
        m_beta = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("beta"));
        m_alpha = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("Alpha"));
        m_alphaLower = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("alpha"));
        m_gamma = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("Gamma"));
        // The order of these links is the order of the headings: beta comes first as the central
        // idea, then Alpha, alpha and Gamma.
        addTreeLink(m_layers, m_beta, m_alpha);
        addTreeLink(m_layers, m_beta, m_alphaLower);
        addTreeLink(m_layers, m_beta, m_gamma);

        // The values separate text order from other orders. As text the month 10 comes before 9,
        // and Apple before apple because capitals sort first. R3 lacks a year, so its date cell is
        // a dash.
        reference(m_layers, QStringLiteral("R1"),
                  { { BibUtils::FieldAuthor, QStringLiteral("Smith") },
                    { BibUtils::FieldTitle, QStringLiteral("apple") },
                    { BibUtils::FieldYear, QStringLiteral("2019") },
                    { BibUtils::FieldMonth, QStringLiteral("9") },
                    { BibUtils::FieldDoi, QStringLiteral("10.2/b") } });
        reference(m_layers, QStringLiteral("R2"),
                  { { BibUtils::FieldAuthor, QStringLiteral("Adams") },
                    { BibUtils::FieldTitle, QStringLiteral("Apple") },
                    { BibUtils::FieldYear, QStringLiteral("2019") },
                    { BibUtils::FieldMonth, QStringLiteral("10") },
                    { BibUtils::FieldDoi, QStringLiteral("10.1/a") } });
        reference(m_layers, QStringLiteral("R3"),
                  { { BibUtils::FieldAuthor, QStringLiteral("smith") },
                    { BibUtils::FieldTitle, QStringLiteral("banana") } });

        // The sizes are picked so that the text order differs from the numeric one: 10 x 20 sorts
        // before 100 x 1, and both before 3 x 4.
        image(m_layers, QStringLiteral("I1"), 10, 20);
        image(m_layers, QStringLiteral("I2"), 3, 4);
        image(m_layers, QStringLiteral("I3"), 100, 1);

        // Widths of 3, 10 and 1 tell a numeric sort, 1, 3, 10, from a text sort, which would give
        // 1, 10, 3.
        table(m_layers, QStringLiteral("T1"), 3, 5);
        table(m_layers, QStringLiteral("T2"), 10, 2);
        table(m_layers, QStringLiteral("T3"), 1, 9);
    }

    // An attached model of the kind over the fixture, active.
    IdeaRefTableModel* attachedModel(int kind)
    {
        IdeaRefTableModel* model = makeModel(kind, document());
        // Attaching is what makes the model active and fills it, given an active document; a model
        // that is only constructed has no rows yet.
        model->attachToDocument();
        return model;
    }

private slots:
    void initTestCase()
    {
        // Must run before init builds the first fixture, since table() relies on ensureTable
        // giving a TestTable.
        Orbel::Test::TestTable::registerFactory();
    }
    void cleanupTestCase()
    {
        // Takes the factory out again, so that it does not outlast these tests.
        setTableFactory({});
    }
    // Qt Test calls this before every test function and again for every data row, so each row
    // starts from an untouched document with an empty history.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
        buildFixture();
    }
    void cleanup()
    {
        // The document goes first, while the singletons it was built on still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each model lists its kinds; ideas hidden on the layer are left out,
    // except by the reference model, which lists the references of every
    // layer.
    void listsItsKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("columns");
        // Of the four hidden ideas made below only H3, the reference, shows up. H0, H1 and H2
        // would lead or join their lists if the layer's visibility were ignored.
        QTest::newRow("headings") << int(Headings) << "Alpha,alpha,beta,Gamma" << 2;
        QTest::newRow("references") << int(References) << "H3,R1,R2,R3" << 7;
        QTest::newRow("images") << int(Images) << "I1,I2,I3" << 3;
        QTest::newRow("tables") << int(Tables) << "T1,T2,T3" << 4;
    }
    void listsItsKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QFETCH(int, columns);
        // The hidden ideas are made before the model, so this covers its first fill;
        // followsVisibilityAndDeletion covers later changes.
        titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("H0"))->setVisible_p(0, false);
        reference(m_layers, QStringLiteral("H3"), {})->setVisible_p(0, false);
        image(m_layers, QStringLiteral("H1"), 1, 1)->setVisible_p(0, false);
        table(m_layers, QStringLiteral("H2"), 1, 1)->setVisible_p(0, false);

        IdeaRefTableModel* model = attachedModel(kind);
        // In this mode a broken model rule, such as a row count that does not fit a reset, is
        // reported as a failure of the running test.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->isActive());
        QCOMPARE(model->columnCount(), columns);
        // Sorting by title makes the expected text independent of the order in which the ideas
        // were collected.
        model->sort(1, Qt::AscendingOrder);
        QCOMPARE(titles(*model), expected);
    }

    // One sort per model over its columns; equal keys keep their order.
    void sortsRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        // Crowded: more tables and images, many of one size, made in title order.
        QTest::addColumn<bool>("crowded");
        const int up = Qt::AscendingOrder;
        const int down = Qt::DescendingOrder;
        // Number order follows the tree, so the central beta leads although its title would put it
        // third.
        QTest::newRow("heading number up") << int(Headings) << 0 << up << "beta,Alpha,alpha,Gamma" << false;
        QTest::newRow("heading number down") << int(Headings) << 0 << down << "Gamma,alpha,Alpha,beta" << false;
        QTest::newRow("title up, case ignored") << int(Headings) << 1 << up << "Alpha,alpha,beta,Gamma" << false;
        // Alpha and alpha are equal when case is ignored. They stay in their starting order here
        // too, so descending is not simply the ascending list reversed.
        QTest::newRow("title down, case ignored") << int(Headings) << 1 << down << "Gamma,beta,Alpha,alpha" << false;
        QTest::newRow("author") << int(References) << 2 << up << "R2,R1,R3" << false;
        // Here case does count: Apple comes before apple, which puts R2 ahead of R1. Were the two
        // equal, R1 would stay in front from the starting order.
        QTest::newRow("work title, capital first") << int(References) << 3 << up << "R2,R1,R3" << false;
        QTest::newRow("work title down") << int(References) << 3 << down << "R3,R1,R2" << false;
        // The cells read -, 2019-10 and 2019-9. The dash sorts before the digits, and 2019-10
        // before 2019-9 because 1 is less than 9.
        QTest::newRow("date as text, no year first") << int(References) << 5 << up << "R3,R2,R1" << false;
        QTest::newRow("date down") << int(References) << 5 << down << "R1,R2,R3" << false;
        QTest::newRow("doi") << int(References) << 6 << up << "R3,R2,R1" << false;
        QTest::newRow("reference title") << int(References) << 1 << down << "R3,R2,R1" << false;
        QTest::newRow("dimension as text") << int(Images) << 2 << up << "I1,I3,I2" << false;
        QTest::newRow("dimension down") << int(Images) << 2 << down << "I2,I3,I1" << false;
        QTest::newRow("table width") << int(Tables) << 2 << up << "T3,T1,T2" << false;
        QTest::newRow("table height") << int(Tables) << 3 << up << "T2,T1,T3" << false;
        QTest::newRow("table height down") << int(Tables) << 3 << down << "T3,T1,T2" << false;
        // Both ideas of width 1 come first, then the four of width 3, then the two of width 10;
        // inside each group the title order remains. The next row turns the groups round but not
        // their contents.
        QTest::newRow("crowded width up") << int(Tables) << 2 << up << "T3,U2,T1,U1,U3,U5,T2,U4" << true;
        QTest::newRow("crowded width down") << int(Tables) << 2 << down << "T2,U4,T1,U1,U3,U5,T3,U2" << true;
        QTest::newRow("crowded height up") << int(Tables) << 3 << up << "T2,U3,T1,U1,U4,T3,U2,U5" << true;
        QTest::newRow("crowded height down") << int(Tables) << 3 << down << "T3,U2,U5,T1,U1,U4,T2,U3" << true;
        // The tables have columns 0 to 3. For column 4 there is nothing to compare, so the rows
        // keep their order, while the model still records 4 as its sort column.
        QTest::newRow("crowded, no such column") << int(Tables) << 4 << up << "T1,T2,T3,U1,U2,U3,U4,U5" << true;
        // Q2 has the size of I1, and Q1 and Q3 that of I2, so equal dimension texts have to keep
        // the title order.
        QTest::newRow("crowded dimension up") << int(Images) << 2 << up << "I1,Q2,I3,I2,Q1,Q3" << true;
        QTest::newRow("crowded dimension down") << int(Images) << 2 << down << "I2,Q1,Q3,I3,I1,Q2" << true;
    }
    void sortsRows()
    {
        QFETCH(int, kind);
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);
        QFETCH(bool, crowded);
        // Added before the model is attached, so that its first fill already contains them.
        if (crowded) {
            table(m_layers, QStringLiteral("U1"), 3, 5);
            table(m_layers, QStringLiteral("U2"), 1, 9);
            table(m_layers, QStringLiteral("U3"), 3, 2);
            table(m_layers, QStringLiteral("U4"), 10, 5);
            table(m_layers, QStringLiteral("U5"), 3, 9);
            image(m_layers, QStringLiteral("Q1"), 3, 4);
            image(m_layers, QStringLiteral("Q2"), 10, 20);
            image(m_layers, QStringLiteral("Q3"), 3, 4);
        }
        IdeaRefTableModel* model = attachedModel(kind);
        // A known starting order, so that ties show.
        model->sort(1, Qt::AscendingOrder);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set up after the starting sort, so only the sort under test is counted.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        model->sort(column, Qt::SortOrder(order));

        QCOMPARE(titles(*model), expected);
        // A sort announces itself as one reset, not as several steps that a view would have to
        // repaint in turn.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->sortColumn(), column);
        QCOMPARE(int(model->sortOrder()), order);
        // Ids stay with their rows.
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->ideaAt(row)->title(), model->data(model->index(row, 1)).toString());
        // The sort holds across a rebuild.
        model->rebuild();
        QCOMPARE(titles(*model), expected);
    }

    // The cells of the derived columns, their alignment and the headers.
    void showsCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("headerTip");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("title") << int(Headings) << "Gamma" << 1 << "Gamma" << left << "Title" << "Idea Title";
        QTest::newRow("author") << int(References) << "R1" << 2 << "Smith" << left << "Author"
                                << "Author of book/article";
        QTest::newRow("work title") << int(References) << "R1" << 3 << "apple" << left << "Title"
                                    << "Title of book/article";
        // The label comes from the library function and not from a literal, so the row checks that
        // the model shows that label and not how it is worded.
        QTest::newRow("type") << int(References) << "R1" << 4 << Orbel::BibRefLib::refTypeLabel(1) << left
                              << "Type" << "Type of work referenced";
        // Year and month are joined as they were entered, with no zero put before the 9; this is
        // what makes the date column sort as text.
        QTest::newRow("date") << int(References) << "R1" << 5 << "2019-9" << left << "Date" << "Date published";
        QTest::newRow("no date") << int(References) << "R3" << 5 << "-" << left << "Date" << "Date published";
        QTest::newRow("doi") << int(References) << "R2" << 6 << "10.1/a" << left << "DOI"
                             << "Digital Object Identifier";
        QTest::newRow("dimension") << int(Images) << "I1" << 2 << "10 x 20" << right << "Dimension"
                                   << "Dimension in pixels (width x height)";
        QTest::newRow("width") << int(Tables) << "T1" << 2 << "3" << right << "Width" << "Number of columns";
        QTest::newRow("height") << int(Tables) << "T1" << 3 << "5" << right << "Height" << "Number of rows";
    }
    void showsCells()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QString, header);
        QFETCH(QString, headerTip);
        IdeaRefTableModel* model = attachedModel(kind);
        // The row is searched by title because the model has not been sorted here. The check after
        // the loop stops the test if the title is missing, before the row number is used.
        int row = 0;
        while (row < model->rowCount() && model->data(model->index(row, 1)).toString() != title)
            ++row;
        QVERIFY2(row < model->rowCount(), qPrintable(title));
        const QModelIndex cell = model->index(row, column);
        QCOMPARE(model->data(cell).toString(), text);
        // Both roles give the same text, though the cells cannot be edited: setData is refused
        // further down.
        QCOMPARE(model->data(cell, Qt::EditRole).toString(), text);
        QCOMPARE(int(qvariant_cast<Qt::Alignment>(model->data(cell, Qt::TextAlignmentRole))), alignment);
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), header);
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), headerTip);
        QCOMPARE(int(qvariant_cast<Qt::Alignment>(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole))),
                 int(Qt::AlignCenter));
        // Dragging is the one use of a cell besides reading it, so the flag must be there in every
        // column.
        QVERIFY(model->flags(cell).testFlag(Qt::ItemIsDragEnabled));
        QVERIFY(!model->setData(cell, QStringLiteral("x")));
    }

    // A drag carries the rows' ideas in the node format, each idea once
    // however many of its cells are dragged.
    void dragsIdeas()
    {
        IdeaRefTableModel* model = attachedModel(Headings);
        model->sort(1, Qt::AscendingOrder);
        // Rows 0 and 2 are Alpha and beta in title order. Alpha is named by two cells with another
        // row between them, so leaving out only neighbouring duplicates would not be enough.
        const QModelIndexList cells{ model->index(0, 0), model->index(2, 1), model->index(0, 1) };

        // The writer is a global hook. It is set just for this one call, and the calls further
        // down rely on its being gone.
        setNodeWriter(&writeTitleElement);
        std::unique_ptr<QMimeData> data(model->mimeData(cells));
        setNodeWriter(nullptr);
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{ nodesMimeType() });
        QCOMPARE(draggedTitles(*data), QStringLiteral("Alpha,beta"));
        QDomDocument document;
        QVERIFY(document.setContent(data->data(nodesMimeType())));
        QCOMPARE(document.documentElement().tagName(), QStringLiteral("Nodes"));

        // Without a writer, or without rows, the data stays empty.
        std::unique_ptr<QMimeData> unwritten(model->mimeData(cells));
        QVERIFY(unwritten && unwritten->formats().isEmpty());
        // An empty selection likewise gives an object without formats and not a null pointer.
        std::unique_ptr<QMimeData> nothing(model->mimeData({}));
        QVERIFY(nothing && nothing->formats().isEmpty());
    }

    // Colours come from the text view style; the reference model's tooltip
    // is the record, the others' the idea's own.
    void coloursAndTooltips()
    {
        const TextViewStyle* style = document()->documentSettings()->textViewStyle();
        QVERIFY(style);
        IdeaRefTableModel* headings = attachedModel(Headings);
        const QModelIndex cell = headings->index(0, 0);
        QCOMPARE(headings->data(cell, Qt::BackgroundRole).value<QColor>(), style->textViewBackgroundColor());
        QCOMPARE(headings->data(cell, Qt::ForegroundRole).value<QColor>(), style->textViewTextColor());
        // The expected text is taken from the idea in row 0, so the check holds whichever heading
        // comes first.
        QCOMPARE(headings->data(cell, Qt::ToolTipRole).toString(),
                 headings->ideaAt(0)->tooltipHtml(0, 0, false, false));
        // The vertical header is coloured like the cells but has no text and no tooltip.
        QCOMPARE(headings->headerData(0, Qt::Vertical, Qt::BackgroundRole).value<QColor>(),
                 style->textViewBackgroundColor());
        QVERIFY(!headings->headerData(0, Qt::Vertical).isValid());
        QVERIFY(!headings->headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
        QCOMPARE(headings->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Id"));
        QCOMPARE(headings->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Chapter, section, subsection number"));
        // The heading model has two columns, so this index is invalid, and data answers it with an
        // empty variant.
        QVERIFY(!headings->data(headings->index(0, 2)).isValid());
        QCOMPARE(headings->mimeTypes(), QStringList{ QStringLiteral("application/orbel-space") });

        IdeaRefTableModel* references = attachedModel(References);
        // The tooltip belongs to the row: every column has to show the whole record.
        for (int column = 0; column < references->columnCount(); ++column) {
            const QString tip = references->data(references->index(0, column), Qt::ToolTipRole).toString();
            QCOMPARE(tip, references->ideaAt(0)->bibRef().toHtmlTable(true));
        }
    }

    // Sorted by title, a renamed idea moves; sorted by heading number it
    // stays and only its title cell changes.
    void followsTitleChanges_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("moved");
        // Alpha becomes Zulu and goes from first to last. In the next row its place in the tree is
        // unchanged, so it stays second and no reset may occur.
        QTest::newRow("by title") << 1 << "alpha,beta,Gamma,Zulu" << true;
        QTest::newRow("by heading number") << 0 << "beta,Zulu,alpha,Gamma" << false;
    }
    void followsTitleChanges()
    {
        QFETCH(int, sortColumn);
        QFETCH(QString, expected);
        QFETCH(bool, moved);
        IdeaRefTableModel* model = attachedModel(Headings);
        model->sort(sortColumn, Qt::AscendingOrder);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resetSpy(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

        // Called on the idea and not on the model, so the change has to reach the model through
        // the document's signals.
        m_alpha->setTitle(QStringLiteral("Zulu"));

        QCOMPARE(titles(*model), expected);
        // With the heading order this asks for no reset at all, since a reset would cost a view
        // its selection and scroll position.
        QCOMPARE(resetSpy.count() > 0, moved);
        QVERIFY(!changes.isEmpty());
        // The first argument of dataChanged is the top left index; its column shows that the title
        // cell was reported first.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().column(), 1);
    }

    // Ascending heading numbers keep every tree's rows together, also after
    // a level change of one idea.
    void headingOrderGroupsTrees()
    {
        // A second tree beside beta's, since one tree alone could not be split.
        IdeaNode* other = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("other"));
        IdeaNode* below = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("below"));
        addTreeLink(m_layers, other, below);
        IdeaRefTableModel* model = attachedModel(Headings);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        const auto verifyGrouped = [&] {
            // Each tree's central idea is added when its run of rows begins. If rows of a tree
            // appear again after another tree's, its id is already in the list and the check
            // fails.
            QList<QUuid> owners;
            for (int row = 0; row < model->rowCount(); ++row) {
                const IdeaNode* central = model->ideaAt(row)->constCentralIdea(0);
                QVERIFY(central);
                if (owners.isEmpty() || owners.last() != central->id()) {
                    QVERIFY2(!owners.contains(central->id()), "a tree's rows are split");
                    owners.append(central->id());
                }
            }
            // beta's tree and other's; fewer would mean that rows are missing.
            QCOMPARE(owners.size(), 2);
        };
        // No sort is called first: a model starts out ordered by heading number.
        verifyGrouped();

        // Gamma goes to level 3 on layer 0. Its number changes with that, but it must stay among
        // the rows of beta's tree.
        m_gamma->setLevel(0, 3);
        verifyGrouped();
    }

    // An idea hidden on the layer leaves the headings, one shown again comes
    // back; a deleted idea leaves and the rows stay in step.
    void followsVisibilityAndDeletion()
    {
        IdeaRefTableModel* model = attachedModel(Headings);
        model->sort(1, Qt::AscendingOrder);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // setVisible here, not setVisible_p as in listsItsKinds: the attached model has to notice
        // the change by itself.
        m_gamma->setVisible(0, false);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta"));
        m_gamma->setVisible(0, true);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta,Gamma"));

        // An idea without links: hiding it changes no structure, only which
        // ideas the layer shows.
        IdeaNode* solo = titledIdea(m_layers, IdeaNodeTypes::Text, QStringLiteral("solo"));
        // Brings solo into the list explicitly, so that the steps after it test visibility alone.
        model->rebuild();
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta,Gamma,solo"));
        solo->setVisible(0, false);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta,Gamma"));
        solo->setVisible(0, true);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,alpha,beta,Gamma,solo"));
        // Hidden once more so that solo does not appear in the lists expected below.
        solo->setVisible(0, false);

        deleteIdea(m_alphaLower);
        QCOMPARE(titles(*model), QStringLiteral("Alpha,beta,Gamma"));
        // The title cell and the idea behind a row are compared after the deletion; had only one
        // of them lost its entry, every later row would be off by one.
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->ideaAt(row)->title(), model->data(model->index(row, 1)).toString());
        // Sorting again shows that the deleted idea is not brought back by data the model still
        // holds.
        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("Gamma,beta,Alpha"));

        // Undo brings alpha back and the descending order is kept. Only the first two titles are
        // checked, because Alpha and alpha are equal in this sort and either may come first.
        m_fixture->stack()->undo();
        QCOMPARE(model->rowCount(), 4);
        QVERIFY(titles(*model).startsWith(QStringLiteral("Gamma,beta,")));
    }

    // A reference's field change reaches its row.
    void followsReferenceFields()
    {
        IdeaRefTableModel* model = attachedModel(References);
        model->sort(1, Qt::AscendingOrder);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Row 0 is R1 in title order. The author is not the sort key here, so the new value must
        // appear in the same row.
        model->ideaAt(0)->setRefFieldValue(BibUtils::FieldAuthor, QStringLiteral("Zed"));
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("Zed"));
    }

    // The idea-list and kind slots rebuild an inactive model too; the
    // derived models' own slots and the idea changes wait for activation.
    void inactiveModels_data()
    {
        // The heading model is not listed because it has no slot of its own to call below.
        QTest::addColumn<int>("kind");
        QTest::newRow("references") << int(References);
        QTest::newRow("images") << int(Images);
        QTest::newRow("tables") << int(Tables);
    }
    void inactiveModels()
    {
        QFETCH(int, kind);
        IdeaRefTableModel* model = attachedModel(kind);
        const int rows = model->rowCount();
        QVERIFY(rows > 0);
        // An inactive model keeps the rows it has, which is why they can still be read and
        // compared after this.
        model->setActive(false);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        const QUuid id = model->ideaIdAt(0);
        // Each derived slot is called directly with the id of a listed idea, so the missing reset
        // is due to the model being inactive and not to an unknown id.
        if (kind == References)
            static_cast<IdeaBibRefTableModel*>(model)->onIdeaNodeRefTypeChanged(id, BibUtils::RefType(2));
        else if (kind == Images)
            static_cast<IdeaImageRefTableModel*>(model)->onIdeaNodeImageSetChanged(id, 1);
        else
            static_cast<IdeaTableRefTableModel*>(model)->onIdeaNodeTableSetChanged(id, 1);
        model->ideaAt(0)->setTitle(QStringLiteral("renamed"));
        QCOMPARE(resets.count(), 0);
        // The idea has its new title but the cell shows the old one: the rows hold stored titles,
        // which an inactive model does not refresh.
        QVERIFY(model->data(model->index(0, 1)).toString() != QStringLiteral("renamed"));

        model->onIdeaTypeChanged(1, true);
        QCOMPARE(resets.count(), 2); // the rebuild and its sort
        // A null id and a zero are enough here, as this slot rebuilds the list as a whole; two
        // more resets make four.
        model->onIdeaListChanged(QUuid(), 0);
        QCOMPARE(resets.count(), 4);
        QCOMPARE(model->rowCount(), rows);
    }

    // A model made before the document is active fills on activation;
    // before its first fill a heading sort stores nothing.
    void activation()
    {
        // A second document beside the fixture's, not activated; the ideas go into its own layers.
        DocumentFixture inactive(false);
        LayeredNode* layers = inactive.document()->documentNode();
        titledIdea(layers, IdeaNodeTypes::Text, QStringLiteral("b"));
        titledIdea(layers, IdeaNodeTypes::Text, QStringLiteral("a"));
        IdeaRefTableModel* model = makeModel(Headings, inactive.document());
        model->attachToDocument();
        QVERIFY(!model->isActive());
        QCOMPARE(model->rowCount(), 0);
        // With no rows yet, the sort is dropped and the column remains 0. The same call after
        // activation takes effect.
        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(model->sortColumn(), 0);

        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setActive(true);
        QCOMPARE(model->rowCount(), 2);
        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(titles(*model), QStringLiteral("b,a"));

        // Both ideas are shown on layer 0 only, so changing the layer refills the model and leaves
        // it empty.
        model->setLayer(1);
        QCOMPARE(model->layer(), 1);
        QCOMPARE(model->rowCount(), 0);
    }

    // The document makes one model per kind on first request and hands it
    // out again; activating its tree activates every model it made, and a
    // deleted model is made anew.
    void documentHoldsOneModelPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::newRow("headings") << int(Headings) << "Orbel::Document::IdeaRefTableModel";
        QTest::newRow("references") << int(References) << "Orbel::Document::IdeaBibRefTableModel";
        QTest::newRow("images") << int(Images) << "Orbel::Document::IdeaImageRefTableModel";
        QTest::newRow("tables") << int(Tables) << "Orbel::Document::IdeaTableRefTableModel";
    }
    void documentHoldsOneModelPerKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);

        DocumentFixture inactive(false);
        DocumentObj* document = inactive.document();
        IdeaRefTableModel* model = document->ideaRefTableModel(kind);
        QVERIFY(model);
        QCOMPARE(QString::fromLatin1(model->metaObject()->className()), className);
        QCOMPARE(model->parent(), document);
        QCOMPARE(document->ideaRefTableModel(kind), model);
        QVERIFY(!model->isActive());

        // Attached: the document's changes reach it.
        QVERIFY(QObject::disconnect(document, &DocumentObj::documentChanged, model,
                                    &IdeaRefTableModel::handleDocumentChanged));
        model->attachToDocument();
        document->setState(Node::Active);
        QVERIFY(model->isActive());

        // The document must notice the deletion; handing out the old pointer again would make the
        // next call use freed memory.
        delete model;
        IdeaRefTableModel* again = document->ideaRefTableModel(kind);
        QVERIFY(again);
        // Made for an active document, it is active at once.
        QVERIFY(again->isActive());
    }

    void documentRefusesOtherKinds_data()
    {
        QTest::addColumn<int>("kind");
        // One value on each side of the valid range 0 to 3.
        QTest::newRow("negative") << -1;
        QTest::newRow("past the last") << 4;
    }
    void documentRefusesOtherKinds()
    {
        QFETCH(int, kind);
        // Has to be set before the call. Qt Test fails the test if the announced warning does not
        // appear, so this checks the message as well as the null result.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no reference table model of kind")));
        QVERIFY(!document()->ideaRefTableModel(kind));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestReferenceModels)

#include "tst_referencemodels.moc"
