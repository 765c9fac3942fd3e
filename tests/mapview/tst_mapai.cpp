// The AI commands of the map, end to end in a real document window: the
// prompts and contexts they send, and what each answer does to the map.
#include "app/ai/airequest.h"
#include "app/ai/aiservice.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/ai/aianswers.h"
#include "mapview/ai/aiqualifylinksdialog.h"
#include "mapview/ai/aisummarizeideasdialog.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/fakeaiservice.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::AI::AIRequest;
using Orbel::AI::AIService;
using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::FakeAIService;
using Orbel::Test::MapWindowFixture;

namespace {

// A map of the tests: the central idea C with the children X, Y and Z, and
// the free central ideas A, B and D; the history cleared.
struct Scene
{
    // The struct holds plain pointers and frees none of them. A test that deletes a node must
    // clear the matching field itself, as deletedTargetIsSkipped does with y.
    DocWindow* window = nullptr;
    DocumentObj* document = nullptr;
    MindmapViewImpl* view = nullptr;
    LayeredNode* layers = nullptr;
    IdeaNode* c = nullptr;
    IdeaNode* x = nullptr;
    IdeaNode* y = nullptr;
    IdeaNode* z = nullptr;
    IdeaNode* a = nullptr;
    IdeaNode* b = nullptr;
    IdeaNode* d = nullptr;

    Scene()
    {
        document = MapWindowFixture::newDocument();
        // The order of creation matters as well as the places: with nothing selected, the free
        // brainstorm names the ideas from D back to C, the reverse of this order.
        c = MapWindowFixture::addIdea(document, QStringLiteral("C"), 0, 0);
        // The children keep the order of their places: X, Y, Z.
        x = MapWindowFixture::addIdea(document, QStringLiteral("X"), 300, 200);
        y = MapWindowFixture::addIdea(document, QStringLiteral("Y"), 0, 200);
        z = MapWindowFixture::addIdea(document, QStringLiteral("Z"), -300, 200);
        a = MapWindowFixture::addIdea(document, QStringLiteral("A"), 900, 0);
        b = MapWindowFixture::addIdea(document, QStringLiteral("B"), 900, 300);
        d = MapWindowFixture::addIdea(document, QStringLiteral("D"), 900, 600);
        // Has to be set before the first link, because link() adds its nodes through this pointer.
        layers = document->documentNode();
        link(c, x);
        link(c, y);
        link(c, z);
        // The window opens on the finished map, so the view starts with the ideas and links in
        // place.
        window = MapWindowFixture::openWindow(document);
        view = MapWindowFixture::mapViewOf(window);
        // Comes last so that building the map leaves no step behind. Tests can then read an
        // available undo as a change made by the command or its answer.
        document->clearUndoStack();
    }

    // Adds a plain link on layer 0 with no bend points. Tests call it to extend the map after
    // construction too; such a link may leave an undo step, which matters where the history is
    // checked.
    LinkNode* link(IdeaNode* from, IdeaNode* to) const
    {
        return addLinkBetween(layers, 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(), from->id());
    }

    // An idea's links include the one from its parent, so both ends are compared. The result is
    // null when there is no such link; widthsProbe uses it without a check and so needs all three
    // children still linked to C.
    LinkNode* linkOf(const IdeaNode* from, const IdeaNode* to) const
    {
        for (LinkNode* link : from->links(0)) {
            if (link->fromIdea() == from && link->toIdea() == to)
                return link;
        }
        return nullptr;
    }

    // Replaces the selection and adds the nodes one by one, so the order of the list becomes the
    // order of selection. Several prompts depend on that order, and the reorder command takes its
    // central idea from the front.
    void select(const QList<Node*>& nodes) const
    {
        layers->clearSelection();
        for (Node* node : nodes)
            node->setSelected(true, false);
    }

    // Lists ideas in child order and leaves out other nodes under the map node.
    QList<IdeaNode*> ideas() const
    {
        QList<IdeaNode*> found;
        for (NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
            if (auto* idea = qobject_cast<IdeaNode*>(it.currentNode()))
                found << idea;
        }
        return found;
    }

    // Collects the ids of the child nodes of any kind, not just ideas. This lets a test see a node
    // that an undo left behind, or one that a redo made anew under a different id although the
    // titles look right.
    QSet<QUuid> childIds() const
    {
        QSet<QUuid> ids;
        for (NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
            if (it.currentNode())
                ids.insert(it.currentNode()->id());
        }
        return ids;
    }

    // Gives the first idea with this exact title, or null. Tests use the null result to show that
    // an idea was not created.
    IdeaNode* byTitle(const QString& title) const
    {
        for (IdeaNode* idea : ideas()) {
            if (idea->title() == title)
                return idea;
        }
        return nullptr;
    }

    // The trees on layer 0: "C(X Y:rel Z)" with children in title order and
    // a link's title after its child.
    QString trees() const
    {
        // A std::function is used because the lambda has to call itself by name, which a plain
        // auto lambda cannot do. It is captured by reference and runs only while this method is
        // active.
        std::function<QString(const IdeaNode*)> tree = [&](const IdeaNode* idea) {
            QStringList children;
            for (LinkNode* link : idea->links(0)) {
                // Skips the link that leads up to the parent and links without an end idea.
                // Without the first test the walk would go from child to parent and back without
                // end.
                if (link->fromIdea() != idea || !link->toIdea())
                    continue;
                QString child = tree(link->toIdea());
                // The link title is added before sorting, so it takes part in the order. A link
                // without a title leaves the child's text bare, as in "X(N1:has N2)".
                if (!link->title().isEmpty())
                    child += QLatin1Char(':') + link->title();
                children << child;
            }
            // Sorting makes the text independent of the order in which the links were made, so
            // expected values can be written down by hand.
            children.sort();
            // An untitled idea shows as an underscore. That character sorts behind the capital
            // letters, which is why one row expects "_(U1 U3 _)" with the untitled child last.
            QString text = idea->title().isEmpty() ? QStringLiteral("_") : idea->title();
            if (!children.isEmpty())
                text += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
            return text;
        };
        QStringList roots;
        for (const IdeaNode* idea : ideas()) {
            // Only ideas without a parent on layer 0 start a tree; the others already appear
            // inside the text of their parent.
            if (!idea->constParentIdea(0))
                roots << tree(idea);
        }
        roots.sort();
        return roots.join(QLatin1Char(' '));
    }
};

// Answers request index with the reply and waits until it is applied.
void deliver(FakeAIService& fake, int index, const QByteArray& reply)
{
    // The pointer turns null when the request object is destroyed, and this serves as the sign
    // that the answer has been worked through.
    QPointer<AIRequest> request = fake.sent(index).request;
    // Qt's check macros return from the function they stand in. A failure here ends this helper
    // and is recorded, but the calling test runs on.
    QVERIFY(request);
    fake.answer(index, reply);
    // The request goes away through the event loop, so the macro keeps processing events until
    // then or until it times out. Checks made before this point could see the map unchanged.
    QTRY_VERIFY(!request);
}

using Trigger = std::function<void(Scene&)>;
using Probe = std::function<QString(const Scene&)>;

// A free function with the shape of Probe, so data rows can name it as a value.
QString treesProbe(const Scene& scene)
{
    return scene.trees();
}

// Gives the layer 0 priorities of X, Y and Z in this fixed order, whatever order the answer named
// them in.
QString prioritiesProbe(const Scene& scene)
{
    return QStringLiteral("%1 %2 %3").arg(scene.x->priority(0)).arg(scene.y->priority(0)).arg(scene.z->priority(0));
}

// Same layout as the priorities: "5 0 5" means that X and Z carry marker 5 and Y none.
QString statusesProbe(const Scene& scene)
{
    return QStringLiteral("%1 %2 %3").arg(scene.x->status()).arg(scene.y->status()).arg(scene.z->status());
}

// Reads the widths of the links from C to its children, because the association strength is stored
// as the line width.
QString widthsProbe(const Scene& scene)
{
    return QStringLiteral("%1 %2 %3")
        .arg(scene.linkOf(scene.c, scene.x)->lineWidth())
        .arg(scene.linkOf(scene.c, scene.y)->lineWidth())
        .arg(scene.linkOf(scene.c, scene.z)->lineWidth());
}

QString tipProbe(const Scene& scene)
{
    return scene.x->tip();
}

// The prompt templates' fixed tails.
const QString brainstormTail =
    QStringLiteral(" and return only a JSON file which consists of an array called 'items' which contains objects "
                   "called 'item' with topic as variable 'title' and description as variable 'description' so that "
                   "your answer is a valid JSON document.");
// Differs from brainstormTail by the words "topic description". The two templates are kept apart
// because the prompts are compared as whole strings.
const QString focusedTail =
    QStringLiteral(" and return only a JSON file which consists of an array called 'items' which contains objects "
                   "called 'item' with topic as variable 'title' and topic description as variable 'description' so "
                   "that your answer is a valid JSON document.");
// Adds the variable 'connection', whose text becomes the title of the link to the new idea.
const QString focusedLinkTail = QStringLiteral(
    " and return only a JSON file which consists of an array called 'items' which contains objects called 'item' with "
    "topic as variable 'title' and topic description as variable 'description' and also a short description (ideally "
    "a maximum of 4 words) as variable 'connection' which explains how the topic is related to the subject so that "
    "your answer is a valid JSON document.");
// Starts with a blank, and the list of subjects before it ends with one, so the finished prompt
// has two in a row. The expected texts rely on this.
const QString groupTail =
    QStringLiteral(" and as answer only return a JSON document which contains an array called 'groups' which "
                   "contains objects called 'group' which have a 'name' and inside each group an array with "
                   "'subject' objects which each contain the original subject index as variable 'index'.");

} // namespace

