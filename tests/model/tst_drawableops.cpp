/*
 * Tests the undoable operations that change a drawable node: their reading from XML, their
 * writing, and their effect when the undo stack applies and reverts them. The table-driven test
 * takes one operation per row from a blank object through all these stages and looks at the node
 * by value name. The other tests reach the stack through the node's own setters or push an
 * operation by hand, to check dates, signals, missing attributes, huge layer numbers and unknown
 * linked ids. All share one document with two nodes, which is rebuilt for each row, so no row sees
 * another's undo history.
 */
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/drawablenodelinkop.h"
#include "model/ops/drawablenodetitleop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QGuiApplication>
#include <QXmlStreamWriter>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::TestDrawable;

namespace {

// The node's value that a row of the table changes, on layer 1 where the
// value is per layer.
QVariant valueOf(const DrawableNode* node, const QString& what)
{
    // Must agree with the layer="1" written in the table rows. Index 1 exists because init() asks
    // for two layers.
    const int layer = 1;
    if (what == u"title")
        return node->title();
    if (what == u"lineColor")
        return node->lineColor();
    if (what == u"fillColor")
        return node->fillColor();
    if (what == u"textColor")
        return node->textColor();
    if (what == u"lineWidth")
        return node->lineWidth();
    if (what == u"fillStyle")
        return node->fillStyle();
    if (what == u"font")
        return node->font();
    if (what == u"showInTextView")
        return node->showInTextView(layer);
    if (what == u"isStyle")
        return node->isStyle();
    if (what == u"isLocked")
        return node->isLocked();
    if (what == u"tip")
        return node->tip();
    if (what == u"visible")
        return node->isVisible(layer);
    if (what == u"collapsed")
        return node->isCollapsed(layer);
    if (what == u"dateAdded")
        return node->dateAdded();
    if (what == u"dateModified")
        return node->dateModified();
    if (what == u"dateVisited")
        return node->dateVisited();
    // The id lists are wrapped by fromValue() here and on the expected side too, so both variants
    // hold the same type and QCOMPARE compares their contents.
    if (what == u"pendingNeighbours")
        return QVariant::fromValue(node->pendingNeighbourIds(layer));
    // Cast to int because the table expects int(Qt::DashLine); a variant holding the enum itself
    // would be of another type.
    if (what == u"penStyle")
        return int(node->penStyle());
    if (what == u"neighbours")
        return QVariant::fromValue(node->neighbourIds(layer));
    // An unknown name gives an invalid variant. It differs from every expected value, so a
    // mistyped name in the table fails at the first comparison after the push.
    return QVariant();
}

// No document start is written, so the text begins directly with the operation's element, which is
// what the caller's startsWith() check relies on.
QString written(const DocumentOp& op)
{
    QString text;
    QXmlStreamWriter writer(&text);
    op.writeXml(&writer);
    return text;
}

// The attributes of the first element of the text, without the common ones
// of every operation.
QMap<QString, QString> ownAttributes(const QString& xml)
{
    // The text is parsed rather than compared as a string, so escaping and attribute order make no
    // difference: the map sorts by name and holds unescaped values.
    QDomDocument dom;
    QMap<QString, QString> result;
    if (!dom.setContent(xml))
        return result;
    const QDomNamedNodeMap attributes = dom.documentElement().attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // These are left out because the input from element() carries only docid and nodeid, so a
        // version or date added on writing would make the two maps differ.
        static const QStringList common{ "docid", "nodeid", "docversion", "docdatetime" };
        if (!common.contains(attribute.name()))
            result.insert(attribute.name(), attribute.value());
    }
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, feeds it from the slot of the same name ending in
// _data, and calls init() and cleanup() around every row. Helpers such as element() must therefore
// stay out of the slots section.
class TestDrawableOps : public QObject
{
    Q_OBJECT

private:
    // Owns the document and its undo stack. It has to be gone before the singletons are destroyed,
    // hence the explicit reset in cleanup().
    std::unique_ptr<DocumentFixture> m_fixture;
    // Both nodes are borrowed from the fixture's document and valid from init() to cleanup() only.
    // The operations act on m_node, while m_other serves as the far end of links.
    TestDrawable* m_node = nullptr;
    TestDrawable* m_other = nullptr;

