/*
 * Checks how a document's root node holds variables: what setting, adding and removing one does to
 * the root, to the program's settings store and to the signals sent, and how undo and redo reverse
 * and repeat it. It then follows the same variables through cloning, creation operations, the
 * operation registry and stored XML, where damaged or unfitting input has to be refused. init()
 * builds a new settings store and catalogue for each test or data row, and the tests that need a
 * document make their own DocumentFixture afterwards. Most compare a RootNode with that store,
 * because a document variable belongs to the root and a global one to the program.
 */
#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "model/ops/opregistry.h"
#include "model/ops/rootnodeaddvariableop.h"
#include "model/ops/rootnoderemovevariableop.h"
#include "model/ops/rootnodesetvariableop.h"
#include "model/ops/storedvaluetext.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomDocument>
#include <QFont>
#include <QGuiApplication>
#include <QPoint>
#include <QPointF>
#include <QSettings>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <QTime>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::xmlOf;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::Util::VariableDef;

namespace {

// init() declares the first two, one in each scope. The name test.undeclared is never declared, so
// it shows what happens without a definition. The name test.docsize is registered by
// readingVariables() alone.
const QString docColor = QStringLiteral("test.doccolor");
const QString programFolder = QStringLiteral("test.programfolder");
const QString undeclared = QStringLiteral("test.undeclared");
const QString docSize = QStringLiteral("test.docsize");

// The second argument is the group that the root's signals carry: a change of test.doccolor is
// logged as "group 7". The two definitions differ in scope, which decides whether a set reaches
// the root or the program's store.
const VariableDef docColorDef("test.doccolor", 7, VariableDef::ColorType, VariableDef::DocumentScope, false, false);
const VariableDef programFolderDef("test.programfolder", 3, VariableDef::StringType, VariableDef::GlobalScope,
                                   false, false);

// The values the store starts with. They differ from the red and the other folder that
// variableOperations() writes, so a comparison tells an untouched program value from a written
// one.
const QColor programColor(Qt::blue);
const QString programFolderValue = QStringLiteral("/var/tmp/orbel");

// The root's variable signals and change reports, in order.
class VariableLog : public QObject
{
public:
    // Each overload of variableChanged gets its own connection and its own wording, so one change
    // leaves three entries. The log is the context object of them all, so they end with it.
    // Signals sent before it is made are not recorded, which lets tests prepare the root first.
    explicit VariableLog(RootNode* root)
    {
        connect(root, qOverload<const QString&>(&RootNode::variableChanged), this,
                [this](const QString& name) { entries << QStringLiteral("changed ") + name; });
        connect(root, qOverload<int>(&RootNode::variableChanged), this,
                [this](int group) { entries << QStringLiteral("group %1").arg(group); });
        connect(root, qOverload<int, const QString&>(&RootNode::variableChanged), this,
                [this](int group, const QString& name) { entries << QStringLiteral("group %1 %2").arg(group).arg(name); });
        connect(root, &RootNode::variableRemoved, this,
                [this](const QString& name) { entries << QStringLiteral("removed ") + name; });
        connect(root, &RootNode::variableAdded, this,
                [this](const QString& name) { entries << QStringLiteral("added ") + name; });
        connect(root, &Node::nodeChanged, this, [this](int flags) { entries << QStringLiteral("flags %1").arg(flags); });
    }

    // Hands over the entries and empties the log, so the next call returns only what came since.
    // That is how the signals of an undo are compared apart from those of the step itself.
    QStringList take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }

    QStringList entries;
};

// The full sequence for a variable the root did not hold before. For test.doccolor in group 7 it
// is "added test.doccolor", "changed test.doccolor", "group 7", "group 7 test.doccolor", "flags
// 64". The order counts, since the lists are compared whole. A name without a definition comes
// with group -1.
QStringList addedSignals(const QString& name, int group)
{
    return { QStringLiteral("added ") + name, QStringLiteral("changed ") + name, QStringLiteral("group %1").arg(group),
             QStringLiteral("group %1 %2").arg(group).arg(name), QStringLiteral("flags 64") };
}

// A change of a held variable sends the same sequence without its first entry, the "added" one, so
// four entries remain.
QStringList changedSignals(const QString& name, int group)
{
    return addedSignals(name, group).mid(1);
}

