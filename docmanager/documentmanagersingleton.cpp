/*
 * Makes the application's one document manager and answers the simple questions put to it. The
 * constructor ties it to messages from other starts, to the log window and to the application's
 * ready signal, which starts the queue of files to open. Document lookups are passed to the
 * document registry and recent files to the application environment; while either is absent, the
 * calls give an empty answer or do nothing. The file patterns are built from the two stored
 * extensions at each call, so they follow a later change of extension.
 */
#include "docmanager/documentmanagersingleton.h"

#include "app/appenv.h"
#include "app/logwindowimpl.h"
#include "app/logwindowsingleton.h"
#include "app/singleapplication.h"
#include "docmanager/docmanagerlog.h"
#include "model/document/doc.h"
#include "model/document/docregistrysingleton.h"

#include <QDir>

namespace Orbel::DocMan {

namespace {
// The one holder behind the constructor, Instance() and hasInstance(); create() relies on it to
// tell whether a manager exists.
Orbel::Util::SingletonInstance<DocumentManagerSingleton> instance("DocumentManagerSingleton");
}

// The extensions set here are starting values and hold until the setters replace them.
DocumentManagerSingleton::DocumentManagerSingleton()
    : Singleton(instance)
    , m_documentExtension(QStringLiteral("obk"))
    , m_templateExtension(QStringLiteral("obq"))
{
    setObjectName(QStringLiteral("DocumentManagerSingleton"));

    if (auto* application = UIUtil::SingleApplication::instance())
        connect(application, &UIUtil::SingleApplication::messageReceived, this,
                &DocumentManagerSingleton::handleFilesMessage);
    // The log window is looked for once, here: it must exist before the manager is made to receive
    // logMessage through this connection.
    if (UIUtil::LogWindowSingleton::hasLogWindow()) {
        if (auto* window = qobject_cast<UIUtil::LogWindowImpl*>(UIUtil::LogWindowSingleton::logWindow()))
            connect(this, &DocumentManagerSingleton::logMessage, window,
                    qOverload<int, const QString&>(&UIUtil::LogWindowImpl::logMessage), Qt::UniqueConnection);
    }
    // An application that is already ready gets no connection, so starting the queue is then left
    // to other callers. The empty qOverload picks the slot without a delay argument.
    if (OrbelBase::AppEnv::hasInstance() && !OrbelBase::AppEnv::Instance()->appIsReady())
        connect(OrbelBase::AppEnv::Instance(), &OrbelBase::AppEnv::appReady, this,
                qOverload<>(&DocumentManagerSingleton::startLoadNextFile));
}

DocumentManagerSingleton::~DocumentManagerSingleton() = default;

// A second call returns the existing manager instead of making another. Instance() gives this
// function to the holder as the way to make one.
DocumentManagerSingleton* DocumentManagerSingleton::create()
{
    return hasInstance() ? Instance() : new DocumentManagerSingleton();
}

DocumentManagerSingleton* DocumentManagerSingleton::Instance()
{
    return instance.get(&create);
}

bool DocumentManagerSingleton::hasInstance()
{
    return instance.exists();
}

QString DocumentManagerSingleton::documentFilePattern() const
{
    return QStringLiteral("*.%1").arg(m_documentExtension);
}

QString DocumentManagerSingleton::templateFilePattern() const
{
    return QStringLiteral("*.%1").arg(m_templateExtension);
}

QString DocumentManagerSingleton::unnamedAutoSavePattern() const
{
    // With the starting extension "obk" this gives "*.obk~", the document pattern with the
    // autosave mark at its end.
    return QStringLiteral("*.%1~").arg(m_documentExtension);
}

void DocumentManagerSingleton::setActiveDocWidgetProvider(ActiveDocWidgetProvider* provider)
{
    m_activeDocWidgetProvider = provider;
}

ActiveDocWidgetProvider* DocumentManagerSingleton::activeDocWidgetProvider() const
{
    return m_activeDocWidgetProvider;
}

void DocumentManagerSingleton::addRecentFile(const QString& fileName)
{
    if (OrbelBase::AppEnv::hasInstance())
        OrbelBase::AppEnv::Instance()->addRecentFile(fileName);
}

int DocumentManagerSingleton::nextUntitledNumber()
{
    // Returns the number before raising it: the counter starts at 1, so the first calls give 1, 2,
    // 3.
    return m_untitledCounter++;
}

int DocumentManagerSingleton::documentCount() const
{
    // Without a registry the count is 0, so a loop over the documents simply does not run.
    return DocLib::DocRegistrySingleton::hasInstance() ? DocLib::DocRegistrySingleton::Instance()->count() : 0;
}

// Null without a registry, so test the result even for an index below documentCount().
DocLib::Doc* DocumentManagerSingleton::documentAt(int index) const
{
    return DocLib::DocRegistrySingleton::hasInstance() ? DocLib::DocRegistrySingleton::Instance()->docAt(index)
                                                       : nullptr;
}

DocLib::Doc* DocumentManagerSingleton::findDocument(const QUuid& uuid) const
{
    return DocLib::DocRegistrySingleton::hasInstance() ? DocLib::DocRegistrySingleton::Instance()->findDoc(uuid)
                                                       : nullptr;
}

DocLib::Doc* DocumentManagerSingleton::findDocumentByFileName(const QString& fileName) const
{
    return DocLib::DocRegistrySingleton::hasInstance()
        ? DocLib::DocRegistrySingleton::Instance()->findDocByFileName(fileName)
        : nullptr;
}

bool DocumentManagerSingleton::isFileOpen(const QString& fileName) const
{
    // Takes over the exact comparison of the lookup: with "Map.obk" open, "map.obk" counts as not
    // open.
    return findDocumentByFileName(fileName) != nullptr;
}

bool DocumentManagerSingleton::isDocumentRegistered(const QUuid& uuid) const
{
    return DocLib::DocRegistrySingleton::hasInstance()
        && DocLib::DocRegistrySingleton::Instance()->containsDoc(uuid);
}

void DocumentManagerSingleton::emitLogMessage(int level, const QString& text)
{
    emit logMessage(level, text);
}

// Takes the text first and the level second, the reverse of the signal, for senders that report in
// that order.
void DocumentManagerSingleton::onLogMessage(const QString& text, int level)
{
    emit logMessage(level, text);
}

} // namespace Orbel::DocMan
