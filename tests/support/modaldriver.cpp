/*
 * Polls every 10 ms for the active modal dialog and plays the next queued step on it, which works
 * because timers also fire inside the nested event loop that a modal dialog runs. For each new
 * dialog, poll first records its class name, title and texts, then takes a step or, with none
 * left, counts the dialog as unexpected and dismisses it. The static functions build the steps to
 * queue. shownMessageBox stands apart from the queue and finds a box that is merely shown.
 */
#include "tests/support/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace Orbel::Test {

ModalDriver::ModalDriver(QList<Step> steps, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::poll()
{
    QWidget* dialog = QApplication::activeModalWidget();
    // One dialog gets one answer however many polls see it. As a QPointer, m_current turns null
    // when its dialog is deleted, so a later dialog at the same address still counts as new.
    if (!dialog || dialog == m_current || !dialog->isVisible())
        return;
    m_current = dialog;
    m_seen.append(QString::fromLatin1(dialog->metaObject()->className()));
    m_texts.append(dialog->windowTitle());
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (const QLabel* label : labels)
        m_texts.append(label->text());
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    for (const QAbstractButton* button : buttons)
        m_texts.append(button->text());

    if (m_steps.isEmpty()) {
        ++m_unexpected;
        if (auto* box = qobject_cast<QDialog*>(dialog))
            box->reject();
        else
            dialog->close();
        return;
    }
    ++m_handled;
    // Taken off the list before it runs: a step that opens a further dialog lets poll run again
    // inside it, and that dialog must get the step after this one.
    const Step step = m_steps.takeFirst();
    step(dialog);
}

ModalDriver::Step ModalDriver::click(QMessageBox::StandardButton which)
{
    return [which](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            if (QAbstractButton* button = box->button(which)) {
                button->click();
                return;
            }
        }
        const QList<QDialogButtonBox*> boxes = dialog->findChildren<QDialogButtonBox*>();
        for (QDialogButtonBox* buttonBox : boxes) {
            // Both enums give the same button the same value, so the cast finds, for example, Ok
            // in the button box of a plain dialog.
            if (QPushButton* button = buttonBox->button(QDialogButtonBox::StandardButton(int(which)))) {
                button->click();
                return;
            }
        }
        qWarning("ModalDriver: the dialog has no button 0x%x", unsigned(which));
        dialog->close();
    };
}

ModalDriver::Step ModalDriver::enterText(const QString& text)
{
    return [text](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        if (!input) {
            qWarning("ModalDriver: expected an input dialog");
            dialog->close();
            return;
        }
        input->setTextValue(text);
        input->accept();
    };
}

ModalDriver::Step ModalDriver::closeWindow()
{
    return [](QWidget* dialog) { dialog->close(); };
}

ModalDriver::Step ModalDriver::reject()
{
    return [](QWidget* dialog) {
        if (auto* box = qobject_cast<QDialog*>(dialog))
            box->reject();
    };
}

QMessageBox* shownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace Orbel::Test
