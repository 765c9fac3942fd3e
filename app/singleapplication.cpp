/*
 * Builds the application object that ties together three things: messages from later starts, the
 * translator and a guard around event delivery. Messages arrive at the local instance and leave
 * through this object's own signal. Exceptions caught in notify() end in reportException(), which
 * opens a box or, while one is open, writes to the standard error stream and the log window.
 */
#include "app/singleapplication.h"

#include "app/applog.h"
#include "app/logwindowsingleton.h"
#include "core/uiutil/logclient.h"
#include "core/util/exception.h"
#include "platform/singleapp/localinstance.h"
#include "widgets/dialogs/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace Orbel::UIUtil {

namespace {
SingleApplication* applicationInstance = nullptr;
}

SingleApplication::SingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
    , m_localInstance(new Orbel::SingleApp::LocalInstance(id, this))
    , m_translator(new QTranslator(this))
{
    // Connects signal to signal, so receivers need to know this object alone.
    connect(m_localInstance, &Orbel::SingleApp::LocalInstance::messageReceived, this,
            &SingleApplication::messageReceived);
    // Installed while still empty; loadLanguage() later loads into this same object and need not
    // install it again.
    installTranslator(m_translator);
    applicationInstance = this;
}

SingleApplication::~SingleApplication()
{
    // Clears the pointer only if it still means this object, so one stored later by another
    // constructor survives.
    if (applicationInstance == this)
        applicationInstance = nullptr;
}

SingleApplication* SingleApplication::instance()
{
    return applicationInstance;
}

bool SingleApplication::isRunning()
{
    return m_localInstance->isRunning();
}

bool SingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    return m_localInstance->sendMessage(message, timeoutMs);
}

bool SingleApplication::notify(QObject* receiver, QEvent* event)
{
    // Qt does not support exceptions passing through its event loop, so they have to stop here.
    // The last handler takes whatever the typed ones do not match.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Orbel::Util::Exception& error) {
        reportException(error.message());
    } catch (const QString& text) {
        reportException(tr("QString Exception occured: %1").arg(text));
    } catch (int number) {
        reportException(tr("Int Exception occured: %1").arg(number));
    } catch (const std::exception& error) {
        reportException(tr("Exception occured: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        reportException(tr("Fatal Unknown Exception Occured"));
    }
    // Reached after a caught exception: the event counts as handled.
    return true;
}

void SingleApplication::reportException(const QString& text)
{
    if (m_guardBoxOpen) {
        // The box lets events run; one that throws again (a paint handler)
        // must not stack boxes without end.
        std::fprintf(stderr, "Error: %s\n", text.toLocal8Bit().constData());
        // Asks hasInstance() first, so that reporting an error does not create the log window.
        QObject* window = LogWindowSingleton::hasInstance() ? LogWindowSingleton::logWindow() : nullptr;
        if (window) {
            // The direct connection runs the slot at once, before this function returns.
            QMetaObject::invokeMethod(window, "logMessage", Qt::DirectConnection,
                                      Q_ARG(int, LogClient::Error | LogClient::Record), Q_ARG(QString, text));
        }
        return;
    }
    qCWarning(lcApp, "exception during event delivery: %s", qUtf8Printable(text));
    m_guardBoxOpen = true;
    // Exception texts carry file names and parser texts: shown as text.
    Orbel::UIUtil::MessageBox::execCritical(nullptr, tr("Error"), text.toHtmlEscaped(), QMessageBox::Ok,
                                            QMessageBox::Ok);
    // Reached when the box has been closed; the next exception gets a box again.
    m_guardBoxOpen = false;
}

void SingleApplication::loadLanguage(const QString& lc)
{
    if (m_translationFolder.isEmpty() || m_translationFilePattern.isEmpty())
        return;
    // Works on a copy, since replace() changes its string: the pattern "app_%1" with "de" gives
    // "app_de", and the path below ends in "app_de.qm".
    const QString name = QString(m_translationFilePattern).replace(QLatin1String("%1"), lc);
    const QString path = QDir::toNativeSeparators(m_translationFolder + QLatin1Char('/') + name + QStringLiteral(".qm"));
    // A missing file leaves the current language in place without a message. The check must
    // precede load(), which drops the translator's old contents first.
    if (!QFileInfo::exists(path))
        return;
    if (!m_translator->load(name, m_translationFolder, QString(), QStringLiteral(".qm"))) {
        MessageBox::warning(nullptr, tr("Failed to find translation"),
                            tr("Failed to load translation %1 in folder %2")
                                .arg(name.toHtmlEscaped(), m_translationFolder.toHtmlEscaped()));
    }
}

} // namespace Orbel::UIUtil
