/*
 * Checks how a view frame shows that it is active and how keyboard focus decides which view the
 * container treats as current. Before each test init() builds a container whose managers include a
 * listener that writes view broadcasts into m_log; cleanup() takes it down again. Some tests call
 * a frame's methods directly and look at its style and signals, while others move real focus
 * inside a shown window and then read the log or the view manager's current view. Focus and
 * activation may arrive late, so those tests wait for them before they compare.
 */
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "windows/viewmanager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::Test::TestViewFrame;

namespace {

// Records the container's view broadcasts.
class ViewListener : public Orbel::OrbelBase::Manager
{
    Q_OBJECT

public:
    // The log belongs to the test object and is only borrowed here, so it must outlive the
    // container this manager is made for.
    ViewListener(Orbel::OrbelBase::Container* container, QStringList* log)
        : Manager(99, container)
        , m_log(log)
    {
    }
    void createActions(int, QMainWindow*) override {}
    void afterDestroyActions() override {}
    void start() override {}
    void attachWindow(QObject*) override {}
    void setMainWindow(QObject*) override {}
    void destroyActions() override {}
    void logStarting() override {}
    QString name() const override { return QStringLiteral("ViewListener"); }
    void doUpdateButtons() override {}
    // The entry joins the kind of broadcast and the view's object name: a view named "first" gives
    // "changed:first". Tests therefore give their frames distinct names.
    void onViewChanged(QObject* view) override { m_log->append(QStringLiteral("changed:") + view->objectName()); }
    void onViewRemoved(QObject* view) override { m_log->append(QStringLiteral("removed:") + view->objectName()); }

private:
    QStringList* m_log;
};

} // namespace

class TestViewFrameAndFocus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void framedViewLooksPressedWhileActive();
    void unframedViewKeepsItsStyle();
    void setActiveTwiceChangesNothing();
    void activationEmitsEveryTime();
    void focusMovesBetweenManagedViews();
    void nonManagedViewSendsNoViewChanged();

private:
    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
    std::unique_ptr<Orbel::OrbelApp::ContainerSDIImpl> m_container;
    // As a member declared last it would be destroyed before the container whose listener writes
    // to it; cleanup() has removed the container by then.
    QStringList m_log;
};

void TestViewFrameAndFocus::init()
{
    m_log.clear();
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>();
    // The creator is registered before the container is made and set up, so that it is in place
    // when the managers are created. It captures this, which holds from test to test because
    // QtTest runs all of them on one object.
    Orbel::OrbelApp::ContainerImpl::registerManagerCreator(8, [this](Orbel::OrbelApp::ContainerImpl* container) {
        return static_cast<Orbel::OrbelBase::Manager*>(new ViewListener(container, &m_log));
    });
    m_container = std::make_unique<Orbel::OrbelApp::ContainerSDIImpl>(nullptr);
    m_container->setupManagers();
    QVERIFY(m_container->viewManager());
}

void TestViewFrameAndFocus::cleanup()
{
    // Reverse order of init(): the container goes while the fixture it was built under still
    // stands.
    m_container.reset();
    m_fixture.reset();
}

void TestViewFrameAndFocus::framedViewLooksPressedWhileActive()
{
    TestViewFrame frame(nullptr, "mmview", m_container.get(), nullptr, true, false);
    QCOMPARE(frame.objectName(), QStringLiteral("mmview"));
    // frameStyle() packs shape and shadow into one int: Panel is 2 and Raised is 32, so 34 is
    // expected. Activation changes only the shadow part, which is why the later checks read
    // frameShadow().
    QCOMPARE(frame.frameStyle(), int(QFrame::Panel | QFrame::Raised));
    QCOMPARE(frame.lineWidth(), 2);
    QCOMPARE(frame.midLineWidth(), 2);
    frame.setActive(true);
    QCOMPARE(frame.frameShadow(), QFrame::Sunken);
    frame.setActive(false);
    QCOMPARE(frame.frameShadow(), QFrame::Raised);
}

