// The map's editing commands in their frame, called as the managers call
// them: one undo step with the command's name, locked items skipped and
// named once, the style default with nothing selected, undo and redo; and
// the guard that keeps every one of them from a view that refuses edits.
#include "app/base/container.h"
#include "core/util/singleton.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/docguard.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariant>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;

namespace {

using Command = std::function<void(MindmapView*)>;
// A value of an item the command changes.
using Probe = std::function<QVariant(DrawableNode*)>;
// A value of the style.
using StyleProbe = std::function<QVariant(const IdeaMapStyle*)>;

// Reads a value through the idea getter, or gives an invalid QVariant when the node is not an
// idea. frame() probes the locked idea and the locked link with the same probe, so for the link
// both readings are invalid and compare equal.
QVariant ideaValue(DrawableNode* node, const std::function<QVariant(IdeaNode*)>& read)
{
    IdeaNode* idea = ideaNodeCast(node);
    return idea ? read(idea) : QVariant();
}

// The counterpart for links: an idea gives an invalid QVariant, so a link probe can be run over
// the locked idea too without a cast at the call.
QVariant linkValue(DrawableNode* node, const std::function<QVariant(LinkNode*)>& read)
{
    LinkNode* link = linkNodeCast(node);
    return link ? read(link) : QVariant();
}

// Held as a QColor, not as Qt::red, so that the expected variants carry the same type as the
// colours read back from nodes and style.
const QColor red(Qt::red);

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name ending in
// _data. init() and cleanup() run around every data row, so no row sees the document, selection or
// undo history of the row before it.
class TestMapCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frame_data();
    void frame();
    void styleDefault_data();
    void styleDefault();
    void guarded_data();
    void guarded();
    void invalidArgument_data();
    void invalidArgument();

private:
    // Not a slot, so Qt Test does not take it for a test. It needs m_document, which init() sets
    // before the first call.
    LinkNode* link(IdeaNode* from, IdeaNode* to, const QString& title) const;

    // Made anew for every row and the one member here that owns its object; the plain pointers
    // below are borrowed and get fresh values in init().
    std::unique_ptr<MapWindowFixture> m_fixture;
    DocumentObj* m_document = nullptr;
    Orbel::DocWindowMan::DocWindow* m_window = nullptr;
    MindmapViewImpl* m_view = nullptr;
    // An unlocked and a locked idea ("L") and link ("lk"), all selected.
    IdeaNode* m_idea = nullptr;
    // The titles of the locked pair matter: frame() expects "L" and "lk" word for word in the
    // logged message.
    IdeaNode* m_lockedIdea = nullptr;
    LinkNode* m_link = nullptr;
    LinkNode* m_lockedLink = nullptr;
};

void TestMapCommands::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
    m_document = MapWindowFixture::newDocument();
    m_window = MapWindowFixture::openWindow(m_document);
    m_view = MapWindowFixture::mapViewOf(m_window);
    QVERIFY(m_view);
    m_view->canvas()->setMode(0);
    m_idea = MapWindowFixture::addIdea(m_document, QStringLiteral("I"), 0, 0);
    m_lockedIdea = MapWindowFixture::addIdea(m_document, QStringLiteral("L"), 300, 0);
    IdeaNode* child = MapWindowFixture::addIdea(m_document, QStringLiteral("C"), 0, 300);
    IdeaNode* lockedChild = MapWindowFixture::addIdea(m_document, QStringLiteral("D"), 300, 300);
    m_link = link(m_idea, child, QStringLiteral("ln"));
    m_lockedLink = link(m_lockedIdea, lockedChild, QStringLiteral("lk"));
    // Locking waits until the links are made and titled, so the setup itself does not have to
    // change a locked item.
    m_lockedIdea->setLocked(true);
    m_lockedLink->setLocked(true);
    // Starts from an empty selection, so the four nodes below are the whole of it and the children
    // C and D stay out. A selected C would be one more unlocked item for the commands to change.
    m_document->documentNode()->clearSelection();
    for (DrawableNode* node : { static_cast<DrawableNode*>(m_idea), static_cast<DrawableNode*>(m_lockedIdea),
                                static_cast<DrawableNode*>(m_link), static_cast<DrawableNode*>(m_lockedLink) })
        node->setSelected(true, false);
    // Drops whatever steps the setup may have left. frame() counts exactly one step after its
    // command and guarded() and invalidArgument() count none, so leftovers would break all three.
    m_document->clearUndoStack();
}

