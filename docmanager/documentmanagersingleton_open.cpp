// The open queue: names from the command line and from second starts,
// opened one by one from a timer chain.
#include "app/handovermessage.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace Orbel::DocMan {

namespace {

bool isWebAddress(const QString& name)
{
    const QUrl url(name);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

void DocumentManagerSingleton::queueFile(const QString& name, bool append)
{
    const QMutexLocker locker(&m_queueMutex);
    if (m_openQueue.contains(name))
        return;
    if (append)
        m_openQueue.append(name);
    else
        m_openQueue.prepend(name);
}

int DocumentManagerSingleton::queuedFileCount() const
{
    const QMutexLocker locker(&m_queueMutex);
    return int(m_openQueue.size());
}

QString DocumentManagerSingleton::takeNextQueuedFile()
{
    const QMutexLocker locker(&m_queueMutex);
    return m_openQueue.isEmpty() ? QString() : m_openQueue.takeFirst();
}

QStringList DocumentManagerSingleton::queuedFiles() const
{
    const QMutexLocker locker(&m_queueMutex);
    return m_openQueue;
}

void DocumentManagerSingleton::handleFilesMessage(const QString& message)
{
    const OrbelApp::HandOverMessage decoded = OrbelApp::decodeHandOverMessage(message);
    switch (decoded.kind) {
    case OrbelApp::HandOverMessage::Invalid:
        emitLogMessage(LogWarning, tr("Ignored a message from another start of the program: %1").arg(decoded.error));
        return;
    case OrbelApp::HandOverMessage::Open:
        // Another start of the program is outside input: only names of
        // regular files and web addresses are queued, nothing is opened here.
        for (const QString& name : decoded.files) {
            if (isWebAddress(name) || QFileInfo(name).isFile())
                queueFile(name, true);
            else
                emitLogMessage(LogWarning, tr("Ignored '%1': it is no file that could be opened").arg(name));
        }
        QTimer::singleShot(OpenQueueDelayMs, this, &DocumentManagerSingleton::loadNextFile);
        return;
    case OrbelApp::HandOverMessage::Show:
        break;
    }
    QWidget* window = activeDocWidget();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    if (window->isHidden())
        window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void DocumentManagerSingleton::startLoadNextFile(int delayMs)
{
    QTimer::singleShot(delayMs, this, &DocumentManagerSingleton::loadNextFile);
}

void DocumentManagerSingleton::startLoadNextFile()
{
    startLoadNextFile(0);
}

void DocumentManagerSingleton::loadNextFile()
{
    try {
        const QString name = takeNextQueuedFile();
        if (name.isEmpty())
            return;
        if (name.left(4) == QLatin1String("http")) {
            // Opening web addresses comes with the program's web-address
            // opener; the names behind this one still open.
            emitLogMessage(LogWarning, tr("Cannot open the web address %1 yet")
                                           .arg(QUrl(name).toDisplayString(QUrl::RemoveUserInfo)));
            startLoadNextFile(OpenQueueDelayMs);
            return;
        }
        emitLogMessage(LogInfo, tr("Loading %1").arg(name));
        if (hasWindowForFile(name)) {
            raiseWindowsForFile(name);
        } else {
            const QPointer<QWidget> parent = firstMainWindow();
            bool restored = false;
            const QString fileToRead = checkForAutoSaveFile(parent, name, &restored);
            auto doc = makeDocumentObjFromAutoDetectTypeFileThrow(parent, name, fileToRead, queueImporterTypes(),
                                                                  false, restored, isTemplateFileName(name));
            if (doc) {
                const QString title = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
                if (showInNewWindow(std::move(doc), title, windowGeometryFor(parent), false) && parent)
                    closeWindowIfEmpty(parent);
            }
        }
        startLoadNextFile(OpenQueueDelayMs);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(firstMainWindow(), e);
    }
}

QString DocumentManagerSingleton::checkForAutoSaveFile(QWidget* parent, const QString& fileName, bool* restored)
{
    const QString autoSaveFileName = fileName + QLatin1Char('~');
    bool chosen = false;
    if (QFileInfo(autoSaveFileName).isFile()) {
        chosen = UIUtil::MsgBox::information(
                     parent, tr("Autosave File found"),
                     tr("Found an autosave file for \"%1\". Do you want to restore the autosave file?")
                         .arg(fileName.toHtmlEscaped()),
                     QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No)
            == QMessageBox::Yes;
    }
    if (restored)
        *restored = chosen;
    return chosen ? autoSaveFileName : fileName;
}

} // namespace Orbel::DocMan
