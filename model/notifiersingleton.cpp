/*
 * Carries the model's warnings, fatal errors, links and questions to whatever is connected to the
 * notifier's signals. The static calls test hasInstance() before Instance(), which is handed
 * create() as its maker, so reporting a message never brings a notifier into being. Warnings and
 * errors are logged first and so leave a trace either way.
 */
#include "model/notifiersingleton.h"

#include "core/util/exception.h"
#include "model/modellog.h"

#include <QDesktopServices>
#include <QMetaMethod>
#include <QUrl>

namespace Orbel::Document {

namespace {

Orbel::Util::SingletonInstance<NotifierSingleton> instance("NotifierSingleton");

} // namespace

NotifierSingleton::NotifierSingleton()
    : Singleton(instance)
{
}

NotifierSingleton::~NotifierSingleton() = default;

NotifierSingleton* NotifierSingleton::create()
{
    return hasInstance() ? Instance() : new NotifierSingleton();
}

NotifierSingleton* NotifierSingleton::Instance()
{
    return instance.get(&create);
}

bool NotifierSingleton::hasInstance()
{
    return instance.exists();
}

void NotifierSingleton::warning(const QString& title, const QString& text)
{
    qCWarning(lcModel, "%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    if (hasInstance())
        emit Instance()->warningRequested(title, text);
}

void NotifierSingleton::fatalError(const Orbel::Util::Exception& error)
{
    qCCritical(lcModel, "%s", qUtf8Printable(error.message()));
    if (hasInstance())
        emit Instance()->fatalErrorRequested(error.message());
}

bool NotifierSingleton::openUrl(const QUrl& url)
{
    if (hasInstance()) {
        NotifierSingleton* notifier = Instance();
        // With no receiver the emit would leave the answer false and the link would go nowhere, so
        // an unconnected notifier falls through to QDesktopServices.
        if (notifier->isSignalConnected(QMetaMethod::fromSignal(&NotifierSingleton::openUrlRequested))) {
            bool opened = false;
            emit notifier->openUrlRequested(url, &opened);
            return opened;
        }
    }
    return QDesktopServices::openUrl(url);
}

bool NotifierSingleton::confirm(const QString& title, const QString& text)
{
    if (!hasInstance())
        return false;
    // The receiver writes through a pointer to this local, so it must have finished when emit
    // returns.
    bool yes = false;
    emit Instance()->confirmationRequested(title, text, &yes);
    return yes;
}

} // namespace Orbel::Document
