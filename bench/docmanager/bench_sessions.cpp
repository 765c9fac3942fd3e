// Sessions at log-out and at the next login, on five changed documents of
// 2,000 ideas each (the generator's realistic maps: rich-text bodies,
// pictures, a second layer):
// - the log-out write (every document through its autosave, the entries
//   into the settings store) beside the five autosaves alone: goal 1.1x;
// - the restore of that session into windows beside reading the same
//   autosave copies by type and putting each into a window: goal 1.1x.
// Both in turns within one run, medians of the rounds' own ratios.
#include "app/sessions/sessionentries.h"
#include "docmanager/session/sessionmanager.h"
#include "model/document/documentobj.h"
#include "tests/support/benchsupport.h"
#include "tests/support/documentservices.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <vector>

using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::median;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::SessionMan::SessionManager;

namespace {

constexpr int documents = 5;
const QString sessionId = QStringLiteral("bench");

QList<DocWindow*> openWindows()
{
    return DocWindowManagerSingleton::Instance()->windows();
}

void closeEveryWindow()
{
    // As the program's quit after Discard: the window goes with its
    // document.
    for (DocWindow* window : openWindows())
        delete window;
    flushDeferredDeletes();
}

} // namespace

class BenchSessions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void logOutWrite();
    void restore();
    void cleanupTestCase();

private:
    QString path(int n) const { return QDir(m_folder).filePath(QStringLiteral("session%1.vlod").arg(n)); }
    void openAll();

    QString m_folder;
    QByteArray m_bytes;
};

void BenchSessions::initTestCase()
{
    DocumentManagerSingleton* manager = Orbel::Bench::startDocumentServices();
    SessionManager::create();
    m_folder = Orbel::OrbelBase::AppEnv::Instance()->userDocumentsFolder();
    QVERIFY(QDir().mkpath(m_folder));
    m_bytes = Orbel::Bench::generatedFile(Orbel::Bench::ideaCount(2000));
    for (int n = 0; n < documents; ++n) {
        QFile file(path(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(m_bytes), m_bytes.size());
    }
    QVERIFY(manager);
}

void BenchSessions::openAll()
{
    // No autosave copy beside a file: its open would ask which to take.
    for (int n = 0; n < documents; ++n)
        QFile::remove(path(n) + QLatin1Char('~'));
    auto* manager = DocumentManagerSingleton::Instance();
    for (int n = 0; n < documents; ++n) {
        auto doc = manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, path(n), path(n), {}, false, false,
                                                                       false);
        QVERIFY(doc);
        DocWindow* window = DocWindowManagerSingleton::Instance()->createWindow(doc.get(), path(n), QRect(), false);
        QVERIFY(window);
        (void)doc.release();
        window->show();
    }
}

void BenchSessions::logOutWrite()
{
    openAll();
    auto* manager = DocumentManagerSingleton::Instance();
    const auto changeAll = [] {
        for (DocWindow* window : openWindows())
            window->doc()->setDirty(true);
    };
    std::vector<double> alone, written, ratios;
    const int rounds = 11;
    for (int round = 0; round < rounds; ++round) {
        changeAll();
        QElapsedTimer timer;
        timer.start();
        for (DocWindow* window : openWindows()) {
            if (!manager->autoSave(window->doc()))
                QFAIL("the autosave failed");
        }
        alone.push_back(elapsedMs(timer));

        changeAll();
        timer.restart();
        SessionManager::Instance()->writeSession(sessionId, true);
        written.push_back(elapsedMs(timer));
        ratios.push_back(written.back() / alone.back());
    }
    Orbel::SessionMan::SessionEntries entries;
    QVERIFY(Orbel::SessionMan::readSessionEntries(sessionId, entries));
    QCOMPARE(entries.documents.size(), documents);
    for (const Orbel::SessionMan::SessionDocumentEntry& entry : std::as_const(entries.documents))
        QVERIFY(entry.autoSave);
    qInfo("log-out write of %d changed documents: autoSave alone %.1f ms (baseline), writeSession %.1f ms, "
          "ratio %.3f (goal <= 1.1)",
          documents, median(alone), median(written), median(ratios));
    Orbel::SessionMan::removeSession(sessionId);
    closeEveryWindow();
}

void BenchSessions::restore()
{
    auto* manager = DocumentManagerSingleton::Instance();
    auto* registry = DocWindowManagerSingleton::Instance();
    // The session a log-out left: every document through its autosave copy,
    // one window each.
    Orbel::SessionMan::SessionEntries entries;
    openAll();
    for (DocWindow* window : openWindows())
        window->doc()->setDirty(true);
    SessionManager::Instance()->writeSession(sessionId, true);
    QVERIFY(Orbel::SessionMan::readSessionEntries(sessionId, entries));
    closeEveryWindow();
    for (int n = 0; n < documents; ++n)
        QVERIFY(QFile::exists(path(n) + QLatin1Char('~')));

    // A restore hands each copy to its document, which removes it when it
    // closes: every round puts them back before its clocks start.
    const auto putCopiesBack = [this] {
        for (int n = 0; n < documents; ++n) {
            const QString copy = path(n) + QLatin1Char('~');
            if (QFile::exists(copy))
                continue;
            QFile file(copy);
            if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes) != m_bytes.size())
                qFatal("cannot put the autosave copy back");
        }
    };
    std::vector<double> alone, restored, ratios;
    const int rounds = 9;
    for (int round = 0; round < rounds; ++round) {
        putCopiesBack();
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < documents; ++n) {
            auto doc = manager->makeDocumentObjFromAutoDetectTypeFileThrow(nullptr, path(n),
                                                                           path(n) + QLatin1Char('~'), {}, false,
                                                                           true, false);
            DocWindow* window = doc ? registry->createWindow(doc.get(), path(n), QRect(), false) : nullptr;
            if (!window)
                QFAIL("the read into a window failed");
            (void)doc.release();
            window->show();
        }
        alone.push_back(elapsedMs(timer));
        closeEveryWindow();

        putCopiesBack();
        Orbel::SessionMan::writeSessionEntries(sessionId, entries);
        timer.restart();
        SessionManager::Instance()->restoreSession(sessionId);
        restored.push_back(elapsedMs(timer));
        ratios.push_back(restored.back() / alone.back());
        QCOMPARE(openWindows().size(), documents);
        for (DocWindow* window : openWindows())
            QVERIFY(window->doc()->isDirty());
        closeEveryWindow();
    }
    qInfo("restore of %d autosaved documents into windows: read by type and createWindow %.1f ms (baseline), "
          "restoreSession %.1f ms, ratio %.3f (goal <= 1.1)",
          documents, median(alone), median(restored), median(ratios));
}

void BenchSessions::cleanupTestCase()
{
    closeEveryWindow();
    Orbel::Bench::stopDocumentServices();
}

ORBEL_TEST_MAIN(BenchSessions)
#include "bench_sessions.moc"