// The data tables carry these function objects in columns, so Qt's metatype system has to know
// them.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Probe)

class TestMapAI : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aiRowsNeedABackend();
    void managerCommandsReachTheView();
    void prompts_data();
    void prompts();
    void answers_data();
    void answers();
    void twentyIdeasOfOneAnswerStandApart();
    void answerForAnotherDocumentIsDropped();
    void deletedTargetIsSkipped();
    void errorsAreReported();
    void unusableCloudOpensNoDialog();
    void capsAreReported();
    void preconditionsAreReported_data();
    void preconditionsAreReported();
    void dialogsOfferTheirChoices();
    void splitBodiesAreSafeRichText();
    void readOnlyAndForeignLockChangeNothing();
    void lockedTargetsAreSkippedAndNamed();
    void refreshStates_data();
    void refreshStates();

private:
    // Members are destroyed in reverse order of declaration, so the AI service would go before the
    // window fixture even without cleanup().
    std::unique_ptr<MapWindowFixture> m_fixture;
    std::unique_ptr<FakeAIService> m_ai;
};

void TestMapAI::init()
{
    // Runs before each row of a data table as well, so a row starts with a new window fixture and
    // a service with no requests recorded.
    m_fixture = std::make_unique<MapWindowFixture>();
    m_ai = std::make_unique<FakeAIService>();
}

void TestMapAI::cleanup()
{
    // The service is taken away before the windows, the reverse of init(). In aiRowsNeedABackend
    // it is already gone, and resetting an empty pointer does nothing.
    m_ai.reset();
    m_fixture.reset();
}

// The program shows no AI command while no backend is registered.
void TestMapAI::aiRowsNeedABackend()
{
    // Widgets are registered under their own key followed by this group name, so the first lookup
    // asks for "aifreebrainstormmindmapview".
    const QString group = QStringLiteral("mindmapview");
    const QStringList keys{QStringLiteral("aifreebrainstorm"), QStringLiteral("aimarkideas"),
                           QStringLiteral("aisummarizeideas"), QStringLiteral("aihomemenu"),
                           QStringLiteral("ailinkmenu")};
    {
        // First with the fake service in place: the five rows must exist, or the second half would
        // pass for keys that are simply misspelled.
        DocWindow* window = MapWindowFixture::openWindow();
        for (const QString& key : keys)
            QVERIFY2(window->container()->uiWidgetRegistry()->widgetByKey(key + group), qPrintable(key));
    }
    // Removes the backend and then opens a second window. The rows are looked for in the new
    // window, since the first one was built while the backend was there.
    m_ai.reset();
    DocWindow* window = MapWindowFixture::openWindow();
    for (const QString& key : keys)
        QVERIFY2(!window->container()->uiWidgetRegistry()->widgetByKey(key + group), qPrintable(key));
}

void TestMapAI::managerCommandsReachTheView()
{
    Scene scene;
    scene.view->setFocus();
    Orbel::MMView::MindmapViewManager* manager = scene.window->container()->mindmapViewManager();
    // Tells the manager directly which view is active, so the test does not depend on the window
    // system handing out the focus.
    manager->onObjectFocusActivated(scene.view);
    // Two ideas are selected so that the number of requests shows whether the selection reached
    // the command.
    scene.select({scene.x, scene.y});
    QAction* focused = manager->ui()->aiFocusedBrainstormWithLinkTitlesAction;
    QVERIFY(focused);
    // The command opens with the refresh the selection asked for.
    QTRY_VERIFY(focused->isEnabled());
    focused->trigger();
    // A focused brainstorm sends one request per selected idea.
    QCOMPARE(m_ai->count(), 2);
    // The tail with 'connection' proves that the action passes the wish for link titles on; the
    // plain focused command would end with focusedTail.
    QVERIFY(m_ai->prompt(0).endsWith(focusedLinkTail));
    QCOMPARE(m_ai->prompt(0), QStringLiteral("Please brainstorm on the subject of C related to X") + focusedLinkTail);
}