    // Builds the stored form of an operation aimed at m_node. The document and node ids are filled
    // in here, so a test row gives only what is particular to its operation.
    QString element(const QString& name, const QString& attributes) const
    {
        // The arg() overload with several strings replaces all places in one pass, so a percent
        // sequence inside the attributes is not taken for a placeholder.
        return QStringLiteral("<%1 docid=\"%2\" nodeid=\"%3\" %4/>")
            .arg(name, Orbel::UIUtil::toString(m_fixture->document()->uuid()), Orbel::UIUtil::toString(m_node->id()),
                 attributes);
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // Has to come before the nodes are added: they are requested by type and then cast to
        // TestDrawable, and the QVERIFY below stops the test if another class was made.
        TestDrawable::registerClass();
        m_fixture = std::make_unique<DocumentFixture>();
        LayeredNode* layers = m_fixture->document()->documentNode();
        // Two layers are the least that make index 1 usable, and layerBeyondTheCapIsIgnored()
        // later expects exactly this count.
        layers->ensureLayerCount(2);
        m_node = qobject_cast<TestDrawable*>(Orbel::Test::addTypedChild(layers, Node::DrawableNodeType));
        m_other = qobject_cast<TestDrawable*>(Orbel::Test::addTypedChild(layers, Node::DrawableNodeType));
        QVERIFY(m_node && m_other);
        // A known title, set directly on the node, gives the title tests a value that undo must
        // bring back.
        m_node->setTitle_p(QStringLiteral("before"));
    }
    void cleanup()
    {
        // The document goes first, while the singletons created before it in init() still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Every class of the family: made blank by the registry under its id,
    // read from its element, written back with the same attributes, and
    // applied to a node by redo, put back by undo.
    void familyReadWriteApply_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<int>("kind");
        // Qt Test fills the table before init() runs, so m_other does not exist yet. Rows that
        // need its id write %OTHER%, and the test function puts the real id in.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("expected");

        const QFont font(QStringLiteral("DejaVu Sans"), 13);
        const QDateTime date(QDate(2024, 5, 6), QTime(7, 8, 9));
        // The title operation needs datemodified as well as val; a row without either one fails in
        // missingAttributeFailsReading().
        QTest::newRow("title") << 65 << "DrawableNodeTitleOp" << "change title" << 0x4000
                               << "datemodified=\"2020-01-02T03:04:05\" val=\"after\"" << "title"
                               << QVariant(QStringLiteral("after"));
        QTest::newRow("line color") << 66 << "DrawableNodeLineColorOp" << "change line color" << 0x4000
                                    << "val=\"#ff0000\"" << "lineColor" << QVariant(QColor(Qt::red));
        // The name stands for a colour with alpha 0, which the #rrggbb form of the other colour
        // rows cannot express.
        QTest::newRow("fill color") << 67 << "DrawableNodeFillColorOp" << "change fill color" << 0x4000
                                    << "val=\"transparent\"" << "fillColor" << QVariant(QColor(Qt::transparent));
        QTest::newRow("text color") << 68 << "DrawableNodeTextColorOp" << "change text color" << 0x4000
                                    << "val=\"#00ff00\"" << "textColor" << QVariant(QColor(Qt::green));
        // The width read from a stored operation must reach the node as it is: 25 goes in and 25
        // is expected back.
        QTest::newRow("line width, not clamped") << 69 << "DrawableNodeLineWidthOp" << "change line width" << 0x4000
                                                 << "val=\"25\"" << "lineWidth" << QVariant(25);
        QTest::newRow("fill style") << 70 << "DrawableNodeFillStyleOp" << "change fill style" << 0x4000
                                    << "val=\"dense3\"" << "fillStyle" << QVariant(3);
        // The same font object supplies both the attribute text and the expected value, so this
        // row also requires the text form to survive a round trip.
        QTest::newRow("font") << 71 << "DrawableNodeFontOp" << "change font" << 0x4000
                              << QStringLiteral("val=\"%1\"").arg(Orbel::UIUtil::fontToString(font)) << "font"
                              << QVariant(font);
        QTest::newRow("show in text view") << 72 << "DrawableNodeShowInTextViewOp"
                                           << "change visibility in text view" << 0x4000
                                           << "val=\"false\" layer=\"1\"" << "showInTextView" << QVariant(false);
        QTest::newRow("is style") << 73 << "DrawableNodeIsStyleOp" << "set as style" << 0x4000 << "val=\"true\""
                                  << "isStyle" << QVariant(true);
        QTest::newRow("is locked") << 74 << "DrawableNodeIsLockedOp" << "lock/unlock" << 0x4000 << "val=\"true\""
                                   << "isLocked" << QVariant(true);
        // The attribute is escaped, while the node must receive plain angle brackets. Writing has
        // to escape them again, or ownAttributes() could not parse the result.
        QTest::newRow("tip") << 75 << "DrawableNodeTipOp" << "change tip" << 0x4000 << "val=\"a &lt;b&gt; tip\""
                             << "tip" << QVariant(QStringLiteral("a <b> tip"));
        QTest::newRow("visible") << 76 << "DrawableNodeVisibleOp" << "change visibility" << 0x4000
                                 << "val=\"false\" layer=\"1\"" << "visible" << QVariant(false);
        QTest::newRow("collapsed") << 77 << "DrawableNodeCollapsedOp" << "collapse/expand" << 0x4000
                                   << "val=\"true\" layer=\"1\"" << "collapsed" << QVariant(true);
        QTest::newRow("date added") << 78 << "DrawableNodeDateAddedOp" << "change added date" << 0x4000
                                    << "val=\"2024-05-06T07:08:09\"" << "dateAdded" << QVariant(date);
        QTest::newRow("date modified") << 79 << "DrawableNodeDateModifiedOp" << "change modified date" << 0x4000
                                       << "val=\"2024-05-06T07:08:09\"" << "dateModified" << QVariant(date);
        QTest::newRow("date visited") << 80 << "DrawableNodeDateVisitedOp" << "change visited date" << 0x4000
                                      << "val=\"2024-05-06T07:08:09\"" << "dateVisited" << QVariant(date);
        // The expected value stays invalid here and is filled in by the test, as for the two link
        // rows below. The value looked at is the pending list, not the live neighbours.
        QTest::newRow("neighbour list") << 81 << "DrawableNodeNeighbourListOp" << "set neighbours" << 0x4000
                                        << "val=\"%OTHER%\" layer=\"1\"" << "pendingNeighbours" << QVariant();
        QTest::newRow("pen style") << 82 << "DrawableNodePenStyleOp" << "change pen style" << 0x4000
                                   << "val=\"dash\"" << "penStyle" << QVariant(int(Qt::DashLine));
        QTest::newRow("link") << 84 << "DrawableNodeLinkOp" << "link node" << 0x1000
                              << "linkedid=\"%OTHER%\" layer=\"1\"" << "neighbours" << QVariant();
        QTest::newRow("unlink") << 85 << "DrawableNodeUnlinkOp" << "unlink node" << 0x1000
                                << "linkedid=\"%OTHER%\" layer=\"1\"" << "neighbours" << QVariant();
    }
    void familyReadWriteApply()
    {
        QFETCH(int, typeId);
        QFETCH(QString, elementName);
        QFETCH(QString, menuText);
        QFETCH(int, kind);
        QFETCH(QString, attributes);
        QFETCH(QString, value);
        QFETCH(QVariant, expected);

        // Ids are written without braces.
        const QString otherId = Orbel::UIUtil::toString(m_other->id());
        QVERIFY(!otherId.startsWith(u'{'));
        attributes.replace(QStringLiteral("%OTHER%"), otherId);
        const QList<QUuid> otherOnly{ m_other->id() };
        if (typeId == 81)
            expected = QVariant::fromValue(otherOnly);
        if (typeId == 84)
            expected = QVariant::fromValue(otherOnly);
        // Unlinking needs a link to remove. It is made directly on the node, so the stack holds
        // nothing but the operation under test, and the list goes from one id to empty, back to
        // one id on undo, and to empty again on redo.
        if (typeId == 85) {
            m_node->addNeighbour_p(1, m_other);
            expected = QVariant::fromValue(QList<QUuid>());
        }

        // The type, names, menu text and kind are checked before anything is read, so a blank
        // operation must already know them without a node.
        std::unique_ptr<DocumentOp> op = createOpById(typeId);
        QVERIFY(op);
        QCOMPARE(op->typeId(), typeId);
        QCOMPARE(op->id(), typeId);
        QCOMPARE(op->elementName(), elementName);
        QCOMPARE(op->text(), menuText);
        QCOMPARE(op->kindFlags(), kind);
        // The lookup is given the element name in lower case, for example "drawablenodetitleop".
        QVERIFY(createOpByName(elementName.toLower()));

        const QString xml = element(elementName, attributes);
        QVERIFY2(op->readXml(xml), qPrintable(xml));
        const QString out = written(*op);
        QVERIFY2(out.startsWith(QStringLiteral("<") + elementName), qPrintable(out));
        // For the "visible" row both maps must be layer = 1 and val = false; a lost, added or
        // changed attribute shows up as a difference.
        QCOMPARE(ownAttributes(out), ownAttributes(xml));

        // Has to be taken before the push, because pushing already applies the operation.
        const QVariant before = valueOf(m_node, value);
        // The stack takes over ownership, so the unique_ptr lets go of the operation and op must
        // not be used after this.
        m_fixture->stack()->push(op.release());
        QCOMPARE(valueOf(m_node, value), expected);
        if (typeId == 81)
            return; // the live list follows only when the pending ids are resolved
        m_fixture->stack()->undo();
        QCOMPARE(valueOf(m_node, value), before);
        // A second redo shows that the new value was not lost when undo put the old one back.
        m_fixture->stack()->redo();
        QCOMPARE(valueOf(m_node, value), expected);
    }

