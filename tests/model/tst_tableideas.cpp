// Table ideas with a live table: the table made on demand, its edits as undo
// steps of the document, its words, and the idea's table content as HTML.
#include "core/global/ideanodetypes.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "model/ops/tablenodetablepatchop.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/tablestyle.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_expectedhtml.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QTextDocument>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::expectedHtml;
using Orbel::Test::keepActualHtml;
using Orbel::Test::TestTable;

namespace {

// Folder of the expected content texts under tests/data/model/.
const QString expectedFolder = QStringLiteral("tablehtml");

// The id the expected texts use for the idea's anchor.
const QString fixedIdText = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// An operation, pushed as already applied, that runs an action when undone.
class UndoActionOp : public NodeOp
{
public:
    UndoActionOp(Node* node, std::function<void()> action)
        : NodeOp(node, QStringLiteral("act"), true)
        , m_action(std::move(action))
    {
    }
    int typeId() const override { return 9002; }
    QString elementName() const override { return QStringLiteral("UndoActionOp"); }
    QString defaultText() const override { return QStringLiteral("act"); }
    void accept(DocumentOpActor*) override {}
    int kindFlags() const override { return 0; }
    void undoOnNode(Node*) override { m_action(); }
    void redoOnNode(Node*) override {}

private:
    std::function<void()> m_action;
};

} // namespace

