// What a screen reader sees of the map: the view as a document whose
// children are its ideas and then its links, named after their kind and
// title, with the title as a value written as one undoable step and refused
// where a typed title would be.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/interfacerequests.h"
#include "tests/support/testenvironment.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>

#include <climits>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// What the view told screen readers, while the handler is installed.
struct Told
{
    // An event counts by its pair of type and object. The object is kept as a bare address that is
    // compared and not followed, so an entry may outlive what it points to.
    QAccessible::Event type;
    QObject* object;
};
// Shared by the whole file because Qt's update handler is a plain function pointer and can carry
// no object of its own. init() empties it after the map is built, so a test starts from an empty
// list.
QList<Told> told;

// Qt calls this for an accessibility event once a test has passed it to installUpdateHandler().
// The event belongs to its sender, so its two values are copied out and the pointer is not kept.
void recordEvent(QAccessibleEvent* event)
{
    told.append({event->type(), event->object()});
}

// Both the type and the object must match, so a report of the same type about another object does
// not raise the count.
int countTold(QAccessible::Event type, QObject* object)
{
    int count = 0;
    // as_const keeps the loop from detaching the shared list, which a range-for over a non-const
    // QList may do.
    for (const Told& event : std::as_const(told))
        count += event.type == type && event.object == object ? 1 : 0;
    return count;
}

// Expected names are put together from the program's own title for the text type, so the tests do
// not depend on how that title is worded.
QString textKind()
{
    return Orbel::Document::IdeaNodeTypes::ideaTypeTitle(Orbel::Document::IdeaNodeTypes::Text);
}

// Answers null at whichever stage the chain ends: no item, no title editor on it, or an editor
// widget that is not a QTextEdit. Callers can pass the result of a lookup without testing it
// first.
QTextEdit* textWidgetOf(const Orbel::MMView::CanvasItem* item)
{
    const Orbel::MMView::CanvasTitleEdit* editor = item ? item->titleEdit() : nullptr;
    return editor ? qobject_cast<QTextEdit*>(editor->widget()) : nullptr;
}

// One case of a Unicode break test: the text and where it may break.
struct BreakCase
{
    QString text;
    // Offsets into text in rising order. Two neighbours enclose one unit, the first included and
    // the second not, so n entries describe n - 1 units.
    QList<int> boundaries;
    // Counted from 1 in the file, comment lines and blank ones included, so a failure message
    // leads straight to the case.
    int line = 0;
};

// "÷ 0061 × 0308 ÷ 0062 ÷	#  comment": ÷ is a boundary, × none; code
// points in hexadecimal. Offsets count UTF-16 units, as QString does.
QList<BreakCase> readBreakTest(const QString& path)
{
    // A file that cannot be opened gives an empty list, the same as one without cases;
    // textBoundaries() therefore checks the size before it trusts the result.
    QList<BreakCase> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(file.readLine());
        // Without a '#' indexOf() gives -1, and left(-1) returns the whole line, so lines without
        // a comment need no case of their own. Lines that hold just a comment end up empty and are
        // skipped below.
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty())
            continue;
        BreakCase one;
        one.line = lineNumber;
        bool readable = true;
        for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QStringLiteral("\u00f7") || token == QString(QChar(0x00f7))) {
                // The text's length so far is the offset of this boundary. For ÷ 0061 × 0308 ÷
                // 0062 ÷ the lengths met are 0, 2 and 3. A code point above FFFF adds two units,
                // which moves the later offsets on by two.
                one.boundaries.append(int(one.text.size()));
            } else if (token != QString(QChar(0x00d7))) {
                // Whatever is neither ÷ nor × has to be a hexadecimal code point. One token that
                // fails to parse makes the whole line unusable, since the offsets after it would
                // be wrong.
                bool ok = false;
                const char32_t code = char32_t(token.toUInt(&ok, 16));
                readable = readable && ok;
                one.text += QString::fromUcs4(&code, 1);
            }
        }
        // A spoiled line is dropped in silence here. The size check and the share of checked cases
        // in textBoundaries() catch a file from which too much was lost.
        if (readable && !one.text.isEmpty())
            cases.append(one);
    }
    return cases;
}

// Where Qt's boundary finder breaks the text: Qt tailors a few rules (a
// spacing mark after a space, a colon inside a word), which the editor
// inherits.
QList<int> qtBoundaries(QTextBoundaryFinder::BoundaryType type, const QString& text)
{
    // Offset 0 is taken as a boundary without asking the finder, matching the ÷ that opens a test
    // line. toNextBoundary() answers -1 after the last boundary, which ends the loop. "a", U+0308,
    // "b" gives 0, 2, 3 by grapheme.
    QList<int> found;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        found.append(int(at));
    return found;
}

// Whether Qt's own character tables know every character: a newer
// Unicode than Qt's may break differently around characters Qt has not met.
bool knownToQt(const QString& text)
{
    // toUcs4() joins surrogate pairs first; looked up one by one, the halves of a pair would say
    // nothing about the character they form.
    for (const char32_t code : text.toUcs4()) {
        if (QChar::unicodeVersion(code) == QChar::Unicode_Unassigned)
            return false;
    }
    return true;
}

} // namespace