    // Every attribute is required; those present are still taken over.
    void missingAttributeFailsReading_data()
    {
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("link without layer") << "DrawableNodeLinkOp" << "linkedid=\"%OTHER%\"";
        QTest::newRow("link without id") << "DrawableNodeLinkOp" << "layer=\"1\"";
        QTest::newRow("unlink without layer") << "DrawableNodeUnlinkOp" << "linkedid=\"%OTHER%\"";
        QTest::newRow("visible without layer") << "DrawableNodeVisibleOp" << "val=\"true\"";
        QTest::newRow("collapsed without value") << "DrawableNodeCollapsedOp" << "layer=\"0\"";
        QTest::newRow("colour without value") << "DrawableNodeLineColorOp" << "";
        QTest::newRow("title without date") << "DrawableNodeTitleOp" << "val=\"x\"";
        QTest::newRow("title without value") << "DrawableNodeTitleOp" << "datemodified=\"2020-01-02T03:04:05\"";
    }
    void missingAttributeFailsReading()
    {
        QFETCH(QString, elementName);
        QFETCH(QString, attributes);
        attributes.replace(QStringLiteral("%OTHER%"), Orbel::UIUtil::toString(m_other->id()));
        std::unique_ptr<DocumentOp> op = createOpByName(elementName.toLower());
        QVERIFY(op);
        // element() supplies the document and node ids in every row, so the refusal can come only
        // from the attribute that the row leaves out.
        QVERIFY(!op->readXml(element(elementName, attributes)));
    }

