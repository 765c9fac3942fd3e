/*
 * These tests change a document's layer list and check that the per-layer values of the node's
 * children follow. A fixture supplies a fresh document and undo stack for each run, and the
 * document's own layered node is the subject. A typical test prepares layers and children, makes
 * one change through the public call, then compares lists, signals or stack size, and in many
 * cases undoes and redoes it. Further tests cover reading layer lists and operations from XML, the
 * limits on the number and kinds of layers, and what may be pasted on a layer.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/guivaluetext.h"
#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/notifiersingleton.h"
#include "model/ops/documentundostack.h"
#include "model/ops/layerednodesetlayernameop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamWriter>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Global::Enums::LayerType;
using Orbel::Test::DocumentFixture;
using Orbel::Test::TestDrawable;

namespace {

// One digit per layer, lowest index first, so { true, false, true } becomes "101".
QString flags(const QList<bool>& list)
{
    QString text;
    for (const bool value : list)
        text += value ? u'1' : u'0';
    return text;
}

// The layer lists and every drawable child's per-layer flags (visible,
// collapsed, shown in the text view), as one text to compare.
QString snapshot(const LayeredNode* layers, const QList<DrawableNode*>& children)
{
    // Types appear as their numbers: a Presentation layer called "two" gives "two:1".
    QStringList parts;
    for (int i = 0; i < layers->layerCount(); ++i)
        parts << QStringLiteral("%1:%2").arg(layers->layerName(i)).arg(layers->layerType(i));
    QString text = parts.join(u',');
    for (const DrawableNode* child : children) {
        // The lists are printed at their stored length, so a child with one entry too many or too
        // few fails the comparison even if the other values agree.
        text += QStringLiteral(" | v%1 c%2 s%3")
                    .arg(flags(child->visibleList()), flags(child->collapsedList()),
                         flags(child->showInTextViewList()));
    }
    return text;
}

// Records the layered node's signals in order.
QStringList* recordSignals(LayeredNode* node, QObject* context)
{
    // The list belongs to the context object and is deleted when that emits destroyed, so the
    // returned pointer must not be used once the context is gone.
    auto* log = new QStringList;
    QObject::connect(context, &QObject::destroyed, [log] { delete log; });
    // Passing context as the receiver ends these connections together with it; otherwise a later
    // signal of the node would write to the deleted list.
    QObject::connect(node, &LayeredNode::layerDeleted, context,
                     [log](int index) { log->append(QStringLiteral("deleted %1").arg(index)); });
    QObject::connect(node, &LayeredNode::layerInserted, context,
                     [log](int before) { log->append(QStringLiteral("inserted %1").arg(before)); });
    QObject::connect(node, &LayeredNode::noOfLayersChanged, context,
                     [log](int count) { log->append(QStringLiteral("count %1").arg(count)); });
    QObject::connect(node, &LayeredNode::layerNameChanged, context, [log](int index, const QString& name) {
        log->append(QStringLiteral("name %1 %2").arg(index).arg(name));
    });
    QObject::connect(node, &LayeredNode::layerTypeChanged, context, [log](int index, LayerType type) {
        log->append(QStringLiteral("type %1 %2").arg(index).arg(int(type)));
    });
    return log;
}

// Malformed text gives a null element, which callers test with isNull. The document is the
// caller's, so the tree outlives this call.
QDomElement parsed(QDomDocument& dom, const QString& text)
{
    if (!dom.setContent(text))
        return QDomElement();
    return dom.documentElement();
}

} // namespace

// Qt Test calls init and cleanup around every data row as well as every plain test, so no layer,
// child or undo step carries over from one row to the next.
class TestLayeredNode : public QObject
{
    Q_OBJECT

private:
    // Holds the document and its undo stack; reset in cleanup before the singletons go.
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document: set by init and not to be used after cleanup has reset
    // the fixture.
    LayeredNode* m_layers = nullptr;

    DrawableNode* addDrawable()
    {
        return drawableNodeCast(Orbel::Test::addTypedChild(m_layers, Node::DrawableNodeType));
    }
    // Takes a node type such as Node::TextIdeaType, not one of the IdeaNodeTypes kinds that the
    // layer tables use.
    IdeaNode* addIdea(int typeCode)
    {
        return ideaNodeCast(Orbel::Test::addTypedChild(m_layers, typeCode));
    }
    // Layers "one" (Normal), "two" (Presentation), "three" (Normal).
    void makeThreeLayers()
    {
        // The node starts with a single layer, so layers 1 and 2 have to exist before they can be
        // given names and a type.
        m_layers->ensureLayerCount(3);
        m_layers->setLayerName_p(0, QStringLiteral("one"));
        m_layers->setLayerName_p(1, QStringLiteral("two"));
        m_layers->setLayerName_p(2, QStringLiteral("three"));
        m_layers->setLayerType_p(1, Orbel::Global::Enums::PresentationLayer);
    }

private slots:
    void init()
    {
        // The singletons must exist before the fixture builds its document, and TestDrawable must
        // be registered before a test adds a child of DrawableNodeType.
        Orbel::DocLib::DocRegistrySingleton::create();
        NotifierSingleton::create();
        TestDrawable::registerClass();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        // A failure here makes Qt Test skip the test function, so the tests use m_layers without
        // checking it.
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        // The reverse of init: the document goes first, while the singletons it was built on still
        // exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void newNodeHasOneDefaultLayer()
    {
        LayeredNode node;
        QCOMPARE(node.type(), 5);
        QCOMPARE(node.layerCount(), 1);
        QCOMPARE(node.layerName(0), QStringLiteral("default"));
        QCOMPARE(node.layerType(0), int(Orbel::Global::Enums::NormalLayer));
        // An index outside the list is answered, not treated as an error: the name is empty and
        // the type is Normal.
        QCOMPARE(node.layerName(-1), QString());
        QCOMPARE(node.layerName(1), QString());
        QCOMPARE(node.layerType(1), int(Orbel::Global::Enums::NormalLayer));
    }

    // The rows share the starting state that layerOperations builds: "one:0,two:1,three:0 | v101
    // c010 s110 | v011 c100 s011". The "after" text is that state with one change applied, and the
    // log lists the expected signals in order.
    void layerOperations_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("signalLog");

        // The new last digit of v and s is copied from layer 0: the first child's v101 becomes
        // v1011, the second's v011 becomes v0110. Collapsed is not copied: the second child is
        // collapsed on layer 0 but starts with 0 on the new layer. Appending is announced with the
        // index -1.
        QTest::newRow("add from template 0")
            << "add" << "one:0,two:1,three:0,Unnamed Layer:0 | v1011 c0100 s1101 | v0110 c1000 s0110"
            << QStringList{ "inserted -1", "count 4" };
        // The template index counts the layers as they were before the insertion. The first child
        // is visible on old layer 2 and hidden on old layer 1, and its v101 becomes v1101, so the
        // inserted digit came from "three".
        QTest::newRow("insert before 1 from template 2")
            << "insert" << "one:0,Unnamed Layer:0,two:1,three:0 | v1101 c0010 s1010 | v0111 c1000 s0111"
            << QStringList{ "inserted 1", "count 4" };
        // The state operations run once forward (announcing the name and
        // type); the deletion itself does not announce a new count.
        QTest::newRow("delete 1") << "delete" << "one:0,three:0 | v11 c00 s10 | v01 c10 s01"
                                  << QStringList{ "name 1 two", "type 1 1", "deleted 1" };
        // Only the name changes; the children's flags stay as they were.
        QTest::newRow("rename 2") << "rename" << "one:0,two:1,drei:0 | v101 c010 s110 | v011 c100 s011"
                                  << QStringList{ "name 2 drei" };
        // Plain drawable children keep their flags when a layer is limited to tables. Hiding by
        // kind concerns ideas, see retypingToImagesHidesOtherKinds.
        QTest::newRow("retype 2") << "retype" << "one:0,two:1,three:4 | v101 c010 s110 | v011 c100 s011"
                                  << QStringList{ "type 2 4" };
    }
    void layerOperations()
    {
        QFETCH(QString, action);
        QFETCH(QString, after);
        QFETCH(QStringList, signalLog);

        makeThreeLayers();
        DrawableNode* a = addDrawable();
        DrawableNode* b = addDrawable();
        QVERIFY(a && b);
        // The two children differ on several layers, so a digit taken from the wrong layer or the
        // wrong child shows up in the snapshot.
        a->setVisibleList({ true, false, true });
        a->setCollapsedList({ false, true, false });
        a->setShowInTextViewList({ true, true, false });
        b->setVisibleList({ false, true, true });
        b->setCollapsedList({ true, false, false });
        b->setShowInTextViewList({ false, true, true });
        const QList<DrawableNode*> children{ a, b };
        const QString before = snapshot(m_layers, children);
        // Pins the starting state as literal text, because the "after" columns were worked out
        // from it by hand.
        QCOMPARE(before, QStringLiteral("one:0,two:1,three:0 | v101 c010 s110 | v011 c100 s011"));

        QObject context;
        // Recording starts after the preparation, so the log holds only what the tested call
        // emits.
        QStringList* log = recordSignals(m_layers, &context);
        DocumentUndoStack* stack = m_fixture->stack();
        if (action == u"add")
            m_layers->addLayer(0);
        else if (action == u"insert")
            m_layers->insertLayer(1, 2);
        else if (action == u"delete")
            m_layers->deleteLayer(1);
        else if (action == u"rename")
            m_layers->setLayerName(2, QStringLiteral("drei"));
        else if (action == u"retype")
            m_layers->setLayerType(2, Orbel::Global::Enums::AllTablesLayer);
        // Must be compared before the undo and redo below, as the connections stay active and
        // would go on adding to the log.
        QCOMPARE(*log, signalLog);
        QCOMPARE(snapshot(m_layers, children), after);
        // The stored lists must have been resized with the layers, not merely answer with a
        // default for a missing index.
        for (const DrawableNode* child : children)
            QCOMPARE(child->storedLayerCount(), m_layers->layerCount());

        // A single undo has to take back the whole change, the layer list and the children's flags
        // together.
        stack->undo();
        QCOMPARE(snapshot(m_layers, children), before);
        stack->redo();
        QCOMPARE(snapshot(m_layers, children), after);
    }

    // The "types" column also sets the number of layers, one for each entry.
    void refusedDeletions_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("index");
        // Layer 1 is Normal too, so a Normal layer would remain; the first layer is refused for
        // its position alone.
        QTest::newRow("first layer") << QList<int>{ 0, 0 } << 0;
        // With two layers the valid indexes are 0 and 1, so 2 is the first one past the end.
        QTest::newRow("beyond the layers") << QList<int>{ 0, 0 } << 2;
        QTest::newRow("the only layer") << QList<int>{ 0 } << 0;
        // Layer 0 is Presentation here, so removing layer 1 would leave the document without a
        // Normal layer.
        QTest::newRow("last Normal layer") << QList<int>{ 1, 0 } << 1;
    }
    void refusedDeletions()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, index);
        m_layers->ensureLayerCount(int(types.size()));
        for (int i = 0; i < types.size(); ++i)
            m_layers->setLayerType_p(i, types.at(i));
        // Counted after the preparation, so the comparison below shows whether the refused call
        // itself pushed a step.
        const int steps = m_fixture->stack()->count();
        m_layers->deleteLayer(index);
        QCOMPARE(m_layers->layerCount(), int(types.size()));
        QCOMPARE(m_fixture->stack()->count(), steps);
    }

    // Undoing a deletion brings back the links on the layer, in their order,
    // and redo removes them again, however often.
    void undoOfDeletionRestoresNeighbours()
    {
        m_layers->ensureLayerCount(2);
        DrawableNode* a = addDrawable();
        DrawableNode* b = addDrawable();
        DrawableNode* c = addDrawable();
        // Links are mutual: adding b to a also makes a a neighbour of b, which the checks on b and
        // c below rely on. The link on layer 0 is there to show that deleting layer 1 leaves it
        // alone.
        a->addNeighbour_p(1, b);
        a->addNeighbour_p(1, c);
        a->addNeighbour_p(0, c);
        const QList<QUuid> aOnOne{ b->id(), c->id() };
        const QList<QUuid> onlyA{ a->id() };

        m_layers->deleteLayer(1);
        QCOMPARE(m_layers->layerCount(), 1);
        QCOMPARE(a->neighbourIds(0), QList<QUuid>{ c->id() });
        // Layer 1 no longer exists, and asking for its neighbours gives an empty list.
        QVERIFY(a->neighbourIds(1).isEmpty());

        DocumentUndoStack* stack = m_fixture->stack();
        // The second round shows that the step still has the removed links after it has been
        // undone and redone once.
        for (int round = 0; round < 2; ++round) {
            // As the operation manager undoes: the step, then the repair.
            stack->undo();
            stack->afterUndoRedo();
            QCOMPARE(m_layers->layerCount(), 2);
            QCOMPARE(a->neighbourIds(1), aOnOne);
            QCOMPARE(b->neighbourIds(1), onlyA);
            QCOMPARE(c->neighbourIds(1), onlyA);
            QCOMPARE(a->neighbourIds(0), QList<QUuid>{ c->id() });
            // Links are first restored as ids; after the repair none may still be waiting to be
            // matched to its node.
            QVERIFY(!a->hasPendingNeighbourIds());

            stack->redo();
            stack->afterUndoRedo();
            QCOMPARE(m_layers->layerCount(), 1);
            QVERIFY(a->neighbourIds(1).isEmpty());
            QVERIFY(b->neighbourIds(1).isEmpty());
            QCOMPARE(a->neighbourIds(0), QList<QUuid>{ c->id() });
        }
    }

    // An idea visible only on the deleted layer stays, visible nowhere.
    void deletingTheOnlyVisibleLayerKeepsTheIdea()
    {
        m_layers->ensureLayerCount(2);
        IdeaNode* idea = addIdea(Node::TextIdeaType);
        idea->setVisibleList({ false, true });
        m_layers->deleteLayer(1);
        QCOMPARE(m_layers->childById(idea->id()), idea);
        // The idea is not moved to layer 0 to keep it in view, unlike what happens when a layer's
        // type is changed.
        QVERIFY(idea->visibleLayerIndexes().isEmpty());
    }

    // A plain drawable child takes its visibility on an added layer from the template. An idea
    // starts hidden there, although it is visible on template layer 0.
    void addLayerHidesIdeas()
    {
        IdeaNode* idea = addIdea(Node::TextIdeaType);
        m_layers->addLayer(0);
        QCOMPARE(m_layers->layerCount(), 2);
        QCOMPARE(m_layers->layerName(1), QStringLiteral("Unnamed Layer"));
        QVERIFY(idea->isVisible(0));
        QVERIFY(!idea->isVisible(1));
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("add layer"));
        m_fixture->stack()->undo();
        QCOMPARE(m_layers->layerCount(), 1);
        // Undo shortens the idea's own lists too, back to the one remaining layer.
        QCOMPARE(idea->storedLayerCount(), 1);
    }

    // Limiting a layer to one kind hides the other ideas there. An idea that would then be visible
    // nowhere is shown on layer 0 instead.
    void retypingToImagesHidesOtherKinds()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* onlyHere = addIdea(Node::TextIdeaType);
        IdeaNode* elsewhereToo = addIdea(Node::TextIdeaType);
        IdeaNode* image = addIdea(Node::ImageIdeaType);
        onlyHere->setVisibleList({ false, true, false });
        elsewhereToo->setVisibleList({ false, true, true });
        image->setVisibleList({ false, true, false });

        m_layers->setLayerType(1, Orbel::Global::Enums::AllImagesLayer);
        QCOMPARE(m_layers->layerType(1), int(Orbel::Global::Enums::AllImagesLayer));
        // onlyHere had layer 1 alone and moves to layer 0. elsewhereToo is still visible on layer
        // 2, so it only loses layer 1.
        QCOMPARE(onlyHere->visibleList(), (QList<bool>{ true, false, false }));
        QCOMPARE(elsewhereToo->visibleList(), (QList<bool>{ false, false, true }));
        QCOMPARE(image->visibleList(), (QList<bool>{ false, true, false }));
        // The text view follows the map.
        QVERIFY(!onlyHere->showInTextView(1));
        // The type change and the hiding share one undo step with its own text, so the single undo
        // below restores both.
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("Change layer type to Images"));
        // An idea of a kind the layer does not admit cannot be shown there.
        onlyHere->setVisible_p(1, true);
        QVERIFY(!onlyHere->isVisible(1));

        m_fixture->stack()->undo();
        QCOMPARE(m_layers->layerType(1), int(Orbel::Global::Enums::NormalLayer));
        QCOMPARE(onlyHere->visibleList(), (QList<bool>{ false, true, false }));
        QCOMPARE(elsewhereToo->visibleList(), (QList<bool>{ false, true, true }));
    }

    void retypingTheOnlyNormalLayerIsRefused()
    {
        // The refusal is reported through the notifier as a title and a text; the spy has to be in
        // place before the call.
        QSignalSpy warnings(NotifierSingleton::Instance(), &NotifierSingleton::warningRequested);
        m_layers->ensureLayerCount(2);
        m_layers->setLayerType_p(1, Orbel::Global::Enums::PresentationLayer);
        const int steps = m_fixture->stack()->count();
        // Layer 1 is Presentation, so layer 0 is the last Normal layer and must keep its type. The
        // refusal leaves the undo stack as it was.
        m_layers->setLayerType(0, Orbel::Global::Enums::AllReferencesLayer);
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(warnings.at(0).at(0).toString(), QStringLiteral("Failed to set Layer Type"));
        QCOMPARE(warnings.at(0).at(1).toString(), QStringLiteral("Must have at least one \"Normal\" layer."));
        QCOMPARE(m_layers->layerType(0), int(Orbel::Global::Enums::NormalLayer));
        QCOMPARE(m_fixture->stack()->count(), steps);

        // Presentation with a second Normal layer: one plain operation.
        m_layers->setLayerType_p(1, Orbel::Global::Enums::NormalLayer);
        m_layers->setLayerType(0, Orbel::Global::Enums::PresentationLayer);
        // The type operation carries the same menu text as the name operation, as the rows of
        // layerOperationsInXml also show.
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("rename layer"));
        QCOMPARE(warnings.count(), 1);
    }

    void layerKindTables()
    {
        using namespace Orbel::Document::IdeaNodeTypes;
        QCOMPARE(LayeredNode::allowedIdeaTypes(2), QList<int>{ BibRef });
        QCOMPARE(LayeredNode::allowedIdeaTypes(3), QList<int>{ Image });
        QCOMPARE(LayeredNode::allowedIdeaTypes(4), QList<int>{ Table });
        // The comparison includes the order of the kinds. Normal, Presentation and unknown layer
        // types admit all nine.
        const QList<int> all{ Text, Hyperlink, TOC, Bib, BibRef, Table, LOT, Image, LOI };
        QCOMPARE(LayeredNode::allowedIdeaTypes(0), all);
        QCOMPARE(LayeredNode::allowedIdeaTypes(1), all);
        QCOMPARE(LayeredNode::allowedIdeaTypes(-1), all);
        // The single answer agrees with the lists, also for what is no kind.
        for (int layerType = -1; layerType <= 5; ++layerType) {
            // The range goes one past the known types 0 to 4 on both sides. A new layer type has
            // to be added to the list and to the single check alike, or this loop fails.
            const QList<int> allowed = LayeredNode::allowedIdeaTypes(layerType);
            for (const int kind : { 0, -1, 3, 512, int(Text), int(Hyperlink), int(TOC), int(Bib), int(BibRef),
                                    int(Table), int(LOT), int(Image), int(LOI) })
                QCOMPARE(LayeredNode::isIdeaTypeAllowed(layerType, kind), allowed.contains(kind));
        }
        // The default has to be a kind the layer admits, hence Image on an images layer; an
        // unknown type falls back to Text.
        QCOMPARE(LayeredNode::defaultIdeaType(3), int(Image));
        QCOMPARE(LayeredNode::defaultIdeaType(-1), int(Text));
        // A number that is no layer type gives a null pixmap, while 0 to 4 each have a picture.
        QVERIFY(LayeredNode::layerTypePixmap(7).isNull());
        for (int type = 0; type <= 4; ++type)
            QVERIFY(!LayeredNode::layerTypePixmap(type).isNull());
    }

    void readingLayerLists_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        // The names decide the number of layers here. The third has no type key and becomes
        // Normal.
        QTest::newRow("three names, two keys")
            << "layernames=\"a;b;c\" layertype=\"normal;allimages\""
            << QStringList{ "a", "b", "c" } << QList<int>{ 0, 3, 0 };
        // Double quotes protect a semicolon inside a name, so this is two names, "x" and "y;z". An
        // unknown type key is kept as -1 and not turned into Normal.
        QTest::newRow("quoted name, unknown key")
            << "layernames='x;\"y;z\"' layertype=\"presentation;bogus\""
            << QStringList{ "x", "y;z" } << QList<int>{ 1, -1 };
        // Without names the type keys decide the number of layers, and each layer gets the name
        // "Unnamed Layer".
        QTest::newRow("types only") << "layertype=\"alltables;normal\""
                                    << QStringList{ "Unnamed Layer", "Unnamed Layer" } << QList<int>{ 4, 0 };
    }
    void readingLayerLists()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        QDomDocument dom;
        const QDomElement element = parsed(dom, QStringLiteral("<node %1/>").arg(attributes));
        QVERIFY(!element.isNull());
        // Added before the lists are read, so that reading must also resize a child that is
        // already there.
        DrawableNode* child = addDrawable();
        QSignalSpy nameSpy(m_layers, &LayeredNode::layerNameChanged);
        m_layers->readDom(element, nullptr, false, true, false, false, nullptr);
        QCOMPARE(m_layers->layerNames(), names);
        QCOMPARE(m_layers->layerTypes(), types);
        QCOMPARE(child->storedLayerCount(), int(names.size()));
        // A lower bound only: reading may announce a name more than once, but not fewer times than
        // there are layers.
        QVERIFY(nameSpy.count() >= names.size());
        if (types.contains(-1))
            QCOMPARE(LayeredNode::allowedIdeaTypes(-1).size(), 9);
    }

    // A file with too many layers is rejected as a whole, whereas growing past the cap from code
    // stops at the cap without an exception.
    void readingTooManyLayersFails()
    {
        QStringList names;
        // The loop includes MaxLayerCount itself, which makes one name more than allowed.
        for (int i = 0; i <= LayeredNode::MaxLayerCount; ++i)
            names << QString::number(i);
        QDomDocument dom;
        const QDomElement element =
            parsed(dom, QStringLiteral("<node layernames=\"%1\"/>").arg(names.join(u';')));
        DrawableNode* child = addDrawable();
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception,
                                 m_layers->readDom(element, nullptr, false, true, false, false, nullptr));
        // The check comes before any change: the node keeps its one layer and the child its one
        // entry.
        QCOMPARE(m_layers->layerCount(), 1);
        QCOMPARE(child->storedLayerCount(), 1);

        // The cap holds for growing as well.
        m_layers->ensureLayerCount(1000000);
        QCOMPARE(m_layers->layerCount(), LayeredNode::MaxLayerCount);
        m_layers->insertLayer(-1, 0);
        QCOMPARE(m_layers->layerCount(), LayeredNode::MaxLayerCount);
        // Growing the layer list does not lengthen the children's lists at once; a child catches
        // up when a value is set on a later layer.
        QCOMPARE(child->storedLayerCount(), 1);
        // Index MaxLayerCount is just past the last possible layer, so the call is ignored. The
        // index one lower is valid and extends the list to the full cap.
        child->setCollapsed_p(LayeredNode::MaxLayerCount, true);
        QCOMPARE(child->storedLayerCount(), 1);
        child->setCollapsed_p(LayeredNode::MaxLayerCount - 1, true);
        QCOMPARE(child->storedLayerCount(), LayeredNode::MaxLayerCount);
    }

    // A layer limited to references takes URLs, one limited to images takes a readable local image
    // file and nothing else alongside it, and Normal and Presentation layers take text and svg.
    void canPasteOnLayer_data()
    {
        QTest::addColumn<int>("layerType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("references: text") << 2 << "text" << false;
        QTest::newRow("references: svg") << 2 << "svg" << false;
        QTest::newRow("references: urls") << 2 << "remote" << true;
        QTest::newRow("tables: html") << 4 << "html" << false;
        QTest::newRow("images: text") << 3 << "text" << false;
        QTest::newRow("images: remote file") << 3 << "remote" << false;
        QTest::newRow("images: readable png") << 3 << "png" << true;
        // The file alone would be accepted, but the text that comes with it makes the content
        // unfit for an images layer.
        QTest::newRow("images: png and text") << 3 << "png+text" << false;
        QTest::newRow("images: missing file") << 3 << "missing" << false;
        QTest::newRow("normal: text") << 0 << "text" << true;
        QTest::newRow("presentation: svg") << 1 << "svg" << true;
    }
    void canPasteOnLayer()
    {
        QFETCH(int, layerType);
        QFETCH(QString, content);
        QFETCH(bool, accepted);
        // This setter does not insist on a remaining Normal layer as setLayerType does, so the
        // only layer can take any type here.
        m_layers->setLayerType_p(0, layerType);
        // Has to live until canPasteOnLayer has run, because its destructor removes the folder and
        // the picture in it.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QMimeData data;
        if (content == u"text") {
            data.setText(QStringLiteral("words"));
        } else if (content == u"html") {
            data.setHtml(QStringLiteral("<b>words</b>"));
        } else if (content == u"svg") {
            data.setData(QStringLiteral("image/svg"), "<svg/>");
        } else if (content == u"remote") {
            data.setUrls({ QUrl(QStringLiteral("https://example.com/picture.png")) });
        } else if (content.startsWith(u"png")) {
            // Covers both "png" and "png+text". A real picture is saved because the file must be
            // readable for the paste to be accepted.
            const QString path = folder.filePath(QStringLiteral("picture.png"));
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
            data.setUrls({ QUrl::fromLocalFile(path) });
            if (content.endsWith(u"text"))
                data.setText(QStringLiteral("words"));
        } else if (content == u"missing") {
            data.setUrls({ QUrl::fromLocalFile(folder.filePath(QStringLiteral("none.png"))) });
        }
        QCOMPARE(m_layers->canPasteOnLayer(0, &data), accepted);
        // Without data the answer is no, whatever the layer type.
        QVERIFY(!m_layers->canPasteOnLayer(0, nullptr));
    }

    // The "attributes" column is a complete set that must survive reading and writing. The
    // "missing" column lacks one required attribute and must be refused: the insert row, for
    // example, leaves out beforelayerno.
    void layerOperationsInXml_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("missing");
        QTest::newRow("insert") << 51 << "LayeredNodeInsertLayerOp" << "insert layer" << 0x1000
                                << "beforelayerno=\"-1\" templatelayerno=\"0\"" << "templatelayerno=\"0\"";
        QTest::newRow("delete") << 52 << "LayeredNodeDeleteLayerOp" << "remove layer" << 0x1000 << "layerno=\"1\""
                                << "";
        // A semicolon needs no quoting here, since the attribute holds a single name and not a
        // list.
        QTest::newRow("name") << 53 << "LayeredNodeSetLayerNameOp" << "rename layer" << 0x4000
                              << "name=\"x;y\" layerno=\"0\"" << "name=\"x\"";
        // The layer type is written as its key, "allimages", and not as a number.
        QTest::newRow("type") << 54 << "LayeredNodeSetLayerTypeOp" << "rename layer" << 0x4000
                              << "type=\"allimages\" layerno=\"0\"" << "layerno=\"0\"";
    }
    void layerOperationsInXml()
    {
        QFETCH(int, typeId);
        QFETCH(QString, elementName);
        QFETCH(QString, menuText);
        QFETCH(int, kind);
        QFETCH(QString, attributes);
        QFETCH(QString, missing);
        // The tag is left open so that a row's attributes can be appended. It names the document
        // and node, so a refusal further down can only come from the missing layer attribute.
        const QString start = QStringLiteral("<%1 docid=\"%2\" nodeid=\"%3\" ")
                                  .arg(elementName, Orbel::UIUtil::toString(m_fixture->document()->uuid()),
                                       Orbel::UIUtil::toString(m_layers->id()));
        std::unique_ptr<DocumentOp> op = createOpById(typeId);
        QVERIFY(op);
        QCOMPARE(op->elementName(), elementName);
        QCOMPARE(op->text(), menuText);
        QCOMPARE(op->kindFlags(), kind);
        QVERIFY(op->readXml(start + attributes + QStringLiteral("/>")));
        QString text;
        QXmlStreamWriter writer(&text);
        op->writeXml(&writer);
        QDomDocument written;
        QDomDocument read;
        QVERIFY(written.setContent(text));
        QVERIFY(read.setContent(start + attributes + QStringLiteral("/>")));
        // Compared attribute by attribute, so neither their order nor extra ones in the written
        // text matter.
        const QDomNamedNodeMap own = read.documentElement().attributes();
        for (int i = 0; i < own.count(); ++i) {
            const QString name = own.item(i).nodeName();
            QCOMPARE(written.documentElement().attribute(name), own.item(i).nodeValue());
        }
        std::unique_ptr<DocumentOp> incomplete = createOpById(typeId);
        QVERIFY(!incomplete->readXml(start + missing + QStringLiteral("/>")));
    }

    // Applied where its layer no longer exists, a set operation changes
    // nothing and then holds the empty name.
    void setOperationOnAMissingLayer()
    {
        // The node has only layer 0. The stack keeps the operation after the push, so it can still
        // be read below.
        auto* op = new LayeredNodeSetLayerNameOp(m_layers, 3, QStringLiteral("gone"));
        m_fixture->stack()->push(op);
        QCOMPARE(m_layers->layerNames(), QStringList{ QStringLiteral("default") });
        // An empty name is also what layerName gives for an index past the end.
        QCOMPARE(op->name(), QString());
        QCOMPARE(op->layer(), 3);
    }

    // A layered node inside another has no separate layer list to edit: it reports the master's
    // three layers, and renaming one through it renames the master's.
    void aLayeredNodeFollowsItsMaster()
    {
        m_layers->ensureLayerCount(3);
        auto* inner = qobject_cast<LayeredNode*>(Orbel::Test::addTypedChild(m_layers, Node::LayeredNodeType));
        QVERIFY(inner);
        QCOMPARE(inner->masterLayeredNode(), m_layers);
        QCOMPARE(inner->layerCount(), 3);
        QCOMPARE(inner->ownLayerCount(), 3);
        inner->setLayerName(1, QStringLiteral("shared"));
        QCOMPARE(m_layers->layerName(1), QStringLiteral("shared"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLayeredNode)

#include "tst_layerednode.moc"