void TestMapAI::prompts_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QStringList>("expected");
    // "list3", "list4" or the map's keys joined with ",".
    QTest::addColumn<QString>("form");

    // The idea selected first is the one the others relate to, and the rest follow from last to
    // first: A, B, D gives "D and B related to A".
    QTest::newRow("free brainstorm, A B D selected in this order")
        << Trigger([](Scene& s) {
               s.select({s.a, s.b, s.d});
               s.view->aiFreeBrainstorm();
           })
        << QStringList{QStringLiteral("Please brainstorm on the subject of D and B related to A") + brainstormTail}
        << "list3";
    // Selecting A again separates the two possible orders. The stored list still begins with A and
    // would repeat the text of the row above, while the selection numbers give B, A, D and so "D
    // and A related to B".
    QTest::newRow("free brainstorm follows the selection numbers")
        << Trigger([](Scene& s) {
               s.select({s.a, s.b, s.d});
               // A takes its old place in the selection list, with the
               // number 2: the order is B, A, D.
               s.a->setSelected(false, false);
               s.a->setSelected(true, false);
               s.view->aiFreeBrainstorm();
           })
        << QStringList{QStringLiteral("Please brainstorm on the subject of D and A related to B") + brainstormTail}
        << "list3";
    // An empty selection stands for the whole map here. C was created first and becomes the
    // related idea, the other six precede it in reverse.
    QTest::newRow("free brainstorm, nothing selected: every idea")
        << Trigger([](Scene& s) {
               s.layers->clearSelection();
               s.view->aiFreeBrainstorm();
           })
        << QStringList{QStringLiteral("Please brainstorm on the subject of D and B and A and Z and Y and X related to "
                                      "C")
                       + brainstormTail}
        << "list3";
    // X1 hangs below X, which hangs below C. The ancestors are named from the top down, and the
    // idea itself follows after "related to".
    QTest::newRow("focused brainstorm, two levels down")
        << Trigger([](Scene& s) {
               IdeaNode* x1 = MapWindowFixture::addIdea(s.document, QStringLiteral("X1"), -300, 400);
               s.link(s.x, x1);
               s.select({x1});
               s.view->aiFocusedBrainstorm(false);
           })
        << QStringList{QStringLiteral("Please brainstorm on the subject of C and X related to X1") + focusedTail}
        << "list4";
    // Each selected idea gets a prompt of its own, in selection order. C has no ancestors, so its
    // prompt has no "related to" part.
    QTest::newRow("focused brainstorm, two ideas, with link titles")
        << Trigger([](Scene& s) {
               s.select({s.c, s.y});
               s.view->aiFocusedBrainstorm(true);
           })
        << QStringList{QStringLiteral("Please brainstorm on the subject of C") + focusedLinkTail,
                       QStringLiteral("Please brainstorm on the subject of C related to Y") + focusedLinkTail}
        << "list4";
    // X is selected too but has a parent, so it drops out. The rest is numbered without a gap: D
    // is subject 3 although it was selected fourth. Answers refer to these numbers.
    QTest::newRow("group ideas, two blanks before the closing text")
        << Trigger([](Scene& s) {
               s.select({s.a, s.b, s.x, s.d});
               s.view->aiGroupIdeas();
           })
        << QStringList{QStringLiteral("Please suggest groups for the following list of subjects: \"1. A\", \"2. B\", "
                                      "\"3. D\" ")
                       + groupTail}
        << "docId,ideaIds,layer";
    // The subjects are the children of C. The context carries one ideaId besides the list, because
    // the new groups have to be hung below that idea.
    QTest::newRow("insert sub-groups")
        << Trigger([](Scene& s) {
               s.select({s.c});
               s.view->aiInsertSubgroupIdeas();
           })
        << QStringList{QStringLiteral("Please suggest groups for the following list of subjects: \"1. X\", \"2. Y\", "
                                      "\"3. Z\" ")
                       + groupTail}
        << "docId,ideaId,ideaIds,layer";
    // C comes first in the selection and is taken as the centre; A, selected after it, leaves no
    // trace in the prompt.
    QTest::newRow("reorder around a central idea")
        << Trigger([](Scene& s) {
               s.select({s.c, s.a});
               s.view->aiReorderIdeas(QStringLiteral("importance (high to low)"));
           })
        << QStringList{QStringLiteral("Please can order the following subjects by importance (high to low) in the "
                                      "context of C: \"1. 'X'\" \"2. 'Y'\" \"3. 'Z'\" and as answer only return a JSON "
                                      "document which contains an array called subjects which only contains the "
                                      "indices of the subjects in the new order.")}
        << "docId,ideaIds,layer,theidea,theme";
    // The neighbours in both directions are ordered, the parent before the children: C is subject
    // 1 and X1 is subject 2.
    QTest::newRow("reorder below a parent: the parent first")
        << Trigger([](Scene& s) {
               IdeaNode* x1 = MapWindowFixture::addIdea(s.document, QStringLiteral("X1"), -300, 400);
               s.link(s.x, x1);
               s.select({s.x});
               s.view->aiReorderIdeas(QStringLiteral("deadline"));
           })
        << QStringList{QStringLiteral("Please can order the following subjects by deadline in the context of C "
                                      "related to X: \"1. 'C'\" \"2. 'X1'\" and as answer only return a JSON document "
                                      "which contains an array called subjects which only contains the indices of the "
                                      "subjects in the new order.")}
        << "docId,ideaIds,layer,theidea,theme";
    // Selecting C brings in its three down links. The link to Y is also selected by itself but
    // still gets a single request, so three are sent and not four.
    QTest::newRow("link titles: the idea's down links and a selected one, each once")
        << Trigger([](Scene& s) {
               s.select({s.c, s.linkOf(s.c, s.y)});
               s.view->aiFindLinkTitles(QStringLiteral("causes"), false);
           })
        << QStringList{QStringLiteral("Please tell me in a maximum of 4 words how C causes X and return only a JSON "
                                      "file which contains the answer in an object with a variable called "
                                      "\"relationship\" so that your answer is a valid JSON document."),
                       QStringLiteral("Please tell me in a maximum of 4 words how C causes Y and return only a JSON "
                                      "file which contains the answer in an object with a variable called "
                                      "\"relationship\" so that your answer is a valid JSON document."),
                       QStringLiteral("Please tell me in a maximum of 4 words how C causes Z and return only a JSON "
                                      "file which contains the answer in an object with a variable called "
                                      "\"relationship\" so that your answer is a valid JSON document.")}
        << "list4";
    // The two pairs share one request, and their numbers are what the answer refers to. The links
    // are remembered by id in the context. The word "ignored" passed as the theme must not show up
    // in the text.
    QTest::newRow("link strengths: escaped titles, one request")
        << Trigger([](Scene& s) {
               s.x->setTitle(QStringLiteral("R<1"));
               s.y->setTitle(QStringLiteral("F&2"));
               s.select({s.linkOf(s.c, s.x), s.linkOf(s.c, s.y)});
               s.view->aiFindLinkStrengths(QStringLiteral("ignored"), false);
           })
        << QStringList{QStringLiteral("Please assign to the following pairs of words a value from 1 to 9 which is a "
                                      "value for the strength of association of the word pairs: pair 1:\"C\",\"R&lt;1 "
                                      "pair 2:\"C\",\"F&amp;2  and as answer only return a JSON document which "
                                      "contains an array called \"strengths\" with the word pair number as variable "
                                      "\"pair\" and the strength as integer value called \"strength\".")}
        << "docId,layer,linkIds";
    // X and Z lie under C and share a prompt, while A is central and gets its own, in which it is
    // both context and subject. Numbering starts at 1 again in the second one. The marker 3 is
    // absent from the text and travels in the context.
    QTest::newRow("mark ideas: one request per central idea")
        << Trigger([](Scene& s) {
               s.select({s.x, s.a, s.z});
               s.view->aiMarkIdeas(QStringLiteral("important"), 3, false);
           })
        << QStringList{QStringLiteral("Please can you tell me which of the following subjects is important in the "
                                      "context of C: \"1. 'X'\" \"2. 'Z'\" and as answer only return a JSON document "
                                      "which contains an array called subjects which only contains the indices of the "
                                      "subjects."),
                       QStringLiteral("Please can you tell me which of the following subjects is important in the "
                                      "context of A: \"1. 'A'\" and as answer only return a JSON document which "
                                      "contains an array called subjects which only contains the indices of the "
                                      "subjects.")}
        << "docId,ideaIds,ideastatusmarker,layer,theme";
    // With the subtree flag set, selecting C alone yields four subjects. C itself takes number 1,
    // so its children start at 2; the answer tests count on this.
    QTest::newRow("mark ideas with the subtree: the central idea first")
        << Trigger([](Scene& s) {
               s.select({s.c});
               s.view->aiMarkIdeas(QStringLiteral("sad"), 0, true);
           })
        << QStringList{QStringLiteral("Please can you tell me which of the following subjects is sad in the context "
                                      "of C: \"1. 'C'\" \"2. 'X'\" \"3. 'Y'\" \"4. 'Z'\" and as answer only return a "
                                      "JSON document which contains an array called subjects which only contains the "
                                      "indices of the subjects.")}
        << "docId,ideaIds,ideastatusmarker,layer,theme";
    // X has no body text, so nothing stands between the colon and the closing sentence. The
    // command still sends its request.
    QTest::newRow("summary of an idea without body")
        << Trigger([](Scene& s) {
               s.select({s.x});
               s.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
           })
        << QStringList{QStringLiteral("Please can you summarize the following text in a single sentence by relevance "
                                      "in the context of X: and as answer only return a JSON document which contains "
                                      "a single object with the variable 'summary' containing the summary.")}
        << "docId,ideaId,theme";
    // This command needs no selection and puts the user's text at the very end, after the
    // instructions.
    QTest::newRow("structured text")
        << Trigger([](Scene& s) { s.view->aiGenerateMapFromStructuredText(QStringLiteral("Some text")); })
        << QStringList{QStringLiteral(
               "I have here a structured text document with titles, sections and subsections that I need to split "
               "into local units, called ideas, each expressing a single idea allowing for nested ideas, the smallest "
               "unit should be a section of the text. The resulting document needs to be in JSON format containing "
               "the logical units with variables for the title called 'title', the original text of the idea "
               "converted into simple html with numbers removed called 'idea' and nested ideas called 'ideas', and I "
               "need your answer to be a valid JSON document, (please do not add a note). Here is the text document: "
               "Some text")}
        << "list3";
}

