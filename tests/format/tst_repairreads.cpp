// The repair after a read against a full recomputation: a read document
// (not yet active) is walked again by every step of the trees' repair on
// every central idea (links turned away from the centre, item marks of
// list and chain rows, the forced renumbering, the whole tree's word
// count), none of them taking a shortcut, and nothing may change: levels,
// places, heading numbers, word counts, neighbour orders, link ends and
// marks are what the read left. Damaged and odd files too: wrong stored
// numbers, loops of tree links, links to ideas that are missing, hidden
// branches, two centrals, list rows with their item marks.
#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "core/util/versionid.h"
#include "format/nodewriterregistration.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/layerednodechild.h"
#include "model/node/node.h"
#include "model/node/placementchanges.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentundostack.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/numberedids.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::Bench::generatedFile;
using Orbel::Bench::idText;

namespace {

using Orbel::Test::flushDeferredDeletes;

QByteArray save(DocumentObj* doc)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), doc))
        qWarning("the document was not written");
    return bytes;
}

// Read as the program reads a file, not yet active.
std::unique_ptr<DocumentObj> read(const QByteArray& bytes)
{
    auto doc = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Orbel::Persistence::XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = doc.get();
    importer.Import(&buffer, QStringLiteral("read.vlod"), target, false);
    return doc;
}

QList<IdeaNode*> ideasOf(DocumentObj* doc)
{
    QList<IdeaNode*> ideas;
    for (Node* child : doc->documentNode()->childNodes()) {
        if (IdeaNode* idea = ideaNodeCast(child))
            ideas << idea;
    }
    return ideas;
}

int layersOf(DocumentObj* doc)
{
    return doc->canvasNode() ? doc->canvasNode()->layerCount() : 0;
}

// A node named by the end of its id, short enough to read in a failure.
QString shortId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).right(6);
}

using NodeName = std::function<QString(const QUuid&)>;

QString idsText(const QList<QUuid>& ids, const NodeName& name)
{
    QStringList texts;
    for (const QUuid& id : ids)
        texts << name(id);
    return texts.join(QLatin1Char(','));
}

// What the repair leaves, one line per node and layer, each node named by
// name.
QStringList fingerprint(DocumentObj* doc, const NodeName& name = shortId)
{
    QStringList lines;
    const int layers = layersOf(doc);
    for (Node* child : doc->documentNode()->childNodes()) {
        const QString id = name(child->id());
        if (IdeaNode* idea = ideaNodeCast(child)) {
            lines << QStringLiteral("idea %1 words %2/%3/%4")
                         .arg(id)
                         .arg(idea->titleWordCount())
                         .arg(idea->bodyWordCount())
                         .arg(idea->wordCount());
            for (int layer = 0; layer < layers; ++layer) {
                lines << QStringLiteral("  %1: level %2 place %3 central %4 shown %5 collapsed %6 heading %7 stale %8 "
                                        "subtree words %9 image %10 table %11 layout %12 neighbours %13")
                             .arg(layer)
                             .arg(idea->level(layer))
                             .arg(idea->priority(layer))
                             .arg(idea->isCentral(layer))
                             .arg(idea->isVisible(layer))
                             .arg(idea->isCollapsed(layer))
                             .arg(idea->headingId(layer).toString())
                             .arg(idea->isHeadingIdStale(layer))
                             .arg(idea->subtreeWordCount(layer))
                             .arg(idea->imageNo(layer))
                             .arg(idea->tableNo(layer))
                             .arg(idea->subtreeLayout(layer))
                             .arg(idsText(idea->neighbourIds(layer), name));
            }
        } else if (LinkNode* link = linkNodeCast(child)) {
            const IdeaNode* from = link->constFromIdea();
            const IdeaNode* to = link->constToIdea();
            lines << QStringLiteral("link %1 layer %2 from %3 to %4 reference %5 first %6 last %7 shown %8")
                         .arg(id)
                         .arg(link->linkLayer())
                         .arg(from ? name(from->id()) : QStringLiteral("-"))
                         .arg(to ? name(to->id()) : QStringLiteral("-"))
                         .arg(link->isReference())
                         .arg(link->isFirstDownLink())
                         .arg(link->isLastDownLink())
                         .arg(link->isVisible(link->linkLayer()));
        }
    }
    return lines;
}

// Every heading number readers take (the stored one unless it is stale) is
// the one the climb from its idea gives; the stale marks are left as they
// were.
void verifyHeadingNumbersAreClimbs(DocumentObj* doc)
{
    for (IdeaNode* idea : ideasOf(doc)) {
        for (int layer = 0; layer < layersOf(doc); ++layer) {
            const bool stale = idea->isHeadingIdStale(layer);
            const QString taken = idea->headingId(layer).toString();
            idea->setHeadingIdStale(layer, true);
            QCOMPARE(taken, idea->headingId(layer).toString());
            idea->setHeadingIdStale(layer, stale);
        }
    }
}

