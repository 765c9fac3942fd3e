#include "core/global/ideanodetypes.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/settings.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentoptionscontainer.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>
#include <QUrl>

#include <map>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;

namespace {

// One spy per signal of the object, by signature; for telling which
// signals a call emitted and how often.
class AllSignals
{
public:
    explicit AllSignals(const QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies[QString::fromLatin1(method.methodSignature())] = std::make_unique<QSignalSpy>(object, method);
        }
    }

    // Signature and count of every signal emitted.
    QMap<QString, int> emitted() const
    {
        QMap<QString, int> result;
        for (const auto& [signature, spy] : m_spies) {
            if (!spy->isEmpty())
                result.insert(signature, int(spy->count()));
        }
        return result;
    }

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

class TestIdeaBehaviour : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Changing the kind clears the old kind's content in the same step:
    // one undo gives back both kind and body, and the idea's editors are
    // asked to close on every layer first.
    void kindChangeClearsTheBodyInOneStep()
    {
        m_layers->ensureLayerCount(2);
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        idea->setText(QStringLiteral("<p>Body words</p>"));
        QCOMPARE(idea->plainText(), QStringLiteral("Body words"));
        const int steps = stack()->count();
        QSignalSpy closing(idea, &IdeaNode::closeActionSignal);

        {
            const auto operation = idea->startOperation(QStringLiteral("convert"));
            idea->setIdeaType(IdeaNodeTypes::Hyperlink);
        }

        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Hyperlink));
        QVERIFY(idea->plainText().isEmpty());
        QCOMPARE(closing.count(), 2);
        QCOMPARE(closing.at(1).at(2).toUuid(), QUuid());

        stack()->undo();
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Text));
        QCOMPARE(idea->plainText(), QStringLiteral("Body words"));

        stack()->redo();
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Hyperlink));
        QVERIFY(idea->plainText().isEmpty());
    }

    // A hyperlink idea turned into a text idea loses its link the same way.
    void kindChangeClearsTheLink()
    {
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Hyperlink);
        idea->setURL(QUrl(QStringLiteral("https://example.org/")));
        idea->setFileContained(true);
        idea->setFileBlob(QByteArrayLiteral("bytes"));
        {
            const auto operation = idea->startOperation(QStringLiteral("convert"));
            idea->setIdeaType(IdeaNodeTypes::Text);
        }
        QVERIFY(idea->url().isEmpty());
        QVERIFY(!idea->isFileContained());
        QVERIFY(idea->fileBlob().isEmpty());
        stack()->undo();
        QCOMPARE(idea->url(), QUrl(QStringLiteral("https://example.org/")));
        QVERIFY(idea->isFileContained());
        QCOMPARE(idea->fileBlob(), QByteArrayLiteral("bytes"));
    }

    // List ideas follow their siblings: a table of contents hears of every
    // new heading idea on every layer but not of an image; a bibliography
    // of a deleted reference.
    void listIdeasFollowTheirSiblings()
    {
        m_layers->ensureLayerCount(2);
        IdeaNode* contents = addTreeIdea(m_layers, IdeaNodeTypes::TOC);
        IdeaNode* bibliography = addTreeIdea(m_layers, IdeaNodeTypes::Bib);
        QSignalSpy tocList(contents, &IdeaNode::tocIdeaListChanged);
        QSignalSpy bibList(bibliography, &IdeaNode::bibIdeaListChanged);

        QVERIFY(createIdea(m_layers, IdeaNodeTypes::Text));
        QCOMPARE(tocList.count(), 2);
        QCOMPARE(tocList.at(0).at(0).toUuid(), contents->id());
        QCOMPARE(tocList.at(1).at(1).toInt(), 1);
        QVERIFY(createIdea(m_layers, IdeaNodeTypes::Image));
        QCOMPARE(tocList.count(), 2);

        IdeaNode* reference = createIdea(m_layers, IdeaNodeTypes::BibRef);
        QVERIFY(reference);
        // A reference's names and titles are taken as written.
        reference->updateSpelling();
        QCOMPARE(reference->spellingStatus(), Orbel::Global::Enums::Checked);
        bibList.clear();
        deleteIdea(reference);
        QCOMPARE(bibList.count(), 2);
    }

    // A table of contents follows structure changes of its parent, also
    // when it became one by a kind change.
    void contentsFollowTheParent()
    {
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        idea->setIdeaType(IdeaNodeTypes::TOC);
        QSignalSpy contents(idea, qOverload<const QUuid&>(&Node::contentsChanged));
        m_layers->notifyNodeChanged(Node::ChangeStructure);
        QCOMPARE(contents.count(), 1);
        m_layers->notifyNodeChanged(Node::ChangeReferences);
        QCOMPARE(contents.count(), 1);
        idea->setIdeaType(IdeaNodeTypes::Text);
        m_layers->notifyNodeChanged(Node::ChangeStructure);
        QCOMPARE(contents.count(), 1);
    }

    // Turning the only tree link above an idea into a reference link leaves
    // it without a central idea: it becomes the central idea itself.
    void aReferenceLinkAboveMakesTheIdeaCentral()
    {
        IdeaNode* parent = addTreeIdea(m_layers);
        IdeaNode* child = addTreeIdea(m_layers);
        LinkNode* link = addLinkBetween(m_layers, 0, parent->id(), child->id(), Orbel::UIUtil::Vec2DList(), parent->id());
        QVERIFY(link);
        QVERIFY(!child->isCentral(0));

        link->setReference(true);
        QVERIFY(child->isCentral(0));
        QVERIFY(parent->isCentral(0));
    }

    // A subtree hung below a central idea by a link that was joined the
    // wrong way round: the link is turned to lead away from the central
    // idea and the subtree is numbered below it.
    void linkingBelowACentralIdeaTurnsTheLink()
    {
        IdeaNode* central = addTreeIdea(m_layers);
        IdeaNode* loose = addTreeIdea(m_layers);
        loose->setCentral_p(0, false, false);
        LinkNode* link = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
        QVERIFY(link);
        link->setVisible_p(0, true);
        link->addNeighbour_p(0, loose);
        link->addNeighbour_p(0, central);

        QCOMPARE(link->fromIdea(), central);
        QCOMPARE(link->toIdea(), loose);
        QCOMPARE(loose->parentIdea(0), central);
        QCOMPARE(loose->level(0), 2);
    }

    // Only the last link below an idea reports its removal.
    void removingTheLastDownLinkIsAnnounced()
    {
        IdeaNode* parent = addTreeIdea(m_layers);
        IdeaNode* first = addTreeIdea(m_layers);
        IdeaNode* last = addTreeIdea(m_layers);
        LinkNode* toFirst = addTreeLink(m_layers, parent, first);
        LinkNode* toLast = addTreeLink(m_layers, parent, last);
        QCOMPARE(parent->lastDownLink(0), toLast);
        QSignalSpy moved(parent, &IdeaNode::lastDownLinkNodeMoved);

        parent->removeNeighbour_p(0, toFirst);
        QCOMPARE(moved.count(), 0);
        parent->removeNeighbour_p(0, toLast);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toUuid(), parent->id());
    }

    // The geometry group asks for the position, rectangle and z of every
    // layer and for nothing else.
    void geometrySignalsOnEveryLayer()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* idea = addTreeIdea(m_layers);
        const AllSignals spies(idea);

        const int flags = idea->emitChangeSignals(Node::ChangeGeometry);

        QCOMPARE(flags, int(Node::ChangeGeometry));
        const QMap<QString, int> expected{
            { QStringLiteral("movedTo(QUuid,int,Orbel::UIUtil::Vec2D)"), 3 },
            { QStringLiteral("rectChanged(QUuid,int,QRectF)"), 3 },
            { QStringLiteral("zChanged(QUuid,int,double)"), 3 },
        };
        QCOMPARE(spies.emitted(), expected);
    }

    // Outside a document an idea is white with black text in a circle,
    // whatever the settings say; in one it takes the style's look and the
    // size setting, and without a settings store keeps its size rather
    // than shrinking to a point.
    void defaultLookFromTheStyles()
    {
        Orbel::Util::Settings::create();
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->clearVariables();
        const DocumentOptionsContainer options(store, store->declarationTable());
        store->setVariable(QStringLiteral("defaultideasize"), QString(), 70);

        LayeredNode outside;
        IdeaNode* loose = addTreeIdea(&outside);
        QVERIFY(loose && !loose->documentSettings());
        loose->setFillColor(Qt::red);
        loose->setTextColor(Qt::green);
        const QTransform before = loose->wMatrix();
        loose->fetchSettings(nullptr);
        QCOMPARE(loose->fillColor(), QColor(Qt::white));
        QCOMPARE(loose->textColor(), QColor(Qt::black));
        // Without a resources node the shape node sits beside the idea.
        const ShapeNode* shapeNode = shapeNodeCast(outside.childById(loose->shapeNodeId()));
        QVERIFY(shapeNode && shapeNode->shape());
        QCOMPARE(shapeNode->shape()->name(), QStringLiteral("circle"));
        QCOMPARE(loose->wMatrix(), before);

        IdeaNode* idea = addTreeIdea(m_layers);
        idea->fetchSettings(m_layers);
        QCOMPARE(idea->wMatrix(), QTransform::fromScale(70, 70));
        QCOMPARE(idea->wMatrix().type(), QTransform::TxScale);

        Orbel::Util::Singleton::destroyAll();
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        IdeaNode* unsized = addTreeIdea(m_layers);
        const QTransform own = unsized->wMatrix();
        unsized->fetchSettings(m_layers);
        QCOMPARE(unsized->wMatrix(), own);
    }

    // Saving next to the linked files keeps them as relative links; only a
    // path that starts with the folder is shortened, and only by it.
    void pathsRelativeToTheDocumentFolder_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("under the folder") << QStringLiteral("file:///home/ann/maps/pics/a b.png")
                                          << QStringLiteral("pics/a b.png");
        QTest::newRow("folder text in the middle")
            << QStringLiteral("file:///backup/home/ann/maps/notes.txt") << QStringLiteral("/backup/home/ann/maps/notes.txt");
        QTest::newRow("the folder itself") << QStringLiteral("file:///home/ann/maps/") << QStringLiteral("/home/ann/maps/");
        QTest::newRow("another folder") << QStringLiteral("file:///home/ann/mapsold/x.txt")
                                        << QStringLiteral("/home/ann/mapsold/x.txt");
        QTest::newRow("web link") << QStringLiteral("https://example.org/home/ann/maps/x")
                                  << QStringLiteral("/home/ann/maps/x");
    }
    void pathsRelativeToTheDocumentFolder()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Hyperlink);
        idea->setURL_p(QUrl(link));
        const QString scheme = idea->url().scheme();

        m_layers->makePathsRelative(QDir::toNativeSeparators(QStringLiteral("/home/ann/maps/")));

        QCOMPARE(idea->url().path(QUrl::FullyDecoded), expected);
        QCOMPARE(idea->url().scheme(), scheme);
    }

    // The menu texts of the kinds' actions.
    void actionTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("edit");
        QTest::newRow("text") << int(IdeaNodeTypes::Text) << "&Edit Idea"
                              << "&Edit Idea";
        QTest::newRow("hyperlink") << int(IdeaNodeTypes::Hyperlink) << "&Follow Hyperlink"
                                   << "Edit H&yperlink";
        QTest::newRow("table") << int(IdeaNodeTypes::Table) << "Edit &Table" << QString();
        QTest::newRow("list of images") << int(IdeaNodeTypes::LOI) << "Show Images &List"
                                        << "Show Images &List";
    }
    void actionTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QString, edit);
        IdeaNode* idea = addTreeIdea(m_layers, kind);
        QCOMPARE(idea->doActionText(), action);
        QCOMPARE(idea->editActionText(), edit);
    }

    // The action of a kind other than hyperlink asks the views for its
    // editor, naming the layer and who asked.
    void actionsAskTheViews()
    {
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Table);
        QSignalSpy action(idea, &IdeaNode::doActionSignal);
        const QUuid originator = QUuid::createUuid();
        idea->doAction(0, originator);
        QCOMPARE(action.count(), 1);
        QCOMPARE(action.at(0).at(2).toUuid(), originator);
    }

    // Mirroring negates one axis of the transform and keeps the shift; a
    // locked idea is neither mirrored nor scaled.
    void mirroringAndLocks()
    {
        IdeaNode* idea = addTreeIdea(m_layers);
        idea->setWMatrix(QTransform(100, 10, 20, 80, 5, 6));
        idea->mirrorHorizontally();
        QCOMPARE(idea->wMatrix(), QTransform(-100, 10, -20, 80, 5, 6));
        idea->mirrorVertically();
        QCOMPARE(idea->wMatrix(), QTransform(-100, -10, -20, -80, 5, 6));

        idea->setLocked(true);
        const QTransform locked = idea->wMatrix();
        idea->mirrorHorizontally();
        idea->scaleMatrix(2.0);
        QCOMPARE(idea->wMatrix(), locked);
    }

    // Deleting an idea takes its links along in one undo step, whether the
    // idea is deleted itself or through its parent (as the map view does).
    void deletingAnIdeaTakesItsLinks_data()
    {
        QTest::addColumn<bool>("throughParent");
        QTest::newRow("deleteIdea") << false;
        QTest::newRow("parent's deleteChild") << true;
    }
    void deletingAnIdeaTakesItsLinks()
    {
        QFETCH(bool, throughParent);
        IdeaNode* parent = addTreeIdea(m_layers);
        IdeaNode* child = addTreeIdea(m_layers);
        LinkNode* link = addLinkBetween(m_layers, 0, parent->id(), child->id(), Orbel::UIUtil::Vec2DList(), parent->id());
        QVERIFY(link);
        const QUuid childId = child->id();
        const QUuid linkId = link->id();
        const int steps = stack()->count();

        if (throughParent)
            m_layers->deleteChild(child);
        else
            deleteIdea(child);

        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("delete idea"));
        QVERIFY(!m_layers->childById(childId));
        QVERIFY(!m_layers->childById(linkId));
        QCOMPARE(parent->neighbourCount(0), 0);

        stack()->undo();
        IdeaNode* restored = findIdeaById(m_layers, childId);
        QVERIFY(restored);
        QVERIFY(m_layers->childById(linkId));
        QCOMPARE(parent->neighbourCount(0), 1);
        QCOMPARE(restored->neighbourCount(0), 1);
        QCOMPARE(restored->parentIdea(0), parent);
        QVERIFY(!restored->isCentral(0));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaBehaviour)

#include "tst_ideabehaviour.moc"