// A removal sends no variableChanged in any form, only the removal itself and the node's change
// report.
QStringList removedSignals(const QString& name)
{
    return { QStringLiteral("removed ") + name, QStringLiteral("flags 64") };
}

// Written and read back into a blank operation of the same class.
template <typename Op>
std::unique_ptr<Op> readBack(const Op& op, bool* read)
{
    // The operation comes back whether or not reading succeeded, so callers must look at the flag
    // before they rely on its fields.
    auto blank = std::make_unique<Op>();
    *read = blank->readDom(Orbel::Test::parsedElement(xmlOf(op)));
    return blank;
}

// The name goes into both val1 and val2, the variable's name and the one to notify with. All four
// texts are filled in by a single arg() call, so a percent sign inside one is not taken for a
// placeholder. Nothing is escaped, so valueText must already be fit for an XML attribute.
QString setOpXml(RootNode* root, const QString& name, const QString& valueText)
{
    return QStringLiteral("<RootNodeSetVariableOp docid=\"%1\" docversion=\"1.0.0\" nodeid=\"%2\" val1=\"%3\" "
                          "val2=\"%3\" val3=\"%4\"/>")
        .arg(root->document()->uuid().toString(), root->id().toString(), name, valueText);
}

} // namespace

// Qt Test runs a _data function before init() is called for its first row. The tables therefore
// use only constants and plain conversions: m_store is still null while they are filled.
class TestRootNode : public QObject
{
    Q_OBJECT

private:
    // Not owned here. It is valid from init() to cleanup(), and Singleton::destroyAll() ends the
    // object.
    SettingsVariableContainerSingleton* m_store = nullptr;

private slots:
    void init()
    {
        // Singletons left from before go first, then the user's INI settings are emptied and
        // synced, all before the new singletons are created. The tests thus start from the values
        // declared below and not from what an earlier run stored.
        Orbel::Util::Singleton::destroyAll();
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        raw.clear();
        raw.sync();
        Orbel::Util::Settings::create();
        Orbel::Util::VariableDefCatalogue::create();
        m_store = SettingsVariableContainerSingleton::create();
        m_store->setAutoSync(false);
        // From here on the store answers test.doccolor with blue, and so does a root that holds no
        // such variable, as lookups() checks.
        m_store->declare(docColorDef, programColor);
        m_store->declare(programFolderDef, programFolderValue);
        Orbel::DocLib::DocRegistrySingleton::create();
    }

    void cleanup()
    {
        // Objects waiting for deletion are deleted while the singletons still exist; the other way
        // round, their destructors would run without them.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
        m_store = nullptr;
    }

    void variableOperations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariant>("value");
        // With seeded, the root holds the text "old" under the name before the operation runs. The
        // "program" columns speak of the store's value, the "held" ones of the root's own. The
        // valueAfterUndo column counts only where heldAfterUndo is true.
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<bool>("heldAfter");
        QTest::addColumn<QVariant>("programAfter");
        QTest::addColumn<QStringList>("signalsAfter");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<bool>("heldAfterUndo");
        QTest::addColumn<QVariant>("valueAfterUndo");
        QTest::addColumn<QStringList>("signalsAfterUndo");

        const QVariant red = QColor(Qt::red);
        const QVariant old = QStringLiteral("old");
        const QVariant folder = QStringLiteral("/home/someone/elsewhere");
        const QVariant program = programFolderValue;
        const QVariant none;