// Every step of the trees' repair once more, in the repair's order, each on
// every central idea, with no shortcut.
void repairTreesAgain(DocumentObj* doc)
{
    Node* layers = doc->documentNode();
    int trees = 0;
    for (int layer = 0; layer < layersOf(doc); ++layer) {
        QList<IdeaNode*> centrals;
        for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, layers); !it.atEnd(); it.next(0)) {
            if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
                centrals.append(idea);
        }
        trees += int(centrals.size());
        for (IdeaNode* central : std::as_const(centrals)) {
            // The item marks are restored only while the ideas are read.
            QCOMPARE(central->state(), int(Node::Restoring));
            central->orientTreeLinksAfterLoad(layer);
        }
        for (IdeaNode* central : std::as_const(centrals))
            central->restoreLastDownLinks(layer);
        for (IdeaNode* central : std::as_const(centrals))
            central->restoreFirstDownLinks(layer);
        for (IdeaNode* central : std::as_const(centrals))
            central->updateNeighbourSequence(layer, true, false);
        for (IdeaNode* central : std::as_const(centrals))
            central->recalculateTreeWordCount(layer);
        for (IdeaNode* central : std::as_const(centrals))
            central->refreshTreeHeadingIds(layer);
    }
    QVERIFY(trees > 0);
}

// A generated document changed through the model, saved again.
QByteArray changed(unsigned seed, const std::function<void(DocumentObj*)>& change)
{
    auto doc = read(generatedFile(120, seed));
    Orbel::Bench::activate(doc.get());
    change(doc.get());
    const QByteArray bytes = save(doc.get());
    doc.reset();
    flushDeferredDeletes();
    return bytes;
}

// The down links of the idea on the layer, in list order.
QList<LinkNode*> downLinksOf(IdeaNode* idea, int layer)
{
    QList<LinkNode*> down;
    for (LinkNode* link : idea->links(layer)) {
        if (!link->isReference() && link->constFromIdea() == idea)
            down << link;
    }
    return down;
}

// Every seventh idea with two or more children lays them out as a list or
// chain; its first and last children's links both carry the first-item
// mark and the last-item mark, of which the read keeps one each.
void makeRows(DocumentObj* doc)
{
    int rows = 0;
    const QList<IdeaNode*> ideas = ideasOf(doc);
    for (qsizetype i = 0; i < ideas.size(); ++i) {
        IdeaNode* idea = ideas.at(i);
        const QList<LinkNode*> down = downLinksOf(idea, 0);
        if (down.size() < 2 || (rows++ % 7) != 0)
            continue;
        idea->setSubtreeLayout_p(0, rows % 2 ? Orbel::Global::Enums::SimpleListLeft
                                             : Orbel::Global::Enums::ChainAlternating);
        for (LinkNode* link : { down.first(), down.last() }) {
            link->setIsFirstDownLink_p(true);
            link->setIsLastDownLink_p(true);
        }
    }
}

// Levels and places that no renumbering gave.
void scrambleNumbers(DocumentObj* doc)
{
    const QList<IdeaNode*> ideas = ideasOf(doc);
    for (qsizetype i = 0; i < ideas.size(); i += 3) {
        ideas.at(i)->setLevel_p(0, int(i % 5) + 1);
        ideas.at(i)->setPriority_p(0, int(i % 4) - 1);
    }
}

// Some links and the ideas below them hidden, one idea collapsed.
void hideBranches(DocumentObj* doc)
{
    const QList<IdeaNode*> ideas = ideasOf(doc);
    for (qsizetype i = 5; i < ideas.size(); i += 11) {
        for (LinkNode* link : downLinksOf(ideas.at(i), 0))
            link->setVisible_p(0, false);
    }
    for (qsizetype i = 8; i < ideas.size(); i += 13)
        ideas.at(i)->setVisible_p(0, false);
    ideas.at(3)->setCollapsed_p(0, true);
}

// The generator's cross links made tree links: each closes a loop.
QByteArray withLoops(unsigned seed)
{
    QByteArray bytes = generatedFile(120, seed);
    bytes.replace(" isref=\"true\"", "");
    return bytes;
}

// One link in nine leads to an idea the file does not hold; a few ideas
// keep their ids in their lists while their links are gone.
QByteArray withMissingEnds(unsigned seed)
{
    QString text = QString::fromUtf8(generatedFile(120, seed));
    const QString missing = idText(999999);
    for (int link = 4; link < 119; link += 9)
        text.replace(QStringLiteral("neighboursv=\"%1,").arg(idText(1000 + link)),
                     QStringLiteral("neighboursv=\"%1,").arg(missing));
    for (const int link : { 5, 33, 61 }) {
        const QRegularExpression line(QStringLiteral("<Link id=\"%1\"[^\n]*\n").arg(idText(1000000 + link)));
        text.remove(line);
    }
    return text.toUtf8();
}

// A second idea made central in the first tree, and one in a hidden place.
QByteArray withTwoCentrals(unsigned seed)
{
    QString text = QString::fromUtf8(generatedFile(120, seed));
    for (const int idea : { 40, 77 }) {
        // A text idea or a picture.
        const QString tag = QStringLiteral(" id=\"%1\"").arg(idText(1000 + idea));
        const qsizetype at = text.indexOf(tag);
        const qsizetype central = text.indexOf(QStringLiteral("iscentralv=\"false;false\""), at);
        if (at >= 0 && central >= 0)
            text.replace(central, 24, QStringLiteral("iscentralv=\"true;false\" "));
    }
    return text.toUtf8();
}

