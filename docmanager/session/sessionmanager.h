#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QSessionManager;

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
    // Reads and removes the session, then reopens its documents; the
    // session is gone even when none opens.
    void restoreSession(const QString& id);

public slots:
    void handleApplicationStateChanged(Qt::ApplicationState state);
    void handleCommitDataRequest(QSessionManager& manager);
    void handleQuit();

private:
    SessionManager();
};

} // namespace Orbel::SessionMan
