#pragma once

#include <QString>

class QObject;

namespace Orbel::DocLib {

class Doc;

// How a document calls back into the document manager of its window: lock
// notifications and the autosave request. The document manager implements
// it (its docLocked and docUnlocked are signals of the same names).
class DocumentManagerDocIF
{
public:
    virtual ~DocumentManagerDocIF();

    virtual void docLocked(int registryIndex, const QString& key) = 0;
    virtual void docUnlocked(int registryIndex, const QString& key) = 0;
    // Writes the document's autosave copy; false when it did not.
    virtual bool autoSave(Doc* doc) = 0;

    // The interface a window container holds: the container itself when it
    // implements it, else its first direct child that does; none otherwise.
    static DocumentManagerDocIF* fromContainer(QObject* container);
};

} // namespace Orbel::DocLib