void TestMapAI::prompts()
{
    QFETCH(Trigger, trigger);
    QFETCH(QStringList, expected);
    QFETCH(QString, form);
    // Built inside the test function and not with the table, since the rows only describe actions
    // and a new map is needed for each of them.
    Scene scene;
    trigger(scene);
    // Compares whole lists, so a missing, extra or reordered request fails as well as a changed
    // word.
    QCOMPARE(m_ai->prompts(), expected);
    const QUuid documentId = scene.document->uuid();
    for (int i = 0; i < m_ai->count(); ++i) {
        const QVariant context = m_ai->context(i);
        // The digit behind "list" is the expected length: for "list3" the part from position 4 is
        // "3".
        if (form.startsWith(QLatin1String("list"))) {
            const QVariantList list = context.toList();
            // The type is checked besides the content, because the answer handling has to tell the
            // list form from the map form.
            QCOMPARE(context.typeId(), QMetaType::QVariantList);
            QCOMPARE(list.size(), form.mid(4).toInt());
            // A list starts with the document's id and an int and ends with the prompt itself. The
            // other entries are not looked at here.
            QCOMPARE(list.at(0).toUuid(), documentId);
            QCOMPARE(list.at(1).typeId(), QMetaType::Int);
            QCOMPARE(list.last().toString(), expected.at(i));
        } else {
            QCOMPARE(context.typeId(), QMetaType::QVariantMap);
            QStringList keys = context.toMap().keys();
            keys.sort();
            // Compares the full set of keys, so both a dropped and an added key are noticed.
            QCOMPARE(keys.join(QLatin1Char(',')), form);
            // In both forms the context names the document, by which a late answer is matched to
            // the map it was asked for.
            QCOMPARE(context.toMap().value(QStringLiteral("docId")).toUuid(), documentId);
        }
    }
}

