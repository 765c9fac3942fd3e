// The ribbon of a document window whose registry holds one test action for
// every key the tables name (the densest ribbon there is):
// - building it (the builder's pass with both managers), beside a baseline
//   measured in the same run: the same actions as plain QToolButtons in one
//   QToolBar. Goal: at most 120 ms in a Release build.
// - fitting the sections of the densest page while the window narrows from
//   1600 to 600 px in 100 steps. Goal: at most 3 ms per width change.
// - twenty windows opened and closed: no ribbon, mirror combo box or ribbon
//   tool bar is left, and the resident memory grows by less than 5 MB.
#include "bench/windows/densewindow.h"
#include "app/base/uiwidgetregistry.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbondefinitions.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonsection.h"
#include "windows/ribbon/ribbontoolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace Orbel::RibbonMan;
using Orbel::OrbelBase::UIWidgetRegistry;
using Orbel::Bench::DenseWindow;
using Orbel::Bench::everyTableKey;

namespace {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

template <typename T>
int liveCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        count += qobject_cast<T*>(widget) ? 1 : 0;
    return count;
}

} // namespace

class BenchRibbon : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanup() { m_services.reset(); }
    void cleanupTestCase()
    {
        qInfo("build: %.2f ms, baseline (plain tool buttons) %.2f ms (goal: at most 120 ms)", m_build, m_baseline);
        qInfo("fitSections per width change on page \"%s\": %.3f ms (goal: at most 3 ms)", qPrintable(m_densestPage),
              m_fit);
        qInfo("twenty windows: %lld kB more resident memory (goal: under 5 MB)", m_memoryGrowth);
    }

    void buildBaseline()
    {
        DenseWindow w;
        QBENCHMARK {
            auto* bar = new QToolBar(w.window.get());
            for (QAction* action : std::as_const(w.actions)) {
                auto* button = new QToolButton(bar);
                button->setDefaultAction(action);
                bar->addWidget(button);
            }
            delete bar;
        }
        QElapsedTimer timer;
        timer.start();
        auto* bar = new QToolBar(w.window.get());
        for (QAction* action : std::as_const(w.actions)) {
            auto* button = new QToolButton(bar);
            button->setDefaultAction(action);
            bar->addWidget(button);
        }
        m_baseline = timer.nsecsElapsed() / 1e6;
    }

    void buildDensestRibbon()
    {
        QBENCHMARK {
            DenseWindow w;
            w.container->createManagerUI(w.window.get());
        }
        DenseWindow w;
        QElapsedTimer timer;
        timer.start();
        w.manager->createActions(0, w.window.get());
        w.manager->buildRibbon(1, w.window.get());
        m_build = timer.nsecsElapsed() / 1e6;
        QVERIFY(w.manager->ribbonWidgets().ribbon);
    }

    void fitSectionsWhileNarrowing()
    {
        DenseWindow w;
        w.container->createManagerUI(w.window.get());
        w.window->show();
        Orbel::RibbonLib::Ribbon* ribbon = w.manager->ribbonWidgets().ribbon;
        // The page with the most sections.
        Orbel::RibbonLib::RibbonPage* densest = nullptr;
        for (Orbel::RibbonLib::RibbonPage* page : ribbon->pages()) {
            if (ribbon->indexOf(page) >= 0 && (!densest || page->sections().size() > densest->sections().size()))
                densest = page;
        }
        QVERIFY(densest);
        m_densestPage = densest->name();
        ribbon->setCurrentWidget(densest);
        const int height = ribbon->height();
        QElapsedTimer timer;
        qint64 total = 0;
        int changes = 0;
        QBENCHMARK {
            for (int step = 0; step <= 100; ++step) {
                const int width = 1600 - step * 10;
                timer.start();
                ribbon->fitSections(QSize(width, height));
                total += timer.nsecsElapsed();
                ++changes;
            }
            ribbon->fitSections(QSize(1600, height));
        }
        m_fit = total / 1e6 / changes;
    }

    void twentyWindowsLeaveNothing()
    {
        {
            // The first window warms up caches (fonts, style, icons).
            DenseWindow w;
            w.container->createManagerUI(w.window.get());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 before = residentKilobytes();
        for (int i = 0; i < 20; ++i) {
            DenseWindow w;
            w.container->createManagerUI(w.window.get());
            w.window->show();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(liveCount<Orbel::RibbonLib::Ribbon>(), 0);
        QCOMPARE(liveCount<Orbel::RibbonLib::RibbonToolBar>(), 0);
        QCOMPARE(liveCount<QComboBox>(), 0);
        QCOMPARE(liveCount<QToolBar>(), 0);
        m_memoryGrowth = residentKilobytes() - before;
        QVERIFY(m_memoryGrowth < 5 * 1024);
    }

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
    double m_baseline = 0;
    double m_build = 0;
    double m_fit = 0;
    QString m_densestPage;
    qint64 m_memoryGrowth = 0;
};

ORBEL_TEST_MAIN(BenchRibbon)

#include "bench_ribbon.moc"