// The borrowed pointers are cleared before the fixture is destroyed, so none of these three
// outlasts what it was taken from.
void TestMapCommands::cleanup()
{
    m_view = nullptr;
    m_window = nullptr;
    m_document = nullptr;
    m_fixture.reset();
}

// Ends are given by id, not by pointer, with an empty point list. The title is set here because
// the messages about locked links name them by it.
LinkNode* TestMapCommands::link(IdeaNode* from, IdeaNode* to, const QString& title) const
{
    LinkNode* made = addLinkBetween(m_document->documentNode(), 0, from->id(), to->id(),
                                    Orbel::UIUtil::Vec2DList(), from->id());
    made->setTitle(title);
    return made;
}

// Each row gives a command, its exact undo text, the unlocked items it must change, how to read
// the changed value, and the full log message. The lambdas are wrapped in Command or Probe because
// a value streamed into a row must have the type of its column; plain string literals are stored
// as QString.
void TestMapCommands::frame_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    // Which unlocked items change: "idea", "link" or "both".
    QTest::addColumn<QString>("changes");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("message");

    // The wording follows what the command works on: both kinds give "L,lk" and "items are", one
    // kind gives a single name and "idea is" or "link is". With "set fill color" this becomes
    // "Could not set fill color for L,lk because the items are locked". Rows that word it
    // differently spell out their message.
    const auto items = [](const char* name) {
        return QStringLiteral("Could not %1 for L,lk because the items are locked").arg(QLatin1String(name));
    };
    const auto ideas = [](const char* name) {
        return QStringLiteral("Could not %1 for L because the idea is locked").arg(QLatin1String(name));
    };
    const auto links = [](const char* name) {
        return QStringLiteral("Could not %1 for lk because the link is locked").arg(QLatin1String(name));
    };
    // These two read properties that ideas and links share, so they need no cast and give a real
    // value for the locked item of either kind.
    const Probe fill = [](DrawableNode* node) { return QVariant(node->fillColor()); };
    const Probe line = [](DrawableNode* node) { return QVariant(node->lineColor()); };

    QTest::newRow("fill colour") << Command([](MindmapView* v) { v->setFillColor(red); }) << "set fill color"
                                 << "both" << fill << items("set fill color");
    QTest::newRow("idea outline") << Command([](MindmapView* v) { v->setIdeaLineColor(red); })
                                  << "change idea outline color"
                                  << "idea" << line << ideas("change idea outline color");
    // Both locked items are selected, yet the message names lk alone: a command for one kind
    // passes over the other kind before it looks at locks. The idea outline row is the mirror case
    // and names L alone.
    QTest::newRow("line colour") << Command([](MindmapView* v) { v->setLineColor(red); }) << "set line color"
                                 << "link" << line << links("set line color");
    // This message fits none of the three forms above: it names the idea and the link but says
    // "links", so it is written out in full.
    QTest::newRow("line width") << Command([](MindmapView* v) { v->setItemLineWidth(7); }) << "change line width"
                                << "both" << Probe([](DrawableNode* node) { return QVariant(node->lineWidth()); })
                                << "Could not change line width for L,lk because the links are locked";
    // The value passed has to differ from the one a new idea starts with, since frame() fails a
    // row whose probe reads the same before and after. Passing false therefore relies on new ideas
    // having the automatic fill on.
    QTest::newRow("automatic fill")
        << Command([](MindmapView* v) { v->setUseAutomaticFillColor(false); }) << "toggle automatic fill color"
        << "idea"
        << Probe([](DrawableNode* node) {
               return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->useAutomaticFillColor()); });
           })
        << ideas("toggle automatic fill color");
    QTest::newRow("automatic outline")
        << Command([](MindmapView* v) { v->setUseAutomaticLineColor(false); }) << "toggle automatic outline color"
        << "idea"
        << Probe([](DrawableNode* node) {
               return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->useAutomaticLineColor()); });
           })
        << ideas("toggle automatic outline color");
    QTest::newRow("automatic text")
        << Command([](MindmapView* v) { v->setUseAutomaticTextColor(false); }) << "toggle automatic text color"
        << "idea"
        << Probe([](DrawableNode* node) {
               return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->useAutomaticTextColor()); });
           })
        << ideas("toggle automatic text color");
    QTest::newRow("title location")
        << Command([](MindmapView* v) { v->setTitleLocation(2); }) << "set title location"
        << "idea"
        << Probe([](DrawableNode* node) {
               return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->titleLocation()); });
           })
        << ideas("set title location");
    QTest::newRow("fit title") << Command([](MindmapView* v) { v->setFitTitle(2); }) << "set fit title"
                               << "idea"
                               << Probe([](DrawableNode* node) {
                                      return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->fitTitle()); });
                                  })
                               << ideas("set fit title");
    // The command is called on the implementation type. The cast holds because the tests pass
    // m_view, which is a MindmapViewImpl. The probe asks whether the idea has a body, which goes
    // from false to true, and does not compare the text.
    QTest::newRow("idea text")
        << Command([](MindmapView* v) { static_cast<MindmapViewImpl*>(v)->setText(QStringLiteral("Note")); })
        << "set idea text"
        << "idea"
        << Probe([](DrawableNode* node) {
               return ideaValue(node, [](IdeaNode* idea) { return QVariant(idea->hasBody()); });
           })
        << "Could not set idea text for L because the item is locked";

    // Turns an int getter of LinkNode into a probe. The getter is captured by value because the
    // probe is stored in the row and called long after this lambda has returned; a captured
    // reference would dangle by then.
    const auto linkProbe = [](int (LinkNode::*read)() const) {
        return Probe([read](DrawableNode* node) {
            return linkValue(node, [read](LinkNode* link) { return QVariant((link->*read)()); });
        });
    };
    QTest::newRow("link direction") << Command([](MindmapView* v) { v->setLinkDirection(1); }) << "link direction"
                                    << "link" << linkProbe(&LinkNode::direction) << links("link direction");
    // The capital letter is part of the expected name. It is compared exactly, once as the undo
    // text and once inside the message.
    QTest::newRow("arrow style") << Command([](MindmapView* v) { v->setLinkArrowStyle(2); }) << "Link arrow style"
                                 << "link" << linkProbe(&LinkNode::arrowStyle) << links("Link arrow style");
    // One call sets two properties and must still be one undo step. The probe follows the
    // direction, while the style test reads both values back.
    QTest::newRow("direction and arrow")
        << Command([](MindmapView* v) { v->setLinkDirectionAndArrowStyle(3, 2); })
        << "set link direction and arrow style"
        << "link" << linkProbe(&LinkNode::direction) << links("set link direction and arrow style");
    QTest::newRow("line style") << Command([](MindmapView* v) { v->setLinkLineStyle(1); }) << "set link type"
                                << "link" << linkProbe(&LinkNode::lineStyle) << links("set link type");
    QTest::newRow("line colour algorithm")
        << Command([](MindmapView* v) { v->setLinkLineColorAlgorithm(2); }) << "toggle automatic link color"
        << "link" << linkProbe(&LinkNode::lineColorAlgorithm) << links("toggle automatic link color");
    QTest::newRow("title location of links")
        << Command([](MindmapView* v) { v->setLinkTitleLocation(3); }) << "set link title location"
        << "link" << linkProbe(&LinkNode::titleLocation) << links("set link title location");
    QTest::newRow("title fill algorithm")
        << Command([](MindmapView* v) { v->setLinkTitleFillColorAlgorithm(1); })
        << "toggle automatic title background color"
        << "link" << linkProbe(&LinkNode::titleFillColorAlgorithm)
        << links("toggle automatic title background color");
    QTest::newRow("title text algorithm")
        << Command([](MindmapView* v) { v->setLinkTitleTextColorAlgorithm(1); }) << "toggle automatic link text color"
        << "link" << linkProbe(&LinkNode::titleTextColorAlgorithm) << links("toggle automatic link text color");
    QTest::newRow("width style") << Command([](MindmapView* v) { v->setLinkLineWidthStyle(1); })
                                 << "change width type"
                                 << "link" << linkProbe(&LinkNode::lineWidthStyle) << links("change width type");
    // The pen style can be read from any node, so the cast serves as a filter that makes ideas
    // give an invalid value. The enum is stored as an int to compare as a plain number.
    QTest::newRow("pen style") << Command([](MindmapView* v) { v->setPenStyle(Qt::DashLine); }) << "set link style"
                               << "link"
                               << Probe([](DrawableNode* node) {
                                      return linkNodeCast(node) ? QVariant(int(node->penStyle())) : QVariant();
                                  })
                               << links("set link style");
    // Reads the same fill colour that the first row changes through setFillColor, but here ideas
    // are filtered out: this command is for links only and must name lk alone.
    QTest::newRow("title fill colour")
        << Command([](MindmapView* v) { v->setLinkTitleFillColor(red); }) << "set background color of the title"
        << "link"
        << Probe([](DrawableNode* node) { return linkNodeCast(node) ? QVariant(node->fillColor()) : QVariant(); })
        << links("set background color of the title");
    QTest::newRow("link text colour")
        << Command([](MindmapView* v) { v->setLinkTextColor(red); }) << "set link text color"
        << "link"
        << Probe([](DrawableNode* node) { return linkNodeCast(node) ? QVariant(node->textColor()) : QVariant(); })
        << links("set link text color");
}

