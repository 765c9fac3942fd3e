// Answers the modal dialogs a test runs into, one scripted step per dialog,
// so that no test waits for a person.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Orbel::Test {

class ModalDriver : public QObject
{
    Q_OBJECT

public:
    // One answer to one modal dialog.
    using Step = std::function<void(QWidget* dialog)>;

    // Starts watching at once; each new modal dialog gets the next step.
    // A dialog beyond the steps is counted as unexpected and rejected.
    explicit ModalDriver(QList<Step> steps = {}, QObject* parent = nullptr);
    ~ModalDriver() override;

    void addStep(Step step) { m_steps.append(std::move(step)); }

    int handledCount() const { return m_handled; }
    int unexpectedCount() const { return m_unexpected; }
    bool allStepsTaken() const { return m_steps.isEmpty(); }
    // Class names of the dialogs seen, in order.
    QStringList seen() const { return m_seen; }
    // The visible texts of the dialogs seen (titles, labels, buttons).
    QStringList texts() const { return m_texts; }

    // Steps.
    static Step click(QMessageBox::StandardButton button);
    static Step enterText(const QString& text);
    static Step closeWindow();
    static Step reject();

private:
    void poll();

    QTimer m_timer;
    QList<Step> m_steps;
    QPointer<QWidget> m_current;
    int m_handled = 0;
    int m_unexpected = 0;
    QStringList m_seen;
    QStringList m_texts;
};

// The visible message box, or none: the program's question boxes do not
// block, so a test finds them shown instead of answering them modally.
QMessageBox* shownMessageBox();

} // namespace Orbel::Test
