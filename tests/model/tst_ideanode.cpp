/*
 * Pins down the behaviour of a single idea node: its defaults, its type codes, its per-layer
 * values, the rule for when it emits, and the walks over its links. Before each test a fresh
 * document is set up, and the helpers add ideas and links under its layered node, so the nodes
 * behave as they do inside a document. A few tests build a bare idea on the stack instead, where
 * no document is needed. The two string lists at the top are the expected meta-object layout,
 * which metaObjectOrder compares entry by entry.
 */
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// The idea's own signals and slots in declaration order: others connect to
// them by name and index.
const QStringList ideaSignals{
    "typeConverted()",
    "setAsRotationCenter(QUuid,int)",
    "subtreeCollapsedChanged(QUuid,int,bool)",
    "useAutomaticFillColorChanged(QUuid,bool)",
    "useAutomaticTextColorChanged(QUuid,bool)",
    "useAutomaticLineColorChanged(QUuid,bool)",
    "rectChanged(QUuid,int,QRectF)",
    "movedTo(QUuid,int,Orbel::UIUtil::Vec2D)",
    "movedBy(QUuid,int,Orbel::UIUtil::Vec2D)",
    "lastDownLinkNodeMoved(QUuid,int)",
    "firstDownLinkNodeMoved(QUuid,int)",
    "zChanged(QUuid,int,double)",
    "scaleChanged(QUuid,double)",
    "vxyChanged(QUuid,double,double)",
    "shapeIdChanged(QUuid,QUuid)",
    "shapeNameChanged(QUuid,QString)",
    "titleLocationChanged(QUuid,int)",
    "isCentralChanged(QUuid,int,bool)",
    "subtreeLayoutChanged(QUuid,int,int)",
    "priorityChanged(QUuid,int,int)",
    "levelChanged(QUuid,int,int)",
    "headingIdChanged(QUuid,int,QString)",
    "showInTOCChanged(QUuid,bool)",
    "showTitleInTextViewChanged(QUuid,int,bool)",
    "hasSeparateTitleChanged(QUuid,bool)",
    "taskDoneChanged(QUuid,bool)",
    "statusChanged(QUuid,int)",
    "orientationChanged(QUuid,int,int)",
    "wMatrixChanged(QUuid,QTransform)",
    "fitTitleChanged(QUuid,Orbel::Global::Enums::FitTitleOption)",
    "examPointsChanged(QUuid,int)",
    "requiredWordCountChanged(QUuid,int,int)",
    "remainingSecondsChanged(int)",
    "linkComplete(QUuid,int)",
    "referencedNodeIdsChanged(QUuid,int)",
    "doActionSignal(QUuid,int,QUuid)",
    "editActionSignal(QUuid,int,QUuid)",
    "closeActionSignal(QUuid,int,QUuid)",
    "setSafeActionSignal(QUuid,int)",
    "editBodyTextActionSignal(QUuid,int)",
    "urlChanged(QUrl)",
    "fileContainedChanged(bool)",
    "fileBlobChanged(QByteArray)",
    "previewChanged(QImage)",
    "textChanged(QString)",
    "phrasePathChanged(QString)",
    "wordCountChanged(QUuid,int)",
    "subtreeWordCountChanged(QUuid,int,int)",
    "tocIdeaListChanged(QUuid,int)",
    "bibIdeaListChanged(QUuid,int)",
    "bibContentsChanged(QUuid,int)",
    "refTypeChanged(QUuid,Orbel::BibRefLib::BibUtils::RefType)",
    "refFieldValueChanged(QUuid,Orbel::BibRefLib::BibUtils::FieldType,QVariant)",
    "tableChanged()",
    "tableNoChanged(QUuid,int,int)",
    "tableSetChanged(QUuid,int)",
    "lotIdeaListChanged(QUuid,int)",
    "lotContentsChanged(QUuid,int)",
    "captionChanged(QUuid,QString)",
    "printSizeChanged(QUuid,QSize)",
    "imageChanged(QUuid,QImage)",
    "movieChanged(QUuid,QByteArray)",
    "imageSetChanged(QUuid,int)",
    "frameWidthChanged(QUuid,int)",
    "imageNoChanged(QUuid,int,int)",
    "loiIdeaListChanged(QUuid,int)",
    "loiContentsChanged(QUuid,int)",
};

