/*
 * Tests how nodes travel through QMimeData: writing them as XML, recognising and reading such
 * data, and merging what was read into a document. A paste has two steps, first reading into a
 * loose Node and then mergeNodes into the target, and the tests check each step alone and both
 * together. Each test builds its own documents, while the registered singletons and the node
 * writer are shared by the whole run. The last two functions belong together: one drives a real X
 * clipboard with outside tools and starts this same program again, so that the other can act as
 * the side that copies or pastes.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "format/nodewriterregistration.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodewriterhook.h"
#include "model/node/shapenode.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QImage>
#include <QMimeData>
#include <QPointF>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;

namespace {

// The format name under which node data is stored, looked up and asked for through xclip; it has
// to be the one writeNodesToMimeData uses.
const QString nodesType = QStringLiteral("application/orbel-space");

void flushDeletes()
{
    // An object given to deleteLater goes only when its DeferredDelete event is delivered. No
    // event loop runs between the tests, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An active document with its canvas.
std::unique_ptr<DocumentObj> newDocument()
{
    // The default nodes and the canvas have to exist before a test uses the document, since the
    // tests take documentNode, resourcesNode and canvasNode without a null check.
    auto document = std::make_unique<DocumentObj>();
    document->createDefaultNodes();
    document->ensureCanvasNode();
    document->setState(Node::Active);
    return document;
}

IdeaNode* addIdea(DocumentObj* document, const QString& title, const Vec2D& at)
{
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, document->documentNode(), 0, at);
    idea->setTitle(title);
    return idea;
}

// The titles keep the order of the child nodes, so comparing two lists checks the order as well.
QStringList ideaTitles(const Node* parent)
{
    QStringList titles;
    for (Node* node : parent->childNodesOfType(Node::IdeaNodeType))
        titles.append(node->title());
    return titles;
}

// In child order too; the merge tests rely on this when they pick pasted ideas by index.
QList<IdeaNode*> ideasOf(const Node* parent)
{
    return ideasOfNodes(parent->childNodesOfType(Node::IdeaNodeType));
}

// An idea knows its shape node only by id. Whoever copies an idea therefore has to list the shape
// node beside it, or the shape stays behind.
ShapeNode* shapeNodeOf(const IdeaNode* idea)
{
    return resourceShapeNodeById(idea, idea->shapeNodeId());
}

// A null argument leaves its format out, while an empty one that is not null puts the format in
// without content. So QByteArray() means no node format, and QByteArray("") means a node format of
// no bytes.
std::unique_ptr<QMimeData> mimeData(const QString& text, const QByteArray& nodes)
{
    auto data = std::make_unique<QMimeData>();
    if (!text.isNull())
        data->setText(text);
    if (!nodes.isNull())
        data->setData(nodesType, nodes);
    return data;
}

// Where the environment variable of the outside check asks for it, the
// running test is the program's side of a clipboard exchange under Xvfb.
QString childRole()
{
    // Empty in a normal run, otherwise "copy" or "paste" as set by outsideCheckUnderXvfb.
    return qEnvironmentVariable("ORBEL_CLIPBOARD_ROLE");
}

} // namespace

class TestNodeClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        // Without a registered writer writeNodesToMimeData only warns and returns false, so this
        // has to come before any test that writes.
        Orbel::Persistence::registerNodeWriter();
    }
    // Runs after each test function and each data row, so objects left for later deletion do not
    // pile up into the next one.
    void cleanup() { flushDeletes(); }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // Node data is the node format, or a text of XML whose root is Nodes;
    // any other text is not, however well-formed.
    void canReadNodeData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<bool>("readable");
        QTest::newRow("nothing") << QString() << QByteArray() << false;
        QTest::newRow("plain text") << "just words" << QByteArray() << false;
        QTest::newRow("empty Nodes text") << "<Nodes/>" << QByteArray() << true;
        QTest::newRow("Nodes text with declaration") << "<?xml version=\"1.0\"?>\n<Nodes><Text/></Nodes>"
                                                     << QByteArray() << true;
        QTest::newRow("svg text") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>" << QByteArray()
                                  << false;
        // Text is never closed, so a root named Nodes is not enough: the text must be well-formed
        // to its end.
        QTest::newRow("broken Nodes text") << "<Nodes><Text></Nodes>" << QByteArray() << false;
        QTest::newRow("node format") << QString() << QByteArray("<Nodes/>") << true;
        QTest::newRow("node format beside any text") << "just words" << QByteArray("<Nodes/>") << true;
    }
    void canReadNodeData()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, nodes);
        QFETCH(bool, readable);
        // Independent of the row: null data is not readable.
        QVERIFY(!canReadNodesFromMimeData(nullptr));
        QCOMPARE(canReadNodesFromMimeData(mimeData(text, nodes).get()), readable);
    }

    // What a paste reads: nothing at all unless the data parses completely.
    void pastes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("nodes");
        // The return value expected of the read; titles holds what must have arrived in the
        // target.
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("titles");
        // Success with nothing read: a true result does not promise that there are nodes to merge.
        QTest::newRow("empty Nodes text") << "<Nodes/>" << QByteArray() << true << QStringList();
        QTest::newRow("Nodes text") << "<Nodes><Text title=\"a\"/><Text title=\"b\"/></Nodes>" << QByteArray() << true
                                    << QStringList{ "a", "b" };
        QTest::newRow("plain text") << "<b>bold</b> words" << QByteArray() << false << QStringList();
        QTest::newRow("xhtml text") << "<html><body><Text title=\"a\"/></body></html>" << QByteArray() << false
                                    << QStringList();
        // Both formats hold valid nodes with different titles, so the title that arrives shows
        // which one was read.
        QTest::newRow("node format wins over text")
            << "<Nodes><Text title=\"from text\"/></Nodes>" << QByteArray("<Nodes><Text title=\"from data\"/></Nodes>")
            << true << QStringList{ "from data" };
        // The first Text is complete before the data breaks off, yet it must not stay in the
        // target either.
        QTest::newRow("cut short") << QString() << QByteArray("<Nodes><Text title=\"a\"/><Text title=\"b\"") << false
                                   << QStringList();
        // The Nodes element is complete here, but a second root element makes the data as a whole
        // ill-formed.
        QTest::newRow("trailing element") << QString() << QByteArray("<Nodes><Text title=\"a\"/></Nodes><Text/>")
                                          << false << QStringList();
        // The format is present with no bytes, which is not an XML document, unlike the empty
        // Nodes element above.
        QTest::newRow("empty node format") << QString() << QByteArray("") << false << QStringList();
    }
    void pastes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, nodes);
        QFETCH(bool, read);
        QFETCH(QStringList, titles);
        Node target;

        QCOMPARE(readNodesFromMimeData(mimeData(text, nodes).get(), &target, nullptr, Node::Active), read);

        QCOMPARE(ideaTitles(&target), titles);
        // The state passed to the read must be set on each node. The cast is there because state()
        // is compared as an int.
        for (Node* child : target.childNodes())
            QCOMPARE(child->state(), int(Node::Active));
    }

    void readFailures()
    {
        Node target;
        const auto data = mimeData(QString(), QByteArray("<Nodes/>"));
        QVERIFY(!readNodesFromMimeData(nullptr, &target, nullptr, Node::Active));
        // This data is readable, so only the null target can be the reason for the refusal.
        QVERIFY(!readNodesFromMimeData(data.get(), nullptr, nullptr, Node::Active));

        // An id given twice fails the paste.
        const QString id = QUuid::createUuid().toString();
        // arg replaces each %1, so both elements carry the same id.
        const QByteArray twice = QStringLiteral("<Nodes><Text id=\"%1\" title=\"a\"/><Text id=\"%1\" title=\"b\"/></Nodes>")
                                     .arg(id)
                                     .toUtf8();
        QVERIFY(!readNodesFromMimeData(mimeData(QString(), twice).get(), &target, nullptr, Node::Active));
    }

    // The nodes take new ids; the map says which.
    void readGivesNewIds()
    {
        const QUuid id = QUuid::createUuid();
        const QByteArray bytes = QStringLiteral("<Nodes><Text id=\"%1\" title=\"a\"/></Nodes>").arg(id.toString()).toUtf8();
        Node target;
        QMap<QUuid, QUuid> map;

        // Asks for Created where the other tests ask for Active, which shows that the state comes
        // from the argument.
        QVERIFY(readNodesFromMimeData(mimeData(QString(), bytes).get(), &target, &map, Node::Created));

        const QList<IdeaNode*> ideas = ideasOf(&target);
        QCOMPARE(ideas.size(), 1);
        QVERIFY(ideas.first()->id() != id);
        // The map leads from the id in the data to the new one. A missing entry would give a null
        // id and fail here as well.
        QCOMPARE(map.value(id), ideas.first()->id());
        QCOMPARE(ideas.first()->state(), int(Node::Created));
    }

    // Each node once, in list order, under one Nodes element; nothing stored
    // for nothing to write or without a writer.
    void writing()
    {
        auto document = newDocument();
        IdeaNode* a = addIdea(document.get(), QStringLiteral("a"), Vec2D(0, 0));
        IdeaNode* b = addIdea(document.get(), QStringLiteral("b"), Vec2D(100, 0));
        QMimeData data;

        // b is listed twice but must be written once, at its first place, which leaves b and then
        // a.
        QVERIFY(writeNodesToMimeData(&data, { b, a, b }, 0));

        // The nodes are stored under their own format only, with no plain text beside it.
        QVERIFY(!data.hasText());
        QDomDocument dom;
        QVERIFY(dom.setContent(data.data(nodesType)));
        const QDomElement root = dom.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("Nodes"));
        QCOMPARE(root.childNodes().size(), 2);
        QCOMPARE(root.firstChildElement().attribute(QStringLiteral("title")), QStringLiteral("b"));
        QCOMPARE(root.lastChildElement().attribute(QStringLiteral("title")), QStringLiteral("a"));
        QVERIFY(data.data(nodesType).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        // Used for both refusals that have a target, so the check for no formats at the end covers
        // them together.
        QMimeData untouched;
        QVERIFY(!writeNodesToMimeData(&untouched, {}, 0));
        QVERIFY(!writeNodesToMimeData(nullptr, { a }, 0));
        // The writer is state of the whole process: it is kept, taken away for one call and put
        // back for the tests that follow. ignoreMessage also demands the warning, as the test
        // fails if it does not come.
        const NodeWriter registered = nodeWriter();
        setNodeWriter(nullptr);
        QTest::ignoreMessage(QtWarningMsg, "writeNodesToMimeData: no node writer is registered");
        QVERIFY(!writeNodesToMimeData(&untouched, { a }, 0));
        setNodeWriter(registered);
        QVERIFY(untouched.formats().isEmpty());
    }

    // Copy in one document, paste into another: titles, shapes and the
    // link between the ideas come along, around the canvas centre.
    void writeReadAndMergeKeepTitlesShapesAndLinks()
    {
        auto source = newDocument();
        IdeaNode* alpha = addIdea(source.get(), QStringLiteral("Alpha"), Vec2D(0, 0));
        IdeaNode* beta = addIdea(source.get(), QStringLiteral("Beta"), Vec2D(200, 100));
        // A shape other than the one a new idea starts with, so that the comparison of shape names
        // further down means something.
        beta->setShape(Orbel::ShapeLib::shapeByName(QStringLiteral("square")), true);
        LinkNode* link = addLinkBetween(source->documentNode(), 0, alpha->id(), beta->id(), Orbel::UIUtil::Vec2DList(),
                                        QUuid());
        QVERIFY(link);
        QMimeData data;
        // The shape nodes are listed by hand, since the ideas refer to them only by id.
        QVERIFY(writeNodesToMimeData(&data, { alpha, beta, link, shapeNodeOf(alpha), shapeNodeOf(beta) }, 0));

        Node pasted;
        QVERIFY(readNodesFromMimeData(&data, &pasted, nullptr, Node::Active));
        auto target = newDocument();
        // Taken before the merge, so that the expected positions do not depend on what merging
        // does to the canvas.
        const QPointF centre = target->canvasNode()->canvasRect(0).center();
        const QList<QUuid> merged = target->mergeNodes(&pasted, 0, 0, 0);

        const QList<IdeaNode*> ideas = ideasOf(target->documentNode());
        QCOMPARE(ideaTitles(target->documentNode()), (QStringList{ "Alpha", "Beta" }));
        IdeaNode* newAlpha = ideas.at(0);
        IdeaNode* newBeta = ideas.at(1);
        QVERIFY(newAlpha->id() != alpha->id());
        // The link in the data names the old ids. Beta has its new parent only if the merge
        // carried the link over to the new ones.
        QCOMPARE(newBeta->parentIdea(0), newAlpha);
        QCOMPARE(shapeNodeOf(newBeta)->shapeName(), shapeNodeOf(beta)->shapeName());
        const QList<Node*> links = target->documentNode()->childNodesOfType(Node::LinkNodeType);
        QCOMPARE(links.size(), 1);
        // Around the canvas centre, keeping their arrangement.
        QCOMPARE(newAlpha->position(0).x, centre.x() - 100);
        // The middle of (0, 0) and (200, 100) is (100, 50) and lands on the canvas centre. Alpha's
        // x is thus 0 - 100 from the centre and Beta's y is 100 - 50, which is 50.
        QCOMPARE(newBeta->position(0).y, centre.y() + 50);
        // Shapes, then ideas, then links.
        QCOMPARE(merged.size(), 5);
        // The five ids are two shapes, two ideas and one link; mid(2) steps over the shapes.
        QCOMPARE(merged.mid(2), (QList<QUuid>{ newAlpha->id(), newBeta->id(), links.first()->id() }));
        QCOMPARE(newAlpha->state(), int(Node::Active));
    }

    // Shapes of a name the document has are shared, pictures always copied;
    // an idea whose shape is not in the data gets the default shape; a link
    // with an end left behind is dropped.
    void mergeSharesShapesAndDropsHalfLinks()
    {
        auto target = newDocument();
        // Gives the target a shape node with the name that a new idea's shape has, for the pasted
        // idea "same" to share.
        IdeaNode* resident = addIdea(target.get(), QStringLiteral("resident"), Vec2D(0, 0));
        ShapeNode* residentShape = shapeNodeOf(resident);
        QVERIFY(residentShape);

        // One idea for each case: "same" has a shape the target knows, "image" a picture, "bare" a
        // shape that is not copied, and "behind" is not copied itself but holds one end of the
        // link.
        auto source = newDocument();
        IdeaNode* same = addIdea(source.get(), QStringLiteral("same"), Vec2D(0, 0));
        IdeaNode* image = addIdea(source.get(), QStringLiteral("image"), Vec2D(10, 0));
        IdeaNode* bare = addIdea(source.get(), QStringLiteral("bare"), Vec2D(20, 0));
        IdeaNode* behind = addIdea(source.get(), QStringLiteral("behind"), Vec2D(30, 0));
        Orbel::ShapeLib::ShapeImage picture;
        QImage pixels(4, 4, QImage::Format_ARGB32);
        pixels.fill(Qt::red);
        picture.setName(QStringLiteral("image"));
        picture.setImage(pixels);
        image->setShape(&picture, true);
        bare->setShape(Orbel::ShapeLib::shapeByName(QStringLiteral("square")), true);
        LinkNode* half = addLinkBetween(source->documentNode(), 0, same->id(), behind->id(), Orbel::UIUtil::Vec2DList(),
                                        QUuid());
        QVERIFY(half);
        QMimeData data;
        // Left out on purpose are the idea "behind" and the shape node of "bare".
        QVERIFY(writeNodesToMimeData(&data, { same, image, bare, half, shapeNodeOf(same), shapeNodeOf(image) }, 0));
        Node pasted;
        QVERIFY(readNodesFromMimeData(&data, &pasted, nullptr, Node::Active));
        const qsizetype shapesBefore = target->resourcesNode()->childNodesOfType(Node::ShapeNodeType).size();

        target->mergeNodes(&pasted, 0, 500, 500);

        const QList<IdeaNode*> ideas = ideasOf(target->documentNode());
        // The resident comes first, then the three pasted ideas in the order they were written.
        QCOMPARE(ideas.size(), 4);
        QCOMPARE(ideas.at(1)->shapeNodeId(), residentShape->id());
        QVERIFY(ideas.at(2)->shapeNodeId() != shapeNodeOf(image)->id());
        QCOMPARE(shapeNodeOf(ideas.at(2))->shapeName().toLower(), QStringLiteral("image"));
        // Only the picture adds a shape node; "same" and "bare" both end up with shapes the target
        // already had.
        QCOMPARE(target->resourcesNode()->childNodesOfType(Node::ShapeNodeType).size(), shapesBefore + 1);
        // Not a square: its shape stayed behind.
        QCOMPARE(shapeNodeOf(ideas.at(3))->shapeName(), residentShape->shapeName());
        QVERIFY(target->documentNode()->childNodesOfType(Node::LinkNodeType).isEmpty());
        // The pasted ideas lie at x 0, 10 and 20, so their middle, 10, lands on 500 and "same" on
        // 490. Counting "behind" at 30 would move the middle to 15 and give 485.
        QCOMPARE(ideas.at(1)->position(0).x, 500.0 - 10.0);
    }

    // Without ideas nothing is merged, not even shapes.
    void mergeWithoutIdeasDoesNothing()
    {
        auto target = newDocument();
        addIdea(target.get(), QStringLiteral("resident"), Vec2D(0, 0));
        const qsizetype shapesBefore = target->resourcesNode()->childNodesOfType(Node::ShapeNodeType).size();
        // A source with a shape but no idea, to show that shapes are not merged for their own
        // sake.
        Node source;
        QVERIFY(createShapeNode(&source, QStringLiteral("square")));

        QVERIFY(target->mergeNodes(&source, 0, 0, 0).isEmpty());
        QVERIFY(target->mergeNodes(nullptr, 0, 0, 0).isEmpty());

        QCOMPARE(target->resourcesNode()->childNodesOfType(Node::ShapeNodeType).size(), shapesBefore);
        QCOMPARE(ideasOf(target->documentNode()).size(), 1);
    }

    // Under Xvfb, with the real X clipboard: what the program copies reads
    // as well-formed XML through xclip, and XML that xclip puts there
    // pastes. Each side of the program runs in a child process of this test
    // on the X display (see clipboardChild).
    void outsideCheckUnderXvfb()
    {
        // Keeps a child process from starting children of its own.
        if (!childRole().isEmpty())
            QSKIP("the child side of the outside check");
        const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xclip.isEmpty() || xmllint.isEmpty() || xvfb.isEmpty())
            QSKIP("xclip, xmllint and Xvfb are needed for the outside check");

        QProcess server;
        server.setProgram(xvfb);
        // With -displayfd 1 the server picks a free display itself and writes its number to
        // standard output once it is ready, so no fixed number can clash with a running display.
        server.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("320x200x24") });
        server.start();
        QVERIFY2(server.waitForStarted(10000), "Xvfb does not start");
        QVERIFY2(server.waitForReadyRead(20000), "Xvfb names no display");
        // The server writes just the number and a line end: "99\n" becomes ":99".
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
        // A failed QVERIFY returns at once, so the server is stopped by a guard. The processes
        // declared below are destroyed before the guard runs, and the background xclip ends with
        // the display.
        const auto stopServer = qScopeGuard([&server] {
            server.terminate();
            server.waitForFinished(10000);
        });

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        // The child needs the X11 platform plugin, because other platforms would not use the
        // clipboard of this display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

        // The program copies; xclip reads and xmllint checks.
        QProcess owner;
        // Only the copies of the environment for the child sides carry a role; xclip gets the
        // plain one.
        QProcessEnvironment ownerEnvironment = environment;
        ownerEnvironment.insert(QStringLiteral("ORBEL_CLIPBOARD_ROLE"), QStringLiteral("copy"));
        owner.setProcessEnvironment(ownerEnvironment);
        owner.start(QCoreApplication::applicationFilePath(), { QStringLiteral("clipboardChild") });
        QByteArray report;
        // The output comes in pieces and is mixed with that of Qt Test, so it is gathered until
        // the line appears. The wait returns false on a timeout or when the child ends, which also
        // ends the loop.
        while (!report.contains("copied\n") && owner.waitForReadyRead(60000))
            report += owner.readAllStandardOutput();
        QVERIFY2(report.contains("copied\n"), report.constData());

        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.start(xclip, { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), nodesType,
                              QStringLiteral("-o") });
        QVERIFY(reader.waitForFinished(30000));
        const QByteArray copied = reader.readAllStandardOutput();
        QVERIFY2(copied.contains("<Nodes>"), copied.constData());

        QProcess lint;
        lint.start(xmllint, { QStringLiteral("--noout"), QStringLiteral("-") });
        QVERIFY(lint.waitForStarted());
        lint.write(copied);
        // xmllint reads "-" until end of input, so without closing the channel it would never
        // finish. It exits with 0 only for well-formed XML.
        lint.closeWriteChannel();
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        // xclip copies; the program pastes. xclip serves the selection from
        // the background until the display goes.
        QProcess writer;
        writer.setProcessEnvironment(environment);
        // Its background copy keeps what it inherits open.
        writer.setStandardOutputFile(QProcess::nullDevice());
        writer.setStandardErrorFile(QProcess::nullDevice());
        writer.start(xclip, { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), nodesType,
                              QStringLiteral("-i") });
        QVERIFY(writer.waitForStarted());
        writer.write("<?xml version=\"1.0\"?><Nodes><Text title=\"from xclip\"/></Nodes>");
        writer.closeWriteChannel();
        // xclip leaves a copy of itself in the background, so the process started here ends as
        // soon as it has taken the data.
        QVERIFY(writer.waitForFinished(30000));
        // The first child waits until it loses the clipboard, so its end follows from xclip taking
        // over. The second child starts only after that.
        QVERIFY(owner.waitForFinished(60000));

        QProcess paster;
        QProcessEnvironment pasterEnvironment = environment;
        pasterEnvironment.insert(QStringLiteral("ORBEL_CLIPBOARD_ROLE"), QStringLiteral("paste"));
        paster.setProcessEnvironment(pasterEnvironment);
        paster.start(QCoreApplication::applicationFilePath(), { QStringLiteral("clipboardChild") });
        QVERIFY(paster.waitForFinished(60000));
        const QByteArray pasted = paster.readAllStandardOutput();
        QVERIFY2(pasted.contains("pasted: from xclip"), pasted.constData());
    }

    // The program's side of the outside check; skipped in a normal run.
    void clipboardChild()
    {
        const QString role = childRole();
        if (role.isEmpty())
            QSKIP("run by outsideCheckUnderXvfb");
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (role == QLatin1String("copy")) {
            auto document = newDocument();
            IdeaNode* idea = addIdea(document.get(), QStringLiteral("copied idea"), Vec2D(0, 0));
            auto* data = new QMimeData;
            QVERIFY(writeNodesToMimeData(data, { idea, shapeNodeOf(idea) }, 0));
            // The clipboard takes ownership of the data, which is why it is created with new and
            // not deleted here.
            clipboard->setMimeData(data);
            // Runs the event loop while it waits. The line below tells the parent to start xclip,
            // so it must not appear before the clipboard is really owned.
            QTRY_VERIFY_WITH_TIMEOUT(clipboard->ownsClipboard(), 10000);
            fprintf(stdout, "copied\n");
            // Standard output is a pipe here and is buffered in blocks; without the flush the
            // parent would wait for a line still held in this process.
            fflush(stdout);
            // Serves the data until another program takes the clipboard.
            QTRY_VERIFY_WITH_TIMEOUT(!clipboard->ownsClipboard(), 50000);
        } else {
            Node target;
            // The content comes from another process through the X server, so it is polled for and
            // not expected at once.
            QTRY_VERIFY_WITH_TIMEOUT(canReadNodesFromMimeData(clipboard->mimeData()), 10000);
            QVERIFY(readNodesFromMimeData(clipboard->mimeData(), &target, nullptr, Node::Active));
            // The parent looks for "pasted: " followed by the title it gave to xclip.
            fprintf(stdout, "pasted: %s\n", qPrintable(ideaTitles(&target).join(QLatin1Char(','))));
            fflush(stdout);
        }
    }
};

ORBEL_TEST_MAIN(TestNodeClipboard)

#include "tst_nodeclipboard.moc"
