#include "app/help/helpviewerclient.h"

#include "app/appenv.h"
#include "app/applog.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <array>

namespace Orbel::HelpMan {

namespace {

// A viewer that does not run within this time counts as not started.
constexpr int startTimeoutMs = 1000;
// The port line is read into a buffer of this size, its last byte the end.
constexpr qint64 portLineBufferSize = 512;

QString defaultProgram()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->helpViewerProgram() : QString();
}

// Only a program file that exists can be started: never a folder, a missing
// file or something the shell would have to find.
bool isStartableProgram(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isAbsolute() && info.isFile() && info.isExecutable();
}

} // namespace

HelpViewerClient::HelpViewerClient(const QString& folder, QObject* parent, const char* name)
    : QObject(parent)
    , m_programPath(folder.isEmpty() ? defaultProgram() : folder + QStringLiteral("/HelpViewer"))
    , m_socket(new QTcpSocket(this))
    , m_portTimer(new QTimer(this))
{
    setObjectName(QString::fromLatin1(name));
    connect(m_socket, &QTcpSocket::connected, this, &HelpViewerClient::socketConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &HelpViewerClient::socketConnectionClosed);
    // A refused connection leaves nothing to talk to: the viewer goes, so
    // that the next request starts a new one.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (!m_open && m_process)
            giveUpStarting();
    });
    m_portTimer->setSingleShot(true);
    m_portTimer->setInterval(portLineTimeoutMs);
    connect(m_portTimer, &QTimer::timeout, this, &HelpViewerClient::giveUpStarting);
}

HelpViewerClient::~HelpViewerClient()
{
    m_socket->disconnect(this);
    forgetProcess();
}

void HelpViewerClient::showPage(const QString& page)
{
    if (m_open) {
        QTextStream stream(m_socket);
        stream.setEncoding(QStringConverter::Utf8);
        stream << page << '\n';
        stream.flush();
        m_socket->flush();
        return;
    }
    m_pendingPage = page;
    openHelpViewer();
}

void HelpViewerClient::openHelpViewer()
{
    if (m_process)
        return;
    if (!isStartableProgram(m_programPath)) {
        emit error(tr("Cannot start HelpViewer %1").arg(m_programPath));
        return;
    }
    auto* process = new QProcess(this);
    m_process = process;
    // The argument list goes to the program as it is, through no shell.
    process->start(m_programPath, { QStringLiteral("-server") }, QIODevice::ReadWrite);
    if (!process->waitForStarted(startTimeoutMs)) {
        forgetProcess();
        emit error(tr("Cannot start HelpViewer %1").arg(m_programPath));
        return;
    }
    process->setReadChannel(QProcess::StandardOutput);
    connect(process, &QProcess::readyReadStandardOutput, this, &HelpViewerClient::readPort);
    // A viewer that ends before it is connected is forgotten, so that the
    // next request starts a new one.
    connect(process, &QProcess::finished, this, [this, process] {
        if (m_process != process || m_open)
            return;
        forgetProcess();
        emit error(tr("Cannot start HelpViewer %1").arg(m_programPath));
    });
    m_portTimer->start();
    // Output may have come before the connection above.
    if (process->canReadLine())
        readPort();
}

void HelpViewerClient::readPort()
{
    if (!m_process)
        return;
    while (m_process && m_process->canReadLine()) {
        std::array<char, portLineBufferSize> line {};
        const qint64 read = m_process->readLine(line.data(), portLineBufferSize);
        if (read <= 0)
            return;
        bool ok = false;
        const quint16 port = QString::fromUtf8(line.data()).trimmed().toUShort(&ok, 10);
        if (ok && port != 0) {
            m_portTimer->stop();
            disconnect(m_process, &QProcess::readyReadStandardOutput, this, &HelpViewerClient::readPort);
            // Only ever the loopback address: the port came from our own
            // child, and nothing else should hear the page names.
            m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port, QIODevice::ReadWrite);
            return;
        }
        qCWarning(lcApp) << "Cannot connect to HelpViewer.";
    }
}

void HelpViewerClient::socketConnected()
{
    m_open = true;
    if (!m_pendingPage.isEmpty())
        showPage(m_pendingPage);
    emit HelpViewerOpened();
}

void HelpViewerClient::socketConnectionClosed()
{
    forgetProcess();
    m_open = false;
    emit HelpViewerClosed();
}

void HelpViewerClient::closeHelpViewer()
{
    if (!m_process || !m_open)
        return;
    forgetProcess();
}

void HelpViewerClient::giveUpStarting()
{
    if (!m_process || m_open)
        return;
    m_socket->abort();
    forgetProcess();
    emit error(tr("Cannot start HelpViewer %1").arg(m_programPath));
}

void HelpViewerClient::forgetProcess()
{
    m_portTimer->stop();
    QProcess* process = m_process.data();
    m_process = nullptr;
    if (!process)
        return;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        process->kill();
        process->waitForFinished(startTimeoutMs);
    }
    // Deleted later: this may run inside one of the process's own signals.
    process->deleteLater();
}

} // namespace Orbel::HelpMan
