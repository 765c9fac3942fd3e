// Focus changes with the activation switchers of several document windows
// registered: 300 switchers on a widget tree ten levels deep, half of them
// covering their descendants, focus moving between two leaf editors. The
// baseline is the same focus changes with no switcher queue at all (Qt's own
// focus handling), measured in the same run. Goal: under 0.2 ms per focus
// change in a Release build.
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcher.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using Orbel::UIUtil::WidgetActivationSwitcher;
using Orbel::UIUtil::WidgetActivationSwitcherQueue;

class Views : public QObject
{
    Q_OBJECT

public:
    int activations = 0;

public slots:
    void onObjectFocusActivated(QObject*) { ++activations; }
    void onObjectFocusDeactivated(QObject*) {}
    void onDocViewFrameActivated() { ++activations; }
    void onDocViewFrameDeactivated() {}
};

class BenchActivationSwitcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A binary tree: the window and nine levels below it, 1,023 widgets.
        m_tree.append(&m_window);
        for (qsizetype i = 0; m_tree.size() < 1023; ++i)
            for (int child = 0; child < 2; ++child)
                m_tree.append(new QWidget(m_tree.at(i)));
        // The two editors sit on the deepest level, far apart in the tree.
        m_first = new QLineEdit(m_tree.at(511));
        m_second = new QLineEdit(m_tree.at(1022));
        m_window.resize(400, 300);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    void cleanupTestCase()
    {
        qInfo("per focus change: %.4f ms with %d switchers, baseline %.4f ms with none (goal: under 0.2 ms)",
              m_withSwitchers, m_switcherCount, m_baseline);
        if (m_withSwitchers >= 0.2)
            qWarning("the goal of 0.2 ms per focus change is not met");
        Orbel::Util::Singleton::destroyAll();
    }

    void focusChangesWithoutSwitchers()
    {
        QVERIFY(!WidgetActivationSwitcherQueue::hasInstance());
        QBENCHMARK {
            moveFocus();
        }
        m_baseline = perFocusChange();
    }

    void focusChangesWith300Switchers()
    {
        WidgetActivationSwitcherQueue::create();
        // Every third widget of the tree, a manager's view object for half of
        // them, a frame's plain slots for the others.
        for (qsizetype i = 1; i < m_tree.size() && m_switcherCount < 300; i += 3, ++m_switcherCount) {
            const bool children = m_switcherCount % 2 == 0;
            if (m_switcherCount % 4 < 2)
                new WidgetActivationSwitcher(&m_window, m_tree.at(i), &m_views,
                                             SLOT(onObjectFocusActivated(QObject*)),
                                             SLOT(onObjectFocusDeactivated(QObject*)), children, m_tree.at(i),
                                             nullptr);
            else
                new WidgetActivationSwitcher(&m_window, m_tree.at(i), &m_views, SLOT(onDocViewFrameActivated()),
                                             SLOT(onDocViewFrameDeactivated()), children, nullptr, nullptr);
        }
        QCOMPARE(WidgetActivationSwitcherQueue::Instance()->switcherCount(), 300);

        moveFocus();
        QVERIFY2(m_views.activations > 0, "the switchers follow the focus");
        QBENCHMARK {
            moveFocus();
        }
        m_withSwitchers = perFocusChange();
    }

private:
    // Two focus changes.
    void moveFocus()
    {
        m_first->setFocus();
        m_second->setFocus();
    }

    double perFocusChange()
    {
        constexpr int rounds = 2000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rounds; ++i)
            moveFocus();
        return double(timer.nsecsElapsed()) / 1e6 / (2.0 * rounds);
    }

    QWidget m_window;
    QList<QWidget*> m_tree;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
    Views m_views;
    int m_switcherCount = 0;
    double m_baseline = 0;
    double m_withSwitchers = 0;
};

ORBEL_TEST_MAIN(BenchActivationSwitcher)
#include "bench_activationswitcher.moc"
