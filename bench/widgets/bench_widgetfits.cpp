// The fitting and list helpers of the common widgets beside what Qt does for
// the same work, measured in the same run; each row prints its time, its
// baseline, the ratio and the goal (a Release build, offscreen):
//  - the table fitter on 10,000 rows of mixed heights and 20 columns, beside
//    the two headers' own sums (length()): goal 2x; once as it stands (the
//    headers keep their sums, so both sides are a few calls) and once after
//    a row changed its height, as the fit runs in use;
//  - the flow layout's heightForWidth and setGeometry for 500 buttons over
//    50 widths, beside a grid layout of the same buttons at the same widths:
//    goal 2x;
//  - the editor frame resized over a sweep of widths with 12 tool bars,
//    beside a QMainWindow with the same tool bars: goal 2x;
//  - the locale and the name of 500 stored language codes, beside
//    QLocale(code): goal 5x;
//  - the check list filled with 2,000 rows, beside a QStandardItemModel
//    filled with the same rows: goal 2x, and exactly one model reset.
#include "core/util/singleton.h"
#include "tests/support/benchsupport.h"
#include "tests/support/testenvironment.h"
#include "widgets/controls/checklistmodel.h"
#include "widgets/controls/flowlayout.h"
#include "widgets/fit/tableviewautoresizer.h"
#include "widgets/text/languagenames.h"
#include "widgets/windows/mainwidget.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>
#include <functional>

using Orbel::Bench::median;

namespace {

// The median time of one call in milliseconds, over rounds of repeated
// calls.
double timeOf(const std::function<void()>& work, int callsPerRound, int rounds = 9)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < callsPerRound; ++i)
            work();
        times.push_back(Orbel::Bench::elapsedMs(timer) / callsPerRound);
    }
    return median(times);
}

struct Row
{
    QString name;
    double ms = 0;
    double baselineMs = 0;
    double goal = 0;
};

QList<Row>& rows()
{
    static QList<Row> list;
    return list;
}

// QBENCHMARK runs a test function more than once: the last run's row
// stands.
void report(const QString& name, double ms, double baselineMs, double goal)
{
    QList<Row>& list = rows();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Row& row) { return row.name == name; }),
               list.end());
    list.append({ name, ms, baselineMs, goal });
    qInfo("%s: %.3f us, baseline %.3f us, ratio %.2f (goal %.0fx)", qPrintable(name), ms * 1000,
          baselineMs * 1000, baselineMs > 0 ? ms / baselineMs : 0.0, goal);
}

QToolBar* toolBar(int number, QWidget* parent)
{
    auto* bar = new QToolBar(QStringLiteral("Tools %1").arg(number), parent);
    for (int i = 0; i < 5 + number % 4; ++i)
        bar->addAction(QStringLiteral("Action %1.%2").arg(number).arg(i));
    return bar;
}

// What the event loop does after a resize, short of painting: the layouts
// run, the queued calls they leave (a widget put into a layout shows itself
// that way) are delivered and what the tool bars' overflow menus drop is
// deleted, so that the queue of posted events does not grow over the sweep.
void layOut()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The offscreen platform warns at every resize of a window with tool bars
// that it cannot pass size hints on; the test log counts those against its
// limit of warnings and then drops the rows printed at the end.
QtMessageHandler qtHandler = nullptr;

void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints()")))
        return;
    qtHandler(type, context, message);
}

} // namespace

class BenchWidgetFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qtHandler = qInstallMessageHandler(dropSizeHintWarnings);
        Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
    }

    void cleanupTestCase()
    {
        for (const Row& row : std::as_const(rows())) {
            const double ratio = row.baselineMs > 0 ? row.ms / row.baselineMs : 0.0;
            qInfo("%-30s %11.3f us  baseline %11.3f us  ratio %5.2f  goal %.0fx  %s", qPrintable(row.name),
                  row.ms * 1000, row.baselineMs * 1000, ratio, row.goal, ratio <= row.goal ? "met" : "NOT MET");
        }
        Orbel::Util::Singleton::destroyAll();
        qInstallMessageHandler(qtHandler);
    }

    void tableFit()
    {
        QStandardItemModel model(10000, 20);
        QTableView view;
        view.setModel(&model);
        for (int row = 0; row < 10000; row += 3)
            view.verticalHeader()->resizeSection(row, 18 + row % 40);
        view.resize(800, 600);
        Orbel::UIUtil::TableViewAutoResizer resizer(&view, true, true, false, false, true, true, false, false, false,
                                                     0, 0);
        QBENCHMARK {
            resizer.modelChanged();
        }
        const double fit = timeOf([&] { resizer.modelChanged(); }, 2000);
        int sum = 0;
        const double baseline = timeOf([&] {
            sum += view.verticalHeader()->length() + view.horizontalHeader()->length();
        }, 2000);
        QVERIFY(sum > 0);
        QCOMPARE(view.minimumHeight(), view.horizontalHeader()->height() + view.verticalHeader()->length());
        report(QStringLiteral("table fit, 10,000 rows"), fit, baseline, 2);

        // The same after a row changed its height, as the fit runs in use:
        // a new height to set, beside the header's own update.
        int step = 0;
        const auto resizeARow = [&] {
            ++step;
            view.verticalHeader()->resizeSection(step * 7919 % 10000, 18 + step % 2 * 20);
        };
        const double changedFit = timeOf([&] {
            resizeARow();
            resizer.modelChanged();
        }, 500);
        const double changedBaseline = timeOf([&] {
            resizeARow();
            sum += view.verticalHeader()->length() + view.horizontalHeader()->length();
        }, 500);
        resizer.modelChanged();
        QCOMPARE(view.minimumHeight(), view.horizontalHeader()->height() + view.verticalHeader()->length());
        report(QStringLiteral("table fit after a row resize"), changedFit, changedBaseline, 2);
    }

    void flowLayout()
    {
        QWidget flowParent;
        auto* flow = new Orbel::UIUtil::FlowLayout(&flowParent, QMargins(6, 6, 6, 6), 6);
        QWidget gridParent;
        auto* grid = new QGridLayout(&gridParent);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setSpacing(6);
        for (int i = 0; i < 500; ++i) {
            const QString text = QStringLiteral("Document %1").arg(i * 7919 % 100000);
            flow->addWidget(new QPushButton(text, &flowParent));
            grid->addWidget(new QPushButton(text, &gridParent), i / 20, i % 20);
        }
        const auto sweep = [](QLayout* layout, bool heightForWidth) {
            for (int width = 400; width < 400 + 50 * 24; width += 24) {
                const int height = heightForWidth ? layout->heightForWidth(width) : layout->sizeHint().height();
                layout->setGeometry(QRect(0, 0, width, height));
            }
        };
        QBENCHMARK {
            sweep(flow, true);
        }
        const double flowMs = timeOf([&] { sweep(flow, true); }, 3);
        const double gridMs = timeOf([&] { sweep(grid, false); }, 3);
        report(QStringLiteral("flow layout, 500 x 50 widths"), flowMs, gridMs, 2);
    }

    void editorFrameResize()
    {
        Orbel::OrbelWidgets::MainWidget frame(nullptr, true, false, true);
        frame.setCentralWidget(new QTextEdit(&frame));
        QMainWindow window;
        window.setCentralWidget(new QTextEdit(&window));
        for (int i = 0; i < 12; ++i) {
            frame.addToolBar(toolBar(i, nullptr));
            window.addToolBar(toolBar(i, &window));
        }
        frame.resize(1000, 500);
        window.resize(1000, 500);
        frame.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto sweep = [](QWidget& widget) {
            for (int width = 300; width <= 1500; width += 40) {
                widget.resize(width, 500);
                layOut();
            }
        };
        QBENCHMARK {
            sweep(frame);
        }
        const double frameMs = timeOf([&] { sweep(frame); }, 3);
        const double windowMs = timeOf([&] { sweep(window); }, 3);
        report(QStringLiteral("editor frame resize sweep"), frameMs, windowMs, 2);
    }

    void languageNames()
    {
        const QList<QLocale> all =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QStringList codes;
        for (qsizetype i = 1; i < all.size() && codes.size() < 500; ++i) {
            QString code = all.at(i).name();
            if (i % 2 == 0)
                code.replace(QLatin1Char('_'), QLatin1Char('-'));
            codes << code;
        }
        // The first call lists Qt's locales once.
        (void)Orbel::UIUtil::localeForCode(codes.first());
        int found = 0;
        QBENCHMARK {
            for (const QString& code : std::as_const(codes))
                found += Orbel::UIUtil::languageDisplayName(code).size();
        }
        const double ours = timeOf([&] {
            for (const QString& code : std::as_const(codes)) {
                found += Orbel::UIUtil::localeForCode(code).language();
                found += Orbel::UIUtil::languageDisplayName(code).size();
            }
        }, 5);
        const double qt = timeOf([&] {
            for (const QString& code : std::as_const(codes))
                found += QLocale(code).language();
        }, 5);
        QVERIFY(found > 0);
        report(QStringLiteral("500 language codes"), ours, qt, 5);
    }

    void checkListFill()
    {
        QStringList texts;
        QStringList checked;
        for (int i = 0; i < 2000; ++i) {
            texts << QStringLiteral("dictionary_%1").arg(i);
            if (i % 10 == 0)
                checked << texts.last();
        }
        Orbel::UIUtil::CheckListModel model(nullptr, 1, 2);
        QSignalSpy resets(&model, &Orbel::UIUtil::CheckListModel::modelReset);
        model.setItems(texts, checked);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 2000);
        QBENCHMARK {
            model.setItems(texts, checked);
        }
        const double ours = timeOf([&] { model.setItems(texts, checked); }, 5);
        QStandardItemModel standard;
        const double qt = timeOf([&] {
            standard.clear();
            standard.setColumnCount(3);
            const QSet<QString> checkedSet(checked.cbegin(), checked.cend());
            for (const QString& text : std::as_const(texts)) {
                auto* check = new QStandardItem;
                check->setCheckable(true);
                check->setCheckState(checkedSet.contains(text) ? Qt::Checked : Qt::Unchecked);
                standard.appendRow({ check, new QStandardItem(text), new QStandardItem });
            }
        }, 5);
        report(QStringLiteral("check list, 2,000 rows"), ours, qt, 2);
    }
};

ORBEL_TEST_MAIN(BenchWidgetFits)
#include "bench_widgetfits.moc"
