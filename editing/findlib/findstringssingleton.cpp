/*
 * Holds the shared list of search texts behind a single instance and sends the whole sorted list
 * to its listeners when a new text joins it.
 */
#include "editing/findlib/findstringssingleton.h"

namespace Orbel::FindLib {

namespace {
Orbel::Util::SingletonInstance<FindStringsSingleton> instance("FindStringsSingleton");
}

FindStringsSingleton::FindStringsSingleton()
    : Singleton(instance)
{
}

FindStringsSingleton::~FindStringsSingleton() = default;

FindStringsSingleton* FindStringsSingleton::create()
{
    return hasInstance() ? Instance() : new FindStringsSingleton();
}

FindStringsSingleton* FindStringsSingleton::Instance()
{
    return instance.get(&create);
}

bool FindStringsSingleton::hasInstance()
{
    return instance.exists();
}

void FindStringsSingleton::addString(const QString& text)
{
    // The test is case-sensitive: with "Map" listed, "map" is still added, and the sort puts it
    // after "Map".
    if (text.isEmpty() || m_strings.contains(text, Qt::CaseSensitive))
        return;
    m_strings.append(text);
    // Plain code-point order: upper case before lower case.
    m_strings.sort(Qt::CaseSensitive);
    m_strings.removeDuplicates();
    emit stringsChanged(m_strings);
}

} // namespace Orbel::FindLib