// The merged file's central idea hung below an idea of the open map by a
// link of the file's own (a reference link when asked), which names an idea
// the file does not hold.
QByteArray hungBelow(unsigned seed, const QUuid& openIdea, bool reference)
{
    QString text = QString::fromUtf8(generatedFile(120, seed));
    const QString central = idText(1000);
    const QString link = idText(999998);
    const QRegularExpression lists(QStringLiteral("( id=\"%1\"[^\n]*neighboursv=\")([^;\"]*);([^\"]*)\"").arg(central));
    const QRegularExpressionMatch found = lists.match(text);
    if (!found.hasMatch())
        return {};
    text.replace(found.capturedStart(), found.capturedLength(),
                 QStringLiteral("%1%2,%4;%3,%4\"").arg(found.captured(1), found.captured(2), found.captured(3), link));
    const QString ends = openIdea.toString(QUuid::WithoutBraces) + QLatin1Char(',') + central;
    const QString element = QStringLiteral("<Link id=\"%1\" title=\"\" neighboursv=\"%2;%2\" points=\"\"%3/>\n")
                                .arg(link, ends, reference ? QStringLiteral(" isref=\"true\"") : QString());
    const qsizetype end = text.indexOf(QStringLiteral("</Node>\n<Node id=\"%1\"").arg(idText(4)));
    if (end < 0)
        return {};
    text.insert(end, element);
    return text.toUtf8();
}

// A file of three layers, the third new to a map of two.
QByteArray withThirdLayer(unsigned seed)
{
    QByteArray bytes = generatedFile(120, seed);
    bytes.replace("layernames=\"Map;Second\" layertype=\"normal;normal\"",
                  "layernames=\"Map;Second;Third\" layertype=\"normal;normal;normal\"");
    return bytes;
}

// The second layer apart from the first: branches hidden, an idea collapsed
// and rows laid out on it alone.
void secondLayerApart(DocumentObj* doc)
{
    const QList<IdeaNode*> ideas = ideasOf(doc);
    for (qsizetype i = 4; i < ideas.size(); i += 9) {
        for (LinkNode* link : downLinksOf(ideas.at(i), 1))
            link->setVisible_p(1, false);
    }
    ideas.at(6)->setCollapsed_p(1, true);
    int rows = 0;
    for (IdeaNode* idea : ideas) {
        if (downLinksOf(idea, 1).size() >= 2 && (rows++ % 5) == 0)
            idea->setSubtreeLayout_p(1, Orbel::Global::Enums::SimpleListLeft);
    }
}

// The links of the merged document between an idea of the open one and an
// idea that came with the merge.
int linksAcross(DocumentObj* merged, DocumentObj* open)
{
    QSet<QUuid> openIdeas;
    for (const IdeaNode* idea : ideasOf(open))
        openIdeas.insert(idea->id());
    int across = 0;
    for (Node* child : merged->documentNode()->childNodes()) {
        const LinkNode* link = linkNodeCast(child);
        if (link && link->constFromIdea() && link->constToIdea()
            && openIdeas.contains(link->constFromIdea()->id()) != openIdeas.contains(link->constToIdea()->id()))
            ++across;
    }
    return across;
}

IdeaNode* ideaTitled(DocumentObj* doc, const QString& title)
{
    for (IdeaNode* idea : ideasOf(doc)) {
        if (idea->title() == title)
            return idea;
    }
    return nullptr;
}

// The map files are merged into, saved, with its central idea and a leaf.
struct OpenMap
{
    QByteArray bytes;
    QUuid central;
    QUuid leaf;
};

// Children made and taken away again leave their places in the map's list
// of children empty: one before a child that is kept, one at the end. A
// merge then tells its nodes from the map's by their places.
void emptyPlaces(DocumentObj* doc)
{
    Node* layers = doc->documentNode();
    const auto made = [layers] {
        const QUuid id = QUuid::createUuid();
        layers->createChild_p(Node::PlainNodeType, id);
        return layers->childById(id);
    };
    Node* first = made();
    QVERIFY(made());
    Node* last = made();
    QVERIFY(first && last);
    layers->deleteChild_p(first);
    layers->deleteChild_p(last);
}

OpenMap openMap()
{
    OpenMap map;
    {
        const std::unique_ptr<DocumentObj> document = Orbel::Test::roundTripDocument();
        map.bytes = save(document.get());
        map.central = ideaTitled(document.get(), QStringLiteral("Central idea"))->id();
        map.leaf = ideaTitled(document.get(), QStringLiteral("Second idea \u2013 \u65e5\u672c"))->id();
    }
    flushDeferredDeletes();
    return map;
}

// Every idea and link of the document, as a copy of the first layer writes
// them.
std::unique_ptr<QMimeData> copiedIdeas(DocumentObj* doc)
{
    QList<Node*> nodes;
    for (Node* child : doc->documentNode()->childNodes()) {
        if (ideaNodeCast(child) || linkNodeCast(child))
            nodes << child;
    }
    auto data = std::make_unique<QMimeData>();
    if (!writeNodesToMimeData(data.get(), nodes, 0))
        qWarning("the ideas were not copied");
    return data;
}

// The copied ideas read and merged onto the layer, in one operation, as a
// paste does it.
bool pasteInto(DocumentObj* doc, const QMimeData* data, int layer)
{
    auto scratch = std::make_unique<Node>();
    if (!readNodesFromMimeData(data, scratch.get(), nullptr, 2))
        return false;
    const Orbel::OrbelUtil::OperationHandle operation = doc->documentNode()->startOperation(QStringLiteral("paste"));
    return !doc->mergeNodes(scratch.get(), layer, 400, -250).isEmpty();
}

// The fingerprint with each node named by its place among the children: a
// paste gives its nodes new ids. Named by the whole id: the ends of a
// thousand new ids are alike now and then.
QStringList fingerprintByPlace(DocumentObj* doc)
{
    QHash<QUuid, QString> places;
    int place = 0;
    for (Node* child : doc->documentNode()->childNodes())
        places.insert(child->id(), QStringLiteral("#%1").arg(place++));
    return fingerprint(doc, [&places](const QUuid& id) { return places.value(id, shortId(id)); });
}

