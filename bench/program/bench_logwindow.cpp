// The log window with 100,000 recorded Info messages: switching the detail
// filter to Debug and back renders the list again. Beside it, a plain text
// browser appending the same lines one by one.
#include "app/logwindowimpl.h"
#include "app/logwindowsingleton.h"
#include "core/uiutil/logclient.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using Orbel::UIUtil::LogClient;
using Orbel::UIUtil::LogWindowImpl;

namespace {

constexpr int messageCount = 100000;

// The first ten characters, "Exporter: ", are cut off again by mid(10) in plainBrowserAppend(), so
// message(7) becomes "wrote part 7 of the document to the file" there. A prefix of another length
// needs another number.
QString message(int i)
{
    return QStringLiteral("Exporter: wrote part %1 of the document to the file").arg(i);
}

} // namespace

class BenchLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void switchFilter();
    void plainBrowserAppend();

private:
    std::unique_ptr<LogWindowImpl> m_window;
};

void BenchLogWindow::initTestCase()
{
    Orbel::UIUtil::LogWindowSingleton::create();
    m_window = std::make_unique<LogWindowImpl>(QStringLiteral("Log"), nullptr, -1);
    for (int i = 0; i < messageCount; ++i)
        m_window->logMessage(LogClient::Info | LogClient::Record, message(i));
    m_window->setDetailsShown(true);
    m_window->show();
}

void BenchLogWindow::cleanupTestCase()
{
    // The window goes first, while the singletons made in initTestCase() still exist.
    m_window.reset();
    Orbel::Util::Singleton::destroyAll();
}

void BenchLogWindow::switchFilter()
{
    // One iteration holds two switches. Ending on Info makes the next switch to Debug a real
    // change, since setCurrentIndex() signals nothing for the index already current.
    auto* filter = m_window->findChild<QComboBox*>(QStringLiteral("logDetailCB"));
    QBENCHMARK {
        filter->setCurrentIndex(filter->findData(LogClient::Debug));
        filter->setCurrentIndex(filter->findData(LogClient::Info));
    }
    // Back on Info, each recorded message must fill exactly one text block, so a lost or split
    // line fails here.
    QCOMPARE(m_window->findChild<QTextBrowser*>(QStringLiteral("logTB"))->document()->blockCount(), messageCount);
}

void BenchLogWindow::plainBrowserAppend()
{
    // Making, showing and destroying the browser count in the time too.
    QBENCHMARK {
        QTextBrowser browser;
        browser.resize(900, 500);
        browser.show();
        for (int i = 0; i < messageCount; ++i)
            browser.append(QStringLiteral("12:00:00.000 Exporter: Info: ") + message(i).mid(10));
    }
}

ORBEL_TEST_MAIN(BenchLogWindow)

#include "bench_logwindow.moc"
