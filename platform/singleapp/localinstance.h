// One running instance of a program per user, display and id. The first
// process to ask becomes the running instance: it holds a lock file and
// listens on a local socket; a later process finds the lock held and hands
// its message over the socket instead of starting. A start on another
// display runs on its own: a running instance there could not show the
// user anything.
//
//   Orbel::SingleApp::LocalInstance instance(QStringLiteral("MyApp-1.0"));
//   if (instance.isRunning()) {
//       if (instance.sendMessage(QStringLiteral("show"), 5000))
//           return 0;
//       ...the running instance did not answer
//   }
//   connect(&instance, &LocalInstance::messageReceived, ...);
//
// Lock and socket are named from the id, a digest of the id and the display
// (desktopKey()) and the user's numeric id, and live in $XDG_RUNTIME_DIR
// (else a folder of the user's own under the temporary folder), which only
// the user can enter; the socket itself is user-only as well. A message
// travels as one frame (framereader.h). The receiver drops a connection that
// sends a bad frame or stays silent for SilenceTimeoutMs, without emitting
// anything.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace Orbel::SingleApp {

class LocalInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr int SilenceTimeoutMs = 5000;

    explicit LocalInstance(const QString& id, QObject* parent = nullptr);
    ~LocalInstance() override;

    QString id() const { return m_id; }

    // The graphical session this process shows its windows in, from its
    // environment: the Wayland display, the X display (host and number; the
    // screen number and the "unix" host name do not count) and, only for a
    // process that has neither, the login session. Login session ids are
    // not given to every process of one desktop alike (a terminal started
    // by the session's service manager has none), so they do not split a
    // display.
    static QString desktopKey();

    // True when another process of this user runs the instance. Otherwise
    // this object becomes the running instance (takes the lock, listens) and
    // answers false; asking again after the other process died takes its
    // stale lock over. Once this object runs the instance, false.
    bool isRunning();
    // Whether this object runs the instance (and receives messages).
    bool isPrimary() const { return m_primary; }

    // Hands the message to the running instance; true only when it
    // acknowledged the whole frame within the time-out.
    bool sendMessage(const QString& message, int timeoutMs);

    // Where the lock file and the socket are; empty when no private folder
    // could be had (the instance then never counts as running).
    QString lockFilePath() const { return m_lockFilePath; }
    QString serverName() const { return m_serverName; }

signals:
    // Once for every complete frame a peer sends.
    void messageReceived(const QString& message);

private:
    void becomePrimary();
    void acceptConnections();

    QString m_id;
    QString m_lockFilePath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};

} // namespace Orbel::SingleApp