    void swapRestoresAndAnnouncesOnActiveNode()
    {
        QSignalSpy spy(m_node, &DrawableNode::lineColorChanged);
        m_node->setLineColor(Qt::blue);
        QCOMPARE(m_node->lineColor(), QColor(Qt::blue));
        m_fixture->stack()->undo();
        // No colour was set before the test, so undo returns to black, the colour of a new node.
        QCOMPARE(m_node->lineColor(), QColor(Qt::black));
        m_fixture->stack()->redo();
        QCOMPARE(m_node->lineColor(), QColor(Qt::blue));
        // One signal each for the setter, the undo and the redo. The last one must carry blue as
        // its second argument.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.last().at(1).value<QColor>(), QColor(Qt::blue));
        // An equal value pushes nothing.
        const int count = m_fixture->stack()->count();
        m_node->setLineColor(Qt::blue);
        QCOMPARE(m_fixture->stack()->count(), count);
    }

    // Redo after undo stamps the time of that redo; undo puts back the date
    // from before it.
    void titleOperationMovesTheModifiedDate()
    {
        // A date far in the past makes any fresh stamp compare as later, without waiting for the
        // clock.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
        m_node->setDateModified_p(old);
        m_node->setTitle(QStringLiteral("after"));
        QVERIFY(m_node->dateModified() > old);
        m_fixture->stack()->undo();
        QCOMPARE(m_node->title(), QStringLiteral("before"));
        QCOMPARE(m_node->dateModified(), old);

        const QDateTime stale(QDate(2002, 3, 4), QTime(5, 6, 7));
        // Written directly, so the redo step stays available. The redo must pick up this date as
        // the one to restore: had it kept the date from the first push, the last undo would give
        // 2001 instead of 2002.
        m_node->setDateModified_p(stale);
        const QDateTime beforeRedo = QDateTime::currentDateTime();
        m_fixture->stack()->redo();
        QCOMPARE(m_node->title(), QStringLiteral("after"));
        // The second of slack admits a stamp in whole seconds: with beforeRedo at 12:00:00.700, a
        // stamp of 12:00:00.000 still passes.
        QVERIFY(m_node->dateModified() >= beforeRedo.addMSecs(-1000));
        m_fixture->stack()->undo();
        QCOMPARE(m_node->dateModified(), stale);
    }