void TestMapAI::answers_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("expected");
    // Empty: the answer makes no undo step worth naming.
    QTest::addColumn<QString>("step");

    // These triggers put a selection in place and send the request; the rows below combine them
    // with different replies. In each row the reply goes to request 0.
    const Trigger free = [](Scene& s) {
        s.select({s.a});
        s.view->aiFreeBrainstorm();
    };
    // Passes true to ask for link titles, so a 'connection' in the reply has a link to be written
    // on.
    const Trigger focusedOnX = [](Scene& s) {
        s.select({s.x});
        s.view->aiFocusedBrainstorm(true);
    };
    const Trigger split = [](Scene& s) { s.view->aiGenerateMapFromUnstructuredText(QStringLiteral("text")); };
    // A, B and D become the subjects 1, 2 and 3 in this order; the indices in the replies below
    // are to be read that way.
    const Trigger group = [](Scene& s) {
        s.select({s.a, s.b, s.d});
        s.view->aiGroupIdeas();
    };
    // The subjects are the children of C: X is 1, Y is 2 and Z is 3.
    const Trigger subgroups = [](Scene& s) {
        s.select({s.c});
        s.view->aiInsertSubgroupIdeas();
    };
    const Trigger reorder = [](Scene& s) {
        s.select({s.c});
        s.view->aiReorderIdeas(QStringLiteral("urgency"));
    };
    // Gives the three links a known width of 3 first, so an entry that is passed over shows as an
    // unchanged 3. The steps this makes are cleared before the request goes out.
    const Trigger strengths = [](Scene& s) {
        for (IdeaNode* child : {s.x, s.y, s.z})
            s.linkOf(s.c, child)->setLineWidth(3);
        s.document->clearUndoStack();
        s.select({s.c});
        s.view->aiFindLinkStrengths(QString(), false);
    };
    const Trigger titleOfX = [](Scene& s) {
        s.select({s.linkOf(s.c, s.x)});
        s.view->aiFindLinkTitles(QStringLiteral("causes"), false);
    };
    // The subtree of C is asked about, so C is subject 1 and X, Y and Z are 2, 3 and 4. The marker
    // to set is 5.
    const Trigger mark = [](Scene& s) {
        s.select({s.c});
        s.view->aiMarkIdeas(QStringLiteral("important"), 5, true);
    };
    // The old tip is there so that a cleared tip can be told from one that was not touched.
    const Trigger summarize = [](Scene& s) {
        s.x->setTip(QStringLiteral("old tip"));
        s.document->clearUndoStack();
        s.select({s.x});
        s.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    };
    const QString before = QStringLiteral("A B C(X Y Z) D");

    // A plain array is accepted without the 'items' wrapper that the prompt asks for. The new
    // ideas stand free beside the others.
    QTest::newRow("free: bare array") << free
                                      << QByteArray(R"([{"title":"N1","description":"d"},{"title":"N2","description":"e"}])")
                                      << Probe(treesProbe) << "A B C(X Y Z) D N1 N2" << "AI free brainstorm";
    QTest::newRow("free: topics before items")
        << free << QByteArray(R"({"items":[{"title":"I","description":"d"}],"topics":[{"title":"T","description":"d"}]})")
        << Probe(treesProbe) << "A B C(X Y Z) D T" << "AI free brainstorm";
    // A free brainstorm has no single asking idea to link to, so the 'connection' has no effect.
    QTest::newRow("free: a connection makes no link")
        << free << QByteArray(R"({"items":[{"title":"N","description":"d","connection":"is"}]})") << Probe(treesProbe)
        << "A B C(X Y Z) D N" << "AI free brainstorm";
    // An entry needs a description as well as a title, and the number 5 is not an object. Both are
    // passed over, the map stays as it was, and no step is expected.
    QTest::newRow("free: titles only create nothing")
        << free << QByteArray(R"({"items":[{"title":"N"},5]})") << Probe(treesProbe) << before << "";
    // The ideas hang below X, which asked. N1 brings a connection and gets a titled link; N2 has
    // none and its link stays untitled.
    QTest::newRow("focused: linked below the asking idea with link titles")
        << focusedOnX
        << QByteArray(R"({"items":[{"title":"N1","description":"d","connection":"has"},{"title":"N2","description":"e"}]})")
        << Probe(treesProbe) << "A B C(X(N1:has N2) Y Z) D" << "AI focused brainstorm";
    // The nesting of the units becomes the nesting of ideas. The third unit has no title, and it
    // is left out together with the child "lost" below it.
    QTest::newRow("split: object with nested units")
        << split
        << QByteArray(R"({"title":"T","idea":"<b>body</b>","ideas":[{"title":"U1","ideas":[{"title":"U11"}]},)"
                      R"({"title":"U2","ideas":[{"title":"U21"}]},{"ideas":[{"title":"lost"}]}]})")
        << Probe(treesProbe) << "A B C(X Y Z) D T(U1(U11) U2(U21))" << "split text";
    // An array has no top unit, so an untitled idea is made to hold the units. A title that is
    // present but empty still makes an idea, unlike a missing title in the row above.
    QTest::newRow("split: array of units below an untitled idea")
        << split << QByteArray(R"([{"title":"U1"},{"title":""},{"title":"U3"}])") << Probe(treesProbe)
        << "A B C(X Y Z) D _(U1 U3 _)" << "split text";
    // The reply breaks off after an opening brace. It cannot be parsed, so nothing is made from
    // it.
    QTest::newRow("split: not JSON creates nothing") << split << QByteArray("Here you go: {") << Probe(treesProbe)
                                                     << before << "";
    // Indices count from 1: 1 is A and 3 is D. Both move below the new idea G, and B stays free.
    QTest::newRow("group: subjects 1 and 3")
        << group << QByteArray(R"({"groups":[{"name":"G","subjects":[{"index":1},{"index":3}]}]})") << Probe(treesProbe)
        << "B C(X Y Z) G(A D)" << "group ideas";
    // There is no subject 0 or 4, and "2" is a text and not a number, so G finds no member and is
    // not made. H finds B and is.
    QTest::newRow("group: no subject found, no group idea")
        << group << QByteArray(R"({"groups":[{"name":"G","subjects":[{"index":0},{"index":4},{"index":"2"}]},)"
                               R"({"name":"H","subjects":[{"index":2}]}]})")
        << Probe(treesProbe) << "A C(X Y Z) D H(B)" << "group ideas";
    // The group G comes between C and its members X and Y. Z is in no group and stays directly
    // below C.
    QTest::newRow("sub-groups: two of three children")
        << subgroups << QByteArray(R"({"groups":[{"name":"G","subjects":[{"index":1},{"index":2}]}]})")
        << Probe(treesProbe) << "A B C(G(X Y) Z) D" << "insert sub-group ideas";
    // X goes to G, so H can only take Z from its pair. K names nothing but X, is left without a
    // member and is not made. A child thus ends up in the first group that names it.
    QTest::newRow("sub-groups: a subject moved by an earlier group is passed over")
        << subgroups
        << QByteArray(R"({"groups":[{"name":"G","subjects":[{"index":1}]},{"name":"H","subjects":[{"index":1},)"
                      R"({"index":3}]},{"name":"K","subjects":[{"index":1}]}]})")
        << Probe(treesProbe) << "A B C(G(X) H(Z) Y) D" << "insert sub-group ideas";
    // The position in the list is the new priority, counted from 0: Z is named first and gets 0, X
    // gets 1, Y gets 2. Written in the order X, Y, Z that is "1 2 0".
    QTest::newRow("reorder: 3 1 2") << reorder << QByteArray(R"({"subjects":[3,1,2]})") << Probe(prioritiesProbe)
                                    << "1 2 0" << "Reorder ideas by 'urgency'";
    // There is no subject 4, but its place is used up: Z gets 0, the 4 stands for 1, and Y gets 2.
    // X is not named and keeps the 7 it was given before.
    QTest::newRow("reorder: a gap for 4, X keeps its priority")
        << Trigger([](Scene& s) {
               s.x->setPriority(0, 7);
               s.document->clearUndoStack();
               s.select({s.c});
               s.view->aiReorderIdeas(QStringLiteral("urgency"));
           })
        << QByteArray(R"({"subjects":[3,4,2]})") << Probe(prioritiesProbe) << "7 2 0" << "Reorder ideas by 'urgency'";
    // One entry passes: pair 2 with 7. The others fail on a strength of 0 or 10, a strength given
    // as text, a huge number, a missing pair, or a pair 4 where there are three links.
    QTest::newRow("strengths: only 1 to 9")
        << strengths
        << QByteArray(R"({"strengths":[{"pair":2,"strength":7},{"pair":1,"strength":0},{"pair":1,"strength":10},)"
                      R"({"pair":3,"strength":"7"},{"pair":3,"strength":2000000000},{"strength":5},{"pair":4,"strength":3}]})")
        << Probe(widthsProbe) << "3 7 3" << "determine strength of association";
    // The text is set as the title of the selected link from C to X; the other links stay
    // untitled.
    QTest::newRow("link title: text") << titleOfX << QByteArray(R"({"relationship":"leads to"})")
                                      << Probe(treesProbe) << "A B C(X:leads to Y Z) D" << "find link titles";
    // Subjects 2 and 4 are X and Z. The 0 and the 5 lie outside the four subjects and "3" is a
    // text, so Y stays unmarked.
    QTest::newRow("mark: 2 and 4 of the subtree")
        << mark << QByteArray(R"({"subjects":[2,4,0,5,"3"]})") << Probe(statusesProbe) << "5 0 5"
        << "Mark ideas which are 'important' as '%1'";
    QTest::newRow("summary: text") << summarize << QByteArray(R"({"summary":"In short."})") << Probe(tipProbe)
                                   << "In short." << "Summarize ideas using theme 'relevance'";
    // A summary that is no text is read as an empty one. It still replaces the old tip, and this
    // is recorded as a normal step.
    QTest::newRow("summary: a number clears the tip")
        << summarize << QByteArray(R"({"summary":5})") << Probe(tipProbe) << "" << "Summarize ideas using theme 'relevance'";
}

void TestMapAI::answers()
{
    QFETCH(Trigger, trigger);
    QFETCH(QByteArray, reply);
    QFETCH(Probe, probe);
    QFETCH(QString, expected);
    QFETCH(QString, step);
    // The rows cannot hold the marker's display name directly, so it is filled in here. The 5 has
    // to match the marker passed by the mark trigger.
    if (step.contains(QLatin1String("%1")))
        step = step.arg(Orbel::Global::Enums::ideaStatusMarkerDisplayName(5));
    Scene scene;
    trigger(scene);
    // A trigger may send more than one request; this test answers the first and leaves any others
    // open.
    QVERIFY(m_ai->count() >= 1);
    // Taken after the trigger, because some triggers change the map before they ask. The undo
    // below must return to this state and not to the bare scene.
    const QString before = probe(scene);
    const QSet<QUuid> idsBefore = scene.childIds();
    DocumentUndoStack* stack = scene.document->undoStack();
    const bool couldUndo = stack->canUndo();
    deliver(*m_ai, 0, reply);
    QCOMPARE(probe(scene), expected);
    // Rows without a step expect an unchanged map, so there is nothing to undo or redo.
    if (step.isEmpty())
        return;
    QCOMPARE(stack->undoText(), step);
    const QSet<QUuid> idsAfter = scene.childIds();
    // A single undo must bring back the text and the full set of node ids. An answer that was
    // spread over several steps would leave some of its nodes behind.
    stack->undo();
    QCOMPARE(probe(scene), before);
    QCOMPARE(scene.childIds(), idsBefore);
    // With a history that was empty before the answer, this shows that the answer added exactly
    // one step.
    QCOMPARE(stack->canUndo(), couldUndo);
    stack->redo();
    QCOMPARE(probe(scene), expected);
    // Comparing ids after the redo makes sure the same nodes return. Nodes made anew would look
    // equal in the trees but break references to the earlier ones.
    QCOMPARE(scene.childIds(), idsAfter);
}