        // Setting a document variable the root does not hold adds it; undo
        // gives it the program's value and keeps it.
        QTest::newRow("document set") << docColor << "set" << red << false << true << QVariant(programColor)
                                      << addedSignals(docColor, 7) << "change variable" << true
                                      << QVariant(programColor) << changedSignals(docColor, 7);
        // A global name is written to the store and not to the root, so the root sends nothing.
        // The step is still on the undo stack, and its undo brings back the store's former folder.
        QTest::newRow("global set") << programFolder << "set" << folder << false << false << folder << QStringList()
                                    << "change variable" << false << none << QStringList();
        // Setting a name without a definition changes neither root nor store, though the step is
        // recorded all the same. Adding it, two rows below, does put it in the root.
        QTest::newRow("undeclared set") << undeclared << "set" << old << false << false << none << QStringList()
                                        << "change variable" << false << none << QStringList();
        // Undoing an add takes the variable away again, whereas undoing a set, as in the first
        // row, leaves it with the program's value.
        QTest::newRow("document add") << docColor << "add" << red << false << true << QVariant(programColor)
                                      << addedSignals(docColor, 7) << "add variable" << false << none
                                      << removedSignals(docColor);
        // Unlike a set, an add with a global name does not reach the store: it keeps its own
        // folder and the new one is dropped.
        QTest::newRow("global add") << programFolder << "add" << folder << false << false << program
                                    << QStringList() << "add variable" << false << none << QStringList();
        QTest::newRow("undeclared add") << undeclared << "add" << old << false << true << none
                                        << addedSignals(undeclared, -1) << "add variable" << false << none
                                        << removedSignals(undeclared);
        // The held value stays, and undoing the add does not remove it.
        QTest::newRow("document add held") << docColor << "add" << red << true << true << QVariant(programColor)
                                           << QStringList() << "add variable" << true << old << QStringList();
        // The caller passes no value to a removal, yet undo restores "old", so the operation has
        // to keep what the root held.
        QTest::newRow("document remove") << docColor << "remove" << none << true << false << QVariant(programColor)
                                         << removedSignals(docColor) << "remove variable" << true << old
                                         << addedSignals(docColor, 7);
        QTest::newRow("undeclared remove") << undeclared << "remove" << none << true << false << none
                                           << removedSignals(undeclared) << "remove variable" << true << old
                                           << addedSignals(undeclared, -1);
        // Undoing the removal of a variable that was not there adds nothing.
        QTest::newRow("global remove") << programFolder << "remove" << none << false << false << program
                                       << QStringList() << "remove variable" << false << none << QStringList();
    }

    void variableOperations()
    {
        QFETCH(QString, name);
        QFETCH(QString, operation);
        QFETCH(QVariant, value);
        QFETCH(bool, seeded);
        QFETCH(bool, heldAfter);
        QFETCH(QVariant, programAfter);
        QFETCH(QStringList, signalsAfter);
        QFETCH(QString, undoText);
        QFETCH(bool, heldAfterUndo);
        QFETCH(QVariant, valueAfterUndo);
        QFETCH(QStringList, signalsAfterUndo);

        DocumentFixture fixture;
        RootNode* root = fixture.root();
        // The seed is put in before the log is attached, so its signals do not show up in
        // signalsAfter.
        if (seeded)
            root->addVariable_p(name, name, QStringLiteral("old"));
        // Undo is measured against this value. In the "global set" row the store goes from
        // /var/tmp/orbel to the other folder, and undo must lead back.
        const QVariant programBefore = m_store->variable(name);
        VariableLog log(root);

        if (operation == QLatin1String("set"))
            root->setVariable(name, name, value);
        else if (operation == QLatin1String("add"))
            root->addVariable(name, name, value);
        else
            root->removeVariable(name, name);

        QCOMPARE(root->hasVariable(name), heldAfter);
        // Just one seeded row still holds the variable afterwards, "document add held". There the
        // value must still be "old" and not the red that was passed.
        if (heldAfter)
            QCOMPARE(root->variable(name), seeded ? QVariant(QStringLiteral("old")) : value);
        QCOMPARE(m_store->variable(name), programAfter);
        QCOMPARE(log.take(), signalsAfter);
        QCOMPARE(fixture.stack()->undoText(), undoText);

        fixture.stack()->undo();
        QCOMPARE(root->hasVariable(name), heldAfterUndo);
        if (heldAfterUndo)
            QCOMPARE(root->variable(name), valueAfterUndo);
        QCOMPARE(m_store->variable(name), programBefore);
        QCOMPARE(log.take(), signalsAfterUndo);

        // Redo has to reach the same state as the first run, in root and store. Its signals are
        // not compared.
        fixture.stack()->redo();
        QCOMPARE(root->hasVariable(name), heldAfter);
        QCOMPARE(m_store->variable(name), programAfter);
        // A global name is never the root's.
        QVERIFY(!root->hasVariable(programFolder));
    }

    void equalValueChangesNothing()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        root->setVariable(docColor, docColor, QColor(Qt::red));
        // Attached after the first set, so the log stays empty only if the second, equal one sends
        // nothing at all.
        VariableLog log(root);
        root->setVariable(docColor, docColor, QColor(Qt::red));
        QCOMPARE(log.entries, QStringList());
        QCOMPARE(root->variable(docColor), QVariant(QColor(Qt::red)));
    }

    void lookups()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        // Asking for a value falls back on the program's store, while hasVariable() speaks only of
        // what the root itself holds. A valid answer is therefore no sign that the root has the
        // variable.
        QCOMPARE(root->variable(docColor), QVariant(programColor));
        QVERIFY(!root->hasVariable(docColor));
        root->setVariable(docColor, docColor, QColor(Qt::red));
        root->addVariable(QStringLiteral("test.b"), QStringLiteral("test.b"), 1);
        root->addVariable(QStringLiteral("test.a"), QStringLiteral("test.a"), 2);
        // The names come back sorted and not in the order of adding: test.b went in before test.a.
        QCOMPARE(root->variableNames(), (QStringList{ QStringLiteral("test.a"), QStringLiteral("test.b"), docColor }));
        QCOMPARE(std::as_const(*root).variable(docColor), QVariant(QColor(Qt::red)));

        // The root answers as a variable store by interface name.
        Orbel::Util::VariableContainer* container = qobject_cast<Orbel::Util::VariableContainer*>(root);
        // The cast by interface must lead to the same base object as the compiler's own
        // conversion. The check below it uses the interface's name as text, without the outer
        // namespace, so changing that text breaks such lookups.
        QCOMPARE(container, static_cast<Orbel::Util::VariableContainer*>(root));
        QVERIFY(root->qt_metacast("Util::VariableContainer"));
        QCOMPARE(container->variable(docColorDef), QVariant(QColor(Qt::red)));
    }

    void cloneAndCreationOpsCarryDocumentVariables()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        root->setVariable(docColor, docColor, QColor(Qt::green));
        // This set goes to the store, and the next line puts the old folder back. If cloning wrote
        // program settings, the check after it would find /srv/x again.
        root->setVariable(programFolder, programFolder, QStringLiteral("/srv/x"));
        m_store->setVariable(programFolder, programFolder, programFolderValue);

        const std::unique_ptr<Node> copy = root->clone();
        auto* copiedRoot = qobject_cast<RootNode*>(copy.get());
        QVERIFY(copiedRoot);
        QCOMPARE(copiedRoot->variableNames(), QStringList{ docColor });
        QCOMPARE(copiedRoot->variable(docColor), QVariant(QColor(Qt::green)));
        QCOMPARE(m_store->variable(programFolder), QVariant(programFolderValue));

        // The operations belong to the caller, hence qDeleteAll() at the end. The root holds a
        // single variable, so the last operation must be the one that sets it to green.
        QList<NodeOp*> ops;
        root->appendCreationOps(ops);
        QVERIFY(!ops.isEmpty());
        auto* last = dynamic_cast<RootNodeSetVariableOp*>(ops.last());
        QVERIFY(last);
        QCOMPARE(last->name(), docColor);
        QCOMPARE(last->value(), QVariant(QColor(Qt::green)));
        qDeleteAll(ops);
    }

    void registry_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("text");
        // The type number and the element name are two ways to the same operation class. Both are
        // pinned here, so renumbering or renaming one makes a row fail.
        QTest::newRow("add") << 33 << "RootNodeAddVariableOp" << "add variable";
        QTest::newRow("remove") << 34 << "RootNodeRemoveVariableOp" << "remove variable";
        QTest::newRow("set") << 35 << "RootNodeSetVariableOp" << "change variable";
    }

    void registry()
    {
        QFETCH(int, typeId);
        QFETCH(QString, elementName);
        QFETCH(QString, text);
        const std::unique_ptr<DocumentOp> byId = createOpById(typeId);
        QVERIFY(byId);
        QCOMPARE(byId->elementName(), elementName);
        QCOMPARE(byId->text(), text);
        QCOMPARE(byId->kindFlags(), int(DocumentOp::PatchChange));
        // The lower-case name must find the class too, so the lookup by name cannot depend on
        // case.
        const std::unique_ptr<DocumentOp> byName = createOpByName(elementName.toLower());
        QVERIFY(byName);
        QCOMPARE(byName->typeId(), typeId);
    }

    void valueRoundTripsEachDeclaredType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        // The values are picked to expose losses: quotes and umlauts need correct XML handling,
        // the colour has an alpha of its own, the list has an empty entry in the middle, and the
        // fractions are exact in binary, so they can be compared for equality.
        QTest::newRow("string") << int(VariableDef::StringType) << QVariant(QStringLiteral("Grüße, \"x\""));
        QTest::newRow("int") << int(VariableDef::IntType) << QVariant(-42);
        QTest::newRow("bool") << int(VariableDef::BoolType) << QVariant(true);
        QTest::newRow("time") << int(VariableDef::TimeType) << QVariant(QTime(13, 14, 15));
        QTest::newRow("font") << int(VariableDef::FontType) << QVariant(QFont(QStringLiteral("DejaVu Sans"), 11));
        QTest::newRow("color") << int(VariableDef::ColorType) << QVariant(QColor(1, 2, 3, 4));
        QTest::newRow("size") << int(VariableDef::SizeType) << QVariant(QSize(640, 480));
        QTest::newRow("real") << int(VariableDef::RealType) << QVariant(2.75);
        QTest::newRow("string list") << int(VariableDef::StringListType)
                                     << QVariant(QStringList{ QStringLiteral("a"), QString(), QStringLiteral("c") });
        QTest::newRow("point") << int(VariableDef::PointType) << QVariant(QPoint(-3, 9));
        QTest::newRow("pointf") << int(VariableDef::PointFType) << QVariant(QPointF(0.5, -1.25));
    }

    void valueRoundTripsEachDeclaredType()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        const QString name = QStringLiteral("test.typed");
        // The definition must be there before reading, because the value is checked against its
        // declared type. Every row may register the same name with another type, since init()
        // creates a new catalogue each time.
        Orbel::Util::VariableDefCatalogue::registerVariableDef(
            VariableDef(name, 1, type, VariableDef::DocumentScope, false, false));
        DocumentFixture fixture;

        bool read = false;
        // The notify name differs from the variable's name, so mixing up the two on writing or
        // reading would show.
        const std::unique_ptr<RootNodeAddVariableOp> copy =
            readBack(RootNodeAddVariableOp(fixture.root(), name, QStringLiteral("notify"), value), &read);
        QVERIFY(read);
        QCOMPARE(copy->name(), name);
        QCOMPARE(copy->notifyName(), QStringLiteral("notify"));
        QCOMPARE(copy->value(), value);
        QCOMPARE(copy->nodeId(), fixture.root()->id());
        QVERIFY(copy->isFromFile());

        // Any other type is refused.
        const QVariant other = type == VariableDef::StringType ? QVariant(7) : QVariant(QStringLiteral("7"));
        readBack(RootNodeAddVariableOp(fixture.root(), name, name, other), &read);
        QVERIFY(!read);
    }

    void damagedOperationsFailAndDoNothing_data()
    {
        QTest::addColumn<QString>("attributes");
        const QString red = Orbel::UIUtil::variantToString(QColor(Qt::red));
        // Each row spoils one thing in an otherwise complete operation: a missing attribute, an
        // integer for a colour, text that is no value, or a name without a definition.
        QTest::newRow("no val1") << QStringLiteral("val2=\"n\" val3=\"%1\"").arg(red);
        QTest::newRow("no val2") << QStringLiteral("val1=\"%1\" val3=\"%2\"").arg(docColor, red);
        QTest::newRow("no val3") << QStringLiteral("val1=\"%1\" val2=\"n\"").arg(docColor);
        QTest::newRow("wrong type") << QStringLiteral("val1=\"%1\" val2=\"n\" val3=\"%2\"")
                                           .arg(docColor, Orbel::UIUtil::variantToString(5));
        QTest::newRow("garbage") << QStringLiteral("val1=\"%1\" val2=\"n\" val3=\"zz,zz,1\"").arg(docColor);
        QTest::newRow("undeclared") << QStringLiteral("val1=\"%1\" val2=\"n\" val3=\"%2\"").arg(undeclared, red);
        // The text begins as a valid red and gets ",0" half as often as the limit has characters.
        // With a limit of 10 that is 5 times 2 characters, and red's own text takes it over.
        QTest::newRow("too long") << QStringLiteral("val1=\"%1\" val2=\"n\" val3=\"%2\"")
                                         .arg(docColor, red + QStringLiteral(",0").repeated(MaxStoredValueTextLength / 2));
    }

    void damagedOperationsFailAndDoNothing()
    {
        QFETCH(QString, attributes);
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        const QString xml = QStringLiteral("<RootNodeAddVariableOp docid=\"%1\" nodeid=\"%2\" %3/>")
                                .arg(root->document()->uuid().toString(), root->id().toString(), attributes);
        auto op = std::make_unique<RootNodeAddVariableOp>();
        QVERIFY(!op->readDom(Orbel::Test::parsedElement(xml)));
        // Pushing hands the operation to the stack, which runs it. One that failed to read must
        // then leave the root without variables.
        fixture.stack()->push(op.release());
        QCOMPARE(root->variableNames(), QStringList());
    }

    void invalidValueRoundTrips()
    {
        DocumentFixture fixture;
        bool read = false;
        // A removal may carry no value, as when the variable was not there. Such an operation has
        // to be readable although an invalid value is not of the declared type.
        const std::unique_ptr<RootNodeRemoveVariableOp> copy =
            readBack(RootNodeRemoveVariableOp(fixture.root(), docColor, docColor, QVariant()), &read);
        QVERIFY(read);
        QVERIFY(!copy->value().isValid());
    }

    // "Variable" elements of a stored root: only declared document
    // variables, only as their declared type, and never a program setting.
    void readingVariables_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");

        using Orbel::UIUtil::variantToString;
        const QString size = variantToString(QSize(3, 4));
        // The text stands in CDATA and needs no escaping, but it must not contain the sequence
        // that closes the section.
        const auto complex = [](const QString& name, const QString& text) {
            return QStringLiteral("<Variable name=\"%1\" type=\"ComplexVariant\"><![CDATA[%2]]></Variable>")
                .arg(name, text);
        };
        const QVariant none;

        QTest::newRow("text value") << "<Variable name=\"test.docname\" type=\"String\" value=\"a &amp; &lt;b&gt;\"/>"
                                    << "test.docname" << QVariant(QStringLiteral("a & <b>"));
        // The text has to arrive as a colour, not as the string "#ff0000"; the test compares the
        // type as well as the value.
        QTest::newRow("text in the declared type")
            << "<Variable name=\"test.doccolor\" type=\"Color\" value=\"#ff0000\"/>" << docColor
            << QVariant(QColor(Qt::red));
        QTest::newRow("ComplexVariant of the declared type") << complex(docSize, size) << docSize
                                                             << QVariant(QSize(3, 4));
        QTest::newRow("tag and type in another case")
            << "<variable name=\"test.docsize\" type=\"complexvariant\"><![CDATA[" + size + "]]></variable>"
            << docSize << QVariant(QSize(3, 4));
        // A point and a size both consist of two integers, so only the stored type tells them
        // apart, and the point is refused.
        QTest::newRow("ComplexVariant of another type") << complex(docSize, variantToString(QPoint(3, 4))) << docSize
                                                        << none;
        QTest::newRow("ComplexVariant of a refused type")
            << complex(docSize, variantToString(QVariantList{ QSize(3, 4) })) << docSize << none;
        QTest::newRow("over-long text")
            << complex(docSize, size + QStringLiteral(",0").repeated(MaxStoredValueTextLength / 2)) << docSize
            << none;
        // Cutting at the last comma drops the final piece of a valid text, so the stream ends too
        // early.
        QTest::newRow("damaged stream") << complex(docSize, size.left(size.lastIndexOf(QLatin1Char(','))))
                                        << docSize << none;
        QTest::newRow("stream outside CDATA")
            << "<Variable name=\"test.docsize\" type=\"ComplexVariant\">" + size + "</Variable>" << docSize << none;
        QTest::newRow("text that is no value") << "<Variable name=\"test.doccolor\" type=\"Color\" value=\"nocolour\"/>"
                                               << docColor << none;
        QTest::newRow("text without value") << "<Variable name=\"test.docname\" type=\"String\"/>"
                                            << "test.docname" << none;
        QTest::newRow("undeclared name") << "<Variable name=\"test.undeclared\" type=\"String\" value=\"x\"/>"
                                         << undeclared << none;
        // A document never changes the program's settings.
        QTest::newRow("global name")
            << "<Variable name=\"test.programfolder\" type=\"String\" value=\"/tmp/evil\"/>" << programFolder
            << none;
    }

    void readingVariables()
    {
        QFETCH(QString, variable);
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        // Registered anew for every row, since the catalogue does not outlive a row. Without these
        // definitions the rows for the two names would be refused as undeclared.
        Orbel::Util::VariableDefCatalogue::registerVariableDef(
            VariableDef(QStringLiteral("test.docname"), 7, VariableDef::StringType, VariableDef::DocumentScope,
                        false, false));
        Orbel::Util::VariableDefCatalogue::registerVariableDef(
            VariableDef(docSize, 7, VariableDef::SizeType, VariableDef::DocumentScope, false, false));
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        // Clears whatever mark the preparation left, so a modified store at the end can only come
        // from the reading.
        m_store->setModified(false);

        const QDomElement element =
            Orbel::Test::parsedElement(QStringLiteral("<node title=\"root\">%1</node>").arg(variable));
        QVERIFY(!element.isNull());
        root->readDom(element, nullptr, false, true, false, false, nullptr);

        QCOMPARE(root->hasVariable(name), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(root->variable(name), expected);
            QCOMPARE(root->variable(name).metaType(), expected.metaType());
        } else {
            // The whole list must be empty, which also catches a refused variable that was kept
            // under another name.
            QCOMPARE(root->variableNames(), QStringList());
        }
        // Reading is no step of the user's.
        QCOMPARE(fixture.stack()->count(), 0);
        QCOMPARE(m_store->variable(programFolder), QVariant(programFolderValue));
        QVERIFY(!m_store->isModified());
    }

    // A stored variable replaces the value the root held, and the root's
    // own part (title) is read as for every node.
    void readingReplacesHeldVariables()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        root->addVariable_p(docColor, docColor, QColor(Qt::green));
        VariableLog log(root);
        root->readDom(Orbel::Test::parsedElement(QStringLiteral("<node title=\"root\"><Variable name=\"%1\" "
                                                                "type=\"Color\" value=\"#0000ff\"/></node>")
                                                     .arg(docColor)),
                      nullptr, false, true, false, false, nullptr);
        QCOMPARE(root->variable(docColor), QVariant(QColor(Qt::blue)));
        QCOMPARE(root->title(), QStringLiteral("root"));
        // Only the first three entries are compared: the change by name, by group and by both. No
        // "added" may come before them, as the root already held the variable. Later entries, such
        // as those from reading the title, are left open.
        QCOMPARE(log.entries.mid(0, 3), changedSignals(docColor, 7).mid(0, 3));
    }

    void storedHistoryNeverWritesProgramSettings()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        m_store->setModified(false);
        QDomDocument history;
        // Two stored steps of the same kind, one for a global name and one for a document
        // variable. The second shows that the history was really read and that the first was held
        // back because of its scope.
        QVERIFY(history.setContent(QStringLiteral("<history>%1%2</history>")
                                       .arg(setOpXml(root, programFolder,
                                                     Orbel::UIUtil::variantToString(QStringLiteral("/tmp/evil"))),
                                            setOpXml(root, docColor,
                                                     Orbel::UIUtil::variantToString(QColor(Qt::red))))));
        fixture.stack()->readHistory(history.documentElement());

        QCOMPARE(m_store->variable(programFolder), QVariant(programFolderValue));
        QVERIFY(!m_store->isModified());
        QVERIFY(!root->hasVariable(programFolder));
        // The document's own variable is read as usual.
        QCOMPARE(root->variable(docColor), QVariant(QColor(Qt::red)));

        // Undoing a set of a global name normally writes the former value to the store, as in the
        // "global set" row. For steps read from a document even that must not happen, so the whole
        // history is undone and the store checked again.
        while (fixture.stack()->canUndo())
            fixture.stack()->undo();
        QCOMPARE(m_store->variable(programFolder), QVariant(programFolderValue));
        QVERIFY(!m_store->isModified());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
ORBEL_TEST_GUILESS_MAIN(TestRootNode)
#include "tst_rootnode.moc"
