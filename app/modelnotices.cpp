/*
 * Turns three notifier signals into message boxes. The notifier is sender and context alike, so
 * the connections end with it; connecting the same notifier twice would show each box twice.
 */
#include "app/modelnotices.h"

#include "core/util/exception.h"
#include "model/notifiersingleton.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/msgbox.h"

namespace Orbel::OrbelApp {

using Orbel::Document::NotifierSingleton;
using Orbel::UIUtil::MessageBox;

void connectModelNotices(NotifierSingleton* notifier)
{
    if (!notifier)
        return;
    QObject::connect(notifier, &NotifierSingleton::warningRequested, notifier,
                     [](const QString& title, const QString& text) {
                         // Escaping keeps a less-than sign in a file name from being read as the
                         // start of a tag.
                         MessageBox::warning(nullptr, title, text.toHtmlEscaped());
                     });
    QObject::connect(notifier, &NotifierSingleton::fatalErrorRequested, notifier,
                     [](const QString& message) {
                         Orbel::UIUtil::MsgBox::fatalError(nullptr, Orbel::Util::Exception(message));
                     });
    // The answer is read through the pointer as soon as the signal returns.
    QObject::connect(
        notifier, &NotifierSingleton::confirmationRequested, notifier,
        [](const QString& title, const QString& text, bool* yes) {
            const QMessageBox::StandardButton answer =
                MessageBox::execQuestion(nullptr, title, text.toHtmlEscaped(),
                                         QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                         QMessageBox::No);
            // A refusal is written as false, not left as the caller's old value; with a null
            // pointer the answer is dropped.
            if (yes)
                *yes = answer == QMessageBox::Yes;
        },
        Qt::DirectConnection);
}

} // namespace Orbel::OrbelApp