class TestTableIdeas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_idea = nullptr;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    TestTable* liveTable() const { return static_cast<TestTable*>(m_idea->table()); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_idea = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Table);
        QVERIFY(m_idea);
        m_idea->setVisible_p(0, true);
        TestTable::registerFactory();
    }
    void cleanup()
    {
        setTableFactory({});
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The table is made once, 8 columns by 20 rows and owned by the idea,
    // takes the text view's body font and colours as its defaults and then
    // reads the stored text; none without a tables library.
    void ensureTableMakesTheTableOnce()
    {
        TextViewStyle* style = m_fixture->document()->documentSettings()->textViewStyle();
        QFont font(QStringLiteral("DejaVu Serif"), 13);
        {
            // The document as it was read, its style no edit.
            const DocumentUndoStack::RecordingPause pause(stack());
            style->setTextViewTextFont(font);
            style->setTextViewTextColor(QColor(0x11, 0x22, 0x33));
            style->setTextViewBackgroundColor(QColor(0xfe, 0xdc, 0xba));
        }
        m_idea->setTableXML_p(QStringLiteral("stored table"));
        QVERIFY(!m_idea->table());

        TableInterface* table = m_idea->ensureTable();
        QVERIFY(table);
        QCOMPARE(m_idea->table(), table);
        QCOMPARE(m_idea->ensureTable(), table);
        auto* test = static_cast<TestTable*>(table);
        QCOMPARE(test->parent(), m_idea);
        QCOMPARE(test->size, QSize(8, 20));
        QVERIFY(!test->id.isNull());
        QCOMPARE(test->defaultFont, font);
        QCOMPARE(test->defaultTextColor, QColor(0x11, 0x22, 0x33));
        QCOMPARE(test->defaultBackgroundColor, QColor(0xfe, 0xdc, 0xba));
        QCOMPARE(test->readTexts, QStringList{ QStringLiteral("stored table") });
        // Making the table is no edit.
        QCOMPARE(stack()->count(), 0);

        IdeaNode* other = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Table);
        setTableFactory({});
        QVERIFY(!other->ensureTable());
        QVERIFY(!other->table());
    }

    // Each completed edit of the table is one undo step titled with the
    // table's operation text; undoing the second restores the table after
    // the first. A table that reports its loads as changes records nothing
    // while the undo loads it. Either way the idea's text follows the table,
    // so an edit made after an undo undoes to where the undo left it.
    void editsBecomeUndoSteps_data()
    {
        QTest::addColumn<bool>("reportReads");
        QTest::newRow("silent loads") << false;
        QTest::newRow("loads reported as changes") << true;
    }
    void editsBecomeUndoSteps()
    {
        QFETCH(bool, reportReads);
        m_idea->setTableXML_p(QStringLiteral("start"));
        TestTable* table = static_cast<TestTable*>(m_idea->ensureTable());
        QVERIFY(table);
        table->reportReads = reportReads;

        table->edit(QStringLiteral("first"), QStringLiteral("edit cell A1"));
        table->edit(QStringLiteral("second"), QStringLiteral("edit cell B2"));
        QCOMPARE(stack()->count(), 2);
        QCOMPARE(stack()->undoText(), QStringLiteral("edit cell B2"));
        QCOMPARE(m_idea->tableXML(), QStringLiteral("second"));

        stack()->undo();
        QCOMPARE(table->text, QStringLiteral("first"));
        QCOMPARE(m_idea->tableXML(), QStringLiteral("first"));
        QCOMPARE(stack()->count(), 2);
        QCOMPARE(stack()->index(), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("edit cell A1"));
        stack()->redo();
        QCOMPARE(table->text, QStringLiteral("second"));
        QCOMPARE(stack()->count(), 2);

        stack()->undo();
        table->edit(QStringLiteral("third"), QStringLiteral("edit cell C3"));
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        QCOMPARE(table->text, QStringLiteral("first"));
        stack()->undo();
        QCOMPARE(table->text, QStringLiteral("start"));
        QCOMPARE(m_idea->tableXML(), QStringLiteral("start"));
    }

    // A change the table reports while an undo of the document is running
    // is taken as the idea's text without a step of its own.
    void changeDuringUndoRecordsNothing()
    {
        TestTable* table = static_cast<TestTable*>(m_idea->ensureTable());
        QVERIFY(table);
        table->edit(QStringLiteral("edited"), QStringLiteral("edit cell"));
        QCOMPARE(stack()->count(), 1);
        // An operation whose undo makes the table report a change.
        stack()->push(new UndoActionOp(m_idea, [table] {
            table->edit(QStringLiteral("during undo"), QStringLiteral("edit cell"));
        }));
        stack()->undo();
        QCOMPARE(stack()->count(), 2);
        QCOMPARE(stack()->index(), 1);
        QCOMPARE(m_idea->tableXML(), QStringLiteral("during undo"));
    }

    // The operations on an idea with a live table: a whole-table text goes
    // into the table and back; a patch from a stored history, applied to an
    // idea whose table was never opened, makes the table to load into.
    void operationsReachTheLiveTable()
    {
        m_idea->setTableXML_p(QStringLiteral("before"));
        TestTable* table = static_cast<TestTable*>(m_idea->ensureTable());
        QVERIFY(table);
        m_idea->setTableXML(QStringLiteral("replaced"));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(table->text, QStringLiteral("replaced"));
        stack()->undo();
        QCOMPARE(table->text, QStringLiteral("before"));
        QCOMPARE(m_idea->tableXML(), QStringLiteral("before"));
        stack()->redo();
        QCOMPARE(table->text, QStringLiteral("replaced"));
        // The same text and the same set push nothing.
        m_idea->setTableXML(QStringLiteral("replaced"));
        m_idea->setTableSet(m_idea->tableSetIndex());
        QCOMPARE(stack()->count(), 1);

        IdeaNode* unopened = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Table);
        unopened->setTableXML_p(QStringLiteral("after"));
        stack()->push(new TableNodeTablePatchOp(unopened, TableNodeTablePatchOp::menuText(), true,
                                                QStringLiteral("after"), QStringLiteral("old")));
        QVERIFY(!unopened->table());
        stack()->undo();
        QVERIFY(unopened->table());
        QCOMPARE(static_cast<TestTable*>(unopened->table())->text, QStringLiteral("old"));
        QCOMPARE(unopened->tableXML(), QStringLiteral("old"));
        stack()->redo();
        QCOMPARE(unopened->tableXML(), QStringLiteral("after"));
    }

    // What the table reports reaches the idea's followers.
    void tableReportsReachTheIdea_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("titles");
        QTest::addColumn<int>("words");
        QTest::newRow("contents") << 0 << 0 << 0;
        QTest::newRow("decoration") << 1 << 1 << 0;
        QTest::newRow("word count") << 2 << 0 << 1;
    }
    void tableReportsReachTheIdea()
    {
        QFETCH(int, report);
        QFETCH(int, titles);
        QFETCH(int, words);
        m_idea->setHasSeparateTitle_p(false);
        TestTable* table = static_cast<TestTable*>(m_idea->ensureTable());
        QVERIFY(table);
        table->text = QStringLiteral("three more words");
        QSignalSpy tableChanges(m_idea, &IdeaNode::tableChanged);
        QSignalSpy contents(m_idea, qOverload<const QUuid&>(&Node::contentsChanged));
        QSignalSpy titleChanges(m_idea, &IdeaNode::titleChanged);
        QSignalSpy wordCounts(m_idea, &IdeaNode::wordCountChanged);
        if (report == 0)
            emit table->contentsChanged();
        else if (report == 1)
            emit table->decorationChanged();
        else
            emit table->wordCountChanged();
        QCOMPARE(tableChanges.count(), 1);
        QCOMPARE(contents.count(), 1);
        QCOMPARE(titleChanges.count(), titles);
        QCOMPARE(wordCounts.count(), words);
        QCOMPARE(stack()->count(), 0);
    }

    // A table's words are its live table's, counted for a table read from a
    // file before it is opened; an edit recounts them.
    void tableWordsAreCounted()
    {
        m_idea->setTitle_p(QStringLiteral("Prices"));
        m_idea->setCaption_p(QStringLiteral("Spring list"));
        m_idea->setTableXML_p(QStringLiteral("apples pears plums"));
        m_idea->updateWordCount(false);
        QCOMPARE(m_idea->wordCount(), 1 + 3 + 2);
        QVERIFY(m_idea->table());

        QSignalSpy wordCounts(m_idea, &IdeaNode::wordCountChanged);
        liveTable()->edit(QStringLiteral("apples"), QStringLiteral("clear cells"));
        QCOMPARE(wordCounts.count(), 1);
        QCOMPARE(m_idea->wordCount(), 1 + 1 + 2);
        QCOMPARE(m_idea->subtreeWordCount(0), 4);

        IdeaNode* blank = Orbel::Test::addTreeIdea(layers(), IdeaNodeTypes::Table);
        blank->updateWordCount(false);
        QCOMPARE(blank->wordCount(), 0);
        QVERIFY(!blank->table());
    }

    // A table read from a file shows before it is opened; an idea without a
    // stored text, or without a tables library to read it, stays empty.
    void storedTableShowsUnopened_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<bool>("empty");
        QTest::newRow("stored text") << "read from file" << true << false;
        QTest::newRow("no stored text") << "" << true << true;
        QTest::newRow("no tables library") << "read from file" << false << true;
    }
    void storedTableShowsUnopened()
    {
        QFETCH(QString, stored);
        QFETCH(bool, factory);
        QFETCH(bool, empty);
        if (!factory)
            setTableFactory({});
        m_idea->setTableXML_p(stored);
        QCOMPARE(m_idea->isContentEmpty(0), empty);
        const QString html = m_idea->contentHtml(0, IdeaNode::ContentWithLinks);
        QCOMPARE(html.isEmpty(), empty);
        QCOMPARE(html.contains(u"<td>read from file</td>"), !empty);
        QCOMPARE(m_idea->table() != nullptr, !empty);
        QCOMPARE(m_idea->shortText(0, 0).isEmpty(), empty);
        QCOMPARE(stack()->count(), 0);
    }

    // The table content as HTML, compared with texts an HTML5 parser read
    // without errors; each also loads into a text document showing the
    // words given.
    void contentHtml_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("reference");
        QTest::addColumn<int>("breaks");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("emptyMacro");
        QTest::newRow("bare table") << "bare" << 0 << "" << false << 0 << 1 << "a < b" << "";
        QTest::newRow("number 3, default set") << "number3" << 3 << "" << false << 0 << 0 << "Table 3" << "";
        QTest::newRow("number 3 with anchor") << "number3-anchor" << 3 << "" << false << 0 << 1 << "Table 3" << "";
        QTest::newRow("caption keeps emphasis")
            << "caption" << 2 << "Prices <b>in</b> & <i>out</i>" << false << 0 << 1 << "Table 2: Prices in & out" << "";
        QTest::newRow("caption script is text")
            << "caption-script" << 1 << "<script>alert(1)</script>" << false << 0 << 0
            << "Table 1: <script>alert(1)</script>" << "";
        // The empty-caption macro of the default style has no place for the
        // citation.
        QTest::newRow("reference without caption") << "reference" << 4 << "" << true << 0 << 0 << "Table 4" << "";
        QTest::newRow("reference, citation in the empty-caption macro")
            << "reference-macro" << 4 << "" << true << 0 << 0 << "Table 4: (Smith, 2001)"
            << "%tableset% %index%: %caption%";
        QTest::newRow("reference with caption")
            << "reference-caption" << 4 << "x < y" << true << 0 << 0 << "Table 4: x < y ((Smith, 2001))" << "";
        QTest::newRow("two breaks") << "breaks2" << 0 << "" << false << 2 << 0 << "a < b" << "";
    }
    void contentHtml()
    {
        QFETCH(QString, expected);
        QFETCH(int, number);
        QFETCH(QString, caption);
        QFETCH(bool, reference);
        QFETCH(int, breaks);
        QFETCH(int, flags);
        QFETCH(QString, shown);
        QFETCH(QString, emptyMacro);
        if (!emptyMacro.isEmpty())
            m_fixture->document()->documentSettings()->tableStyle()->setString(TableStyle::InCaptionEmptyMacro,
                                                                                emptyMacro);
        m_idea->setTableXML_p(QStringLiteral("a < b"));
        m_idea->setTableNo(0, number);
        m_idea->setCaption_p(caption);
        m_idea->setPrintPageBreaks(breaks);
        if (reference) {
            m_idea->setRefType_p(Orbel::BibRefLib::BibUtils::RefBook);
            m_idea->setRefFieldValue_p(Orbel::BibRefLib::BibUtils::FieldAuthor, QStringLiteral("Smith"));
        }

        QString actual = m_idea->tableContentHtml(0, flags, QStringLiteral("(Smith, 2001)"));
        actual.replace(m_idea->id().toString(), fixedIdText);
        const QString wanted = expectedHtml(expectedFolder, expected);
        QVERIFY2(actual == wanted, qPrintable(QStringLiteral("\n%1\ndiffers from %2.html (kept as %3)")
                                                  .arg(actual, expected, keepActualHtml(expectedFolder, expected, actual))));
        QTextDocument document;
        document.setHtml(actual);
        QVERIFY2(document.toPlainText().contains(shown), qPrintable(document.toPlainText()));
        // Without links and citation, the tooltip's content.
        if (flags == 0 && !reference)
            QCOMPARE(m_idea->shortText(0, 0), actual);
    }

    // Without the table or the bibliography style the content is empty.
    void contentWithoutStylesIsEmpty_data()
    {
        QTest::addColumn<QString>("styleName");
        QTest::newRow("table style") << "TableStyle";
        QTest::newRow("bibliography style") << "BibStyle";
    }
    void contentWithoutStylesIsEmpty()
    {
        QFETCH(QString, styleName);
        m_idea->setTableXML_p(QStringLiteral("a"));
        DocumentSettings* settings = m_fixture->document()->documentSettings();
        if (styleName == u"TableStyle")
            delete settings->tableStyle();
        else
            delete settings->bibStyle();
        const QByteArray warning = "Fatal: DocumentSettings object has no " + styleName.toLatin1();
        QTest::ignoreMessage(QtWarningMsg, warning.constData());
        QVERIFY(m_idea->tableContentHtml(0, 0, QString()).isEmpty());
    }
};

ORBEL_TEST_MAIN(TestTableIdeas)
#include "tst_tableideas.moc"