// Takes the readings before the command, after it, after undo and after redo. The same node
// pointers are used throughout, so a command and its undo must change the nodes in place and not
// replace them.
void TestMapCommands::frame()
{
    QFETCH(Command, command);
    QFETCH(QString, name);
    QFETCH(QString, changes);
    QFETCH(Probe, probe);
    QFETCH(QString, message);

    QList<DrawableNode*> changed;
    QList<DrawableNode*> kept{ m_lockedIdea, m_lockedLink };
    // Each test leaves out one kind, so "both" passes the two of them and gives the idea first,
    // then the link. "idea" leaves just m_idea and "link" just m_link.
    if (changes != QLatin1String("link"))
        changed.append(m_idea);
    if (changes != QLatin1String("idea"))
        changed.append(m_link);
    QList<QVariant> before;
    for (DrawableNode* node : changed)
        before.append(probe(node));
    QList<QVariant> keptBefore;
    for (DrawableNode* node : kept)
        keptBefore.append(probe(node));

    // Attached after the setup and right before the command, so the count further down covers what
    // the command itself logs.
    QSignalSpy log(m_view, &Orbel::DocWindowMan::DocViewFrame::logMessage);
    command(m_view);

    DocumentUndoStack* stack = m_document->undoStack();
    // One step even for a "both" row, where an idea and a link change together; a step for each
    // item would give 2 here and need two undos.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), name);
    QList<QVariant> after;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        after.append(probe(changed.at(i)));
        // Without this check a command that did nothing to the items would still pass the undo and
        // redo comparisons. The title in the failure text tells which of the two items stayed the
        // same.
        QVERIFY2(after.last() != before.at(i), qPrintable(changed.at(i)->title()));
    }
    for (qsizetype i = 0; i < kept.size(); ++i)
        QCOMPARE(probe(kept.at(i)), keptBefore.at(i));
    // One message for the whole command, also when two locked items were skipped; their names are
    // joined in it.
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(0).toInt(), 2048);
    QCOMPARE(log.first().at(1).toString(), message);

    stack->undo();
    // Undo must restore the values read at the start, and redo must give the values read after the
    // command, which is why both lists are kept.
    for (qsizetype i = 0; i < changed.size(); ++i)
        QCOMPARE(probe(changed.at(i)), before.at(i));
    stack->redo();
    for (qsizetype i = 0; i < changed.size(); ++i)
        QCOMPARE(probe(changed.at(i)), after.at(i));
}