// The open map read twice and merged into: active before the merge (its
// repair takes the merged trees alone), and activated after it (repaired
// whole).
void mergeTwice(const QByteArray& open, bool emptied, const std::function<void(DocumentObj*)>& merge,
                std::unique_ptr<DocumentObj>& active, std::unique_ptr<DocumentObj>& whole)
{
    active = read(open);
    active->setState(Node::Active);
    if (emptied)
        emptyPlaces(active.get());
    merge(active.get());
    whole = read(open);
    if (emptied)
        emptyPlaces(whole.get());
    merge(whole.get());
    whole->setState(Node::Active);
}

// The map merged into while active (its repair took the merged trees alone)
// leaves what the map repaired whole leaves: the same fingerprint, heading
// numbers the climbs give, and a canvas fitted on every layer as a fit over
// all its ideas fits it, to the bit.
void verifyRepairedAsWhole(DocumentObj* active, DocumentObj* whole,
                           const std::function<QStringList(DocumentObj*)>& print)
{
    const QStringList expected = print(whole);
    const QStringList found = print(active);
    QCOMPARE(found.size(), expected.size());
    for (qsizetype i = 0; i < found.size(); ++i)
        QCOMPARE(found.at(i), expected.at(i));
    verifyHeadingNumbersAreClimbs(active);
    if (QTest::currentTestFailed())
        return;
    CanvasNode* canvas = active->canvasNode();
    QVERIFY(canvas);
    for (int layer = 0; layer < canvas->layerCount(); ++layer) {
        const QRectF merged = canvas->canvasRect(layer);
        canvas->fitCanvasRectToIdeas(layer);
        const QRectF scratch = canvas->canvasRect(layer);
        QCOMPARE(merged, scratch);
        QVERIFY(merged.x() == scratch.x() && merged.y() == scratch.y() && merged.width() == scratch.width()
                && merged.height() == scratch.height());
    }
}

// Whether every child holds every layer of the layered node: a walk that
// grows each child's layer lists to the layer count grows none.
bool holdsEveryLayer(LayeredNode* layers)
{
    const int count = layers->layerCount();
    for (Node* child : layers->childNodes()) {
        const LayeredNodeChild* layered = layeredNodeChildCast(child);
        if (layered && child->state() != Node::Zombie && layered->storedLayerCount() < count) {
            qWarning("a %s holds %d of %d layers", qPrintable(child->typeName()), layered->storedLayerCount(), count);
            return false;
        }
    }
    // Each list the walk grows counts as a change of placement.
    const quint64 before = placementChangeCount();
    layers->ensureLayerCount(count);
    return placementChangeCount() == before;
}

} // namespace

class TestRepairReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Test::startRoundTripServices();
        Orbel::Persistence::registerNodeWriter();
    }

    void cleanupTestCase()
    {
        Orbel::Document::setTableFactory({});
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void aSecondFullRepairChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        {
            const std::unique_ptr<DocumentObj> fixture = Orbel::Test::roundTripDocument();
            QTest::newRow("round-trip fixture") << save(fixture.get());
        }
        flushDeferredDeletes();
        for (const unsigned seed : { 1U, 2U, 3U }) {
            QTest::addRow("seed %u", seed) << generatedFile(300, seed);
            QTest::addRow("seed %u, list and chain rows", seed) << changed(seed, makeRows);
            QTest::addRow("seed %u, wrong stored numbers", seed) << changed(seed, scrambleNumbers);
            QTest::addRow("seed %u, hidden branches", seed) << changed(seed, hideBranches);
            QTest::addRow("seed %u, loops of tree links", seed) << withLoops(seed);
            QTest::addRow("seed %u, links to missing ideas", seed) << withMissingEnds(seed);
            QTest::addRow("seed %u, two centrals", seed) << withTwoCentrals(seed);
        }
    }

    void aSecondFullRepairChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        std::unique_ptr<DocumentObj> doc;
        try {
            doc = read(bytes);
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(!ideasOf(doc.get()).isEmpty());
        verifyHeadingNumbersAreClimbs(doc.get());
        if (QTest::currentTestFailed())
            return;
        const QStringList afterRead = fingerprint(doc.get());
        repairTreesAgain(doc.get());
        if (QTest::currentTestFailed())
            return;
        const QStringList again = fingerprint(doc.get());
        QCOMPARE(again.size(), afterRead.size());
        for (qsizetype i = 0; i < again.size(); ++i)
            QCOMPARE(again.at(i), afterRead.at(i));
        doc.reset();
        flushDeferredDeletes();
    }

    // A file merged into an active map, as the Import command does it, leaves
    // what the repair of every tree leaves: the same file merged into the
    // same map before it was active (all of it repaired), then activated.
    // The fixture's map shares no id with the files, so that both documents
    // take the same ids.
    void aMergeRepairsAsTheWholeDocument_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("merged");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("emptied");
        const auto [fixture, central, leaf] = openMap();
        QTest::newRow("empty places in the open map") << fixture << generatedFile(300, 1) << 0 << 2 << true;
        QTest::newRow("hung below an open leaf, empty places in the open map")
            << fixture << hungBelow(1, leaf, false) << 1 << 2 << true;
        for (const unsigned seed : { 1U, 2U }) {
            QTest::addRow("seed %u", seed) << fixture << generatedFile(300, seed) << 0 << 2 << false;
            QTest::addRow("seed %u, list and chain rows", seed)
                << fixture << changed(seed, makeRows) << 0 << 2 << false;
            QTest::addRow("seed %u, loops of tree links", seed) << fixture << withLoops(seed) << 0 << 2 << false;
            QTest::addRow("seed %u, links to missing ideas", seed)
                << fixture << withMissingEnds(seed) << 0 << 2 << false;
            QTest::addRow("seed %u, two centrals", seed) << fixture << withTwoCentrals(seed) << 0 << 2 << false;
            // The open map's trees change as well: the open leaf's tree takes
            // the file's tree below it, renumbered with its new branch.
            QTest::addRow("seed %u, hung below an open leaf", seed)
                << fixture << hungBelow(seed, leaf, false) << 1 << 2 << false;
            QTest::addRow("seed %u, a reference to the open central", seed)
                << fixture << hungBelow(seed, central, true) << 1 << 2 << false;
            QTest::addRow("seed %u, a layer new to the open map", seed)
                << fixture << withThirdLayer(seed) << 0 << 3 << false;
            QTest::addRow("seed %u, the second layer apart", seed)
                << fixture << changed(seed, secondLayerApart) << 0 << 2 << false;
        }
    }

    void aMergeRepairsAsTheWholeDocument()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, merged);
        QFETCH(int, across);
        QFETCH(int, layers);
        QFETCH(bool, emptied);
        const auto merge = [&merged](DocumentObj* doc) {
            QBuffer buffer;
            buffer.setData(merged);
            Orbel::Persistence::XMLDocImporter importer;
            // The same ids in both documents.
            importer.renewIds = false;
            DocumentObj* target = doc;
            importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true);
        };
        std::unique_ptr<DocumentObj> active;
        std::unique_ptr<DocumentObj> whole;
        try {
            mergeTwice(open, emptied, merge, active, whole);
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(ideasOf(active.get()).size() > ideasOf(read(open).get()).size());
        // What the row's file is about holds in the merged map: links from
        // the open map's ideas to the file's, and the layers.
        QCOMPARE(linksAcross(active.get(), read(open).get()), across);
        QCOMPARE(layersOf(active.get()), layers);
        verifyRepairedAsWhole(active.get(), whole.get(), [](DocumentObj* doc) { return fingerprint(doc); });
        active.reset();
        whole.reset();
        flushDeferredDeletes();
    }

    // Ideas pasted into an active map leave what the repair of every tree
    // leaves: the same ideas pasted into the same map before it was active
    // (all of it repaired), then activated.
    void aPasteRepairsAsTheWholeDocument_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("emptied");
        // Node data as another program may give it: the copied reference
        // links made tree links (each closes a loop), or no idea central.
        QTest::addColumn<QByteArrayList>("edit");
        const auto [fixture, central, leaf] = openMap();
        const QByteArrayList asCopied;
        const QByteArrayList loops{ " isref=\"true\"", "" };
        const QByteArrayList noCentral{ " iscentralidea=\"true\"", "" };
        QTest::newRow("a tree") << fixture << generatedFile(300, 1) << 0 << false << asCopied;
        QTest::newRow("a tree onto the second layer") << fixture << generatedFile(300, 2) << 1 << false << asCopied;
        QTest::newRow("empty places in the open map") << fixture << generatedFile(300, 1) << 0 << true << asCopied;
        QTest::newRow("list and chain rows") << fixture << changed(1, makeRows) << 0 << false << asCopied;
        QTest::newRow("hidden branches") << fixture << changed(2, hideBranches) << 0 << false << asCopied;
        QTest::newRow("loops of tree links") << fixture << generatedFile(300, 3) << 0 << false << loops;
        QTest::newRow("loops onto the second layer") << fixture << generatedFile(300, 3) << 1 << false << loops;
        QTest::newRow("no central idea") << fixture << generatedFile(300, 4) << 0 << false << noCentral;
        QTest::newRow("into a generated map") << generatedFile(200, 4) << generatedFile(300, 5) << 0 << false
                                              << asCopied;
    }

    void aPasteRepairsAsTheWholeDocument()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, copied);
        QFETCH(int, layer);
        QFETCH(bool, emptied);
        QFETCH(QByteArrayList, edit);
        std::unique_ptr<QMimeData> data;
        {
            const std::unique_ptr<DocumentObj> source = read(copied);
            source->setState(Node::Active);
            data = copiedIdeas(source.get());
        }
        if (!edit.isEmpty()) {
            QByteArray bytes = data->data(nodesMimeType());
            QVERIFY(bytes.contains(edit.at(0)));
            data->setData(nodesMimeType(), bytes.replace(edit.at(0), edit.at(1)));
        }
        flushDeferredDeletes();
        std::unique_ptr<DocumentObj> active;
        std::unique_ptr<DocumentObj> whole;
        try {
            mergeTwice(
                open, emptied, [&](DocumentObj* doc) { QVERIFY(pasteInto(doc, data.get(), layer)); }, active,
                whole);
        } catch (const Orbel::Util::Exception& e) {
            QFAIL(qPrintable(e.message()));
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ideasOf(active.get()).size() > ideasOf(read(open).get()).size());
        verifyRepairedAsWhole(active.get(), whole.get(), fingerprintByPlace);
        active.reset();
        whole.reset();
        flushDeferredDeletes();
    }

    // A file merged into an active two-layer map, as the Import command
    // does it, saves exactly what the merge saved when these rows were
    // recorded (tests/data/format/mergesaves.txt: the SHA-256 of each save,
    // with the ids the files hold and the clock pinned). The open map's own
    // trees change in the rows that hang the file below one of its ideas.
    // ORBEL_MERGESAVES_WRITE set to a folder writes each save and the list
    // there.
    void aMergeSavesWhatItSavedBefore_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("merged");
        const Orbel::Document::TestClock clock(QDateTime(QDate(2026, 12, 19), QTime(1, 2, 3)));
        const auto [fixture, central, leaf] = openMap();
        QTest::newRow("a tree") << fixture << generatedFile(300, 5);
        QTest::newRow("list and chain rows") << fixture << changed(5, makeRows);
        QTest::newRow("the second layer apart") << fixture << changed(5, secondLayerApart);
        QTest::newRow("hung below an open leaf") << fixture << hungBelow(5, leaf, false);
        QTest::newRow("a reference to the open central") << fixture << hungBelow(5, central, true);
    }

    void aMergeSavesWhatItSavedBefore()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, merged);
        const Orbel::Document::TestClock clock(QDateTime(QDate(2026, 12, 20), QTime(1, 2, 3)));
        QByteArray saved;
        {
            std::unique_ptr<DocumentObj> map = read(open);
            map->setState(Node::Active);
            QCOMPARE(layersOf(map.get()), 2);
            QBuffer buffer;
            buffer.setData(merged);
            Orbel::Persistence::XMLDocImporter importer;
            importer.renewIds = false;
            DocumentObj* target = map.get();
            QVERIFY(importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true));
            saved = save(map.get());
        }
        flushDeferredDeletes();
        QVERIFY(!saved.isEmpty());
        // The fixture's ids are new in every run: each is written as the
        // order in which it first appears.
        saved = Orbel::Test::numberedIds(QString::fromUtf8(saved)).toUtf8();
        const QByteArray row = QTest::currentDataTag();
        const QByteArray digest = QCryptographicHash::hash(saved, QCryptographicHash::Sha256).toHex();
        const QString writeTo = qEnvironmentVariable("ORBEL_MERGESAVES_WRITE");
        if (!writeTo.isEmpty()) {
            QFile file(QDir(writeTo).filePath(QString::fromUtf8(row) + QStringLiteral(".vlod")));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
            QFile list(QDir(writeTo).filePath(QStringLiteral("mergesaves.txt")));
            QVERIFY(list.open(QIODevice::Append) && list.write(row + '\t' + digest + '\n') > 0);
        }
        QFile recorded(Orbel::Test::testDataFolder() + QStringLiteral("/format/mergesaves.txt"));
        QVERIFY2(recorded.open(QIODevice::ReadOnly), qPrintable(recorded.fileName()));
        QByteArray expected;
        for (const QByteArray& line : recorded.readAll().split('\n')) {
            if (line.startsWith(row + '\t'))
                expected = line.mid(row.size() + 1);
        }
        QCOMPARE(digest, expected);
    }

    // A file merged into an open map brings its ideas into the map's layers:
    // those keep the names and types the user gave them; a layer the file
    // adds comes with the file's name and type.
    void aMergeKeepsTheMapsLayers_data()
    {
        QTest::addColumn<QByteArray>("fileLayers");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        const int normal = Orbel::Global::Enums::NormalLayer;
        const int slides = Orbel::Global::Enums::PresentationLayer;
        QTest::newRow("one layer") << QByteArray("layernames=\"Theirs\" layertype=\"normal\"")
                                   << QStringList({ "Ours", "Slides" }) << QList<int>({ normal, slides });
        QTest::newRow("two layers named otherwise")
            << QByteArray("layernames=\"Theirs;Other\" layertype=\"presentation;normal\"")
            << QStringList({ "Ours", "Slides" }) << QList<int>({ normal, slides });
        QTest::newRow("no layer list") << QByteArray() << QStringList({ "Ours", "Slides" })
                                       << QList<int>({ normal, slides });
        QTest::newRow("a layer new to the map")
            << QByteArray("layernames=\"Theirs;Other;Third\" layertype=\"normal;normal;presentation\"")
            << QStringList({ "Ours", "Slides", "Third" }) << QList<int>({ normal, slides, slides });
    }

    void aMergeKeepsTheMapsLayers()
    {
        QFETCH(QByteArray, fileLayers);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        QByteArray file = generatedFile(40, 2);
        const QByteArray generated("layernames=\"Map;Second\" layertype=\"normal;normal\"");
        QVERIFY(file.contains(generated));
        file.replace(generated, fileLayers);
        {
            std::unique_ptr<DocumentObj> open = read(generatedFile(60, 1));
            open->setState(Node::Active);
            LayeredNode* layers = open->documentNode();
            layers->setLayerName_p(0, QStringLiteral("Ours"));
            layers->setLayerName_p(1, QStringLiteral("Slides"));
            layers->setLayerType_p(1, Orbel::Global::Enums::PresentationLayer);
            const qsizetype ideasBefore = ideasOf(open.get()).size();
            QBuffer buffer;
            buffer.setData(file);
            Orbel::Persistence::XMLDocImporter importer;
            DocumentObj* target = open.get();
            QVERIFY(importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true));
            QVERIFY(ideasOf(open.get()).size() > ideasBefore);
            QCOMPARE(open->documentNode()->layerNames(), names);
            QCOMPARE(open->documentNode()->layerTypes(), types);
            // The canvas shows the same layers.
            QCOMPARE(layersOf(open.get()), int(names.size()));
            // And the saved map keeps them.
            const std::unique_ptr<DocumentObj> again = read(save(open.get()));
            QCOMPARE(again->documentNode()->layerNames(), names);
            QCOMPARE(again->documentNode()->layerTypes(), types);
        }
        flushDeferredDeletes();
    }

    // Every child of an open map holds every layer of it, whatever was done
    // to its layers: a merge that brings no layer does not walk the map's
    // children to grow their layer lists, as the walk would grow none.
    void everyChildHoldsTheMapsLayers_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("as read") << 0;
        QTest::newRow("a layer added") << 1;
        QTest::newRow("a layer inserted before the first") << 2;
        QTest::newRow("a layer deleted") << 3;
        QTest::newRow("an added layer undone") << 4;
        QTest::newRow("an added layer undone and redone") << 5;
        QTest::newRow("a deleted layer brought back") << 6;
        QTest::newRow("an idea made after a layer was added") << 7;
        QTest::newRow("an idea's lists set shorter") << 8;
        QTest::newRow("a file merged") << 9;
        QTest::newRow("a file with a layer new to the map merged") << 10;
    }

    void everyChildHoldsTheMapsLayers()
    {
        QFETCH(int, change);
        {
            std::unique_ptr<DocumentObj> open = read(generatedFile(60, 1));
            open->setState(Node::Active);
            LayeredNode* layers = open->documentNode();
            DocumentUndoStack* stack = open->undoStack();
            QVERIFY(stack);
            const auto merge = [&open](const QByteArray& bytes) {
                QBuffer buffer;
                buffer.setData(bytes);
                Orbel::Persistence::XMLDocImporter importer;
                DocumentObj* target = open.get();
                return importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true);
            };
            switch (change) {
            case 1: layers->addLayer(0); break;
            case 2: layers->insertLayer(0, 1); break;
            case 3: layers->deleteLayer(1); break;
            case 4:
                layers->addLayer(0);
                stack->undo();
                break;
            case 5:
                layers->addLayer(0);
                stack->undo();
                stack->redo();
                break;
            case 6:
                layers->deleteLayer(1);
                stack->undo();
                break;
            case 7:
                layers->addLayer(0);
                layers->createChild(Node::TextIdeaType, QUuid::createUuid());
                break;
            case 8: {
                // Each on its own: a later one grows the lists an earlier left.
                IdeaNode* idea = ideasOf(open.get()).constFirst();
                idea->setVisibleList({ true });
                QVERIFY(holdsEveryLayer(layers));
                idea->setCollapsedList({ false });
                QVERIFY(holdsEveryLayer(layers));
                idea->setShowInTextViewList({ true });
                QVERIFY(holdsEveryLayer(layers));
                idea->setCentralList({ true });
                QVERIFY(holdsEveryLayer(layers));
                idea->setLevelList({ 1 });
                QVERIFY(holdsEveryLayer(layers));
                break;
            }
            case 9: QVERIFY(merge(generatedFile(40, 3))); break;
            case 10: QVERIFY(merge(withThirdLayer(3))); break;
            default: break;
            }
            const int count = layers->layerCount();
            QCOMPARE(count, change == 1 || change == 2 || change == 5 || change == 7 || change == 10 ? 3
                            : change == 3                                                         ? 1
                                                                                                  : 2);
            QVERIFY(holdsEveryLayer(layers));
        }
        flushDeferredDeletes();
    }

    // A merge is a change of the open map: it keeps no history, but the
    // map's version rises as for a change of its structure, and its time is
    // the merge's.
    void aMergeStampsTheOpenMap()
    {
        std::unique_ptr<DocumentObj> open;
        {
            const std::unique_ptr<DocumentObj> document = Orbel::Test::roundTripDocument();
            open = read(save(document.get()));
        }
        open->setState(Node::Active);
        const Orbel::Util::VersionId before = open->version();
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
        const Orbel::Document::TestClock clock(at);
        QBuffer buffer;
        buffer.setData(generatedFile(20, 3));
        Orbel::Persistence::XMLDocImporter importer;
        DocumentObj* target = open.get();
        QVERIFY(importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true));
        QVERIFY2(open->version().major() > before.major(), qPrintable(open->version().toString()));
        QCOMPARE(open->modificationDateTime(), at);
        open.reset();
        flushDeferredDeletes();
    }

    // A node of the merged file under an id the open map holds gets a new
    // id; the open map's node keeps its own, and the links of both still
    // name their ends by the ids they hold.
    void aMergedIdTakenIsRenewed()
    {
        std::unique_ptr<DocumentObj> open;
        {
            const std::unique_ptr<DocumentObj> document = Orbel::Test::roundTripDocument();
            open = read(save(document.get()));
        }
        open->setState(Node::Active);
        IdeaNode* central = ideaTitled(open.get(), QStringLiteral("Central idea"));
        QVERIFY(central);
        const QUuid taken = central->id();
        QByteArray bytes = generatedFile(60, 4);
        bytes.replace(idText(1005).toUtf8(), taken.toString(QUuid::WithoutBraces).toUtf8());
        QBuffer buffer;
        buffer.setData(bytes);
        Orbel::Persistence::XMLDocImporter importer;
        importer.renewIds = false;
        DocumentObj* target = open.get();
        QVERIFY(importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true));
        Node* layers = open->documentNode();
        QCOMPARE(layers->childById(taken), central);
        QSet<QUuid> ids;
        int links = 0;
        for (Node* child : layers->childNodes()) {
            QVERIFY2(!ids.contains(child->id()), qPrintable(child->id().toString()));
            ids.insert(child->id());
            if (const LinkNode* link = linkNodeCast(child)) {
                ++links;
                for (const QUuid& end : link->neighbourIds(link->linkLayer()))
                    QVERIFY(drawableNodeCast(layers->childById(end)));
            }
        }
        QCOMPARE(ideasOf(open.get()).size(), 10 + 60);
        QVERIFY(links > 60);
        open.reset();
        flushDeferredDeletes();
    }

    // A damaged file merged into an open map by an importer left to stream:
    // refused, and the map keeps exactly its nodes, each found by its id.
    void aDamagedMergeLeavesTheMap_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("renewIds");
        QTest::addColumn<bool>("emptied");
        QByteArray cut = generatedFile(60, 5);
        const qsizetype late = cut.lastIndexOf("</Node>");
        QVERIFY(late > cut.size() / 2);
        cut.insert(late, "<Text title=\"cut short\" x=\"1\"");
        QTest::newRow("cut short") << cut << true << false;
        // Well formed, refused by the reader at the second link, which bears
        // the first one's id: the first one was made by then.
        const QByteArray twice(R"(<?xml version="1.0" encoding="UTF-8"?>
<Orbel version="0.19" contentver="1.0.0" title="Twice">
<Node id="00000000-0000-4000-8000-000000000001" title="root">
<Node id="00000000-0000-4000-8000-000000000002" title="document">
<Canvas id="00000000-0000-4000-8000-000000000003" title="canvas"/>
<Text id="00000000-0000-4000-8000-00000000000a" title="Centre" iscentralv="true" xyzv="0,0,0"/>
<Text id="00000000-0000-4000-8000-00000000000b" title="Child" xyzv="200,0,0"/>
<Link id="LINK" title="once" neighboursv="00000000-0000-4000-8000-00000000000a,00000000-0000-4000-8000-00000000000b"/>
<Link id="LINK" title="twice" neighboursv="00000000-0000-4000-8000-00000000000a,00000000-0000-4000-8000-00000000000b"/>
</Node>
<Node id="00000000-0000-4000-8000-000000000004" title="resources"/>
</Node>
</Orbel>
)");
        QTest::newRow("one id twice") << QByteArray(twice).replace("LINK", "00000000-0000-4000-8000-00000000001a")
                                      << true << false;
        // Places left empty in the open map's list of children, before a
        // child kept and at the end: the merge's nodes are told from the
        // map's by their places.
        QTest::newRow("one id twice, empty places in the open map")
            << QByteArray(twice).replace("LINK", "00000000-0000-4000-8000-00000000001a") << true << true;
        // Kept as in the file, the id is the open central idea's (TAKEN).
        QTest::newRow("an id of the open map twice") << QByteArray(twice).replace("LINK", "TAKEN") << false << false;
        QTest::newRow("an id of the open map twice, empty places in the open map")
            << QByteArray(twice).replace("LINK", "TAKEN") << false << true;
    }

    void aDamagedMergeLeavesTheMap()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, renewIds);
        QFETCH(bool, emptied);
        std::unique_ptr<DocumentObj> open;
        {
            const std::unique_ptr<DocumentObj> document = Orbel::Test::roundTripDocument();
            open = read(save(document.get()));
        }
        open->setState(Node::Active);
        if (emptied)
            emptyPlaces(open.get());
        const IdeaNode* central = ideaTitled(open.get(), QStringLiteral("Central idea"));
        QVERIFY(central);
        bytes.replace("TAKEN", central->id().toString(QUuid::WithoutBraces).toUtf8());
        const QStringList before = fingerprint(open.get());
        const qsizetype children = open->documentNode()->childNodes().size();
        QBuffer buffer;
        buffer.setData(bytes);
        Orbel::Persistence::XMLDocImporter importer;
        QVERIFY(importer.streamedReading);
        importer.renewIds = renewIds;
        DocumentObj* target = open.get();
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception,
                                 importer.Import(&buffer, QStringLiteral("merged.vlod"), target, true));
        QCOMPARE(open->documentNode()->childNodes().size(), children);
        QCOMPARE(fingerprint(open.get()), before);
        const Node* layers = open->documentNode();
        for (Node* child : layers->childNodes())
            QCOMPARE(layers->childById(child->id()), child);
        open.reset();
        flushDeferredDeletes();
    }

    // The rows the fixtures above make are read with one first-item and one
    // last-item mark each.
    void rowsKeepOneItemMarkOfEachKind()
    {
        auto doc = read(changed(2, makeRows));
        int rows = 0;
        for (IdeaNode* idea : ideasOf(doc.get())) {
            if (!Orbel::Global::Enums::isListOrChainLayout(idea->subtreeLayout(0)))
                continue;
            const QList<LinkNode*> down = downLinksOf(idea, 0);
            QVERIFY(down.size() >= 2);
            QCOMPARE(std::count_if(down.cbegin(), down.cend(), [](const LinkNode* link) { return link->isFirstDownLink(); }),
                     1);
            QCOMPARE(std::count_if(down.cbegin(), down.cend(), [](const LinkNode* link) { return link->isLastDownLink(); }),
                     1);
            ++rows;
        }
        QVERIFY(rows > 2);
        doc.reset();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(TestRepairReads)

#include "tst_repairreads.moc"
