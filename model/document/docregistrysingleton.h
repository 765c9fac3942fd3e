#pragma once

#include "core/util/singleton.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

namespace Orbel::DocLib {

class Doc;

// Knows every open document. A document keeps its entry index for its whole
// life; an entry whose document is gone is reused by the next registration.
class DocRegistrySingleton : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~DocRegistrySingleton() override;

    // Makes the registry once (start-up); later calls return it.
    static DocRegistrySingleton* create();
    static DocRegistrySingleton* Instance();
    static bool hasInstance();

    // Returns the entry index; emits docRegistered.
    int registerDoc(Doc* doc);
    // Empties the document's entries; emits both docUnregistered signals.
    void unregisterDoc(Doc* doc);

    // The first live document with that id, or none.
    Doc* findDoc(const QUuid& uuid) const;
    bool containsDoc(const QUuid& uuid) const;
    // The first live document whose file name equals the name, both in
    // native separators; letter case matters.
    Doc* findDocByFileName(const QString& fileName) const;
    bool isDocOpen(const QString& fileName) const;
    // Whether a live entry holds the document; false for none.
    bool isRegistered(const Doc* doc) const;
    // The live document of an entry; none for a dead entry or an index out
    // of range.
    Doc* docAt(int index) const;
    // The number of entries, those of gone documents included.
    int count() const;

signals:
    // The autosave file name of the document that left, so its copy can go.
    void docUnregistered(const QString& autoSaveFileName);
    void docUnregistered(const QUuid& uuid);
    void docRegistered(const QUuid& uuid);

private:
    DocRegistrySingleton();

    QList<QPointer<Doc>> m_entries;
};

} // namespace Orbel::DocLib
