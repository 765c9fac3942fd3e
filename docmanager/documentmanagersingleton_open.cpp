// The open queue: names from the command line and from second starts,
// opened one by one from a timer chain.
#include "app/handovermessage.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace Orbel::DocMan {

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
        // Nothing is opened here: a name another start hands over is judged
        // when its turn comes, as one from the command line, and the user
        // hears why one cannot be opened.
        for (const QString& name : decoded.files)
            queueFile(name, true);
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
    // One file at a time: a reader that lets events through (its progress
    // lines do) or an autosave question would otherwise start the next
    // name inside this one.
    if (m_readsInProgress > 0) {
        startLoadNextFile(OpenQueueDelayMs);
        return;
    }
    const QString name = takeNextQueuedFile();
    if (name.isEmpty()) {
        finishOpeningStartupFiles();
        return;
    }
    if (name.left(4) == QLatin1String("http")) {
        // Opening web addresses comes with the program's web-address
        // opener; the names behind this one still open.
        emitLogMessage(LogWarning, tr("Cannot open the web address %1 yet")
                                       .arg(QUrl(name).toDisplayString(QUrl::RemoveUserInfo)));
        startLoadNextFile(OpenQueueDelayMs);
        return;
    }
    emitLogMessage(LogInfo, tr("Loading %1").arg(name));
    ++m_readsInProgress;
    try {
        openQueuedFile(name);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(firstMainWindow(), e);
    }
    --m_readsInProgress;
    // The names behind this one open also when it did not.
    startLoadNextFile(OpenQueueDelayMs);
}

void DocumentManagerSingleton::openQueuedFile(const QString& name)
{
    if (hasWindowForFile(name)) {
        raiseWindowsForFile(name);
        return;
    }
    const QPointer<QWidget> parent = firstMainWindow();
    bool restored = false;
    const QString fileToRead = checkForAutoSaveFile(parent, name, &restored);
    const bool local = !isFetchedAddress(fileToRead);
    if (local) {
        const QString reason = refusalReason(fileToRead);
        if (!reason.isEmpty()) {
            refuseFile(name, reason);
            return;
        }
        emitLogMessage(LogInfo, tr("Reading '%1'...").arg(QDir::toNativeSeparators(fileToRead)));
    }
    std::unique_ptr<Document::DocumentObj> doc;
    try {
        doc = makeDocumentObjFromAutoDetectTypeFileThrow(parent, name, fileToRead, queueImporterTypes(), false,
                                                         restored, isTemplateFileName(name));
    } catch (const Util::Exception& e) {
        refuseFile(name, tr("it is damaged:") + QLatin1Char('\n') + readerMessage(e, fileToRead));
        return;
    }
    if (!doc) {
        // The reader shows the windows of a file open already; a file it
        // has no importer for is refused here (an address that could not
        // be fetched has had its own box).
        if (local && !isFileOpen(QDir::toNativeSeparators(name)))
            refuseFile(name, tr("it is not a document this program reads."));
        return;
    }
    const QString title = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
    if (!showInNewWindow(std::move(doc), title, windowGeometryFor(parent), false))
        return;
    if (parent)
        closeWindowIfEmpty(parent);
    if (m_openingStartupFiles) {
        m_openingStartupFiles = false;
        emit startupFilesOpened();
    }
}

void DocumentManagerSingleton::finishOpeningStartupFiles()
{
    if (!m_openingStartupFiles)
        return;
    m_openingStartupFiles = false;
    // None of the files opened: the program starts as without them.
    if (windowCount() == 0) {
        try {
            makeStartupDocumentWindowThrow();
        } catch (const Util::Exception& e) {
            UIUtil::MessageBox::fatalError(firstMainWindow(), e);
        }
    }
    emit startupFilesOpened();
}

QString DocumentManagerSingleton::refusalReason(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return tr("it is a folder, not a file.");
    if (!info.exists())
        return tr("it does not exist.");
    // A device or a pipe would block the reader or never end.
    if (!info.isFile())
        return tr("it is not a document this program reads.");
    if (!info.isReadable())
        return tr("you have no permission to read it.");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return tr("it cannot be read: %1").arg(file.errorString());
    if (file.size() == 0)
        return tr("it is empty.");
    return {};
}

QString DocumentManagerSingleton::readerMessage(const Util::Exception& error, const QString& fileName)
{
    // The box names the file already, and the version probe's line stands
    // above every parse error although the version is not what failed.
    const QString file = QDir::toNativeSeparators(fileName);
    const QString context = loadFailureContext(file);
    const QString versionProbe =
        QCoreApplication::translate("Orbel::Persistence::XMLDocImporter", "Failed to determine file version '%1'")
            .arg(file);
    QStringList lines = error.message().split(QLatin1Char('\n'));
    lines.removeAll(context);
    lines.removeAll(versionProbe);
    QString message = lines.join(QLatin1Char('\n')).trimmed();
    // The readers mark their own line breaks.
    message.replace(QLatin1String("<br>"), QLatin1String("\n"));
    return message.isEmpty() ? tr("The reader gave no reason.") : message;
}

void DocumentManagerSingleton::refuseFile(const QString& name, const QString& reason)
{
    const QString file = QDir::toNativeSeparators(name);
    emitLogMessage(LogWarning, tr("Cannot open \"%1\": %2").arg(file, reason));
    UIUtil::MessageBox* box = UIUtil::MessageBox::create(
        QMessageBox::Warning, firstMainWindow(), tr("Cannot Open File"),
        tr("Cannot open \"%1\": %2").arg(file.toHtmlEscaped(), reason.toHtmlEscaped()), QString(), QString(),
        Qt::Unchecked, false, {}, QMessageBox::Ok);
    // The reason can be selected and copied, for a search or a report, also
    // from the keyboard (Shift+Tab from the button); Return still closes.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                 | Qt::LinksAccessibleByKeyboard);
    if (QPushButton* ok = box->defaultButton())
        ok->setFocus();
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