// Each row names a command, a reading of the style and the value expected there. Link commands set
// onlyIdeas, so they run with an idea selected and show that a selection of the other kind counts
// as nothing selected.
void TestMapCommands::styleDefault_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<StyleProbe>("probe");
    QTest::addColumn<QVariant>("expected");
    // Whether nothing of the command's kind is selected with only the idea
    // (link) selected.
    QTest::addColumn<bool>("onlyIdeas");

    // Typed parameters let the rows pass bare lambdas, which convert to Command and StyleProbe
    // here before they are streamed.
    const auto row = [](const char* name, Command command, StyleProbe probe, const QVariant& expected,
                        bool onlyIdeas = false) {
        QTest::newRow(name) << command << probe << expected << onlyIdeas;
    };
    // With no idea selected the colour lands in the first palette entry. value(0) gives an invalid
    // colour for an empty palette, so the row then fails on the comparison and not on an index out
    // of range.
    row(
        "fill colour", [](MindmapView* v) { v->setFillColor(red); },
        [](const IdeaMapStyle* s) { return QVariant(s->ideaFillColorPalette().value(0)); }, red);
    row(
        "idea outline", [](MindmapView* v) { v->setIdeaLineColor(red); },
        [](const IdeaMapStyle* s) { return QVariant(s->ideaLineColorPalette().value(0)); }, red);
    row(
        "link line colour", [](MindmapView* v) { v->setLineColor(red); },
        [](const IdeaMapStyle* s) { return QVariant(s->defaultLinkLineColor()); }, red, true);
    // The width command changes an idea when a link is selected with it, as frame() shows, but
    // with the idea alone it sets the default link width and leaves the idea as it was.
    // styleDefault() checks that through the idea's own width.
    row(
        "line width with ideas selected", [](MindmapView* v) { v->setItemLineWidth(3); },
        [](const IdeaMapStyle* s) { return QVariant(s->defaultLinkLineWidth()); }, 3, true);
    row(
        "automatic fill", [](MindmapView* v) { v->setUseAutomaticFillColor(false); },
        [](const IdeaMapStyle* s) { return QVariant(s->defaultIdeaUseAutomaticFillColor()); }, false);
    // Location 1 goes in first so that -1 has something to replace. If the second call were
    // ignored, the probe would read 1; the style must take -1 as a real value.
    row(
        "title location -1",
        [](MindmapView* v) {
            v->setTitleLocation(1);
            v->setTitleLocation(-1);
        },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultIdeaTitleAlignment())); }, -1);
    row(
        "title location", [](MindmapView* v) { v->setTitleLocation(1); },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultIdeaTitleAlignment())); }, 1);
    row(
        "fit title", [](MindmapView* v) { v->setFitTitle(3); },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultIdeaFitTitleOption())); }, 3);
    row(
        "line style", [](MindmapView* v) { v->setLinkLineStyle(3); },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultLinkLineStyle())); }, 3, true);
    // Reads both defaults at once, so a command that stored the direction 3 but not the arrow
    // style 2 fails.
    row(
        "direction and arrow", [](MindmapView* v) { v->setLinkDirectionAndArrowStyle(3, 2); },
        [](const IdeaMapStyle* s) {
            return QVariant::fromValue(QList<int>{ int(s->defaultLinkDirection()), int(s->defaultLinkArrowStyle()) });
        },
        QVariant::fromValue(QList<int>{ 3, 2 }), true);
    row(
        "title fill algorithm", [](MindmapView* v) { v->setLinkTitleFillColorAlgorithm(1); },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultLinkTitleFillColorAlgorithm())); }, 1, true);
    // Checks the colour together with its algorithm: after the call the title fill algorithm must
    // be 0. The text colour row below expects 2 instead, so the two commands must not be made to
    // treat their algorithms alike.
    row(
        "title fill colour", [](MindmapView* v) { v->setLinkTitleFillColor(red); },
        [](const IdeaMapStyle* s) {
            return QVariant(QVariantList{ s->defaultLinkFillColor(), int(s->defaultLinkTitleFillColorAlgorithm()) });
        },
        QVariantList{ red, 0 }, true);
    row(
        "link text colour keeps its algorithm", [](MindmapView* v) { v->setLinkTextColor(red); },
        [](const IdeaMapStyle* s) {
            return QVariant(QVariantList{ s->defaultLinkTextColor(), int(s->defaultLinkTitleTextColorAlgorithm()) });
        },
        QVariantList{ red, 2 }, true);
    row(
        "width style", [](MindmapView* v) { v->setLinkLineWidthStyle(1); },
        [](const IdeaMapStyle* s) { return QVariant(int(s->defaultLinkLineWidthStyle())); }, 1, true);
}

