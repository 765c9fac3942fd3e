#include "platform/singleapp/localinstance.h"

#include "platform/singleapp/framereader.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTimer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Orbel::SingleApp {

namespace {

Q_LOGGING_CATEGORY(lcSingleApp, "orbel.platform.singleapp")

// A folder that only this user can enter: the lock and the socket in it
// cannot be taken, read or impersonated by anyone else.
bool isPrivateFolder(const QString& path)
{
    struct stat info;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    // The temporary folder is shared: make a folder of our own there.
    const QString folder = QDir::tempPath() + QStringLiteral("/orbel-singleapp-") + QString::number(::getuid());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(folder) ? folder : QString();
}

// ":0.1", "unix:0" and ":0" are one display; "host:0" is another.
QString normalisedXDisplay(const QString& display)
{
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return display;
    QString host = display.left(colon);
    if (host == QLatin1String("unix"))
        host.clear();
    QString number = display.mid(colon + 1);
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        number.truncate(dot);
    return host + QLatin1Char(':') + number;
}

// The id in characters every file system takes, with a digest of the whole
// id and the display so that two ids that differ only in other characters,
// or one id on two displays, stay apart.
QString fileBaseName(const QString& id, const QString& desktop)
{
    QString safe;
    for (const QChar c : id.left(64)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char('_');
        safe.append(plain ? c : QLatin1Char('_'));
    }
    const QByteArray digest =
        QCryptographicHash::hash((id + QLatin1Char('\n') + desktop).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    return safe + QLatin1Char('-') + QString::fromLatin1(digest) + QLatin1Char('-') + QString::number(::getuid());
}

// One peer of the running instance, until its frame is read or it is dropped.
class PeerConnection : public QObject
{
public:
    PeerConnection(QLocalSocket* socket, LocalInstance* instance)
        : QObject(instance)
        , m_socket(socket)
        , m_instance(instance)
    {
        socket->setParent(this);
        m_silence.setSingleShot(true);
        m_silence.setInterval(LocalInstance::SilenceTimeoutMs);
        connect(&m_silence, &QTimer::timeout, this, &PeerConnection::drop);
        connect(socket, &QLocalSocket::readyRead, this, &PeerConnection::read);
        connect(socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
        m_silence.start();
        read();
    }

private:
    void read()
    {
        if (m_done)
            return;
        const QByteArray bytes = m_socket->readAll();
        if (bytes.isEmpty())
            return;
        m_silence.start();
        switch (m_reader.feed(bytes)) {
        case FrameReader::NeedMore:
            return;
        case FrameReader::Bad:
            qCDebug(lcSingleApp) << "dropping a peer that sent a bad frame";
            drop();
            return;
        case FrameReader::Complete:
            break;
        }
        m_done = true;
        m_silence.stop();
        m_socket->write(QByteArray(1, FrameReader::AckByte));
        m_socket->flush();
        m_socket->disconnectFromServer();
        emit m_instance->messageReceived(m_reader.message());
    }

    void drop()
    {
        m_done = true;
        m_silence.stop();
        m_socket->abort();
        deleteLater();
    }

    QLocalSocket* m_socket;
    LocalInstance* m_instance;
    FrameReader m_reader;
    QTimer m_silence;
    bool m_done = false;
};

} // namespace

QString LocalInstance::desktopKey()
{
    QStringList parts;
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty())
        parts.append(QStringLiteral("wayland=") + wayland);
    const QString x11 = qEnvironmentVariable("DISPLAY");
    if (!x11.isEmpty())
        parts.append(QStringLiteral("x11=") + normalisedXDisplay(x11));
    if (parts.isEmpty())
        parts.append(QStringLiteral("session=") + qEnvironmentVariable("XDG_SESSION_ID"));
    return parts.join(QLatin1Char(';'));
}

LocalInstance::LocalInstance(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
    const QString folder = privateFolder();
    if (folder.isEmpty()) {
        qCWarning(lcSingleApp) << "no private folder for the single-instance lock; every start runs on its own";
        return;
    }
    const QString base = folder + QLatin1Char('/') + fileBaseName(id, desktopKey());
    m_lockFilePath = base + QStringLiteral(".lock");
    m_serverName = base + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(m_lockFilePath);
    // Stale only when the holder is gone, never by age: a long run keeps it.
    m_lock->setStaleLockTime(0);
}

LocalInstance::~LocalInstance()
{
    if (m_server)
        m_server->close();
}

bool LocalInstance::isRunning()
{
    if (m_primary || !m_lock)
        return false;
    // Takes a lock whose holder died over; a holder that lives (even one
    // that is stopped) keeps it.
    if (m_lock->tryLock(0)) {
        becomePrimary();
        return false;
    }
    if (m_lock->error() == QLockFile::LockFailedError)
        return true;
    qCWarning(lcSingleApp) << "cannot use the single-instance lock" << m_lockFilePath;
    return false;
}

void LocalInstance::becomePrimary()
{
    m_primary = true;
    // A socket left by a holder that died; the lock says it is ours now.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalInstance::acceptConnections);
    if (!m_server->listen(m_serverName))
        qCWarning(lcSingleApp) << "cannot listen for other starts:" << m_server->errorString();
}

void LocalInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        new PeerConnection(socket, this);
}

bool LocalInstance::sendMessage(const QString& message, int timeoutMs)
{
    if (m_primary || m_serverName.isEmpty())
        return false;
    const QByteArray frame = FrameReader::encode(message);
    if (frame.isEmpty())
        return false;

    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char ack = 0;
    return socket.read(&ack, 1) == 1 && ack == FrameReader::AckByte;
}

} // namespace Orbel::SingleApp
