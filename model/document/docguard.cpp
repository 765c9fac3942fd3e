/*
 * Looks up the document of the guard's container anew on each call, through one resolver shared by
 * all guards, and then tests or changes its key lock.
 */
#include "model/document/docguard.h"

#include "model/document/doc.h"

namespace Orbel::DocLib {

namespace {

DocGuard::CurrentDocResolver currentDocResolver = nullptr;

} // namespace

DocGuard::DocGuard(QObject* container, const QString& key)
    : m_key(key)
    , m_container(container)
{
}

DocGuard::~DocGuard() = default;

void DocGuard::setCurrentDocResolver(CurrentDocResolver resolver)
{
    currentDocResolver = resolver;
}

Doc* DocGuard::currentDoc() const
{
    return currentDocResolver ? currentDocResolver(m_container.data()) : nullptr;
}

bool DocGuard::isDocLocked() const
{
    const Doc* doc = currentDoc();
    return doc && (doc->isLocked() || doc->isUserLocked());
}

bool DocGuard::isDocLockedByThis() const
{
    const Doc* doc = currentDoc();
    return doc && doc->isLocked() && doc->key() == m_key;
}

bool DocGuard::lockDoc()
{
    Doc* doc = currentDoc();
    // DocMetaObject::lockWithKey looks only at the key, so a user lock has to be refused here.
    if (!doc || doc->isLocked() || doc->isUserLocked())
        return false;
    return doc->lockWithKey(m_key);
}

bool DocGuard::unlockDoc()
{
    Doc* doc = currentDoc();
    // Ownership goes by key text: a guard with an equal key can release the lock too.
    return doc && doc->unlockWithKey(m_key);
}

} // namespace Orbel::DocLib
