#pragma once

#include <QObject>

class QSocketNotifier;

namespace Orbel::OrbelApp {

// Turns SIGTERM and SIGINT into a Qt signal in the event loop: the handler
// only writes a byte into a pipe, which a socket notifier reads. The
// handlers are installed while the object lives and the previous ones are
// put back when it goes. One at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are installed.
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Orbel::OrbelApp
