#pragma once

#include "core/util/singleton.h"
#include "core/util/versionid.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSessionManager;

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::SessionMan {

// Records the open documents and their windows when the desktop session
// manager asks the program to save its state (log-out) or the program is
// suspended, and reopens them at the next start. Changed documents are
// recorded through their autosave copies.
class SessionManager : public QObject, public Util::Singleton
{
    Q_OBJECT

public:
    ~SessionManager() override;

    // Made by the program entry right after the application object.
    static SessionManager* create();
    static SessionManager* Instance();
    static bool hasInstance();

    QStringList sessionIds() const;
    // Replaces the session with every open document; markClean (the
    // log-out write, after which the program quits) marks a document clean
    // only once its autosave copy was written.
    void writeSession(const QString& id, bool markClean = true);
    // The log-out write, once for each request of the desktop's session
    // manager (its id and key): Qt asks for the commit data and then for the
    // state, and a second write, finding the documents the first marked
    // clean, would name their unchanged files instead of their autosave
    // copies.
    void writeSessionOnce(const QString& id, const QString& key);
    // Reads and removes the session, then reopens its documents; the
    // session is gone even when none opens.
    void restoreSession(const QString& id);

public slots:
    void handleApplicationStateChanged(Qt::ApplicationState state);
    void handleCommitDataRequest(QSessionManager& manager);
    void handleQuit();

private:
    SessionManager();
    // Whether a clean document's changes are in the autosave copy an
    // earlier log-out write made; forgets the documents that changed since.
    bool keptInAutoSave(DocLib::Doc* document);

    // The id and key of the last request written.
    QString m_writtenRequest;
    // The documents a log-out write marked clean, at the version their
    // autosave copies hold: until they change, those copies are where their
    // changes are, and a later write names them again.
    QList<QPair<QPointer<DocLib::Doc>, Util::VersionId>> m_keptInAutoSave;
};

} // namespace Orbel::SessionMan