// Each new idea is placed after the one before stands in the scene.
void TestMapAI::twentyIdeasOfOneAnswerStandApart()
{
    Scene scene;
    scene.select({scene.a});
    scene.view->aiFreeBrainstorm();
    QJsonArray items;
    // Twenty entries for one spot beside A make it plain if the search for a free place does not
    // see ideas added moments before.
    for (int i = 0; i < 20; ++i)
        items.append(QJsonObject{{"title", QStringLiteral("N%1").arg(i)}, {"description", "d"}});
    deliver(*m_ai, 0, QJsonDocument(items).toJson());
    // Positions are rounded to whole units and kept in a set, so two ideas on the same spot count
    // once and the size falls below 20.
    QSet<QPair<int, int>> spots;
    int made = 0;
    for (IdeaNode* idea : scene.ideas()) {
        // None of the scene's own titles starts with N, so the letter picks out the new ideas.
        if (!idea->title().startsWith(QLatin1Char('N')))
            continue;
        ++made;
        QVERIFY(idea->isCentral(0));
        spots.insert({qRound(idea->position(0).x), qRound(idea->position(0).y)});
    }
    // The number of ideas is checked first; with fewer ideas made, the count of places alone would
    // not say which part went wrong.
    QCOMPARE(made, 20);
    QCOMPARE(spots.size(), 20);
}

void TestMapAI::answerForAnotherDocumentIsDropped()
{
    Scene scene;
    scene.select({scene.x});
    // The summary sends its context as a map and the brainstorm below sends a list, so the check
    // of the document is tried for both forms.
    scene.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    scene.view->aiFocusedBrainstorm(false);
    // The view shows another document by the time the answers come.
    scene.document->setUuid(QUuid::createUuid());
    deliver(*m_ai, 0, QByteArray(R"({"summary":"S"})"));
    // The second answer concerns a request that would have linked a new idea below X, so the trees
    // are compared as well as the tip.
    deliver(*m_ai, 1, QByteArray(R"([{"title":"N","description":"d"}])"));
    QCOMPARE(scene.x->tip(), QString());
    QCOMPARE(scene.trees(), QStringLiteral("A B C(X Y Z) D"));
    QVERIFY(!scene.document->undoStack()->canUndo());
}

void TestMapAI::deletedTargetIsSkipped()
{
    Scene scene;
    scene.select({scene.c});
    scene.view->aiMarkIdeas(QStringLiteral("important"), 2, true);
    // The idea goes away while the request is under way. Its id is still in the request's list of
    // subjects, as number 3.
    deleteIdea(scene.y);
    // The node is gone and the pointer must not be used again. For the same reason the checks
    // below read x and z directly instead of going through statusesProbe.
    scene.y = nullptr;
    // Starts listening after the request was sent, so that only messages caused by the answer are
    // counted.
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    deliver(*m_ai, 0, QByteArray(R"({"subjects":[2,3,4]})"));
    // The numbering is not shifted by the deletion: 2 is still X and 4 is still Z, and both
    // receive the marker.
    QCOMPARE(scene.x->status(), 2);
    QCOMPARE(scene.z->status(), 2);
    // An idea the user has deleted is passed over in silence, in contrast to a locked one, which
    // is named in a message.
    QCOMPARE(messages.count(), 0);
}

void TestMapAI::errorsAreReported()
{
    Scene scene;
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    scene.select({scene.x});
    // The cloud goes away between the dialog and the send.
    m_ai->setAvailable(false);
    // Called with its arguments the command sends at once and opens no dialog, so the service is
    // first needed at the moment of sending.
    scene.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    // The message is there without waiting for the event loop, because the refusal is reported
    // inside the call.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toInt(), 2048);
    QCOMPARE(messages.at(0).at(1).toString(), QStringLiteral("Error 9300 received when executing AI command."));
    m_ai->setAvailable(true);
    scene.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    // The request has to be held before it fails, since its disappearance is what the wait below
    // looks for.
    QPointer<AIRequest> request = m_ai->sent(0).request;
    // Here the request was accepted and fails later. The message has the same form and carries the
    // number reported by the service.
    m_ai->fail(0, 203);
    QTRY_VERIFY(!request);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(1).at(1).toString(), QStringLiteral("Error 203 received when executing AI command."));
    // Neither kind of failure may touch the tip or leave a step.
    QCOMPARE(scene.x->tip(), QString());
    QVERIFY(!scene.document->undoStack()->canUndo());
}

void TestMapAI::unusableCloudOpensNoDialog()
{
    Scene scene;
    m_ai->setAvailable(false);
    // These messages are signalled by the service and not by the view, so the spy listens there.
    QSignalSpy logged(AIService::Instance(), &AIService::logMessage);
    scene.select({scene.linkOf(scene.c, scene.x)});
    // Dialogs are children of the view. Counting them before the calls keeps the check independent
    // of dialogs the view may already have.
    const int dialogsBefore = static_cast<int>(scene.view->findChildren<QDialog*>().size());
    // The forms without arguments are the ones that would ask the user first. They must find out
    // beforehand that the service is unusable, so nobody fills in a dialog for nothing.
    scene.view->aiFindLinkTitles();
    scene.view->aiMarkIdeas();
    scene.view->aiReorderIdeas();
    QCOMPARE(logged.count(), 3);
    QCOMPARE(logged.at(0).at(1).toString(), QStringLiteral("Cannot find link titles, cannot talk to AI cloud"));
    QCOMPARE(scene.view->findChildren<QDialog*>().size(), dialogsBefore);

    // Available: the dialog opens window-modal over the canvas view, with
    // the subtree box set for central ideas only.
    m_ai->setAvailable(true);
    scene.select({scene.c});
    scene.view->aiMarkIdeas();
    const QList<QDialog*> dialogs = scene.view->findChildren<QDialog*>();
    QCOMPARE(dialogs.size(), dialogsBefore + 1);
    QDialog* dialog = dialogs.last();
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // The dialog deletes itself on closing, so a guarded pointer is needed to notice it; the plain
    // one would dangle.
    QPointer<QDialog> guard = dialog;
    // Accepting with the preset values sends the request, without a click on any control.
    dialog->accept();
    QTRY_VERIFY(!guard);
    QCOMPARE(m_ai->count(), 1);
    // The prompt numbers Z as subject 4, which takes C, X, Y and Z together. This shows that the
    // subtree box was set: without it C would be the single subject.
    QVERIFY(m_ai->prompt(0).contains(QStringLiteral("\"4. 'Z'\"")));
}

void TestMapAI::capsAreReported()
{
    Scene scene;
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    // More requests than allowed: none is sent.
    QList<Node*> many;
    // One idea more than the limit of 100, as the focused brainstorm needs a request for each.
    for (int i = 0; i < 101; ++i)
        many << MapWindowFixture::addIdea(scene.document, QStringLiteral("M%1").arg(i), 2000 + 10 * i, 0);
    scene.select(many);
    scene.view->aiFocusedBrainstorm(false);
    // The command is refused as a whole. Sending the first 100 would leave the user guessing which
    // ideas were covered.
    QCOMPARE(m_ai->count(), 0);
    QCOMPARE(messages.last().at(1).toString(), QStringLiteral("Select at most 100 ideas or links for this AI command."));

    // More items than allowed: the first 200 are made, and the user is told.
    scene.select({scene.a});
    scene.view->aiFreeBrainstorm();
    QJsonArray items;
    for (int i = 0; i < 250; ++i)
        items.append(QJsonObject{{"title", QStringLiteral("N%1").arg(i)}, {"description", "d"}});
    // The 101 ideas from the first half are still in the map, so the result is measured as a
    // difference.
    const int ideasBefore = static_cast<int>(scene.ideas().size());
    deliver(*m_ai, 0, QJsonDocument(items).toJson());
    QCOMPARE(scene.ideas().size(), ideasBefore + 200);
    // Entries are counted from N0, so N199 is the last one within the limit and N200 the first one
    // beyond it.
    QVERIFY(scene.byTitle(QStringLiteral("N199")));
    QVERIFY(!scene.byTitle(QStringLiteral("N200")));
    QCOMPARE(messages.last().at(1).toString(),
             QStringLiteral("The AI answer held more than 200 entries, only the first 200 were used."));
}