// Runs the command with nothing or just m_idea selected, then looks in two places: the style must
// hold the expected value, and the idea must keep its fill and width.
void TestMapCommands::styleDefault()
{
    QFETCH(Command, command);
    QFETCH(StyleProbe, probe);
    QFETCH(QVariant, expected);
    QFETCH(bool, onlyIdeas);
    // init() leaves all four items selected, and with those the commands would change the items
    // instead of the style.
    m_document->documentNode()->clearSelection();
    if (onlyIdeas)
        m_idea->setSelected(true, false);
    // Recorded before the command because the idea may be selected while it runs; a command that
    // also touched the selected idea would show here.
    const QColor ideaFill = m_idea->fillColor();
    const int ideaWidth = m_idea->lineWidth();
    const IdeaMapStyle* style = m_view->ideaMapStyle();
    QVERIFY(style);
    command(m_view);
    QCOMPARE(probe(style), expected);
    QCOMPARE(m_idea->fillColor(), ideaFill);
    QCOMPARE(m_idea->lineWidth(), ideaWidth);
}

// Crosses 14 commands with 3 ways to refuse edits, which gives 42 rows with names such as "fill
// colour, read-only". A new command needs one entry here to be tried against all three.
void TestMapCommands::guarded_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("refusal");
    const QList<QPair<const char*, Command>> commands{
        { "define style ideas", [](MindmapView* v) { v->setIsStyleIdeas(true); } },
        { "define style links", [](MindmapView* v) { v->setIsStyleLinks(true); } },
        { "style from idea",
          [](MindmapView* v) {
              auto* view = static_cast<MindmapViewImpl*>(v);
              // The idea is fetched before the selection is cleared, since afterwards there is
              // none to find. It is then selected alone, so the command has a single idea to take
              // the style from.
              IdeaNode* idea = view->firstSelectedIdea();
              view->documentNode()->clearSelection();
              idea->setSelected(true, false);
              view->setDefaultIdeaStyleFromIdea();
          } },
        { "fill palette", [](MindmapView* v) { v->setIdeaFillColorPalette({ red, red }); } },
        { "text palette", [](MindmapView* v) { v->setIdeaTextColorPalette({ red, red }); } },
        { "line palette", [](MindmapView* v) { v->setIdeaLineColorPalette({ red, red }); } },
        { "dotted reference links", [](MindmapView* v) { v->setDottedReferenceLink(false); } },
        { "constant width factor", [](MindmapView* v) { v->setConstantLinkWidthFactor(5.0); } },
        { "graduated width factor", [](MindmapView* v) { v->setGraduatedLinkWidthFactor(5.0); } },
        { "title fill colour", [](MindmapView* v) { v->setLinkTitleFillColor(red); } },
        { "link text colour", [](MindmapView* v) { v->setLinkTextColor(red); } },
        { "fill colour", [](MindmapView* v) { v->setFillColor(red); } },
        { "lock items", [](MindmapView* v) { v->lockItems(); } },
        { "line style", [](MindmapView* v) { v->setLinkLineStyle(1); } },
    };
    // The numbers are only case labels for the switch in guarded(); 2 is handled by its default
    // branch.
    const QList<QPair<const char*, int>> refusals{ { "read-only", 0 },
                                                   { "document locked", 1 },
                                                   { "no-edit mode", 2 } };
    for (const auto& refusal : refusals) {
        for (const auto& command : commands)
            QTest::addRow("%s, %s", command.first, refusal.first) << command.second << refusal.second;
    }
}

