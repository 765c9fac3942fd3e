#include "model/notifiersingleton.h"

#include "model/modellog.h"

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

} // namespace Orbel::Document