void TestMapAI::preconditionsAreReported_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("message");

    // The selection is not empty but has no idea in it. This does not fall back to the whole map
    // as an empty selection does.
    QTest::newRow("free brainstorm on links only")
        << Trigger([](Scene& s) {
               s.select({s.linkOf(s.c, s.x)});
               s.view->aiFreeBrainstorm();
           })
        << "Cannot brainstorm on empty ;-)";
    // X has a parent and does not count as central, which leaves A alone, and one idea cannot be
    // grouped.
    QTest::newRow("group ideas with one central idea")
        << Trigger([](Scene& s) {
               s.select({s.a, s.x});
               s.view->aiGroupIdeas();
           })
        << "Please select 2 or more central ideas or ideas that are not already connected.";
    QTest::newRow("sub-groups of a central idea without children")
        << Trigger([](Scene& s) {
               s.select({s.a});
               s.view->aiInsertSubgroupIdeas();
           })
        << "Please select a single central idea that has other ideas connected to it.";
    // A is given a child first, so both A and C would qualify. The command does not choose between
    // them and asks for a single one.
    QTest::newRow("sub-groups of two central ideas with children")
        << Trigger([](Scene& s) {
               s.link(s.a, s.b);
               s.select({s.a, s.c});
               s.view->aiInsertSubgroupIdeas();
           })
        << "Please select a single central idea that has other ideas connected to it.";
    // D is first in the selection and has no neighbours. C behind it has children but does not
    // step in; selected first, it would be accepted.
    QTest::newRow("reorder around an idea alone")
        << Trigger([](Scene& s) {
               s.select({s.d, s.c});
               s.view->aiReorderIdeas(QStringLiteral("urgency"));
           })
        << "Please select a single idea that has other ideas connected to it.";
    // The form without arguments would open a dialog. The service is available here, so it is the
    // empty selection that has to stop it.
    QTest::newRow("link titles with nothing selected")
        << Trigger([](Scene& s) {
               s.layers->clearSelection();
               s.view->aiFindLinkTitles();
           })
        << "Must select at least one idea or link";
    // A has no links at all, and X has just the link coming from its parent, which is not taken as
    // a link of X.
    QTest::newRow("link strengths without links")
        << Trigger([](Scene& s) {
               s.select({s.a, s.x});
               s.view->aiFindLinkStrengths(QString(), false);
           })
        << "Please select links for which the titles need to be found.";
}

void TestMapAI::preconditionsAreReported()
{
    QFETCH(Trigger, trigger);
    QFETCH(QString, message);
    Scene scene;
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    trigger(scene);
    // A command that cannot run must not have sent anything before it noticed.
    QCOMPARE(m_ai->count(), 0);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toInt(), 2048);
    QCOMPARE(messages.at(0).at(1).toString(), message);
    // The check of the selection comes before any dialog, so the user learns of the problem
    // straight away.
    QVERIFY(scene.view->findChildren<QDialog*>().isEmpty());
}

// The dialogs start with the choices the commands offer, and their texts
// go into the prompts cut to 1,000 characters.
void TestMapAI::dialogsOfferTheirChoices()
{
    Scene scene;
    scene.select({scene.c});
    scene.view->aiFindLinkTitles();
    auto* links = scene.view->findChild<Orbel::MMView::AIQualifyLinksDialog*>();
    QVERIFY(links);
    QCOMPARE(links->windowTitle(), QStringLiteral("Find Link Titles"));
    QCOMPARE(links->windowModality(), Qt::WindowModal);
    QCOMPARE(links->themeCB->count(), 52);
    QCOMPARE(links->themeCB->currentText(), QStringLiteral("causes"));
    // The box starts set because the selected C is central; further down it starts cleared for X,
    // which has a parent.
    QVERIFY(links->useSubtreeIdeasCB->isChecked());
    // The text is 500 characters longer than the limit, so a missing cut would show in the prompt.
    links->themeCB->setEditText(QString(1500, QLatin1Char('t')));
    links->useSubtreeIdeasCB->setChecked(false);
    QPointer<QDialog> guard = links;
    links->accept();
    QTRY_VERIFY(!guard);
    // C has three direct links, and without the subtree these are still asked about, one request
    // each.
    QCOMPARE(m_ai->count(), 3);
    // The neighbours " C " and " X " frame the theme, so the match needs exactly 1000 letters: a
    // longer or shorter run would not fit between them.
    QVERIFY(m_ai->prompt(0).contains(QStringLiteral(" C %1 X ").arg(QString(1000, QLatin1Char('t')))));

    scene.select({scene.x});
    scene.view->aiSummarizeIdeas();
    auto* summary = scene.view->findChild<Orbel::MMView::AISummarizeIdeasDialog*>();
    QVERIFY(summary);
    QCOMPARE(summary->themeCB->currentText(), QStringLiteral("relevance"));
    QVERIFY(!summary->useSubtreeIdeasCB->isChecked());
    // There is no wait for the deletion here. The next lookup is for another dialog class and
    // cannot find this one by mistake.
    summary->reject();

    scene.view->aiReorderIdeas();
    auto* criteria = scene.view->findChild<QInputDialog*>();
    QVERIFY(criteria);
    QCOMPARE(criteria->windowTitle(), QStringLiteral("Re-Prioritise Ideas"));
    QCOMPARE(criteria->comboBoxItems().size(), 4);
    // The four offered criteria are suggestions; the user may type another one.
    QVERIFY(criteria->isComboBoxEditable());
    guard = criteria;
    criteria->reject();
    // This wait is needed: the next dialog is a QInputDialog as well, and a lookup by type could
    // otherwise return the old one.
    QTRY_VERIFY(!guard);

    scene.view->aiGenerateMapFromUnstructuredText();
    auto* text = scene.view->findChild<QInputDialog*>();
    QVERIFY(text);
    QCOMPARE(text->windowTitle(), QStringLiteral("Generate Ideamap from Unstructured Text"));
    QVERIFY(text->testOption(QInputDialog::UsePlainTextEditForTextInput));
    text->setTextValue(QStringLiteral("My notes"));
    text->accept();
    // Three link requests and this one make four, so the two rejected dialogs sent nothing.
    QCOMPARE(m_ai->count(), 4);
    // The beginning tells the unstructured template from the structured one, which speaks of "a
    // structured text document".
    QVERIFY(m_ai->prompt(3).startsWith(QStringLiteral("I have here a text document that I need to split")));
    QVERIFY(m_ai->prompt(3).endsWith(QStringLiteral("Here is the text document: My notes")));
}