// Each test, and each data row, runs on a fresh map of two ideas and a link, built by init() and
// torn down by cleanup(). The tests ask Qt for the interface of the view, an item or an open title
// editor and compare its answers with the canvas, the document or the text widget behind it.
class TestCanvasAccessible : public QObject
{
    Q_OBJECT

private:
    // The canvas, view and undo stack are reached through this, and the three nodes below are made
    // through it. They are plain pointers that must not be used once the fixture is reset.
    std::unique_ptr<InputFixture> m_fixture;
    IdeaNode* m_plan = nullptr;
    // Has no title, so that the "Unnamed" form of the names is covered too. The link starts
    // without a title for the same reason.
    IdeaNode* m_blank = nullptr;
    LinkNode* m_link = nullptr;

    CanvasView* view() const { return m_fixture->view(); }
    // Lets one test body serve both kinds of item from a data column: 0 is the titled idea, any
    // other number the link.
    Orbel::MMView::CanvasItem* itemNumbered(int which) const
    {
        if (which == 0)
            return m_fixture->itemOf(m_plan);
        return m_fixture->canvas()->canvasLinkForNode(m_link);
    }
    // Opens the title editor of the idea (0) or the link (1) and answers the
    // interface of its text widget.
    QAccessibleInterface* openEditor(int which)
    {
        // The item is selected before its editor opens, so it is still selected when the editor
        // closes, which titleEditorIsTheItemsChild() relies on. Null means that no editor opened
        // or that its widget is no QTextEdit; callers verify the result before using it. Qt keeps
        // the interface, so callers must not delete it.
        Orbel::MMView::CanvasItem* item = itemNumbered(which);
        item->setSelected(true);
        item->showTitleEdit();
        if (!item->isTitleEditOpen() || !textWidgetOf(item))
            return nullptr;
        return QAccessible::queryAccessibleInterface(textWidgetOf(item));
    }
    QAccessibleInterface* viewInterface() const { return QAccessible::queryAccessibleInterface(view()); }

private slots:
    // Installed once, before the first init() builds a canvas, so the factory is in place whenever
    // a test asks for an interface. Qt hands an installed factory the class name and the object,
    // the two arguments factoryNames() passes by hand.
    void initTestCase() { QAccessible::installFactory(&Orbel::MMView::canvasAccessibleFactory); }
    void cleanupTestCase() { QAccessible::removeFactory(&Orbel::MMView::canvasAccessibleFactory); }
    void init()
    {
        // The services come before the fixture, and cleanup() takes them down in the opposite
        // order: first the fixture, then the singletons.
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        m_plan = m_fixture->addIdea(QStringLiteral("Plan"), Vec2D(0, 0));
        m_blank = m_fixture->addIdea(QString(), Vec2D(300, 0));
        m_link = m_fixture->link(m_plan, m_blank);
        // The steps that built the map are forgotten here, so a test that reads the stack's count
        // sees just its own.
        m_fixture->clearHistory();
        QTRY_VERIFY(m_fixture->settled());
        // Cleared last, after the canvas has settled, so that nothing reported while the map was
        // built is counted in a test.
        told.clear();
    }
    void cleanup()
    {
        // The handler goes first, so tearing the map down is not recorded. It is removed here and
        // not in the test because a failed check returns from the test early.
        QAccessible::installUpdateHandler(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The factory answers for the canvas classes by their exact full names
    // and only for objects of that class.
    void factoryNames_data()
    {
        // A role of -1 means the factory must answer null. Three rows give a correct name with the
        // wrong object or none, two give the right object under a wrong name; neither half is
        // enough by itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("role");
        // object: 0 the view, 1 an idea item, 2 the link item, 3 a label,
        // 4 none.
        QTest::newRow("view") << "Orbel::MMView::CanvasView" << 0 << int(QAccessible::Document);
        QTest::newRow("idea") << "Orbel::MMView::CanvasIdeaNode" << 1 << int(QAccessible::Graphic);
        QTest::newRow("link") << "Orbel::MMView::CanvasLinkNode" << 2 << int(QAccessible::Graphic);
        QTest::newRow("other case") << "orbel::mmview::canvasview" << 0 << -1;
        QTest::newRow("without namespace") << "CanvasView" << 0 << -1;
        QTest::newRow("wrong class") << "Orbel::MMView::CanvasView" << 3 << -1;
        QTest::newRow("item named as the view") << "Orbel::MMView::CanvasView" << 1 << -1;
        QTest::newRow("no object") << "Orbel::MMView::CanvasView" << 4 << -1;
    }
    void factoryNames()
    {
        QFETCH(QString, name);
        QFETCH(int, object);
        QFETCH(int, role);
        QLabel label;
        // The order is that of the numbers in the data rows. The label is a widget with no part in
        // the canvas, and the last entry passes a null object.
        QObject* objects[] = {view(), m_fixture->itemOf(m_plan), m_fixture->canvas()->canvasLinkForNode(m_link),
                              &label, nullptr};
        // Called directly and not through Qt, which would derive the name from the object's class
        // and could not produce the mismatched pairs.
        QAccessibleInterface* made = Orbel::MMView::canvasAccessibleFactory(name, objects[object]);
        QCOMPARE(made ? int(made->role()) : -1, role);
        // The destructor of QAccessibleInterface is protected, so a plain delete does not compile.
        // Registering the interface gives it an id, by which Qt can then delete it.
        if (made)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(made));
    }

    // One interface per object, kept. With no client listening (Qt offers
    // no switch for one offscreen) the view reports nothing.
    void oneInterfaceAndNoReportsUnheard()
    {
        // The handler is in place before anything happens, so a report that did go out would land
        // in told and spoil the zero counts at the end.
        QAccessible::installUpdateHandler(&recordEvent);
        QAccessibleInterface* first = viewInterface();
        QVERIFY(first);
        QCOMPARE(viewInterface(), first);
        Orbel::MMView::CanvasIdeaNode* plan = m_fixture->itemOf(m_plan);
        // The item's own accessor and Qt's query must lead to the same object; two interfaces for
        // one item would show a client two different children.
        QCOMPARE(plan->accessibleInterface(), plan->accessibleInterface());
        QCOMPARE(plan->accessibleInterface(), QAccessible::queryAccessibleInterface(plan));

        // The condition the rest depends on: with a client active, reports would be right and the
        // zero counts below would be wrong.
        QVERIFY(!QAccessible::isActive());
        plan->setSelected(true);
        // Runs what the selection may have queued, so that a delayed report is counted as well as
        // an immediate one.
        QCoreApplication::processEvents();
        view()->onAccessibleCanvasItemCreated();
        view()->onAccessibleCanvasItemDeleted();
        QCOMPARE(countTold(QAccessible::SelectionWithin, view()), 0);
        QCOMPARE(countTold(QAccessible::ObjectCreated, view()), 0);
        QCOMPARE(countTold(QAccessible::ObjectDestroyed, view()), 0);
    }

    // The view's children are the ideas in the canvas's order, then the
    // links, each with its name, place and state; indexes out of range
    // answer none.
    void viewChildren()
    {
        QAccessibleInterface* document = viewInterface();
        QCOMPARE(document->text(QAccessible::Name), QStringLiteral("IdeaMap View"));
        QCOMPARE(document->text(QAccessible::Description),
                 QStringLiteral("IdeaMap, this is the area where the ideamap is being edited."));
        const Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        // Compared with the canvas's own lists first and then with the number init() leads to, two
        // ideas and one link, so two sides that are wrong in the same way still fail.
        QCOMPARE(document->childCount(), int(canvas->ideaItems().size() + canvas->linkItems().size()));
        QCOMPARE(document->childCount(), 3);
        const QRect shown = document->rect();
        QVERIFY(!shown.isEmpty());
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* child = document->child(i);
            QVERIFY(child);
            // Indexes 0 and 1 map to the ideas at the same positions, and index 2 to the first
            // link. The casts bring both branches to one type, which the conditional needs.
            QCOMPARE(child->object(), i < 2 ? static_cast<QObject*>(canvas->ideaItems().at(i))
                                            : static_cast<QObject*>(canvas->linkItems().first()));
            // The way back from child to index must agree with the way there, and the parent must
            // be the very interface the view answers with.
            QCOMPARE(document->indexOfChild(child), i);
            QCOMPARE(child->parent(), document);
            // An overlap is enough; the child need not lie wholly inside the visible part of the
            // view.
            QVERIFY(shown.intersects(child->rect()));
            // Asks that something is found at the child's centre, not that it is this child.
            QCOMPARE(document->childAt(child->rect().center().x(), child->rect().center().y()) != nullptr, true);
        }
        const QStringList names = {document->child(0)->text(QAccessible::Name),
                                   document->child(1)->text(QAccessible::Name),
                                   document->child(2)->text(QAccessible::Name)};
        // The two ideas are looked for by name in either place, so the test does not depend on
        // which one the canvas lists first. The link's place is certain, since links follow the
        // ideas.
        QVERIFY(names.contains(QStringLiteral("%1 idea with title Plan").arg(textKind())));
        QVERIFY(names.contains(QStringLiteral("Unnamed %1 idea").arg(textKind())));
        QCOMPARE(names.at(2), QStringLiteral("Unnamed link"));
        QAccessibleInterface* link = document->child(2);
        const QString planName = m_fixture->itemOf(m_plan)->accessibleName();
        const QString blankName = m_fixture->itemOf(m_blank)->accessibleName();
        QCOMPARE(link->text(QAccessible::Description),
                 QStringLiteral("Unnamed link from %1 to %2").arg(planName, blankName));
        // Holds whichever idea comes first, as both are text ideas.
        QCOMPARE(document->child(0)->text(QAccessible::Description), textKind());

        // With three children, -1 and 3 are the nearest indexes outside 0..2. The extremes are
        // there for arithmetic done on an index before it is checked, such as taking off the
        // number of ideas to reach the links.
        for (const int outside : {-1, 3, INT_MAX, INT_MIN})
            QCOMPARE(document->child(outside), nullptr);
        QCOMPARE(document->childAt(shown.right() + 500, shown.bottom() + 500), nullptr);
        // Neither null nor the view itself is a child, and -1 is the answer for both, not index 0.
        QCOMPARE(document->indexOfChild(nullptr), -1);
        QCOMPARE(document->indexOfChild(document), -1);
    }

