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
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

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
    QAccessible::Event type;
    QObject* object;
};
QList<Told> told;

void recordEvent(QAccessibleEvent* event)
{
    told.append({event->type(), event->object()});
}

int countTold(QAccessible::Event type, QObject* object)
{
    int count = 0;
    for (const Told& event : std::as_const(told))
        count += event.type == type && event.object == object ? 1 : 0;
    return count;
}

QString textKind()
{
    return Orbel::Document::IdeaNodeTypes::ideaTypeTitle(Orbel::Document::IdeaNodeTypes::Text);
}

} // namespace

class TestCanvasAccessible : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    IdeaNode* m_plan = nullptr;
    IdeaNode* m_blank = nullptr;
    LinkNode* m_link = nullptr;

    CanvasView* view() const { return m_fixture->view(); }
    QAccessibleInterface* viewInterface() const { return QAccessible::queryAccessibleInterface(view()); }

private slots:
    void initTestCase() { QAccessible::installFactory(&Orbel::MMView::canvasAccessibleFactory); }
    void cleanupTestCase() { QAccessible::removeFactory(&Orbel::MMView::canvasAccessibleFactory); }
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        m_plan = m_fixture->addIdea(QStringLiteral("Plan"), Vec2D(0, 0));
        m_blank = m_fixture->addIdea(QString(), Vec2D(300, 0));
        m_link = m_fixture->link(m_plan, m_blank);
        m_fixture->clearHistory();
        QTRY_VERIFY(m_fixture->settled());
        told.clear();
    }
    void cleanup()
    {
        QAccessible::installUpdateHandler(nullptr);
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The factory answers for the canvas classes by their exact full names
    // and only for objects of that class.
    void factoryNames_data()
    {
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
        QObject* objects[] = {view(), m_fixture->itemOf(m_plan), m_fixture->canvas()->canvasLinkForNode(m_link),
                              &label, nullptr};
        QAccessibleInterface* made = Orbel::MMView::canvasAccessibleFactory(name, objects[object]);
        QCOMPARE(made ? int(made->role()) : -1, role);
        if (made)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(made));
    }

    // One interface per object, kept. With no client listening (Qt offers
    // no switch for one offscreen) the view reports nothing.
    void oneInterfaceAndNoReportsUnheard()
    {
        QAccessible::installUpdateHandler(&recordEvent);
        QAccessibleInterface* first = viewInterface();
        QVERIFY(first);
        QCOMPARE(viewInterface(), first);
        Orbel::MMView::CanvasIdeaNode* plan = m_fixture->itemOf(m_plan);
        QCOMPARE(plan->accessibleInterface(), plan->accessibleInterface());
        QCOMPARE(plan->accessibleInterface(), QAccessible::queryAccessibleInterface(plan));

        QVERIFY(!QAccessible::isActive());
        plan->setSelected(true);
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
        QCOMPARE(document->childCount(), int(canvas->ideaItems().size() + canvas->linkItems().size()));
        QCOMPARE(document->childCount(), 3);
        const QRect shown = document->rect();
        QVERIFY(!shown.isEmpty());
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* child = document->child(i);
            QVERIFY(child);
            QCOMPARE(child->object(), i < 2 ? static_cast<QObject*>(canvas->ideaItems().at(i))
                                            : static_cast<QObject*>(canvas->linkItems().first()));
            QCOMPARE(document->indexOfChild(child), i);
            QCOMPARE(child->parent(), document);
            QVERIFY(shown.intersects(child->rect()));
            QCOMPARE(document->childAt(child->rect().center().x(), child->rect().center().y()) != nullptr, true);
        }
        const QStringList names = {document->child(0)->text(QAccessible::Name),
                                   document->child(1)->text(QAccessible::Name),
                                   document->child(2)->text(QAccessible::Name)};
        QVERIFY(names.contains(QStringLiteral("%1 idea with title Plan").arg(textKind())));
        QVERIFY(names.contains(QStringLiteral("Unnamed %1 idea").arg(textKind())));
        QCOMPARE(names.at(2), QStringLiteral("Unnamed link"));
        QAccessibleInterface* link = document->child(2);
        const QString planName = m_fixture->itemOf(m_plan)->accessibleName();
        const QString blankName = m_fixture->itemOf(m_blank)->accessibleName();
        QCOMPARE(link->text(QAccessible::Description),
                 QStringLiteral("Unnamed link from %1 to %2").arg(planName, blankName));
        QCOMPARE(document->child(0)->text(QAccessible::Description), textKind());

        for (const int outside : {-1, 3, INT_MAX, INT_MIN})
            QCOMPARE(document->child(outside), nullptr);
        QCOMPARE(document->childAt(shown.right() + 500, shown.bottom() + 500), nullptr);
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
        plan->setSelected(true);
        QAccessibleInterface* focused = document->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->object(), plan);
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected);
        QVERIFY(focused->state().movable);
        QVERIFY(focused->state().sizeable);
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
        m_fixture->clearHistory();
        QAccessibleInterface* plan = m_fixture->itemOf(m_plan)->accessibleInterface();
        plan->setText(QAccessible::Name, QStringLiteral("Named"));
        QCOMPARE(m_plan->title(), QStringLiteral("Plan"));
        plan->setText(QAccessible::Value, QStringLiteral("Goal"));
        QCOMPARE(m_plan->title(), written ? QStringLiteral("Goal") : QStringLiteral("Plan"));
        QCOMPARE(m_fixture->stack()->count(), written ? 1 : 0);
        if (!written)
            return;
        QCOMPARE(plan->text(QAccessible::Value), QStringLiteral("Goal"));
        m_fixture->stack()->undo();
        QCOMPARE(m_plan->title(), QStringLiteral("Plan"));
    }

    // An interface whose item is gone answers empty.
    void goneItemAnswersEmpty()
    {
        QAccessibleInterface* link = m_fixture->canvas()->canvasLinkForNode(m_link)->accessibleInterface();
        QVERIFY(link);
        const QAccessible::Id id = QAccessible::uniqueId(link);
        m_fixture->canvas()->canvasLinkForNode(m_link)->removeFromCanvas();
        Orbel::Test::flushDeletes();
        // Qt lets an interface go with its object.
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
        QCOMPARE(viewInterface()->childCount(), 2);
    }
};

ORBEL_TEST_MAIN(TestCanvasAccessible)

#include "tst_canvasaccessible.moc"
