// A stored session is text in the user's settings file, which the user or
// another program may have edited: the next start with its id reopens the
// documents it names in their windows. Whatever the text, the restore must
// not crash, must leave every window it makes on a screen, must open no
// file outside the folder of the session's two documents and must delete
// none of them.
//
// The input is the "Sessions" group of the settings file: each line is a
// key below it with its value ("s1\document1\filename=@DIR@/a.vlod"), as the
// settings file stores it; "@DIR@" stands for the documents' folder, which
// holds a.vlod, b.vlod and a.vlod~ (the first one's autosave copy).
#include "app/sessions/sessionentries.h"
#include "docmanager/session/sessionmanager.h"
#include "fuzz/fuzzsupport.h"
#include "tests/support/documentservices.h"
#include "tests/support/generatednativefile.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::SessionMan::SessionManager;

namespace {

void makeApplication(int& argc, char** argv)
{
    new QApplication(argc, argv);
}

QTemporaryDir* folder = nullptr;
QByteArray documentBytes;
const char* const documentNames[] = { "a.vlod", "b.vlod" };

QString documentPath(const char* name)
{
    return folder->filePath(QLatin1String(name));
}

void putDocumentsBack()
{
    for (const QString& path : { documentPath("a.vlod"), documentPath("b.vlod"), documentPath("a.vlod~") }) {
        QFile file(path);
        if (QFileInfo(path).size() == documentBytes.size())
            continue;
        if (!file.open(QIODevice::WriteOnly) || file.write(documentBytes) != documentBytes.size())
            std::abort();
    }
}

// The settings file as it would be after an edit, read again by the store.
void storeSessions(const QByteArray& input)
{
    QSettings* store = Orbel::Util::Settings::userSettings();
    store->sync();
    QByteArray text = "[" + store->group().toUtf8() + "]\n";
    const QByteArray dir = QFile::encodeName(folder->path());
    for (QByteArray line : input.split('\n')) {
        line.replace("@DIR@", dir);
        text += "Sessions\\" + line + '\n';
    }
    QFile file(store->fileName());
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        std::abort();
    // A time of its own for every input: the store reads the file again
    // only when its size or time changed.
    static qint64 round = 0;
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++round), QFileDevice::FileModificationTime);
    file.close();
    store->sync();
}

bool insideFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return absolute.startsWith(QDir::cleanPath(folder->path()) + QLatin1Char('/'));
}

bool onAScreen(const QWidget* window)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(window->frameGeometry()))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication(&makeApplication);
    Orbel::Bench::startDocumentServices();
    SessionManager::create();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orbel-fuzz-session-XXXXXX"));
    documentBytes = Orbel::Bench::generatedFile(3);
    putDocumentsBack();
    // Relative names resolve in the folder.
    QDir::setCurrent(folder->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    storeSessions(Orbel::Fuzz::bytesOf(data, size));
    SessionManager* sessions = SessionManager::Instance();
    for (const QString& id : sessions->sessionIds())
        sessions->restoreSession(id);
    // Ids no group holds, and one stored with a different case.
    sessions->restoreSession(QStringLiteral("s1"));
    sessions->restoreSession(QStringLiteral("../s1"));

    const QList<DocWindow*> windows = DocWindowManagerSingleton::Instance()->windows();
    for (DocWindow* window : windows) {
        if (!onAScreen(window))
            std::abort();
        const QString name = window->doc() ? window->doc()->fileName() : QString();
        if (!name.isEmpty() && !insideFolder(name))
            std::abort();
    }
    for (DocWindow* window : windows)
        window->forceClose();
    Orbel::Bench::flushDeferredDeletes();
    for (const char* name : documentNames) {
        if (QFileInfo(documentPath(name)).size() != documentBytes.size())
            std::abort();
    }
    // A restored autosave copy belongs to its document, which removed it
    // when it closed.
    putDocumentsBack();
    return 0;
}
