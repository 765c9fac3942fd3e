/*
 * Passes the four icon-specific calls and the fatal error through one routine, which hides the log
 * window, drops an override cursor, builds a rich text box, runs it in a nested event loop and
 * turns the outcome into a standard button. The long message call goes around that routine and
 * hands its texts to a separate dialog. No state is kept between calls, as each box lives for one
 * call only.
 */
#include "widgets/dialogs/msgbox.h"

#include "core/util/exception.h"
#include "widgets/dialogs/longmessagedialog.h"
#include "widgets/logwindowlink.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace Orbel::UIUtil {

MsgBox::MsgBox(QWidget* parent)
    : QMessageBox(parent)
{
}

MsgBox::~MsgBox() = default;

// The result can be Cancel even when buttons lacks it, so a caller offering Yes and No may get
// neither.
QMessageBox::StandardButton MsgBox::runBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                         const QString& text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton)
{
    // The start-up log window stays on top and would cover the box; a busy
    // cursor must not stay over it.
    hideLogWindow();
    // Takes one cursor off Qt's override stack and does nothing if the stack is empty. It is not
    // set again after the box.
    QGuiApplication::restoreOverrideCursor();

    // As QMessageBox's statics build their box, but always as rich text. On
    // the heap: the parent may go while the box runs, and take it along.
    QPointer<MsgBox> box = new MsgBox(parent);
    box->setIcon(icon);
    box->setWindowTitle(title);
    // Qt's default format guesses from the text, and escaped text without tags could then show its
    // entities literally.
    box->setTextFormat(Qt::RichText);
    // Works on a copy because replace changes the string in place. Rich text would otherwise fold
    // a line feed into a space.
    box->setText(QString(text).replace(QLatin1Char('\n'), QLatin1String("<br>")));
    // Standard buttons are single bits, so shifting the mask visits each once: Yes | No (0x4000 |
    // 0x10000) adds Yes on the fifth pass from Ok (0x400) and No on the seventh.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        const uint which = uint(buttons) & mask;
        if (!which)
            continue;
        QPushButton* button = box->addButton(QMessageBox::StandardButton(which));
        if (defaultButton != QMessageBox::NoButton && which == uint(defaultButton))
            box->setDefaultButton(button);
    }
    const int code = box->exec();
    // The pointer is null if the parent was destroyed during exec, so the box must not be read or
    // deleted here.
    if (!box)
        return QMessageBox::Cancel;
    // Must be read before the delete, since the clicked button belongs to the box.
    const QMessageBox::StandardButton chosen =
        code == -1 ? QMessageBox::Cancel : box->standardButton(box->clickedButton());
    delete box;
    return chosen;
}

QMessageBox::StandardButton MsgBox::critical(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MsgBox::information(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MsgBox::question(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MsgBox::warning(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return runBox(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

void MsgBox::fatalError(QWidget* parent, const Util::Exception& error)
{
    // Escaping comes before runBox inserts its line breaks, so those stay markup: "a<b", a line
    // feed and "c" become "a&lt;b<br>c".
    runBox(QMessageBox::Warning, parent, QStringLiteral("Fatal Error"), error.message().toHtmlEscaped(),
         QMessageBox::Ok, QMessageBox::NoButton);
}

int MsgBox::longMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text, const QString& longText, const QString& questionText,
                        QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton)
{
    hideLogWindow();
    return LongMessageDialogImpl::showMessage(parent, icon, title, text, longText, questionText, buttons,
                                              defaultButton);
}

} // namespace Orbel::UIUtil