// Puts the view into one refusing state, takes a reading of style and items, runs the command and
// expects the same reading again. The values are set on the nodes directly and before the refusal.
void TestMapCommands::guarded()
{
    QFETCH(Command, command);
    QFETCH(int, refusal);
    // Values the style would take from the idea and the link.
    m_idea->setFillColor(Qt::darkGreen);
    m_link->setLineStyle(1);
    // Leaves the history empty, so the count of 0 at the end speaks for the command alone.
    m_document->clearUndoStack();
    // A second guard on the same window's container, under another name. It is declared outside
    // the switch so that its lock is still held when the command runs.
    Orbel::DocLib::DocGuard other(m_window->container(), QStringLiteral("OtherManager"));
    switch (refusal) {
    case 0:
        m_view->setReadOnly(true);
        break;
    case 1:
        QVERIFY(other.lockDoc());
        break;
    default:
        m_view->setNoEditMode(true);
        break;
    }
    // Confirms that the chosen state really refuses edits before the command is tried. Otherwise a
    // setup that had no effect would be mistaken for a command that let an edit through.
    QVERIFY(!m_view->commandAllowed());
    const IdeaMapStyle* style = m_view->ideaMapStyle();
    // The palettes are lists and need fromValue to go in as single entries. The order must match
    // styleAfter entry for entry, so a value added to one list has to be added to the other at the
    // same place.
    const QVariantList styleBefore{ QVariant::fromValue(style->ideaFillColorPalette()),
                                    QVariant::fromValue(style->ideaTextColorPalette()),
                                    QVariant::fromValue(style->ideaLineColorPalette()),
                                    style->dottedReferenceLink(),
                                    style->constantLinkWidthFactor(),
                                    style->graduatedLinkWidthFactor(),
                                    style->defaultLinkFillColor(),
                                    style->defaultLinkTextColor(),
                                    style->defaultIdeaFont(),
                                    int(style->defaultLinkLineStyle()) };
    // Covers what the commands could do to items: the style marks, the lock of the unlocked idea,
    // which lockItems() would set, and the colours and line style.
    const QVariantList itemsBefore{ m_idea->isStyle(), m_link->isStyle(), m_idea->isLocked(),
                                    m_link->fillColor(), m_link->textColor(), m_idea->fillColor(),
                                    m_link->lineStyle() };
    command(m_view);
    const QVariantList styleAfter{ QVariant::fromValue(style->ideaFillColorPalette()),
                                   QVariant::fromValue(style->ideaTextColorPalette()),
                                   QVariant::fromValue(style->ideaLineColorPalette()),
                                   style->dottedReferenceLink(),
                                   style->constantLinkWidthFactor(),
                                   style->graduatedLinkWidthFactor(),
                                   style->defaultLinkFillColor(),
                                   style->defaultLinkTextColor(),
                                   style->defaultIdeaFont(),
                                   int(style->defaultLinkLineStyle()) };
    const QVariantList itemsAfter{ m_idea->isStyle(), m_link->isStyle(), m_idea->isLocked(),
                                   m_link->fillColor(), m_link->textColor(), m_idea->fillColor(),
                                   m_link->lineStyle() };
    QCOMPARE(styleAfter, styleBefore);
    QCOMPARE(itemsAfter, itemsBefore);
    // A refused command must not leave an empty step either, as undo would then seem to have
    // something to take back.
    QCOMPARE(m_document->undoStack()->count(), 0);
    // Only this case took the lock. It is given back while the window and its container still
    // exist, before cleanup() takes them down.
    if (refusal == 1)
        QVERIFY(other.unlockDoc());
}