// Rich text from the service shows no picture of the user's files and runs
// nothing.
void TestMapAI::splitBodiesAreSafeRichText()
{
    Scene scene;
    scene.view->aiGenerateMapFromStructuredText(QStringLiteral("text"));
    // The reply mixes harmless text with an event handler, a picture from a local file and a
    // script element, all in the body of one unit.
    deliver(*m_ai, 0,
            QByteArray(R"({"title":"T","idea":"<p onclick=\"steal()\">x<img src=\"file:///etc/passwd\">)"
                       R"(<script>steal()</script></p>","ideas":[{"title":"U","idea":"plain"}]})"));
    IdeaNode* top = scene.byTitle(QStringLiteral("T"));
    QVERIFY(top);
    // The letter x has to survive. Dropping the whole body would satisfy the two checks below but
    // lose the user's text.
    QVERIFY(top->text().contains(QLatin1Char('x')));
    QVERIFY(!top->text().contains(QLatin1String("<img"), Qt::CaseInsensitive));
    // The word occurs both in the handler attribute and in the script, so one search covers the
    // removal of both.
    QVERIFY(!top->text().contains(QLatin1String("steal")));
    IdeaNode* unit = scene.byTitle(QStringLiteral("U"));
    QVERIFY(unit);
    // The body is compared as plain text and trimmed, because storing it as rich text may add line
    // breaks around it.
    QCOMPARE(unit->plainText().trimmed(), QStringLiteral("plain"));
}

void TestMapAI::readOnlyAndForeignLockChangeNothing()
{
    Scene scene;
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    scene.select({scene.x});
    // The same question is asked twice, so that there is one open request for each of the two
    // situations below.
    scene.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    scene.view->aiSummarizeIdeas(QStringLiteral("relevance"), false);
    // The view turns read-only after the requests went out. The check therefore has to happen when
    // the answer arrives, not just when the command starts.
    scene.view->setReadOnly(true);
    deliver(*m_ai, 0, QByteArray(R"({"summary":"S"})"));
    QCOMPARE(scene.x->tip(), QString());
    // The user gets a message that the answer was not used, exactly one for each.
    QCOMPARE(messages.count(), 1);
    // Read-only mode is lifted first, so the second refusal can come from the lock alone.
    scene.view->setReadOnly(false);
    // Locks the document under a key that does not belong to the view, as if someone else were
    // editing it.
    QVERIFY(scene.document->lockWithKey(QStringLiteral("another holder")));
    deliver(*m_ai, 1, QByteArray(R"({"summary":"S"})"));
    QCOMPARE(scene.x->tip(), QString());
    QCOMPARE(messages.count(), 2);
    // Being refused must not leave an empty step behind in either case.
    QVERIFY(!scene.document->undoStack()->canUndo());
}

void TestMapAI::lockedTargetsAreSkippedAndNamed()
{
    Scene scene;
    // The lock is set before the request, and Y is still listed as subject 3. Setting it may count
    // as an edit, so the history is cleared afterwards.
    scene.y->setLocked(true);
    scene.document->clearUndoStack();
    QSignalSpy messages(scene.view, &MindmapViewImpl::logMessage);
    scene.select({scene.c});
    scene.view->aiMarkIdeas(QStringLiteral("important"), 4, true);
    deliver(*m_ai, 0, QByteArray(R"({"subjects":[2,3]})"));
    // X is marked with 4. Y was named but is locked and keeps 0, and Z was not named in the
    // answer.
    QCOMPARE(statusesProbe(scene), QStringLiteral("4 0 0"));
    QCOMPARE(messages.count(), 1);
    // One message names the locked idea by its title, so the user knows which one to unlock.
    QVERIFY(messages.at(0).at(1).toString().contains(QLatin1String("Y")));
}

void TestMapAI::refreshStates_data()
{
    QTest::addColumn<Trigger>("select");
    QTest::addColumn<bool>("withView");
    QTest::addColumn<bool>("locked");
    // Enabled: free, focused, titles, group, subgroups, reorder, mark, summarize.
    QTest::addColumn<QString>("expected");

    const Trigger none = [](Scene& s) { s.layers->clearSelection(); };
    // Without a view there is no selection to judge by, and the actions stay enabled unless the
    // document is locked.
    QTest::newRow("no view") << none << false << false << "11111111";
    QTest::newRow("no view, locked") << none << false << true << "00000000";
    // The free brainstorm remains, because it takes the whole map when nothing is selected.
    QTest::newRow("nothing selected") << none << true << false << "10000000";
    // Grouping is the one that is off, since it needs at least two central ideas. The digit for
    // sub-groups is on although X is not central.
    QTest::newRow("one idea") << Trigger([](Scene& s) { s.select({s.x}); }) << true << false << "11101111";
    // Grouping becomes possible, while sub-groups and reordering, which work on a single idea, go
    // off.
    QTest::newRow("two central ideas")
        << Trigger([](Scene& s) { s.select({s.a, s.b}); }) << true << false << "11110011";
    // The two central ideas would allow grouping, but the selected link switches it off.
    QTest::newRow("central ideas and a link")
        << Trigger([](Scene& s) { s.select({s.a, s.b, s.linkOf(s.c, s.x)}); }) << true << false << "11100011";
    // Free brainstorm stays on although the command then answers with a message. Link titles is
    // the other one that works from a link.
    QTest::newRow("a link only")
        << Trigger([](Scene& s) { s.select({s.linkOf(s.c, s.x)}); }) << true << false << "10100000";
    // The selection is that of the third row with a view, which gave seven enabled actions; the
    // lock overrides it.
    QTest::newRow("one idea, another holder's lock")
        << Trigger([](Scene& s) { s.select({s.x}); }) << true << true << "00000000";
}

void TestMapAI::refreshStates()
{
    QFETCH(Trigger, select);
    QFETCH(bool, withView);
    QFETCH(bool, locked);
    QFETCH(QString, expected);
    Scene scene;
    // Here the trigger sets up the selection and sends nothing.
    select(scene);
    Orbel::MMView::MindmapViewManagerUI* ui = scene.window->container()->mindmapViewManager()->ui();
    // Calls the refresh directly and hands in view and lock as arguments, so no document needs to
    // be locked. The actions are read before the event loop runs again, so a delayed refresh by
    // the manager cannot come in between.
    Orbel::MMView::refreshAIStates(ui, withView ? scene.view : nullptr, locked);
    // The order has to match the digits of the expected column, since the text is compared
    // position by position.
    const QList<QAction*> actions{ui->aiFreeBrainstormAction, ui->aiFocusedBrainstormAction,
                                  ui->aiFindLinkTitlesAction,  ui->aiGroupIdeasAction,
                                  ui->aiInsertSubgroupIdeasAction, ui->aiReorderIdeasAction,
                                  ui->aiMarkIdeasAction,       ui->aiSummarizeIdeasAction};
    QString states;
    for (QAction* action : actions) {
        // Ends the test on a missing action before the next line would use the null pointer.
        QVERIFY(action);
        states += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    // The states are gathered into one text, so a failure shows the whole pattern at once.
    QCOMPARE(states, expected);
    // The variants follow their pairs.
    QCOMPARE(ui->aiFocusedBrainstormWithLinkTitlesAction->isEnabled(), ui->aiFocusedBrainstormAction->isEnabled());
    // Strengths and titles of links share their condition, so they are compared with each other
    // instead of taking a digit of their own.
    QCOMPARE(ui->aiFindLinkStrengthsAction->isEnabled(), ui->aiFindLinkTitlesAction->isEnabled());
    QCOMPARE(ui->aiGenerateMapFromUnstructuredTextAction->isEnabled(), ui->aiFreeBrainstormAction->isEnabled());
}

ORBEL_TEST_MAIN(TestMapAI)
#include "tst_mapai.moc"