// Signatures are in Qt's normalised form, without const and reference signs. The order counts as
// much as the content, so a slot added to the class has to be entered here at the place of its
// declaration.
const QStringList ideaSlots{
    "setExamPoints(int)",
    "normalizeRequiredWordCounts(int)",
    "handleIncludeLabelNumbersInTextChanged(bool)",
    "updateSpelling()",
    "handleLinkNodeMoved(QUuid,int)",
    "handleLinkNodeIsReferenceChanged(QUuid,int,bool)",
    "handleSiblingRegistered(QUuid)",
    "handleSiblingDeleted(QUuid)",
    "handleSiblingTitleChanged(QUuid,QString)",
    "handleSiblingContentsChanged(QUuid)",
    "handleSiblingReferencedNodeIdsChanged(QUuid,int)",
    "handleDefaultIdeaFillColorChanged(QColor)",
    "handleDefaultIdeaTextColorChanged(QColor)",
    "handleDefaultIdeaFontChanged(QFont)",
    "handleDefaultIdeaShapeUuidChanged(QUuid)",
    "handleDefaultIdeaShapeNameChanged(QString)",
    "handleDefaultIdeaTitleAlignmentChanged(int)",
    "handleFillColorPaletteChanged()",
    "handleTextColorPaletteChanged()",
    "handleLineColorPaletteChanged()",
    "handleIdeaColorAlgorithmChanged(int)",
    "handleIdeaStatusMarkerChanged(int,QString,QString)",
    "handleIdeaStatusMarkerTextChanged(int,QString)",
    "handleIdeaStatusMarkerFileNameChanged(int,QString)",
    "handleParentNodeChanged(int)",
    "setURL(QUrl)",
    "setFileContained(bool)",
    "setFileBlob(QByteArray)",
    "setPreview(QImage)",
    "setText(QString)",
    "setPhrasePath(QString)",
    "handleTextDocumentChanged()",
    "handleTextCursorChanged(bool,int,int)",
    "recalculateTreeWordCount(int)",
    "handleBibBibRefChanged(QUuid)",
    "updateCachedConnectedBibRefIds(int)",
    "updateCachedBibTable(int)",
    "setTableXML(QString)",
    "setTableNo(int,int)",
    "setTableSet(int)",
    "handleTableContentsChanged()",
    "handleTableDecorationChanged()",
    "handleTableWordCountChanged()",
    "handleTableChanged(QString)",
    "handleTableBeginMacro(QString)",
    "handleTableEndMacro()",
    "updateCachedListOfTablesTables()",
    "updateCachedListOfTablesTable(int)",
    "setCaption(QString)",
    "setPrintSize(QSize)",
    "setImage(QImage)",
    "setImageSet(int)",
    "setFrameWidth(int)",
    "setMovie(QByteArray)",
    "updateCachedListOfImagesTables()",
    "updateCachedListOfImagesTable(int)",
};

} // namespace

class TestIdeaNode : public QObject
{
    Q_OBJECT

private:
    // Owns the document for the length of one test; cleanup releases it.
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the document in m_fixture, so it is valid from init until cleanup and must not
    // be deleted here.
    LayeredNode* m_layers = nullptr;

    // Active is the default state because ideas that are still created or restoring emit nothing,
    // and most tests here count signals. emissionRule passes the other states.
    IdeaNode* addIdea(int state = Node::Active)
    {
        return ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType, state));
    }
    // A link from one idea to another on layer 0, visible there or not.
    LinkNode* addLink(IdeaNode* from, IdeaNode* to, bool visible = true, bool reference = false)
    {
        // The order of the two neighbours gives the link its direction: it is a down link of the
        // first idea and the up link of the second. Swapping the two calls would turn parent and
        // child round in the iterator tests.
        LinkNode* link = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
        link->addNeighbour_p(0, from);
        link->addNeighbour_p(0, to);
        link->setVisible_p(0, visible);
        link->setReference_p(reference);
        return link;
    }