// A cancelled colour dialog gives an invalid colour; zero and oversized
// widths and -1 for an option mean no choice.
void TestMapCommands::invalidArgument_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("fill colour") << Command([](MindmapView* v) { v->setFillColor(QColor()); });
    QTest::newRow("idea outline") << Command([](MindmapView* v) { v->setIdeaLineColor(QColor()); });
    QTest::newRow("line colour") << Command([](MindmapView* v) { v->setLineColor(QColor()); });
    QTest::newRow("link text colour") << Command([](MindmapView* v) { v->setLinkTextColor(QColor()); });
    QTest::newRow("title fill colour") << Command([](MindmapView* v) { v->setLinkTitleFillColor(QColor()); });
    // Widths 0 and 101 must be ignored, while frame() and styleDefault() expect 7 and 3 to be
    // taken.
    QTest::newRow("width 0") << Command([](MindmapView* v) { v->setItemLineWidth(0); });
    QTest::newRow("width 101") << Command([](MindmapView* v) { v->setItemLineWidth(101); });
    // One invalid colour makes the whole palette fail: the valid red before it must not be stored
    // as a shorter or partly changed palette.
    QTest::newRow("palette") << Command([](MindmapView* v) { v->setIdeaFillColorPalette({ red, QColor() }); });
    QTest::newRow("fit title -1") << Command([](MindmapView* v) { v->setFitTitle(-1); });
    // This concerns the selected idea, which keeps its location. With nothing selected,
    // styleDefault() expects -1 to be stored in the style, so the style's title location is not
    // among the values compared here.
    QTest::newRow("title location -1") << Command([](MindmapView* v) { v->setTitleLocation(-1); });
    QTest::newRow("link title location -1") << Command([](MindmapView* v) { v->setLinkTitleLocation(-1); });
}