    // A stored operation naming a layer beyond every document's layers
    // allocates nothing.
    void layerBeyondTheCapIsIgnored()
    {
        std::unique_ptr<DocumentOp> op = createOpById(77);
        // 2147483647 is the largest 32-bit int, so reading accepts it as a number; the limit has
        // to take effect when the operation is applied.
        QVERIFY(op->readXml(element(QStringLiteral("DrawableNodeCollapsedOp"), "val=\"true\" layer=\"2147483647\"")));
        m_fixture->stack()->push(op.release());
        QCOMPARE(m_node->storedLayerCount(), 2);
        // Only an upper bound is required: the list may have grown, but not beyond the cap.
        QVERIFY(m_node->collapsedList().size() <= LayeredNode::MaxLayerCount);
    }

    void linkOperationWithMissingNodeDoesNothing()
    {
        // A real link on layer 1 goes on the stack first, so the test can tell whether undoing the
        // later operation disturbs it.
        m_node->linkTo(1, m_other);
        QCOMPARE(m_node->neighbourIds(1), QList<QUuid>{ m_other->id() });
        // A freshly made id belongs to no node in the document. The stack owns the operation once
        // it is pushed.
        auto* op = new DrawableNodeLinkOp(m_node, QUuid::createUuid(), 0);
        m_fixture->stack()->push(op);
        QVERIFY(m_node->neighbourIds(0).isEmpty());
        // Takes back only the operation without a target, so the link from linkTo() must still be
        // there.
        m_fixture->stack()->undo();
        QCOMPARE(m_node->neighbourIds(1), QList<QUuid>{ m_other->id() });
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDrawableOps)

#include "tst_drawableops.moc"