private slots:
    void init()
    {
        // The registry is created before the fixture that builds the document; cleanup goes the
        // other way round and drops the document before the singletons are destroyed.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void defaultsOfANewIdea()
    {
        // Built with an id of its own and without a document, so the values below come from the
        // constructor alone.
        IdeaNode idea(QUuid::createUuid(), IdeaNodeTypes::Text);
        QCOMPARE(idea.type(), 0x1309);
        QCOMPARE(idea.ideaType(), int(IdeaNodeTypes::Text));
        QVERIFY(idea.isCentral(0));
        QCOMPARE(idea.level(0), 1);
        QCOMPARE(idea.priority(0), 1);
        QCOMPARE(idea.orientation(0), 1);
        QCOMPARE(idea.subtreeLayout(0), int(Orbel::Global::Enums::Star));
        QVERIFY(idea.showTitleInTextView(0));
        QCOMPARE(idea.position(0).x, 0.0);
        QCOMPARE(idea.position(0).y, 0.0);
        QCOMPARE(idea.z(0), 0.0);
        // The matrix starts with a scale of 100 in both directions, not as the identity.
        QCOMPARE(idea.wMatrix(), QTransform(100, 0, 0, 100, 0, 0));
        QCOMPARE(idea.fitTitle(), int(Orbel::Global::Enums::AdjustShape));
        QVERIFY(idea.useAutomaticFillColor() && idea.useAutomaticTextColor() && idea.useAutomaticLineColor());
        QVERIFY(idea.showInTOC());
        QVERIFY(idea.hasSeparateTitle());
        QVERIFY(!idea.taskDone());
        QCOMPARE(idea.status(), 0);
        QCOMPARE(idea.lineColor(), QColor(Qt::transparent));
        // An invalid size, as a default QSizeF has with -1 by -1. The other constructor below
        // starts with 0 by 0, which counts as valid.
        QVERIFY(!idea.cachedTitleShapeSize().isValid());
        QVERIFY(!idea.isLinkNode());
        // Outside the lists.
        QVERIFY(!idea.isCentral(3));
        // A fresh idea stores nothing for layer 3 or layer -1. Reading there must give fallback
        // values instead of failing.
        QCOMPARE(idea.level(3), 1);
        QCOMPARE(idea.orientation(-1), 1);
        QVERIFY(idea.isHeadingIdStale(0));

        // The constructor without an id makes one itself, and it also leaves different stored
        // values: level and orientation are 0 here, not 1.
        IdeaNode loose(IdeaNodeTypes::Image);
        QCOMPARE(loose.type(), 0x40309);
        QVERIFY(!loose.id().isNull());
        QVERIFY(loose.isCentral(0));
        QCOMPARE(loose.level(0), 1); // central reads 1 whatever is stored
        // The idea has to leave the centre first, since a central idea hides the stored level 0
        // behind a 1.
        loose.setCentral_p(0, false, false);
        QCOMPARE(loose.level(0), 0);
        QCOMPARE(loose.orientation(0), 0);
        QCOMPARE(loose.cachedTitleShapeSize(), QSizeF(0, 0));
        QCOMPARE(loose.lineColor(), QColor(Qt::transparent));
    }

    void typeCodesOfTheKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        // The codes share the part 0x309 and add one bit for the kind. From 4 upwards that bit is
        // kind * 0x800, so 4 gives 0x2000 and the code 0x2309. Kinds 1 and 2 are exchanged: 1 adds
        // 0x1000 and 2 adds 0x800.
        QTest::newRow("text") << 1 << 0x1309;
        QTest::newRow("hyperlink") << 2 << 0xB09;
        QTest::newRow("toc") << 4 << 0x2309;
        QTest::newRow("bibliography") << 8 << 0x4309;
        QTest::newRow("reference") << 16 << 0x8309;
        QTest::newRow("table") << 32 << 0x10309;
        QTest::newRow("lot") << 64 << 0x20309;
        QTest::newRow("image") << 128 << 0x40309;
        QTest::newRow("loi") << 256 << 0x80309;
        // 3 combines the bits of text and hyperlink and so names no single kind; the constructor
        // falls back to the text code.
        QTest::newRow("no kind reads text") << 3 << 0x1309;
    }
    void typeCodesOfTheKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        IdeaNode idea(QUuid::createUuid(), kind);
        QCOMPARE(idea.type(), code);
        // The casts go by the kind of node: any idea kind comes back as the same pointer, and the
        // link cast gives null.
        QCOMPARE(ideaNodeCast(&idea), &idea);
        QVERIFY(!linkNodeCast(&idea));
    }

    void centralIdeasReportLevelAndPriorityOne()
    {
        IdeaNode* idea = addIdea();
        QSignalSpy level(idea, &IdeaNode::levelChanged);
        // The 4 is stored, but a central idea reports 1. The signal is still sent and carries the
        // reported 1, not the stored 4.
        idea->setLevel_p(0, 4);
        QCOMPARE(idea->level(0), 1);
        QCOMPARE(level.count(), 1);
        QCOMPARE(level.at(0).at(2).toInt(), 1);
        QSignalSpy priority(idea, &IdeaNode::priorityChanged);
        QSignalSpy central(idea, &IdeaNode::isCentralChanged);
        idea->setCentral_p(0, false, false);
        // The stored level shows once the idea is no longer central, so setLevel_p must not throw
        // the value away while it is hidden.
        QCOMPARE(idea->level(0), 4);
        // Leaving the centre clears the priority.
        QCOMPARE(idea->priority(0), 0);
        QCOMPARE(priority.count(), 1);
        QCOMPARE(central.count(), 1);
        QVERIFY(idea->isHeadingIdStale(0));
    }

    void showInTOCSendsBothFlags()
    {
        IdeaNode* idea = addIdea();
        idea->setHasSeparateTitle_p(false);
        // Both flags are turned off before the spy is attached, so the one signal counted below
        // comes from switching showInTOC on.
        idea->setShowInTOC_p(false);
        QSignalSpy spy(idea, &IdeaNode::showInTOCChanged);
        idea->setShowInTOC_p(true);
        QCOMPARE(spy.count(), 1);
        // The signal carries the two flags combined: shown in the table and having a separate
        // title, here true and false, gives false. The getter below returns the stored flag alone,
        // which is true.
        QCOMPARE(spy.at(0).at(1).toBool(), false);
        QVERIFY(idea->showInTOC());
    }

    void positionsAreSinglePrecision()
    {
        IdeaNode* idea = addIdea();
        QSignalSpy moved(idea, &IdeaNode::movedTo);
        QSignalSpy by(idea, &IdeaNode::movedBy);
        idea->moveTo_p(2, Orbel::UIUtil::Vec2D(0.1, 0.2), false, false, false);
        // Coordinates pass through float on their way in: 0.1 comes back as about 0.1000000015.
        // Comparing with plain 0.1 would fail, as the third check confirms.
        QCOMPARE(idea->position(2).x, double(0.1f));
        QCOMPARE(idea->position(2).y, double(0.2f));
        QVERIFY(idea->position(2).x != 0.1);
        // Writing to layer 2 makes the lists grow to cover layers 0, 1 and 2.
        QCOMPARE(idea->storedLayerCount(), 3);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(by.count(), 1);
        idea->setZ_p(2, 1.1);
        QCOMPARE(idea->z(2), double(1.1f));
        // A negative layer is ignored: no list grows and no second signal is sent.
        idea->moveTo_p(-1, Orbel::UIUtil::Vec2D(1, 1), false, false, false);
        QCOMPARE(moved.count(), 1);
    }

    // A value change of an idea being read emits nothing; on an active idea
    // its signal once and one node change.
    void emissionRule_data()
    {
        QTest::addColumn<int>("state");
        // Signals per change: 0 or 1. It also serves as a factor below, where two changes must
        // give 2 * expected node changes.
        QTest::addColumn<int>("expected");
        QTest::newRow("created") << int(Node::Created) << 0;
        QTest::newRow("restoring") << int(Node::Restoring) << 0;
        QTest::newRow("active") << int(Node::Active) << 1;
    }
    void emissionRule()
    {
        QFETCH(int, state);
        QFETCH(int, expected);
        IdeaNode* idea = addIdea(state);
        QSignalSpy status(idea, &IdeaNode::statusChanged);
        QSignalSpy orientation(idea, &IdeaNode::orientationChanged);
        QSignalSpy changes(idea, &Node::nodeChanged);
        idea->setStatus_p(3);
        QCOMPARE(status.count(), expected);
        QCOMPARE(changes.count(), expected);
        // The same status again must stay silent even on an active idea.
        idea->setStatus_p(3);
        QCOMPARE(status.count(), expected);
        idea->setOrientation_p(0, 2);
        QCOMPARE(orientation.count(), expected);
        QCOMPARE(changes.count(), 2 * expected);
        // The setters store the value in every state; the quiet states suppress the signals, not
        // the change.
        QCOMPARE(idea->status(), 3);
        QCOMPARE(idea->orientation(0), 2);
        // Equal values are ignored, negative layers too.
        idea->setOrientation_p(0, 2);
        idea->setOrientation_p(-1, 1);
        QCOMPARE(changes.count(), 2 * expected);
    }

    void metaObjectOrder()
    {
        const QMetaObject* meta = &IdeaNode::staticMetaObject;
        QCOMPARE(QByteArray(meta->className()), QByteArray("Orbel::Document::IdeaNode"));
        // DrawableNode has to be the direct base, because the method offset used below counts the
        // methods of all base classes.
        QCOMPARE(meta->superClass(), &DrawableNode::staticMetaObject);
        QStringList signalList;
        QStringList slotList;
        // Starting at the offset leaves out inherited methods. What is neither signal nor slot is
        // in neither list.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            const QString signature = QString::fromLatin1(method.methodSignature());
            if (method.methodType() == QMetaMethod::Signal)
                signalList << signature;
            else if (method.methodType() == QMetaMethod::Slot)
                slotList << signature;
        }
        // The signal list has 67 entries, so offset + 67 below must be the first slot. A signal
        // added or removed shifts all the slot indexes, and that number has to change with it.
        QCOMPARE(signalList, ideaSignals);
        QCOMPARE(slotList, ideaSlots);
        // Signals come first, then the slots.
        QCOMPARE(meta->method(meta->methodOffset() + 67).name(), QByteArray("setExamPoints"));
        // The signature leaves out the return type, so it is checked here separately for a slot
        // that returns a value.
        QCOMPARE(QByteArray(meta->method(meta->indexOfSlot("updateCachedBibTable(int)")).typeName()),
                 QByteArray("bool"));
        // Signals carry these types as arguments, and signal spies or queued connections can
        // handle them only if Qt finds the types under these names.
        for (const char* type : { "Orbel::UIUtil::Vec2D", "Orbel::BibRefLib::BibUtils::RefType",
                                  "Orbel::BibRefLib::BibUtils::FieldType", "Orbel::Global::Enums::FitTitleOption" })
            QVERIFY2(QMetaType::fromName(type).isValid(), type);
    }

    void perLayerListsFollowTheLayers()
    {
        // Layer 1 gets values that differ from the defaults, so that after the insertion copied,
        // moved and default values can be told apart.
        m_layers->ensureLayerCount(2);
        IdeaNode* idea = addIdea();
        idea->moveTo_p(1, Orbel::UIUtil::Vec2D(5, 6), false, false, false);
        idea->setOrientation_p(1, 2);
        idea->setCentral_p(1, false, false);
        idea->setShowTitleInTextView_p(1, false);
        idea->setShowInTextView_p(0, false);
        // The new layer goes in at index 1 with the old layer 1 as its template, and the old one
        // moves on to index 2. Position (5, 6), orientation 2 and the hidden title are copied, but
        // the central flag is not: the old layer stays non-central at index 2.
        idea->insertLayer(1, 1);
        QCOMPARE(idea->storedLayerCount(), 3);
        // The inserted layer copies the template's placement; the idea is
        // central there and has no neighbours yet.
        QCOMPARE(idea->position(1).x, 5.0);
        QCOMPARE(idea->orientation(1), 2);
        QVERIFY(idea->isCentral(1));
        QVERIFY(!idea->showTitleInTextView(1));
        QVERIFY(!idea->isCentral(2));
        // With -1 for both, the layer is appended as number 3 and has no template, so it takes
        // defaults: central, orientation 1, shown in the text view but not visible. The text view
        // flag turned off on layer 0 is not carried over.
        idea->insertLayer(-1, -1);
        QVERIFY(idea->isCentral(3));
        QCOMPARE(idea->orientation(3), 1);
        QVERIFY(idea->showInTextView(3));
        QVERIFY(!idea->isVisible(3));
        // Takes out the inserted copy, so the original layer moves back from 2 to 1 with its
        // position, and four layers become three.
        idea->removeLayer(1);
        QCOMPARE(idea->storedLayerCount(), 3);
        QVERIFY(!idea->isCentral(1));
        QCOMPARE(idea->position(1).x, 5.0);

        // A short list read from an older file is padded.
        idea->setPriorityList({ 3, 2 });
        QCOMPARE(idea->storedLayerCount(), 3);
        // Priorities are hidden behind a 1 while an idea is central, so the flags are cleared
        // before the stored values are read.
        idea->setCentralList({ false, false, false });
        QCOMPARE(idea->priority(1), 2);
        QCOMPARE(idea->priority(2), 1);
    }

    void currentLayerChangeAnnouncesIdeaValues()
    {
        m_layers->ensureLayerCount(2);
        IdeaNode* idea = addIdea();
        // The position is the one thing in which layers 0 and 1 differ, so going from one to the
        // other should announce the move and neither the central flag nor z.
        idea->moveTo_p(1, Orbel::UIUtil::Vec2D(1, 0), false, false, false);
        QSignalSpy moved(idea, &IdeaNode::movedTo);
        QSignalSpy central(idea, &IdeaNode::isCentralChanged);
        QSignalSpy z(idea, &IdeaNode::zChanged);
        idea->onCurrentLayerChanged(0, 1);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(central.count(), 0);
        QCOMPARE(z.count(), 0);
        // Layer 9 does not exist for this idea, so there is no old value to compare with and the
        // values of layer 1 are announced even where they are defaults.
        idea->onCurrentLayerChanged(9, 1);
        QCOMPARE(central.count(), 1);
        QCOMPARE(z.count(), 1);
    }

    void neighbourIterators()
    {
        IdeaNode* parent = addIdea();
        IdeaNode* idea = addIdea();
        IdeaNode* hiddenChild = addIdea();
        IdeaNode* referenced = addIdea();
        IdeaNode* child = addIdea();
        // The idea gets four links in this order: up, hidden, reference, down. The walk below must
        // pass over the two in the middle.
        LinkNode* up = addLink(parent, idea);
        LinkNode* hidden = addLink(idea, hiddenChild, false);
        addLink(idea, referenced, true, true);
        LinkNode* down = addLink(idea, child);

        // The arguments are the idea, the layer, how many positions to skip at the start, and
        // whether to leave out reference links.
        IdeaNodeNeighbourIterator all(idea, 0, 0, true);
        QCOMPARE(all.currentLink(), up);
        QCOMPARE(all.neighbourIdea(), parent);
        all.next();
        QCOMPARE(all.currentLink(), down);
        QCOMPARE(all.neighbourIdea(), child);
        all.next();
        QVERIFY(all.atEnd());
        QCOMPARE(all.neighbourIdea(), nullptr);
        // Going on past the end is allowed and leaves the iterator at the end.
        all.next();
        QVERIFY(all.atEnd());

        // The child walk of a non-central idea passes over its up-link.
        IdeaNodeNeighbourConstIterator children(idea, 0, 1, true);
        QCOMPARE(children.currentLink(), down);
        QCOMPARE(children.neighbourIdea(), child);

        // A hidden first link is a position; later ones are shown ones.
        IdeaNodeNeighbourIterator fromHidden(hiddenChild, 0, 0, true);
        QCOMPARE(fromHidden.currentLink(), hidden);
        QCOMPARE(fromHidden.neighbourIdea(), idea);

        // Skip count 1 on an idea with a single link: at the end.
        QVERIFY(IdeaNodeNeighbourIterator(child, 0, 1, true).atEnd());
        QVERIFY(IdeaNodeNeighbourConstIterator(child, 0, 1, false).atEnd());

        // A null idea gives an empty walk, so callers need no check of their own before they start
        // one.
        IdeaNodeNeighbourIterator none(nullptr, 0, 0, true);
        QVERIFY(none.atEnd());
        QCOMPARE(none.neighbourIdea(), nullptr);
        QVERIFY(IdeaNodeNeighbourConstIterator(nullptr, 0, 0, false).atEnd());
    }

    void referenceLinksAndTheFirstPosition()
    {
        IdeaNode* idea = addIdea();
        IdeaNode* other = addIdea();
        IdeaNode* child = addIdea();
        // The reference link is added first, so the walks differ in their very first position
        // depending on whether references are skipped.
        LinkNode* reference = addLink(idea, other, true, true);
        LinkNode* down = addLink(idea, child);
        IdeaNodeNeighbourIterator skipping(idea, 0, 0, true);
        QCOMPARE(skipping.currentLink(), down);
        // The same start with references kept: the walk begins at the reference link and reaches
        // the down link second.
        IdeaNodeNeighbourIterator keeping(idea, 0, 0, false);
        QCOMPARE(keeping.currentLink(), reference);
        keeping.next();
        QCOMPARE(keeping.currentLink(), down);

        int count = 0;
        for (LinkNodeVectorIterator it = idea->linkIterator(0, false); !it.atEnd(); it.next())
            ++count;
        QCOMPARE(count, 2);
        LinkNodeVectorIterator withoutReferences = idea->linkIterator(0, true);
        QCOMPARE(withoutReferences.currentLink(), down);
        // firstLink has no switch for references and returns the reference link, while
        // nextDownLink with true steps from it to the ordinary link and gives null after the last
        // one.
        QCOMPARE(idea->firstLink(0), reference);
        QCOMPARE(idea->nextDownLink(0, reference, true), down);
        QCOMPARE(idea->nextDownLink(0, down, true), nullptr);
    }

    void linkIteratorCopiesTheList()
    {
        IdeaNode* idea = addIdea();
        LinkNode* first = addLink(idea, addIdea());
        LinkNode* second = addLink(idea, addIdea());
        // Taken while the idea has two links. The third one, added below, must not appear in this
        // walk.
        LinkNodeVectorIterator it = idea->linkIterator(0, false);
        QCOMPARE(it.currentLink(), first);
        addLink(idea, addIdea());
        // The copied list still has a place for the deleted link. next() has to notice that it is
        // gone and go to the end instead of handing out a dangling pointer.
        delete second;
        it.next();
        QVERIFY(it.atEnd());
    }

    void ideasDoNotRunAsTasks()
    {
        IdeaNode* idea = addIdea();
        QObject owner;
        // Starting, running and stopping must leave an idea as it was; the check is that its state
        // is still Active afterwards.
        idea->startTask(&owner);
        idea->runTask(10.0);
        idea->stopTask();
        QCOMPARE(idea->state(), int(Node::Active));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaNode)

#include "tst_ideanode.moc"
