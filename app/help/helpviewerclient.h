// The client side of the external help viewer: it starts the viewer in
// server mode, learns its port from the viewer's first output line, connects
// on the loopback address and sends one page name per line.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;
class QTcpSocket;
class QTimer;

namespace Orbel::HelpMan {

class HelpViewerClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen)

public:
    // The viewer is folder/HelpViewer, or the application's own viewer
    // program when the folder is empty.
    HelpViewerClient(const QString& folder, QObject* parent, const char* name);
    ~HelpViewerClient() override;

    bool isOpen() const { return m_open; }
    QString programPath() const { return m_programPath; }
    QString pendingPage() const { return m_pendingPage; }
    // A viewer is running or starting.
    bool hasProcess() const { return !m_process.isNull(); }

    // How long the client waits for the viewer's port line before it gives
    // the viewer up.
    static constexpr int portLineTimeoutMs = 10000;

signals:
    void HelpViewerOpened();
    void HelpViewerClosed();
    void error(const QString& msg);

public slots:
    virtual void openHelpViewer();
    virtual void closeHelpViewer();
    virtual void showPage(const QString& page);
    void socketConnected();
    void socketConnectionClosed();
    void readPort();

private:
    void forgetProcess();
    void giveUpStarting();

    QString m_programPath;
    QString m_pendingPage;
    QTcpSocket* m_socket;
    QPointer<QProcess> m_process;
    QTimer* m_portTimer;
    bool m_open = false;
};

} // namespace Orbel::HelpMan
