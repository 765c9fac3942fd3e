/*
 * Reads small XML trees into documents that a fixture builds and checks the nodes, their ids and
 * the id map that come out. Text goes through the parsing helper to NodeTreeReader, either
 * directly or through the root's readDom, and the map leads from each id in the text to the id its
 * node was made or found with. Most reads renew ids, so the map is the way back from a file id to
 * its node; where the file's ids are kept, the nodes carry them and the map still holds the
 * earlier ones. The registry and the shapes factory are made once, before the first fixture, and
 * serve the whole run, while each test or data row builds its own document.
 */
#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodetreereader.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/ops/readnestingguard.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomDocument>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

using IdMap = QMap<QUuid, QUuid>;

// The number fills the last group with leading zeros: 9 gives
// {10000000-0000-4000-8000-000000000009}. The digits are written in decimal, so 10 ends in "10",
// not "0a", and a larger number still gives an id that sorts later. The fixed groups have the form
// of a random (version 4, DCE) id.
QUuid fixtureId(int n)
{
    return QUuid(QStringLiteral("{10000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

QDomDocument parsed(const QString& text)
{
    QDomDocument document;
    // A text that does not parse gives a warning and no exception, so the caller goes on with
    // whatever the document then holds, and its own checks have to fail.
    if (!document.setContent(text))
        qWarning("the test's XML does not parse");
    return document;
}

// Reads the text's document element as the node's own element, ids
// renewed, per-layer forms read.
void readInto(Node* node, const QString& text, IdMap* map)
{
    // The last bool asks for renewed ids: the node keeps its own id and the map records which id
    // of the text it stands for.
    NodeTreeReader::readNode(node, parsed(text).documentElement(), map, false, true, false, true, nullptr);
}

// Reads the text as the paste path does: the whole DOM document into the
// node, so that a "Nodes" element adds its children to that node.
void pasteInto(Node* node, const QString& text, IdMap* map)
{
    NodeTreeReader::readNode(node, parsed(text), map, false, true, false, true, nullptr);
}

// The message of the exception the read throws; empty when it succeeds.
QString failureOf(Node* node, const QString& text)
{
    // The map is local, so what a failed read left in it is dropped; tests that look at those
    // entries catch the exception themselves.
    IdMap map;
    try {
        readInto(node, text, &map);
    } catch (const Orbel::Util::Exception& failure) {
        return failure.message();
    }
    return QString();
}

// Children are told apart by address, in the parent's order. The earlier list must be taken before
// the read, and none of its nodes may be deleted in between, as a new node could get the same
// address and be missed.
QList<Node*> newChildren(const Node* parent, const QList<Node*>& before)
{
    QList<Node*> made;
    for (Node* child : parent->childNodes()) {
        if (!before.contains(child))
            made.append(child);
    }
    return made;
}

// Plain pointers into the fixture's document, owning nothing. They may be copied out of a
// temporary, as in treeOf(fixture).document, but must not be used once the nodes are gone.
struct FixtureTree
{
    RootNode* root;
    LayeredNode* document;
    CanvasNode* canvas;
    Node* resources;
};

FixtureTree treeOf(const DocumentFixture& fixture)
{
    DocumentObj* doc = fixture.document();
    return { doc->rootNode(), doc->documentNode(), Orbel::Test::documentCanvas(fixture), doc->resourcesNode() };
}

} // namespace

// Qt Test runs the private slots in order. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row, with cleanup() after each run.
class TestNodeTreeReader : public QObject
{
    Q_OBJECT

private slots:
    // The shapes factory takes a while to make, so one serves every test.
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    // By now the test's local fixture has been destroyed. No event loop runs between tests, so
    // deletions put off until later have to be carried out here.
    void cleanup() { Orbel::Test::flushDeferredDeletes(); }
    // Qt Test calls this after the last cleanup(), so pending deletions are done while the
    // singletons still exist.
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void openingKeepsTheFileIds()
    {
        DocumentFixture fixture(false);
        const FixtureTree tree = treeOf(fixture);
        QVERIFY(tree.canvas);
        // The read overwrites these ids, so they are noted first: they are the values the map must
        // hold afterwards.
        const QUuid rootBefore = tree.root->id();
        const QUuid documentBefore = tree.document->id();
        const QUuid canvasBefore = tree.canvas->id();
        const QUuid resourcesBefore = tree.resources->id();
        const QString text = Orbel::Test::modelFixtureText(QStringLiteral("nodetree-native.xml"));
        QVERIFY(!text.isEmpty());

        // The document reader's path: the root's own readDom.
        tree.root->setState(Node::Restoring);
        IdMap map;
        // Ids kept: what nodes stored are the file's ids already, so the
        // reader skips resolveIdsAfterLoad.
        tree.root->readDom(parsed(text).documentElement(), &map, false, true, false, false, nullptr);
        tree.root->afterLoad();

        // The pointers were taken before the read, so these checks show that the nodes already
        // there took the file's ids and were not replaced by new ones.
        QCOMPARE(tree.root->id(), fixtureId(1));
        QCOMPARE(tree.document->id(), fixtureId(2));
        QCOMPARE(tree.canvas->id(), fixtureId(3));
        QCOMPARE(tree.resources->id(), fixtureId(6));
        // One entry for each of the ids 1 to 8: root, document, canvas, two ideas, resources,
        // shape and blob.
        QCOMPARE(map.size(), 8);
        QCOMPARE(map.value(fixtureId(1)), rootBefore);
        QCOMPARE(map.value(fixtureId(2)), documentBefore);
        QCOMPARE(map.value(fixtureId(3)), canvasBefore);
        QCOMPARE(map.value(fixtureId(6)), resourcesBefore);

        // The layers come before the children, the class values after
        // Node's part.
        QCOMPARE(tree.document->layerCount(), 2);
        QCOMPARE(tree.document->layerName(1), QStringLiteral("Second"));
        QCOMPARE(tree.canvas->backgroundColor(0), QColor(Qt::red));
        QCOMPARE(tree.canvas->rotationCenterIdeaId(0), fixtureId(4));
        // The file's canvas element was read into the canvas that was there, so there is no second
        // one.
        QCOMPARE(tree.document->childNodesOfType(Node::CanvasNodeType).size(), 1);

        const QList<Node*> ideas = tree.document->childNodesOfType(Node::IdeaNodeType);
        QCOMPARE(ideas.size(), 2);
        QCOMPARE(ideas.at(0)->id(), fixtureId(4));
        QCOMPARE(ideas.at(0)->title(), QStringLiteral("First idea"));
        QCOMPARE(ideas.at(1)->id(), fixtureId(5));
        // The search for IdeaNodeType also finds ideas of a more special type; type() gives the
        // exact one.
        QCOMPARE(ideas.at(1)->type(), int(Node::TextIdeaType));
        // The idea was made with an id of its own and took the file's id afterwards; the map holds
        // the first of the two.
        QVERIFY(map.value(fixtureId(4)) != fixtureId(4));

        auto* shape = qobject_cast<ShapeNode*>(tree.resources->childById(fixtureId(7)));
        QVERIFY(shape);
        QCOMPARE(shape->title(), QStringLiteral("myshape"));
        auto* blob = qobject_cast<BlobNode*>(tree.resources->childById(fixtureId(8)));
        QVERIFY(blob);
        QCOMPARE(blob->title(), QStringLiteral("bytes.bin"));
        QCOMPARE(blob->blob(), QByteArray("orbel"));
    }

    void pastingTwiceRenewsIds()
    {
        DocumentFixture fixture;
        const FixtureTree tree = treeOf(fixture);
        const QString text = Orbel::Test::modelFixtureText(QStringLiteral("nodetree-native.xml"));
        const QUuid rootId = tree.root->id();

        // Each read needs a fresh map: one that already holds the file's ids makes the read fail
        // as if an id were written twice.
        IdMap first;
        IdMap second;
        readInto(tree.root, text, &first);
        // Stored references still name file ids after a read that renews them. Resolving has to
        // come before the check of the canvas below, and before the second read goes over the same
        // canvas again.
        tree.root->resolveIdsAfterLoad(first);
        // The canvas's stored idea id now names the first paste's idea.
        QCOMPARE(tree.canvas->rotationCenterIdeaId(0), first.value(fixtureId(4)));
        readInto(tree.root, text, &second);

        QCOMPARE(first.keys(), second.keys());
        QCOMPARE(first.size(), 8);
        QCOMPARE(tree.root->id(), rootId);
        for (const QUuid& fileId : first.keys()) {
            // With ids renewed no node may carry an id of the file, or a second paste would give
            // two nodes the same one.
            QVERIFY(!tree.root->findDescendantById(fileId));
            const QUuid a = first.value(fileId);
            const QUuid b = second.value(fileId);
            // The root is compared by its id, since the search covers what lies below it.
            QVERIFY(a == rootId || tree.root->findDescendantById(a));
            QVERIFY(b == rootId || tree.root->findDescendantById(b));
        }
        // Nodes the tree had are read again; new ones are made twice.
        QCOMPARE(first.value(fixtureId(2)), second.value(fixtureId(2)));
        QCOMPARE(first.value(fixtureId(3)), second.value(fixtureId(3)));
        QVERIFY(first.value(fixtureId(4)) != second.value(fixtureId(4)));
        QVERIFY(first.value(fixtureId(8)) != second.value(fixtureId(8)));
        // Two ideas from each read make four, and the file's one blob makes two. Document and
        // resources are found again and not doubled, or the counts here would stay lower.
        QCOMPARE(tree.document->childNodesOfType(Node::IdeaNodeType).size(), 4);
        QCOMPARE(tree.resources->childNodesOfType(Node::BlobNodeType).size(), 2);
    }

    void releasedElementsReadTheSameTree_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("DOM kept") << false;
        QTest::newRow("elements released") << true;
    }

    void releasedElementsReadTheSameTree()
    {
        QFETCH(bool, release);
        DocumentFixture fixture(false);
        const FixtureTree tree = treeOf(fixture);
        const QDomDocument dom = parsed(Orbel::Test::modelFixtureText(QStringLiteral("nodetree-native.xml")));
        // QDom handles share one tree, so elements the reader takes out vanish from this const
        // document as well. The text is taken now to have something to compare with when nothing
        // is released.
        const QString before = dom.toString();
        const QDomElement rootElement = dom.documentElement();
        // Without children at the start, the later check that the node elements are gone would
        // prove nothing.
        QVERIFY(rootElement.hasChildNodes());

        tree.root->setState(Node::Restoring);
        IdMap map;
        {
            // Release lasts as long as this object lives. The optional lets one body run with and
            // without it, and the inner block ends it before afterLoad().
            std::optional<NodeTreeReader::ElementRelease> scope;
            if (release)
                scope.emplace();
            tree.root->readDom(rootElement, &map, false, true, false, false, nullptr);
        }
        tree.root->afterLoad();

        QCOMPARE(map.size(), 8);
        QCOMPARE(tree.document->childNodesOfType(Node::IdeaNodeType).size(), 2);
        QCOMPARE(tree.document->layerName(1), QStringLiteral("Second"));
        QVERIFY(tree.resources->childById(fixtureId(8)));
        if (release) {
            // Only the node elements went; the root element itself stays.
            QVERIFY(rootElement.firstChildElement(QStringLiteral("Node")).isNull());
            QCOMPARE(rootElement.attribute(QStringLiteral("title")), QStringLiteral("root"));
        } else {
            QCOMPARE(dom.toString(), before);
        }
    }

    void duplicateIdsFail()
    {
        DocumentFixture fixture;
        // The two tags differ in case and mean the same type. The message names the type as "Text"
        // even though the second element is written "text".
        const QString text = QStringLiteral("<Nodes><Text id=\"%1\"/><text id=\"%1\"/></Nodes>").arg(fixtureId(9).toString());
        QCOMPARE(failureOf(treeOf(fixture).document, text),
                 QStringLiteral("Document contains multiple instances of the same UUID %1 of type Text")
                     .arg(fixtureId(9).toString(QUuid::WithBraces)));
    }

    // The ids of one read reach the map together once it ends: a map given
    // with entries keeps them, an id it holds already fails the read as one
    // written twice does, and a failed read leaves what it read before.
    void idsGoIntoTheGivenMap_data()
    {
        // The numbers in "before" and "after" are turned into ids by fixtureId(); "after" lists
        // the keys the map must hold, also when the read fails.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("fails");
        const QString two = QStringLiteral("<Nodes><Text id=\"%1\"/><text id=\"%2\"/></Nodes>")
                                .arg(fixtureId(9).toString(), fixtureId(10).toString());
        QTest::newRow("empty map") << QList<int>{} << two << QList<int>{ 9, 10 } << false;
        QTest::newRow("other ids kept") << QList<int>{ 11, 1 } << two << QList<int>{ 1, 9, 10, 11 } << false;
        // The map holds 10 and the text brings 9 and 10. The read fails over 10, which keeps its
        // old value, while 9 still arrives with its new node.
        QTest::newRow("an id the map holds") << QList<int>{ 10 } << two << QList<int>{ 9, 10 } << true;
        const QString twice = QStringLiteral("<Nodes><Text id=\"%1\"/><text id=\"%2\"/><text id=\"%1\"/></Nodes>")
                                  .arg(fixtureId(9).toString(), fixtureId(10).toString());
        // The third element repeats 9. The read fails, yet 9 and 10 from the first two elements
        // are in the map beside the 1 it was given.
        QTest::newRow("an id written twice") << QList<int>{ 1 } << twice << QList<int>{ 1, 9, 10 } << true;
    }
    void idsGoIntoTheGivenMap()
    {
        QFETCH(QList<int>, before);
        QFETCH(QString, text);
        QFETCH(QList<int>, after);
        QFETCH(bool, fails);
        DocumentFixture fixture;
        LayeredNode* document = treeOf(fixture).document;
        IdMap map;
        // No node has this random id, so an entry given beforehand that the read overwrote would
        // show.
        const QUuid marker = QUuid::createUuid();
        for (const int n : before)
            map.insert(fixtureId(n), marker);
        const QList<Node*> children = document->childNodes();
        bool failed = false;
        try {
            readInto(document, text, &map);
        } catch (const Orbel::Util::Exception&) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        QList<QUuid> keys;
        for (const int n : after)
            keys.append(fixtureId(n));
        // QMap returns its keys in ascending order, so the expected ones are sorted by the same
        // comparison.
        std::sort(keys.begin(), keys.end());
        QCOMPARE(map.keys(), keys);
        const QList<Node*> made = newChildren(document, children);
        for (const int n : after) {
            // Entries from before must still hold the marker; the others must name a node this
            // read made, even if it failed later.
            const QUuid value = map.value(fixtureId(n));
            if (before.contains(n))
                QCOMPARE(value, marker);
            else
                QVERIFY(std::any_of(made.cbegin(), made.cend(), [&value](const Node* node) { return node->id() == value; }));
        }
    }

    // A read of many ids puts them into the map in the map's own order: ids
    // that differ in their first bits (random), in their last (numbered),
    // across the middle of the id, and of several variants, into an empty
    // map and into one that holds others. The map holds every id read once,
    // each with the node that took it.
    void manyIdsGoIntoTheMap_data()
    {
        QTest::addColumn<QList<QUuid>>("ids");
        QTest::addColumn<bool>("mapHoldsOthers");
        constexpr int count = 300;
        QList<QUuid> random;
        QList<QUuid> numbered;
        QList<QUuid> middle;
        QList<QUuid> variants;
        for (int i = 0; i < count; ++i) {
            random.append(QUuid::createUuid());
            // Counts down from 300 to 1, so the text brings these ids in the reverse of the map's
            // order.
            numbered.append(fixtureId(count - i));
            // data3 and the first bits of data4 alone differ.
            middle.append(QUuid(0x12345678, 0x9abc, ushort(0x4000 | (i >> 5)), uchar(0x80 | (i & 31) << 1), 0, 0, 0, 0,
                                0, 0, uchar(i)));
            // NCS, DCE, Microsoft and reserved ids by turns.
            static constexpr uchar variantBits[] = { 0x00, 0x80, 0xC0, 0xE0 };
            // The first field alone makes each id unique: i = 5 gives 39595 with the variant byte
            // 0x80. The largest product, 299 * 7919, still fits an int.
            variants.append(QUuid(uint(i * 7919), 0, 0x4000, variantBits[i % 4], 0, 0, 0, 0, 0, 0, uchar(i)));
        }
        // Four kinds of ids, each with an empty and a filled map, make eight rows.
        for (const bool others : { false, true }) {
            const char* suffix = others ? ", map holding others" : "";
            QTest::addRow("random%s", suffix) << random << others;
            QTest::addRow("numbered%s", suffix) << numbered << others;
            QTest::addRow("differing across the middle%s", suffix) << middle << others;
            QTest::addRow("several variants%s", suffix) << variants << others;
        }
    }
    void manyIdsGoIntoTheMap()
    {
        QFETCH(QList<QUuid>, ids);
        QFETCH(bool, mapHoldsOthers);
        DocumentFixture fixture;
        LayeredNode* document = treeOf(fixture).document;
        QString text = QStringLiteral("<Nodes>");
        // The elements follow the list's order, unsorted. The ids are written without braces here,
        // while other tests write them with braces.
        for (const QUuid& id : std::as_const(ids))
            text += QStringLiteral("<Text id=\"%1\"/>").arg(id.toString(QUuid::WithoutBraces));
        text += QStringLiteral("</Nodes>");
        IdMap map;
        const QUuid marker = QUuid::createUuid();
        // Neither id may occur in the text, or the read would fail as for a duplicate; the
        // numbered ids end at 300, well below 1000.
        const QList<QUuid> others{ fixtureId(1000), QUuid(0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xE0, 0, 0, 0, 0, 0, 0, 0) };
        if (mapHoldsOthers) {
            for (const QUuid& id : others)
                map.insert(id, marker);
        }
        const QList<Node*> children = document->childNodes();
        readInto(document, text, &map);
        QList<QUuid> keys = ids;
        if (mapHoldsOthers)
            keys += others;
        std::sort(keys.begin(), keys.end());
        // keys() walks the map as it is stored, so an entry put in the wrong place shows here as
        // well as one lost.
        QCOMPARE(map.keys(), keys);
        QSet<QUuid> madeIds;
        for (const Node* node : newChildren(document, children))
            madeIds.insert(node->id());
        // A set drops repeats, so equal sizes mean that one node was made per element and no two
        // share an id.
        QCOMPARE(madeIds.size(), ids.size());
        QSet<QUuid> values;
        for (const QUuid& id : std::as_const(ids))
            values.insert(map.value(id));
        // 300 ids lead to 300 different nodes, so no node is named twice and none is left out.
        QCOMPARE(values, madeIds);
    }

    void elementsByTag_data()
    {
        QTest::addColumn<QString>("element");
        // A type of 0 stands for an element that must make no node.
        QTest::addColumn<int>("type");
        QTest::newRow("Text") << "Text" << int(Node::TextIdeaType);
        QTest::newRow("text") << "text" << int(Node::TextIdeaType);
        QTest::newRow("Hyperlink") << "Hyperlink" << int(Node::HyperlinkIdeaType);
        QTest::newRow("TOC") << "TOC" << int(Node::TOCIdeaType);
        QTest::newRow("Bibliography") << "Bibliography" << int(Node::BibliographyIdeaType);
        QTest::newRow("Reference") << "Reference" << int(Node::ReferenceIdeaType);
        QTest::newRow("Table") << "Table" << int(Node::TableIdeaType);
        QTest::newRow("LOT") << "LOT" << int(Node::LOTIdeaType);
        QTest::newRow("Image") << "Image" << int(Node::ImageIdeaType);
        QTest::newRow("LOI") << "LOI" << int(Node::LOIIdeaType);
        QTest::newRow("Link") << "Link" << int(Node::LinkNodeType);
        QTest::newRow("Blob") << "Blob" << int(Node::BlobNodeType);
        QTest::newRow("Shape") << "Shape" << int(Node::ShapeNodeType);
        // Any case; a name outside ASCII as its lower-case form reads (the
        // Kelvin sign's is "k").
        QTest::newRow("LiNk") << "LiNk" << int(Node::LinkNodeType);
        QTest::newRow("tEXT") << "tEXT" << int(Node::TextIdeaType);
        QTest::newRow("Kelvin sign") << QStringLiteral("Lin\u212A") << int(Node::LinkNodeType);
        // Lower-casing does not remove accents, so this name differs from "text" and is skipped.
        QTest::newRow("Text with an accent") << QStringLiteral("T\u00e9xt") << 0;
        QTest::newRow("one letter short") << "Tex" << 0;
        // Names the writer gives to codes without a class of their own.
        QTest::newRow("Idea") << "Idea" << 0;
        QTest::newRow("Drawable") << "Drawable" << 0;
        QTest::newRow("Unknown") << "Unknown" << 0;
        QTest::newRow("other") << "paragraph" << 0;
    }

    void elementsByTag()
    {
        QFETCH(QString, element);
        QFETCH(int, type);
        DocumentFixture fixture;
        LayeredNode* document = treeOf(fixture).document;
        // The document has children before the read, its canvas among them, so new ones are found
        // by comparison.
        const QList<Node*> before = document->childNodes();
        IdMap map;
        pasteInto(document,
                  QStringLiteral("<Nodes><%1 title=\"made\" id=\"%2\"/></Nodes>").arg(element, fixtureId(9).toString()),
                  &map);
        const QList<Node*> made = newChildren(document, before);
        // A skipped element leaves no trace: no child, and no entry in the map for the id it
        // carries.
        if (type == 0) {
            QVERIFY(made.isEmpty());
            QVERIFY(map.isEmpty());
            return;
        }
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->type(), type);
        QCOMPARE(made.first()->title(), QStringLiteral("made"));
        QCOMPARE(map.value(fixtureId(9)), made.first()->id());
    }

    void missingOrFaultyElements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The reader looks for an existing child to read such an element into and makes none
        // itself, so a node without one has to fail.
        QTest::newRow("no document node") << "<Node><Node title=\"document\"/></Node>"
                                          << "Failed to find 'document' node";
        QTest::newRow("no resources node") << "<Node><node title=\"resources\"/></Node>"
                                           << "Failed to find 'resources' node";
        // What names no node is skipped without a message.
        QTest::newRow("other node title") << "<Node><Node title=\"elsewhere\"><Text/></Node></Node>" << QString();
        QTest::newRow("no attributes") << "<Node><Text/><Blob/><Shape/></Node>" << QString();
        // An id that cannot be read counts as no id: the read goes on, and two such elements do
        // not clash as duplicates.
        QTest::newRow("id that is none") << "<Node><Text id=\"not-an-id\"/><Text id=\"\"/></Node>" << QString();
    }

    void missingOrFaultyElements()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        DocumentFixture fixture;
        // A bare node without document or resources children, unlike the fixture's root, where the
        // first two rows would find both.
        Node* plain = Orbel::Test::addChild(fixture.root(), QStringLiteral("scratch"));
        const QUuid before = plain->id();
        QCOMPARE(failureOf(plain, text), message);
        QCOMPARE(plain->id(), before);
        // Children made from elements without a usable id must keep the id they were made with and
        // not take a null one.
        for (Node* child : plain->childNodes())
            QVERIFY(!child->id().isNull());
    }

    void newNodesRestoreWhileReadingThenAreReady()
    {
        DocumentFixture fixture;
        LayeredNode* document = treeOf(fixture).document;
        QStringList events;
        // The new child's signals are connected as soon as it is registered. Waiting for
        // childReady or for the end of the read would miss the change to Restoring.
        connect(document, &Node::childRegistered, this, [&events, document](const QUuid& id) {
            Node* child = document->childById(id);
            connect(child, &Node::stateChanged, document,
                    [&events](int state) { events << QStringLiteral("state %1").arg(state); });
            // Listens for a signal that must not come: the title is set while the node is
            // Restoring, so "title" is missing from the expected events.
            connect(child, &Node::titleChanged, document, [&events]() { events << QStringLiteral("title"); });
        });
        connect(document, &Node::childReady, this, [&events, document](const QUuid& id) {
            const Node* child = document->childById(id);
            events << QStringLiteral("ready %1 %2").arg(child->title()).arg(child->state());
        });

        IdMap map;
        pasteInto(document, QStringLiteral("<Nodes><Text title=\"read\"/></Nodes>"), &map);
        // Made (and announced empty), then Restoring while it reads, which
        // emits nothing, then ready once read.
        QCOMPARE(events, (QStringList{ QStringLiteral("ready  0"), QStringLiteral("state 1"),
                                       QStringLiteral("ready read 1") }));
    }

    // A node made while reading keeps the id it was made with when its
    // element has none or the ids are renewed: a random (version 4) id of
    // its own, however the reader makes the node, and never the same twice.
    void newNodesKeepRandomIds_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("renewIds");
        QTest::newRow("undoable, ids renewed") << false << true;
        QTest::newRow("undoable, file ids kept") << false << false;
        QTest::newRow("direct, ids renewed") << true << true;
        QTest::newRow("direct, file ids kept") << true << false;
    }

    void newNodesKeepRandomIds()
    {
        QFETCH(bool, direct);
        QFETCH(bool, renewIds);
        DocumentFixture fixture;
        LayeredNode* document = treeOf(fixture).document;
        // Five elements, two with an id and three without, so both kinds are covered in one read.
        const QString text = QStringLiteral("<Nodes><Text id=\"%1\"/><Text/><Link/><Text id=\"%2\"/><Text/></Nodes>")
                                 .arg(fixtureId(21).toString(), fixtureId(22).toString());
        // Starts with the ids of the children already there, so the final count also shows a new
        // id that equals an old one.
        QSet<QUuid> ids;
        for (const Node* child : document->childNodes())
            ids.insert(child->id());
        int made = 0;
        for (int read = 0; read < 2; ++read) {
            const QList<Node*> before = document->childNodes();
            // Direct creation is on while this object lives; made anew in each round, it covers
            // one read.
            std::optional<NodeTreeReader::DirectCreation> scope;
            if (direct)
                scope.emplace();
            IdMap map;
            NodeTreeReader::readNode(document, parsed(text).documentElement(), &map, false, true, false, renewIds,
                                     nullptr);
            const QList<Node*> children = newChildren(document, before);
            QCOMPARE(children.size(), 5);
            for (const Node* child : children) {
                const QUuid id = child->id();
                const bool fromFile = id == fixtureId(21) || id == fixtureId(22);
                // A file id is accepted only where ids are kept, and then in the first read; with
                // ids renewed it fails at once.
                QVERIFY2(!fromFile || (!renewIds && read == 0), qPrintable(id.toString()));
                // Fixture ids have the version and variant of random ones, so these checks could
                // not tell them apart; they are compared by value above.
                if (!fromFile) {
                    QCOMPARE(id.version(), QUuid::Random);
                    QCOMPARE(id.variant(), QUuid::DCE);
                }
                ids.insert(id);
                ++made;
            }
            // The second read meets the file's ids in the document already:
            // kept, they would name two nodes.
            if (!renewIds)
                break;
        }
        // Five nodes per read: ten for the two reads with renewed ids, five for the single one
        // that keeps them.
        QCOMPARE(made, renewIds ? 10 : 5);
        QCOMPARE(ids.size(), document->childNodes().size());
    }

    void nestingBeyondTheLimitFails_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("fails");
        // The enclosing Node element adds a level, so MaxDepth - 2 inner elements make MaxDepth -
        // 1 levels of elements.
        QTest::newRow("nodes, at the limit") << "Nodes" << ReadNestingGuard::MaxDepth - 2 << false;
        QTest::newRow("nodes, beyond") << "Nodes" << ReadNestingGuard::MaxDepth + 1 << true;
        QTest::newRow("ideas, beyond") << "Text" << ReadNestingGuard::MaxDepth + 1 << true;
        // The parser has to take all 5000 levels first, as the limit belongs to the reader and its
        // exception.
        QTest::newRow("ideas, far beyond") << "Text" << 5000 << true;
    }

    void nestingBeyondTheLimitFails()
    {
        QFETCH(QString, tag);
        QFETCH(int, depth);
        QFETCH(bool, fails);
        DocumentFixture fixture;
        const QString open = QStringLiteral("<%1>").arg(tag);
        const QString close = QStringLiteral("</%1>").arg(tag);
        // For the tag "Text" and a depth of 2 this gives <Node><Text><Text></Text></Text></Node>.
        const QString text = QStringLiteral("<Node>") + open.repeated(depth) + close.repeated(depth)
                             + QStringLiteral("</Node>");
        const QString message = failureOf(treeOf(fixture).document, text);
        QCOMPARE(message.contains(QLatin1String("nested deeper than 64 levels")), fails);
        // Together with the line before, a failing row must fail for its nesting, and a passing
        // row may give no message at all.
        QCOMPARE(message.isEmpty(), !fails);

        // The guard is released: a flat read afterwards works.
        QCOMPARE(failureOf(treeOf(fixture).document, QStringLiteral("<Nodes><Text/></Nodes>")), QString());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNodeTreeReader)
#include "tst_nodetreereader.moc"
