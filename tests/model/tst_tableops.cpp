/*
 * Tests the operations that change an idea's table: whole table text, table set number and
 * recorded edits holding a text for each direction. Each is read from and written to XML, then run
 * through the fixture's undo stack, where the idea's stored text or set number shows the result.
 * Tests share one table idea on a fresh document, set up before each run and torn down after it.
 * Setters ending in _p put a starting state in place without adding a step, so step counts cover
 * the operations under test alone. The last tests cover adding a table idea and the factory for
 * live tables.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/xmlescape.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodenopop.h"
#include "model/ops/opregistry.h"
#include "model/ops/tablenodetablepatchop.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"
#include "model/tableinterface.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QUndoCommand>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

// Qt Test calls init() and cleanup() around every test function, and around every row of a
// data-driven one, so no test may rely on what an earlier one left behind.
class TestTableOps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Not deleted here. It dangles once cleanup() has reset the fixture, until the next init()
    // sets it again.
    IdeaNode* m_idea = nullptr;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    // Builds an operation's element aimed at m_idea. The attributes go in as they are, so the
    // caller supplies valid, already escaped XML such as val="3". The single arg() call fills all
    // four places in one pass, so a percent sign in the attributes is not taken for a place
    // marker.
    QString element(const QString& name, const QString& attributes) const
    {
        return QStringLiteral("<%1 docid=\"%2\" nodeid=\"%3\" %4/>")
            .arg(name, m_fixture->document()->uuid().toString(QUuid::WithoutBraces),
                 m_idea->id().toString(QUuid::WithoutBraces), attributes);
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // New ideas take their shape from the factory.
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_idea = ideaNodeCast(
            Orbel::Test::addTypedChild(layers(), IdeaNodeTypes::nodeTypeOfIdeaType(IdeaNodeTypes::Table)));
        // A failure in init() makes Qt Test skip the test function, so the tests use m_idea
        // without checking it again.
        QVERIFY(m_idea);
    }
    void cleanup()
    {
        // The factory outlives a single test, and tableFactory() starts by requiring that there is
        // none, so whatever was registered is taken out here.
        setTableFactory({});
        // The document goes before the singletons, the reverse of the order in init().
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void familyIdentity_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuText");
        QTest::newRow("TableNodeTableXMLOp") << 401 << "change table";
        // This is the text of a blank operation. One made by the setter names its number too, as
        // settersCompareFirst() shows with "change table set to 2".
        QTest::newRow("TableNodeTableSetOp") << 402 << "change table set";
        QTest::newRow("TableNodeTablePatchOp") << 403 << "change table";
    }
    void familyIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuText);
        // The row's name doubles as the operation's name, so a new row must be named exactly like
        // its class.
        Orbel::Test::verifyOperationIdentity(typeId, QString::fromLatin1(QTest::currentDataTag()), menuText, 0x4000);
    }

    // The table text is escaped once before the XML writer escapes it
    // again. The fixtures were made by Python's XML writer and parser
    // (tests/data/model/make_tablexml_fixture.py): what the program writes
    // parses to the same attribute value, and what Python wrote reads back
    // as the table text.
    void tableTextSurvivesDoubleEscaping()
    {
        const QString sample = Orbel::Test::modelFixtureText(QStringLiteral("tablexml-sample.txt"));
        const QString expectedValue = Orbel::Test::modelFixtureText(QStringLiteral("tablexml-val.txt"));
        const QString pythonElement = Orbel::Test::modelFixtureText(QStringLiteral("tablexml-op.xml"));
        // Empty texts would compare equal and prove nothing.
        QVERIFY(!sample.isEmpty() && !expectedValue.isEmpty() && !pythonElement.isEmpty());

        TableNodeTableXMLOp op(m_idea, sample);
        const QDomElement written = Orbel::Test::parsedElement(Orbel::Test::xmlOf(op));
        // Parsing takes off the XML writer's escaping and leaves the first one: a "<" in the table
        // is "&lt;" in this value and "&amp;lt;" in the written XML.
        QCOMPARE(written.attribute(QStringLiteral("val")), expectedValue);
        QCOMPARE(Orbel::UIUtil::unescapeXmlEntities(expectedValue), sample);

        // The other direction: readXml has to take off both escapings by itself.
        TableNodeTableXMLOp read;
        QVERIFY(read.readXml(pythonElement));
        QCOMPARE(read.value(), sample);
    }

    // Each value operation read, written back, applied, undone and redone.
    void setAndTextOperationsApply()
    {
        auto setOp = std::make_unique<TableNodeTableSetOp>();
        QVERIFY(setOp->readXml(element(QStringLiteral("TableNodeTableSetOp"),
                                       QStringLiteral("datemodified=\"2020-01-02T03:04:05\" val=\"3\""))));
        QCOMPARE(Orbel::Test::parsedElement(Orbel::Test::xmlOf(*setOp)).attribute(QStringLiteral("val")),
                 QStringLiteral("3"));
        QSignalSpy sets(m_idea, &IdeaNode::tableSetChanged);
        // The stack takes ownership and applies the operation at once, hence release() and the new
        // value right after the push.
        stack()->push(setOp.release());
        QCOMPARE(m_idea->tableSetIndex(), 3);
        QCOMPARE(sets.count(), 1);
        stack()->undo();
        QCOMPARE(m_idea->tableSetIndex(), 0);

        // Gives undo a text to return to that differs from both the empty default and the new
        // text.
        m_idea->setTableXML_p(QStringLiteral("<SpreadSheet/>"));
        auto textOp = std::make_unique<TableNodeTableXMLOp>();
        QVERIFY(textOp->readXml(element(QStringLiteral("TableNodeTableXMLOp"),
                                        QStringLiteral("datemodified=\"\" val=\"&amp;lt;SpreadSheet rows=&amp;quot;1&amp;quot;/&amp;gt;\""))));
        QSignalSpy tables(m_idea, &IdeaNode::tableChanged);
        // contentsChanged is overloaded; the empty qOverload picks the signal without arguments.
        QSignalSpy contents(m_idea, qOverload<>(&Node::contentsChanged));
        stack()->push(textOp.release());
        QCOMPARE(m_idea->tableXML(), QStringLiteral("<SpreadSheet rows=\"1\"/>"));
        // A whole-table change says only that the table changed.
        QCOMPARE(tables.count(), 1);
        QCOMPARE(contents.count(), 0);
        stack()->undo();
        // The element read above held the new text alone, so the operation must have taken this
        // old one from the idea.
        QCOMPARE(m_idea->tableXML(), QStringLiteral("<SpreadSheet/>"));
        stack()->redo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("<SpreadSheet rows=\"1\"/>"));
    }

    // Every operation needs its value attributes; the patch operation both.
    void missingValueFailsReading_data()
    {
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("attributes");
        // The empty date is not what fails here: setAndTextOperationsApply() reads the same
        // operation with an empty date and succeeds.
        QTest::newRow("text without val") << "TableNodeTableXMLOp" << "datemodified=\"\"";
        QTest::newRow("set without val") << "TableNodeTableSetOp" << "datemodified=\"\"";
        QTest::newRow("set without date") << "TableNodeTableSetOp" << "val=\"1\"";
        QTest::newRow("patch without undo text") << "TableNodeTablePatchOp" << "redopatch=\"a\"";
        QTest::newRow("patch without redo text") << "TableNodeTablePatchOp" << "undopatch=\"a\"";
    }
    void missingValueFailsReading()
    {
        QFETCH(QString, elementName);
        QFETCH(QString, attributes);
        // Operations are looked up by lower-case name, while the element keeps the mixed-case one.
        std::unique_ptr<DocumentOp> op = createOpByName(elementName.toLower());
        QVERIFY(op);
        QVERIFY(!op->readXml(element(elementName, attributes)));
    }

    // The setters compare with what is stored and name their steps.
    void settersCompareFirst()
    {
        // A new idea has an empty table text and set 0, so neither call changes anything and no
        // step is made.
        m_idea->setTableXML(QString());
        m_idea->setTableSet(0);
        QCOMPARE(stack()->count(), 0);
        m_idea->setTableXML(QStringLiteral("<SpreadSheet/>"));
        QCOMPARE(stack()->undoText(), QStringLiteral("change table"));
        m_idea->setTableSet(2);
        QCOMPARE(stack()->undoText(), QStringLiteral("change table set to 2"));
        m_idea->setTableXML(QStringLiteral("<SpreadSheet/>"));
        // Two steps from five setter calls: the text once and the set once. The last call repeats
        // the stored text.
        QCOMPARE(stack()->count(), 2);
    }

    // A recorded edit: both texts written as they are and read back; the
    // blank operation has no time, a built one the clock's.
    void patchRoundTrip()
    {
        const QString after = QStringLiteral("<SpreadSheet>\"after\" & <more/></SpreadSheet>");
        const QString before = QStringLiteral("<SpreadSheet/>");
        // The redo text comes before the undo text. Quotes, an ampersand and tags in it would
        // break the attribute if it were not escaped.
        TableNodeTablePatchOp op(m_idea, QStringLiteral("change table"), true, after, before);
        QVERIFY(op.creationTime().isValid());
        const QDomElement written = Orbel::Test::parsedElement(Orbel::Test::xmlOf(op));
        // One parse gives the exact text back, so unlike val in the whole-text operation this
        // attribute is escaped once.
        QCOMPARE(written.attribute(QStringLiteral("redopatch")), after);
        QCOMPARE(written.attribute(QStringLiteral("undopatch")), before);

        TableNodeTablePatchOp read;
        QVERIFY(!read.creationTime().isValid());
        QVERIFY(read.readXml(Orbel::Test::xmlOf(op)));
        QCOMPARE(read.redoText(), after);
        QCOMPARE(read.undoText(), before);
        QCOMPARE(read.text(), QStringLiteral("change table"));
    }

    // A no-op is absorbed; a later edit, of the same idea or another, stays
    // a step of its own and leaves this one's texts alone, so that redoing
    // this step gives the table after this edit, not after the later one.
    void patchMerging()
    {
        IdeaNode* other = ideaNodeCast(
            Orbel::Test::addTypedChild(layers(), IdeaNodeTypes::nodeTypeOfIdeaType(IdeaNodeTypes::Table)));
        QVERIFY(other);
        TableNodeTablePatchOp first(m_idea, QStringLiteral("change table"), true, QStringLiteral("b"),
                                    QStringLiteral("a"));
        NodeNopOp nop(m_idea);
        QVERIFY(first.mergeWith(&nop));

        TableNodeTablePatchOp elsewhere(other, QStringLiteral("change table"), true, QStringLiteral("x"),
                                        QStringLiteral("w"));
        // Starts from "b", where the first edit ended, so it is the likeliest candidate for a
        // merge and must still be refused.
        TableNodeTablePatchOp second(m_idea, QStringLiteral("change table"), true, QStringLiteral("c"),
                                     QStringLiteral("b"));
        QVERIFY(!first.mergeWith(&elsewhere));
        QVERIFY(!first.mergeWith(&second));
        QCOMPARE(first.redoText(), QStringLiteral("b"));
        QCOMPARE(first.undoText(), QStringLiteral("a"));

        // Through the stack: two edits, undo both, redo one.
        m_idea->setTableXML_p(QStringLiteral("b"));
        stack()->push(new TableNodeTablePatchOp(m_idea, QStringLiteral("change table"), true, QStringLiteral("b"),
                                                QStringLiteral("a")));
        m_idea->setTableXML_p(QStringLiteral("c"));
        stack()->push(new TableNodeTablePatchOp(m_idea, QStringLiteral("change table"), true, QStringLiteral("c"),
                                                QStringLiteral("b")));
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        stack()->undo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("a"));
        // The undos went from "c" to "b" to "a". Redoing the first step must give "b"; had the
        // edits merged, it would give "c".
        stack()->redo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("b"));
    }

    // Without a live table the stored text is the table: undo and redo of
    // a recorded edit load their texts there; an empty text is not loaded.
    void patchAppliesWithoutLiveTable()
    {
        m_idea->setTableXML_p(QStringLiteral("after"));
        stack()->push(new TableNodeTablePatchOp(m_idea, QStringLiteral("change table"), true, QStringLiteral("after"),
                                                QStringLiteral("before")));
        QCOMPARE(m_idea->tableXML(), QStringLiteral("after"));
        stack()->undo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("before"));
        stack()->redo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("after"));

        stack()->push(new TableNodeTablePatchOp(m_idea, QStringLiteral("change table"), true, QStringLiteral("later"),
                                                QString()));
        // Neither direction touches the text: the push did not load "later", and the empty undo
        // text is skipped, so "after" from the redo above stays.
        stack()->undo();
        QCOMPARE(m_idea->tableXML(), QStringLiteral("after"));
    }

    // A new table idea shows on the layer it was made on and on every
    // Tables layer, in one step.
    void addTableIdeaShowsOnTablesLayers()
    {
        // Layers 0 to 3: the idea is made on 0, layers 1 and 3 show all tables, and 2 is the
        // ordinary layer it must stay off.
        layers()->ensureLayerCount(4);
        layers()->setLayerType_p(1, Orbel::Global::Enums::AllTablesLayer);
        layers()->setLayerType_p(3, Orbel::Global::Enums::AllTablesLayer);
        // Counted after the layers are set up, so that the difference is the new idea's step
        // alone.
        const int before = stack()->count();
        IdeaNode* idea = addTableIdea(layers(), 0, Orbel::UIUtil::Vec2D(10, 20));
        QVERIFY(idea);
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Table));
        QCOMPARE(stack()->count(), before + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("add table idea"));
        QVERIFY(idea->isVisible(0));
        QVERIFY(idea->isVisible(1));
        QVERIFY(!idea->isVisible(2));
        QVERIFY(idea->isVisible(3));

        // Copied first, because the undo takes the idea away and its pointer must not be used
        // afterwards.
        const QUuid id = idea->id();
        stack()->undo();
        QVERIFY(!layers()->childById(id));
        QVERIFY(!addTableIdea(nullptr, 0, Orbel::UIUtil::Vec2D()));
    }

    // Live tables come from the factory the tables library registers; none
    // without one.
    void tableFactory()
    {
        QVERIFY(!hasTableFactory());
        // Parent of the table made below, which it deletes when the test ends.
        QObject owner;
        QVERIFY(!createTable(QUuid::createUuid(), &owner, QSize(8, 20)));
        Orbel::Test::TestTable::registerFactory();
        const QUuid id = QUuid::createUuid();
        TableInterface* table = createTable(id, &owner, QSize(8, 20));
        QVERIFY(table);
        QCOMPARE(table->parent(), &owner);
        // The cast holds because the factory registered above makes TestTable objects; the id and
        // size show that the arguments reached it.
        QCOMPARE(static_cast<Orbel::Test::TestTable*>(table)->id, id);
        QCOMPARE(static_cast<Orbel::Test::TestTable*>(table)->size, QSize(8, 20));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableOps)
#include "tst_tableops.moc"