    // A selected idea is the view's focus child, focused and selected; the
    // others are neither.
    void selectionAndFocus()
    {
        QAccessibleInterface* document = viewInterface();
        QCOMPARE(document->focusChild(), nullptr);
        Orbel::MMView::CanvasIdeaNode* plan = m_fixture->itemOf(m_plan);
        // Selecting is the one thing done here. No keyboard focus is set on the item, so the focus
        // reported below follows from the selection.
        plan->setSelected(true);
        QAccessibleInterface* focused = document->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->object(), plan);
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected);
        QVERIFY(focused->state().movable);
        QVERIFY(focused->state().sizeable);
        // Reached through its item, since focusChild() would not lead to it. It can still be
        // selected, though it is not.
        QAccessibleInterface* blank = m_fixture->itemOf(m_blank)->accessibleInterface();
        QVERIFY(!blank->state().focused);
        QVERIFY(!blank->state().selected);
        QVERIFY(blank->state().selectable);
    }

    // The value is the title: set as one undoable step, refused where a
    // typed title would be; the name cannot be set.
    void valueSetsTheTitle_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("written");
        QTest::newRow("normal") << false << false << true;
        QTest::newRow("locked") << true << false << false;
        QTest::newRow("read-only") << false << true << false;
    }
    void valueSetsTheTitle()
    {
        QFETCH(bool, locked);
        QFETCH(bool, readOnly);
        QFETCH(bool, written);
        if (locked)
            m_plan->setLocked(true);
        if (readOnly)
            m_fixture->canvas()->setReadOnly(true);
        // Cleared after the lock or read-only state is set, so the count below belongs to the two
        // setText() calls whatever the setup left on the stack.
        m_fixture->clearHistory();
        QAccessibleInterface* plan = m_fixture->itemOf(m_plan)->accessibleInterface();
        // Tried before the value, with the title still "Plan" afterwards. The later count of 1
        // then also shows that this call left no step of its own.
        plan->setText(QAccessible::Name, QStringLiteral("Named"));
        QCOMPARE(m_plan->title(), QStringLiteral("Plan"));
        plan->setText(QAccessible::Value, QStringLiteral("Goal"));
        QCOMPARE(m_plan->title(), written ? QStringLiteral("Goal") : QStringLiteral("Plan"));
        QCOMPARE(m_fixture->stack()->count(), written ? 1 : 0);
        // In the refused rows there is no step to undo, and the title has been compared already.
        if (!written)
            return;
        QCOMPARE(plan->text(QAccessible::Value), QStringLiteral("Goal"));
        // A single undo leads from "Goal" back to "Plan", so the write was one whole step.
        m_fixture->stack()->undo();
        QCOMPARE(m_plan->title(), QStringLiteral("Plan"));
    }

    // With no client listening, showing a map asks for no interface of the
    // canvas's classes (and so makes no connection for one): a large map
    // nobody reads carries none.
    void noInterfaceUnasked()
    {
        // The map made by init() goes first, so that just the map built below is there while
        // requests are counted.
        m_fixture.reset();
        // Declared outside the inner block so that it outlives the fixture there: a request made
        // while that map is torn down falls within its lifetime too.
        Orbel::Test::ItemInterfaceRequests asked;
        {
            InputFixture fixture;
            IdeaNode* previous = nullptr;
            for (int i = 0; i < 20; ++i) {
                // A chain of 20 ideas with 19 links, one column each and four rows deep; idea 5,
                // for example, stands at (750, 90).
                IdeaNode* idea = fixture.addIdea(QStringLiteral("Idea %1").arg(i), Vec2D(i * 150, (i % 4) * 90));
                if (previous)
                    fixture.link(previous, idea);
                previous = idea;
            }
            QTRY_VERIFY(fixture.settled());
            // Selecting and scrolling are changes a screen reader would be told of, so they are
            // where an unwanted request is likely to come from. The events are then run inside the
            // block, while the map still exists.
            fixture.itemOf(previous)->setSelected(true);
            fixture.view()->horizontalScrollBar()->setValue(fixture.view()->horizontalScrollBar()->value() + 40);
            QCoreApplication::processEvents();
        }
        QCOMPARE(asked.requests(), 0);
    }

    // An open title editor is its item's only child, an editable text named
    // after its text, and the view's focus child; closed, the item has no
    // child again.
    void titleEditorIsTheItemsChild_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("idea") << 0 << "Idea title editor, Plan" << "Idea title editor with text Plan";
        QTest::newRow("link") << 1 << "Link title editor, Route" << "Link title editor with text Route";
    }
    void titleEditorIsTheItemsChild()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // init() leaves the link untitled. With a title, both rows can expect the editor's text
        // inside its name and description.
        m_link->setTitle(QStringLiteral("Route"));
        Orbel::MMView::CanvasItem* item = itemNumbered(which);
        QAccessibleInterface* owner = item->accessibleInterface();
        // Taken before the editor opens, so the child found below is known to come with the
        // editor.
        QCOMPARE(owner->childCount(), 0);
        QCOMPARE(owner->child(0), nullptr);

        QAccessibleInterface* edit = openEditor(which);
        QVERIFY(edit);
        QCOMPARE(edit->role(), QAccessible::EditableText);
        QCOMPARE(edit->object(), textWidgetOf(item));
        QCOMPARE(owner->childCount(), 1);
        QCOMPARE(owner->child(0), edit);
        QCOMPARE(owner->child(1), nullptr);
        QCOMPARE(owner->child(-1), nullptr);
        QCOMPARE(owner->indexOfChild(edit), 0);
        QCOMPARE(owner->indexOfChild(owner), -1);
        QCOMPARE(owner->focusChild(), edit);
        QCOMPARE(edit->parent(), owner);
        // The view goes straight to the editor and not to the item that owns it, so a client lands
        // on the text being typed.
        QCOMPARE(viewInterface()->focusChild(), edit);
        QCOMPARE(edit->text(QAccessible::Name), name);
        QCOMPARE(edit->text(QAccessible::Description), description);
        QCOMPARE(edit->text(QAccessible::Value), which == 0 ? QStringLiteral("Plan") : QStringLiteral("Route"));
        QCOMPARE(edit->text(QAccessible::Accelerator), QStringLiteral("Return"));
        QVERIFY(edit->state().focused);
        QVERIFY(edit->state().editable);
        QVERIFY(edit->state().selected);
        // The item itself is not focused while its editor is.
        QVERIFY(!owner->state().focused);
        QVERIFY(edit->textInterface());
        QVERIFY(edit->editableTextInterface());
        QCOMPARE(edit->childCount(), 0);
        // The centre of the editor's own rectangle is given back to the item, so both must use the
        // same screen coordinates for the editor to be found.
        const QRect area = edit->rect();
        QVERIFY(!area.isEmpty());
        QCOMPARE(owner->childAt(area.center().x(), area.center().y()), edit);
        // The same interface for the widget while it lives.
        QCOMPARE(QAccessible::queryAccessibleInterface(textWidgetOf(item)), edit);

        // edit is not used from here on, as an interface does not outlast its widget. The item
        // stays selected, so the view's focus child goes back from the editor to the item.
        item->hideTitleEdit();
        QVERIFY(!item->isTitleEditOpen());
        QCOMPARE(owner->childCount(), 0);
        QCOMPARE(owner->focusChild(), nullptr);
        QCOMPARE(viewInterface()->focusChild(), owner);
    }

    // What an assistive client sends is checked against the text: offsets,
    // ranges and indexes outside it give empty answers and change nothing,
    // through every operation of the text and editable-text interfaces.
    void hostileOffsets_data()
    {
        // offset is used where one position or index is asked for, start and end where a range is.
        // In each row the offset lies outside 0..4 and the range is not a valid one for "Plan".
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // "Plan": offsets 0..4, characters 0..3.
        QTest::newRow("negative") << -1 << -1 << 2;
        // Offset 5 is one beyond the last cursor place. The range begins inside the text and ends
        // one too far, and must be refused whole, not shortened to "an".
        QTest::newRow("past the end") << 5 << 2 << 5;
        // Must not be turned round and read as 1..3, which would give "la".
        QTest::newRow("reversed") << -2 << 3 << 1;
        QTest::newRow("INT_MAX") << INT_MAX << INT_MAX << INT_MAX;
        QTest::newRow("INT_MIN") << INT_MIN << INT_MIN << INT_MAX;
        // A very large end is no request for the whole text; the answer is empty here as well.
        QTest::newRow("to INT_MAX") << 1000 << 0 << INT_MAX;
        QTest::newRow("both negative") << -1000 << -5 << -1;
    }
    void hostileOffsets()
    {
        QFETCH(int, offset);
        QFETCH(int, start);
        QFETCH(int, end);
        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        QAccessibleTextInterface* text = edit->textInterface();
        QAccessibleEditableTextInterface* editable = edit->editableTextInterface();
        QTextEdit* widget = textWidgetOf(itemNumbered(0));
        QTextCursor cursor = widget->textCursor();
        // Position 2 is neither end of "Plan", so an offset pulled back to 0 or 4 instead of
        // refused would move the cursor and show in the check below.
        cursor.setPosition(2);
        widget->setTextCursor(cursor);
        m_fixture->clearHistory();

        QCOMPARE(text->text(start, end), QString());
        const QList<QAccessible::TextBoundaryType> boundaries = {
            QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
            QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
        for (const QAccessible::TextBoundaryType boundary : boundaries) {
            // Both begin at 0, a valid offset, so the -1 read after the first call must have been
            // written by that call.
            int from = 0;
            int to = 0;
            QCOMPARE(text->textBeforeOffset(offset, boundary, &from, &to), QString());
            QCOMPARE(from, -1);
            QCOMPARE(to, -1);
            QCOMPARE(text->textAtOffset(offset, boundary, &from, &to), QString());
            QCOMPARE(from, -1);
            QCOMPARE(text->textAfterOffset(offset, boundary, &from, &to), QString());
            QCOMPARE(to, -1);
        }
        QCOMPARE(text->characterRect(offset), QRect());
        int from = 0;
        int to = 0;
        QCOMPARE(text->attributes(offset, &from, &to), QString());
        QCOMPARE(from, -1);
        QCOMPARE(to, -1);
        text->selection(offset, &from, &to);
        QCOMPARE(from, -1);
        QCOMPARE(to, -1);

        text->addSelection(start, end);
        // The first call has a usable index with a bad range, the second a good range 0..1 with a
        // bad index. Either fault alone has to be enough to refuse.
        text->setSelection(0, start, end);
        text->setSelection(offset, 0, 1);
        QCOMPARE(text->selectionCount(), 0);
        text->removeSelection(offset);
        text->setCursorPosition(offset);
        // After all these calls the cursor must still be at 2 with nothing selected.
        text->scrollToSubstring(start, end);
        QCOMPARE(widget->textCursor().position(), 2);
        QVERIFY(!widget->textCursor().hasSelection());

        // None of the three may change the text, not even in part: a range that overlaps it, such
        // as 2..5, deletes nothing.
        editable->deleteText(start, end);
        editable->insertText(offset, QStringLiteral("x"));
        editable->replaceText(start, end, QStringLiteral("x"));
        QCOMPARE(widget->toPlainText(), QStringLiteral("Plan"));
        QCOMPARE(text->characterCount(), 4);

        // Indexes of children.
        QAccessibleInterface* owner = itemNumbered(0)->accessibleInterface();
        // None of the offsets is a valid child index: the item has just child 0, the editor has
        // none, and the view has 0..2.
        QCOMPARE(owner->child(offset), nullptr);
        QCOMPARE(edit->child(offset), nullptr);
        QCOMPARE(viewInterface()->child(offset), nullptr);
        QCOMPARE(m_fixture->stack()->count(), 0);
    }

    // The text is read by grapheme, word and sentence as Unicode's own break
    // tests say (the tests Debian ships in unicode-data).
    void textBoundaries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("finder");
        // Each row names the same kind of unit twice, once for the accessible interface and once
        // for Qt's finder, because the two enums are unrelated. A mismatched pair would compare
        // words with sentences.
        QTest::newRow("grapheme") << "GraphemeBreakTest.txt" << int(QAccessible::CharBoundary)
                                  << int(QTextBoundaryFinder::Grapheme);
        QTest::newRow("word") << "WordBreakTest.txt" << int(QAccessible::WordBoundary)
                              << int(QTextBoundaryFinder::Word);
        QTest::newRow("sentence") << "SentenceBreakTest.txt" << int(QAccessible::SentenceBoundary)
                                  << int(QTextBoundaryFinder::Sentence);
    }
    void textBoundaries()
    {
        QFETCH(QString, file);
        QFETCH(int, boundary);
        QFETCH(int, finder);
        const QString path = QStringLiteral("/usr/share/unicode/auxiliary/") + file;
        // The data comes from a system package, so a machine without it skips the row and does not
        // fail it.
        if (!QFile::exists(path))
            QSKIP(qPrintable(QStringLiteral("%1 is missing (Debian's unicode-data)").arg(path)));
        const QList<BreakCase> cases = readBreakTest(path);
        // An unreadable or changed file would otherwise leave nothing to loop over and let the
        // test pass without a check.
        QVERIFY(cases.size() > 100);

        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        QAccessibleTextInterface* text = edit->textInterface();
        QTextEdit* widget = textWidgetOf(itemNumbered(0));
        const auto type = QAccessible::TextBoundaryType(boundary);
        int checked = 0;
        int tailored = 0;
        for (const BreakCase& one : cases) {
            if (!knownToQt(one.text))
                continue;
            // Where Qt and the file disagree, the editor is expected to follow Qt, so the case
            // says nothing about the interface. It is counted apart for the summary line.
            if (qtBoundaries(QTextBoundaryFinder::BoundaryType(finder), one.text) != one.boundaries) {
                ++tailored;
                continue;
            }
            // The same editor takes one text after another, so the interface fetched above stays
            // in use and no editor is opened per case.
            widget->setPlainText(one.text);
            // Line and paragraph separators become blocks of the editor.
            if (widget->toPlainText() != one.text)
                continue;
            ++checked;
            // For boundaries 0, 2, 3 the units are 0..2 and 2..3. Offsets 0 and 1 must both answer
            // 0..2, even though 1 lies in the middle of the unit, and offset 2 must answer 2..3.
            for (int unit = 0; unit + 1 < one.boundaries.size(); ++unit) {
                const int unitStart = one.boundaries.at(unit);
                const int unitEnd = one.boundaries.at(unit + 1);
                for (int offset = unitStart; offset < unitEnd; ++offset) {
                    // Starting at -1, which no unit has as an end, keeps values left over from an
                    // earlier call from passing.
                    int from = -1;
                    int to = -1;
                    const QString at = text->textAtOffset(offset, type, &from, &to);
                    QVERIFY2(from == unitStart && to == unitEnd && at == one.text.mid(from, to - from),
                             qPrintable(QStringLiteral("%1 line %2, offset %3: %4..%5, expected %6..%7")
                                            .arg(file)
                                            .arg(one.line)
                                            .arg(offset)
                                            .arg(from)
                                            .arg(to)
                                            .arg(unitStart)
                                            .arg(unitEnd)));
                }
                int from = -1;
                int to = -1;
                // Asked from a unit's start, the text after must end where that unit ends; its
                // start is not compared. Asked from the unit's end, the text before must be the
                // unit itself, so with 0, 2, 3 the offset 2 gives 0..2.
                text->textAfterOffset(unitStart, type, &from, &to);
                QCOMPARE(to, unitEnd);
                text->textBeforeOffset(unitEnd, type, &from, &to);
                QCOMPARE(from, unitStart);
                QCOMPARE(to, unitEnd);
            }
        }
        // Most of the file is checked; only what Qt's tables cannot know,
        // what Qt tailors or what the editor cannot hold is left out.
        qInfo("%s: %d of %lld cases checked, %d tailored by Qt", qPrintable(file), checked,
              static_cast<long long>(cases.size()), tailored);
        // At least 70 % of the cases must get past the filters above, so 1000 cases need 700.
        // Multiplying both sides keeps this in whole numbers, where a division would round.
        QVERIFY2(checked * 10 >= cases.size() * 7,
                 qPrintable(QStringLiteral("%1 of %2 cases checked").arg(checked).arg(cases.size())));
    }

    // Screen coordinates both ways: the character under a character's
    // rectangle is that character, at every zoom, and it lies in the
    // editor's rectangle.
    void characterCoordinates_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("offset");
        QTest::newRow("100 %, first") << 1.0 << 0;
        QTest::newRow("100 %, fourth") << 1.0 << 3;
        QTest::newRow("200 %, fourth") << 2.0 << 3;
        // "Planning" has eight characters, so offset 7 is the last one and has no right-hand
        // neighbour to compare with.
        QTest::newRow("50 %, last") << 0.5 << 7;
    }
    void characterCoordinates()
    {
        QFETCH(double, zoom);
        QFETCH(int, offset);
        // Naming the class picks its own setZoom(), even if Canvas declares one of the same name.
        m_fixture->canvas()->CanvasStateRoot::setZoom(zoom);
        m_plan->setTitle(QStringLiteral("Planning"));
        // Done after the zoom, and before any rectangle is read, to bring the idea into view: the
        // character's centre must lie inside the view's rectangle below.
        m_fixture->centreOn(m_fixture->itemOf(m_plan)->pos());
        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        // Rectangles read while the canvas is still moving could belong to different moments and
        // fail to match.
        QTRY_VERIFY(m_fixture->settled());
        QAccessibleTextInterface* text = edit->textInterface();
        const QRect character = text->characterRect(offset);
        QVERIFY(!character.isEmpty());
        QVERIFY(edit->rect().contains(character.center()));
        QVERIFY(viewInterface()->rect().contains(character.center()));
        // The centre is used because a point on the edge could as well belong to the neighbouring
        // character.
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        // QRect::right() is left + width - 1: a character at 10 with width 8 ends at 17, and its
        // neighbour would start at 18. Accepting 17 too allows one pixel of rounding.
        if (offset + 1 < text->characterCount())
            QVERIFY(text->characterRect(offset + 1).left() >= character.right());
    }

    // Attributes of a run of equal formats: two hexadecimal digits a colour
    // component; a character without colours reads black three times.
    void textAttributes_data()
    {
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("colours");
        // The end of a run is its last character, not the place after it: the four characters of
        // "Plan" give 0..3. The boundary calls count differently and would give 4.
        QTest::newRow("plain") << false << 2 << 0 << 3
                               << "Color: #000000, Underline Color: #000000, Background Color: #000000";
        // The components 0f and 00 show the padding: 15 must read "0f" and not "f", and zero must
        // keep both digits.
        QTest::newRow("coloured run") << true << 2 << 1 << 2
                                      << "Color: #0f00ff, Underline Color: #010203, Background Color: #ff000f";
        QTest::newRow("before the run") << true << 0 << 0 << 0
                                        << "Color: #000000, Underline Color: #000000, Background Color: #000000";
    }
    void textAttributes()
    {
        QFETCH(bool, coloured);
        QFETCH(int, offset);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, colours);
        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        QTextEdit* widget = textWidgetOf(itemNumbered(0));
        if (coloured) {
            // A cursor of its own on the document, so the widget's cursor stays where it is.
            // Positions 1 to 3 enclose characters 1 and 2, the "la" of "Plan", which attributes()
            // reports as 1..2.
            QTextCursor run(widget->document());
            run.setPosition(1);
            run.setPosition(3, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(QColor(0x0f, 0x00, 0xff));
            format.setUnderlineColor(QColor(1, 2, 3));
            format.setBackground(QColor(0xff, 0x00, 0x0f));
            run.mergeCharFormat(format);
        }
        int from = -1;
        int to = -1;
        const QString attributes = edit->textInterface()->attributes(offset, &from, &to);
        // The font's name and size differ between machines, so just their labels are checked,
        // while the colours are compared in full.
        QVERIFY2(attributes.startsWith(QStringLiteral("Font: ")), qPrintable(attributes));
        QVERIFY2(attributes.endsWith(colours), qPrintable(attributes));
        QVERIFY(attributes.contains(QStringLiteral("Font Size: ")));
        QCOMPARE(from, start);
        QCOMPARE(to, end);
    }

    // Writing through the editor's text interfaces obeys the map's rules:
    // refused while the map is read-only or the idea locked.
    void editorWrites_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("result");
        QTest::newRow("normal") << false << false << "Go to plan!";
        QTest::newRow("locked") << true << false << "Plan";
        QTest::newRow("read-only") << false << true << "Plan";
    }
    void editorWrites()
    {
        QFETCH(bool, locked);
        QFETCH(bool, readOnly);
        QFETCH(QString, result);
        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        // The state changes after the editor is open, so what is tested is the refusal of a write
        // and not whether an editor opens.
        if (locked)
            m_plan->setLocked(true);
        if (readOnly)
            m_fixture->canvas()->setReadOnly(true);
        QAccessibleEditableTextInterface* editable = edit->editableTextInterface();
        // In the normal row "Plan" becomes "plan", then "Go to plan", and the "!" goes in at 10,
        // the end of those ten characters and still a valid place. The last call deletes the empty
        // range 10..10 and so changes nothing.
        editable->replaceText(0, 1, QStringLiteral("p"));
        editable->insertText(0, QStringLiteral("Go to "));
        editable->insertText(10, QStringLiteral("!"));
        editable->deleteText(10, 10);
        QCOMPARE(edit->text(QAccessible::Value), result);
        // Setting the value replaces the whole text, unlike the calls above, and must be refused
        // in the same two rows.
        edit->setText(QAccessible::Value, QStringLiteral("Other"));
        QCOMPARE(edit->text(QAccessible::Value), locked || readOnly ? result : QStringLiteral("Other"));
        // The editor's text is no title until the editor commits it.
        QCOMPARE(m_plan->title(), QStringLiteral("Plan"));
    }

    // Selections and the cursor through the text interface are the
    // widget's.
    void selectionsAndCursor()
    {
        QAccessibleInterface* edit = openEditor(0);
        QVERIFY(edit);
        QAccessibleTextInterface* text = edit->textInterface();
        QTextEdit* widget = textWidgetOf(itemNumbered(0));
        text->setCursorPosition(1);
        QCOMPARE(widget->textCursor().position(), 1);
        QCOMPARE(text->cursorPosition(), 1);
        QCOMPARE(text->selectionCount(), 0);
        // The end is not included: 1..3 of "Plan" selects "la".
        text->addSelection(1, 3);
        QCOMPARE(widget->textCursor().selectedText(), QStringLiteral("la"));
        QCOMPARE(text->selectionCount(), 1);
        int from = -1;
        int to = -1;
        text->selection(0, &from, &to);
        QCOMPARE(from, 1);
        QCOMPARE(to, 3);
        // Index 0 is the one selection there is, so this replaces 1..3 and does not add a second.
        text->setSelection(0, 0, 4);
        QCOMPARE(widget->textCursor().selectedText(), QStringLiteral("Plan"));
        // Reads by offsets and not from the selection, which covers the whole word at this point.
        QCOMPARE(text->text(1, 3), QStringLiteral("la"));
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        QVERIFY(!widget->textCursor().hasSelection());
    }

    // An interface whose item is gone answers empty.
    void goneItemAnswersEmpty()
    {
        QAccessibleInterface* link = m_fixture->canvas()->canvasLinkForNode(m_link)->accessibleInterface();
        QVERIFY(link);
        // The id is taken while the interface exists. After the removal the pointer must not be
        // touched, and the id is what is left to ask Qt with.
        const QAccessible::Id id = QAccessible::uniqueId(link);
        m_fixture->canvas()->canvasLinkForNode(m_link)->removeFromCanvas();
        // Carries out the deletions the removal left pending; until they have run, the id could
        // still lead to the interface.
        Orbel::Test::flushDeletes();
        // Qt lets an interface go with its object.
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
        // The two ideas are left, so the view counts the items present now and not those it once
        // had.
        QCOMPARE(viewInterface()->childCount(), 2);
    }
};

ORBEL_TEST_MAIN(TestCanvasAccessible)

#include "tst_canvasaccessible.moc"
