/*
 * Keeps documents in a list of guarded pointers whose positions double as the index handed out by
 * registerDoc. Entries are cleared but never removed, so the indexes of the other documents stay
 * valid. A document destroyed without unregistering turns its entry null by itself, and the
 * lookups skip such entries while walking from the front.
 */
#include "model/document/docregistrysingleton.h"

#include "model/document/doc.h"

#include <QDir>

namespace Orbel::DocLib {

namespace {

Orbel::Util::SingletonInstance<DocRegistrySingleton> instance("DocRegistrySingleton");

} // namespace

DocRegistrySingleton::DocRegistrySingleton()
    : Singleton(instance)
{
}

DocRegistrySingleton::~DocRegistrySingleton() = default;

DocRegistrySingleton* DocRegistrySingleton::create()
{
    // Instance() passes this function on as the maker, so without an instance it must construct
    // directly instead of calling Instance().
    return hasInstance() ? Instance() : new DocRegistrySingleton();
}

DocRegistrySingleton* DocRegistrySingleton::Instance()
{
    return instance.get(&create);
}

bool DocRegistrySingleton::hasInstance()
{
    return instance.exists();
}

int DocRegistrySingleton::registerDoc(Doc* doc)
{
    // The first null entry wins: with A, null, C the new document gets 1, with A, B it is appended
    // as 2.
    int index = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).isNull()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = int(m_entries.size());
        m_entries.append(QPointer<Doc>());
    }
    m_entries[index] = doc;
    emit docRegistered(doc ? doc->uuid() : QUuid());
    return index;
}

void DocRegistrySingleton::unregisterDoc(Doc* doc)
{
    if (!doc)
        return;
    // No stop at the first match, because registerDoc does not check whether a document already
    // has an entry.
    for (QPointer<Doc>& entry : m_entries) {
        if (entry.data() == doc)
            entry.clear();
    }
    // The document must still be alive here, and receivers already find it gone from the list.
    emit docUnregistered(doc->autoSaveFileName());
    emit docUnregistered(doc->uuid());
}

Doc* DocRegistrySingleton::findDoc(const QUuid& uuid) const
{
    for (const QPointer<Doc>& entry : m_entries) {
        if (entry && entry->uuid() == uuid)
            return entry.data();
    }
    return nullptr;
}

bool DocRegistrySingleton::containsDoc(const QUuid& uuid) const
{
    return findDoc(uuid) != nullptr;
}

Doc* DocRegistrySingleton::findDocByFileName(const QString& fileName) const
{
    const QString wanted = QDir::toNativeSeparators(fileName);
    for (const QPointer<Doc>& entry : m_entries) {
        if (entry && QDir::toNativeSeparators(entry->fileName()) == wanted)
            return entry.data();
    }
    return nullptr;
}

bool DocRegistrySingleton::isDocOpen(const QString& fileName) const
{
    return findDocByFileName(fileName) != nullptr;
}

bool DocRegistrySingleton::isRegistered(const Doc* doc) const
{
    if (!doc)
        return false;
    for (const QPointer<Doc>& entry : m_entries) {
        if (entry.data() == doc)
            return true;
    }
    return false;
}

int DocRegistrySingleton::count() const
{
    return int(m_entries.size());
}

Doc* DocRegistrySingleton::docAt(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.at(index).data();
}

} // namespace Orbel::DocLib