// Runs the command twice, first on the four selected items and then with nothing selected, where a
// valid value would go to the style. One comparison at the end covers both runs, so the list holds
// style values as well as item values.
void TestMapCommands::invalidArgument()
{
    QFETCH(Command, command);
    const IdeaMapStyle* style = m_view->ideaMapStyle();
    const QVariantList before{ QVariant::fromValue(style->ideaFillColorPalette()), style->defaultLinkTextColor(),
                               int(style->defaultIdeaFitTitleOption()), m_idea->fillColor(), m_link->textColor(),
                               m_link->lineWidth(), m_idea->titleLocation() };
    command(m_view);
    // With nothing selected too, for the fit option.
    m_document->documentNode()->clearSelection();
    command(m_view);
    const QVariantList after{ QVariant::fromValue(style->ideaFillColorPalette()), style->defaultLinkTextColor(),
                              int(style->defaultIdeaFitTitleOption()), m_idea->fillColor(), m_link->textColor(),
                              m_link->lineWidth(), m_idea->titleLocation() };
    QCOMPARE(after, before);
    // Both runs count here: neither the ignored change to the items nor the one to the style may
    // add a step.
    QCOMPARE(m_document->undoStack()->count(), 0);
}

// The include below brings in the moc code of the test class, which is needed because a class with
// Q_OBJECT is defined in a source file and not in a header.
ORBEL_TEST_MAIN(TestMapCommands)
#include "tst_mapcommands.moc"
