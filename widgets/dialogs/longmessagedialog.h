// A message box with a long, scrollable part (a list of files, the problems
// that block a save, an explanation with links).
#pragma once

#include "widgets/dialogs/longmessagedialogbase.h"

#include <QDialog>
#include <QMap>
#include <QMessageBox>

class QAbstractButton;
class QCloseEvent;
class QUrl;

namespace Orbel::UIUtil {

// An icon, a short message, a read-only browser with the long text, an
// optional question and a row of standard buttons. Links in the long text
// open with the desktop's handler. Only a button or the window's close
// button closes it; Escape does not.
class LongMessageDialogImpl : public QDialog, public Ui::LongMessageDialogBase
{
    Q_OBJECT

public:
    // icon 0 shows none; an empty question hides the question line. Only the
    // requested buttons are shown; a default not among them makes none.
    LongMessageDialogImpl(QMessageBox::Icon icon, const QString& title, const QString& message,
                          const QString& longText, const QString& question,
                          QMessageBox::StandardButtons buttons,
                          QMessageBox::StandardButton defaultButton, QWidget* parent, bool modal,
                          Qt::WindowFlags flags);
    ~LongMessageDialogImpl() override;

    // Runs the dialog modally; the chosen QMessageBox::StandardButton, 0
    // when it was closed without one.
    static int showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                           const QString& text, const QString& longText, const QString& question,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton);

    // The chosen standard button, 0 until one is clicked.
    int chosenButton() const { return resultButton; }

public slots:
    void handleButtonClicked(QAbstractButton* button);
    void handleAnchorClicked(const QUrl& url);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Not "result": that would hide QDialog::result().
    int resultButton = 0;
    QMap<int, int> buttonMap;
};

} // namespace Orbel::UIUtil
