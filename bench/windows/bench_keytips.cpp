// Key tips on the densest ribbon (every key the ribbon tables name in the
// window's registry):
// - Alt: the first level (quick tool bar and tabs) made, given its keys,
//   placed and shown;
// - the densest page's key: that page's level made, keyed, placed and shown;
// each beside a baseline measured in the same run: as many tips made,
// placed and shown without any key assignment. Goal: at most 2x (the
// assignment is quadratic in a level's size).
#include "bench/windows/densewindow.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/keytip.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonsection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using Orbel::Bench::DenseWindow;
using Orbel::RibbonLib::Ribbon;
using Orbel::RibbonLib::RibbonPage;
using Orbel::UIUtil::KeyTip;

namespace {

constexpr int rounds = 30;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// One level as the window shows it: the ribbon's tips, their keys, placed
// and shown. Milliseconds; the count of tips through `count`.
double showLevel(Ribbon* ribbon, void (Ribbon::*request)(), int* count)
{
    QList<KeyTip*> made;
    const auto connection = QObject::connect(ribbon, &Ribbon::ribbonKeyTipsCreated, ribbon,
                                             [&made](const QList<KeyTip*>& tips) { made = tips; });
    QElapsedTimer timer;
    timer.start();
    (ribbon->*request)();
    QList<QPointer<KeyTip>> tips;
    for (KeyTip* tip : std::as_const(made))
        tips.append(tip);
    KeyTip::assignKeys(tips);
    for (const QPointer<KeyTip>& tip : std::as_const(tips)) {
        tip->placeAtAnchor();
        tip->show();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    *count = int(tips.size());
    for (const QPointer<KeyTip>& tip : std::as_const(tips))
        delete tip.data();
    return ms;
}

// The same number of tips over the window, made, placed and shown with keys
// given beforehand.
double showPlainTips(QWidget* window, int count)
{
    QElapsedTimer timer;
    timer.start();
    QList<KeyTip*> tips;
    for (int i = 0; i < count; ++i) {
        auto* tip = new KeyTip(window, window, QStringLiteral("Tip %1").arg(i), QPoint(10 + 7 * i % 1200, 40), 0,
                               true, nullptr, false, nullptr);
        tip->setKeys(QString::number(i));
        tip->placeAtAnchor();
        tip->show();
        tips.append(tip);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    qDeleteAll(tips);
    return ms;
}

} // namespace

class BenchKeyTips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_services = std::make_unique<Orbel::Test::RibbonServices>(); }
    void cleanupTestCase()
    {
        m_services.reset();
        qInfo("Alt, first level (%d tips): %.3f ms, baseline %.3f ms, ratio %.2f (goal: at most 2)", m_firstCount,
              m_first, m_firstBaseline, m_firstBaseline > 0 ? m_first / m_firstBaseline : 0.0);
        qInfo("page \"%s\" level (%d tips): %.3f ms, baseline %.3f ms, ratio %.2f (goal: at most 2)",
              qPrintable(m_page), m_pageCount, m_pageLevel, m_pageBaseline,
              m_pageBaseline > 0 ? m_pageLevel / m_pageBaseline : 0.0);
    }

    void levels()
    {
        DenseWindow w;
        w.container->createManagerUI(w.window.get());
        // Wide enough that no section collapses into its one button: every
        // control of a page gets its tip.
        w.window->resize(4000, 800);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        Ribbon* ribbon = w.manager->ribbonWidgets().ribbon;
        QVERIFY(ribbon);

        QList<double> first, firstBase;
        for (int i = 0; i < rounds; ++i) {
            first.append(showLevel(ribbon, &Ribbon::createRibbonKeyTips, &m_firstCount));
            firstBase.append(showPlainTips(w.window.get(), m_firstCount));
        }
        m_first = median(first);
        m_firstBaseline = median(firstBase);

        // The page with the most controls is the densest level.
        RibbonPage* densest = nullptr;
        int most = -1;
        for (RibbonPage* page : ribbon->pages()) {
            if (ribbon->indexOf(page) < 0)
                continue;
            ribbon->setCurrentWidget(page);
            QCoreApplication::processEvents();
            int count = 0;
            showLevel(ribbon, &Ribbon::createGroupKeyTips, &count);
            qInfo("page \"%s\": %d tips", qPrintable(page->title()), count);
            if (count > most) {
                most = count;
                densest = page;
            }
        }
        QVERIFY(densest);
        m_page = densest->title();
        ribbon->setCurrentWidget(densest);
        QCoreApplication::processEvents();
        QList<double> page, pageBase;
        for (int i = 0; i < rounds; ++i) {
            page.append(showLevel(ribbon, &Ribbon::createGroupKeyTips, &m_pageCount));
            pageBase.append(showPlainTips(w.window.get(), m_pageCount));
        }
        m_pageLevel = median(page);
        m_pageBaseline = median(pageBase);
        QVERIFY(m_pageCount > 0);
    }

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
    double m_first = 0;
    double m_firstBaseline = 0;
    int m_firstCount = 0;
    double m_pageLevel = 0;
    double m_pageBaseline = 0;
    int m_pageCount = 0;
    QString m_page;
};

ORBEL_TEST_MAIN(BenchKeyTips)
#include "bench_keytips.moc"