void TestViewFrameAndFocus::unframedViewKeepsItsStyle()
{
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* frame = new TestViewFrame(&top, "tview", m_container.get(), nullptr, false, false);
    auto* child = new QLineEdit(frame);
    // Focus in a widget nobody watches keeps the active view active, so
    // the focus goes to another view.
    auto* outside = new TestViewFrame(&top, "other", m_container.get(), nullptr, false, false);
    layout->addWidget(frame);
    layout->addWidget(outside);
    // The style is recorded rather than spelled out: the test asks only that activation leaves it
    // alone, whatever it is.
    const int style = frame->frameStyle();
    top.show();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    // Activating the window may already have put the focus into the child, and setFocus() on a
    // focused widget sends no event. Starting from the other frame makes the next step a real
    // change.
    outside->setFocus();
    QTRY_VERIFY(outside->hasFocus());
    child->setFocus();
    // The focus is in the line edit, not in the frame itself: a focused child is enough to make
    // its frame active.
    QTRY_VERIFY(frame->isActive());
    QCOMPARE(frame->frameStyle(), style);
    outside->setFocus();
    QTRY_VERIFY(!frame->isActive());
    QCOMPARE(frame->frameStyle(), style);
}

void TestViewFrameAndFocus::setActiveTwiceChangesNothing()
{
    TestViewFrame frame(nullptr, "mmview", m_container.get(), nullptr, true, false);
    QSignalSpy activated(&frame, &Orbel::DocWindowMan::DocViewFrame::activated);
    frame.setActive(true);
    frame.setActive(true);
    QVERIFY(frame.isActive());
    QCOMPARE(frame.frameShadow(), QFrame::Sunken);
    // setActive() changes state and look without announcing it; the activated signal comes from
    // onDocViewFrameActivated(), as the next test shows.
    QCOMPARE(activated.count(), 0);
}

void TestViewFrameAndFocus::activationEmitsEveryTime()
{
    TestViewFrame frame(nullptr, "mmview", m_container.get(), nullptr, true, false);
    QSignalSpy activated(&frame, &Orbel::DocWindowMan::DocViewFrame::activated);
    QSignalSpy deactivated(&frame, &Orbel::DocWindowMan::DocViewFrame::deactivated);
    frame.onDocViewFrameActivated();
    frame.onDocViewFrameActivated();
    QCOMPARE(activated.count(), 2);
    // The second call finds the frame already active and must still emit, with the frame itself as
    // the argument.
    QCOMPARE(activated.at(1).at(0).value<QObject*>(), &frame);
    frame.onDocViewFrameDeactivated();
    QCOMPARE(deactivated.count(), 1);
    QVERIFY(!frame.isActive());
}

void TestViewFrameAndFocus::focusMovesBetweenManagedViews()
{
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* first = new TestViewFrame(&top, "first", m_container.get(), nullptr, true, true);
    auto* second = new TestViewFrame(&top, "second", m_container.get(), nullptr, true, true);
    layout->addWidget(first);
    layout->addWidget(second);
    top.show();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    first->setFocus();
    QTRY_VERIFY(m_log.contains(QStringLiteral("changed:first")));
    // Drops what the first activation logged, so the comparison below sees the switch alone.
    m_log.clear();
    second->setFocus();
    // The whole list is compared, so order and number both count: the old view is removed once
    // before the new one is announced. The parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    QTRY_COMPARE(m_log, (QStringList{QStringLiteral("removed:first"), QStringLiteral("changed:second")}));
    QCOMPARE(m_container->viewManager()->currentView(), second);
}

void TestViewFrameAndFocus::nonManagedViewSendsNoViewChanged()
{
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* plain = new QLineEdit(&top);
    auto* outside = new QLineEdit(&top);
    // The view registered here is a bare QObject apart from its focus widget; for the line edit
    // below, view and focus widget are the same object.
    QObject outsideView;
    m_container->viewManager()->registerFocusWidget(&outsideView, outside, false);
    layout->addWidget(plain);
    layout->addWidget(outside);
    m_container->viewManager()->registerFocusWidget(plain, plain, true);
    top.show();
    QVERIFY(QTest::qWaitForWindowActive(&top));
    outside->setFocus();
    QTRY_VERIFY(outside->hasFocus());
    plain->setFocus();
    // Waiting for the current view first gives the check below its meaning: a log read before the
    // focus change was handled would be empty anyway.
    QTRY_COMPARE(m_container->viewManager()->currentView(), plain);
    QVERIFY(m_log.isEmpty());
}

ORBEL_TEST_MAIN(TestViewFrameAndFocus)
#include "tst_viewframe.moc"
