/*
 * Runs the prompt without blocking: ask() builds the dialog, connects the caller's slots and shows
 * it, and a click or a dismissal later comes back as a signal with the cookie. m_answered is
 * shared by the click handler and reject(), so that one dialog gives at most one answer. The
 * dialog deletes itself on closing, so it must be created with new.
 */
#include "docmanager/filenamedialogimpl.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace Orbel::DocMan {

FileNameDialogImpl::FileNameDialogImpl(QWidget* parent, const QVariant& cookie, const QString& title,
                                       const QString& text, bool withOk, bool withCancel, bool withSave,
                                       bool withDiscard)
    : QDialog(parent)
    , m_cookie(cookie)
{
    // Comes first because the lines below use fileNameLE and buttonBox, which it creates.
    setupUi(this);
    setModal(true);
    if (!title.isEmpty())
        setWindowTitle(title);
    if (!text.isEmpty())
        fileNameLE->setText(text);
    const struct
    {
        QDialogButtonBox::StandardButton button;
        bool wanted;
    } buttons[] = { { QDialogButtonBox::Ok, withOk },
                    { QDialogButtonBox::Save, withSave },
                    { QDialogButtonBox::Cancel, withCancel },
                    { QDialogButtonBox::Discard, withDiscard } };
    // The form starts with all four buttons, so the unwanted ones are taken out: with only Ok and
    // Cancel wanted, Save and Discard go.
    for (const auto& entry : buttons) {
        if (entry.wanted)
            continue;
        if (QAbstractButton* button = buttonBox->button(entry.button)) {
            buttonBox->removeButton(button);
            // removeButton() only detaches the button and leaves it without a parent, so it is
            // deleted here.
            delete button;
        }
    }
    setAttribute(Qt::WA_DeleteOnClose);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &FileNameDialogImpl::onButtonClicked);
}

FileNameDialogImpl::~FileNameDialogImpl() = default;

FileNameDialogImpl* FileNameDialogImpl::ask(QWidget* parent, const QVariant& cookie, const QString& title,
                                            const QString& text, const QObject* receiver, const char* okSlot,
                                            const char* cancelSlot, const char* saveSlot, const char* discardSlot)
{
    // A slot that is not null is what makes its button appear, even if receiver is null; in that
    // case nothing is connected.
    auto* dialog = new FileNameDialogImpl(parent, cookie, title, text, okSlot != nullptr, cancelSlot != nullptr,
                                          saveSlot != nullptr, discardSlot != nullptr);
    if (receiver) {
        // The slots come as the caller's SLOT() texts, so these are the
        // string-based connections.
        if (okSlot)
            connect(dialog, SIGNAL(okClicked(QVariant, QString)), receiver, okSlot);
        if (saveSlot)
            connect(dialog, SIGNAL(saveClicked(QVariant, QString)), receiver, saveSlot);
        if (cancelSlot)
            connect(dialog, SIGNAL(cancelClicked(QVariant)), receiver, cancelSlot);
        if (discardSlot)
            connect(dialog, SIGNAL(discardClicked(QVariant)), receiver, discardSlot);
    }
    dialog->show();
    // The pointer is valid only until the dialog closes; a caller that keeps it needs a guard such
    // as QPointer.
    return dialog;
}

void FileNameDialogImpl::onButtonClicked(QAbstractButton* button)
{
    if (m_answered || !button)
        return;
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        // Set before the signal, so a slot that closes the dialog can't cause a second answer
        // through reject().
        m_answered = true;
        emit okClicked(m_cookie, fileNameLE->text());
        break;
    case QDialogButtonBox::Save:
        m_answered = true;
        emit saveClicked(m_cookie, fileNameLE->text());
        break;
    case QDialogButtonBox::Cancel:
        m_answered = true;
        emit cancelClicked(m_cookie);
        break;
    case QDialogButtonBox::Discard:
        m_answered = true;
        emit discardClicked(m_cookie);
        break;
    default:
        return;
    }
    // Closing a visible QDialog calls reject(), which finds m_answered set and sends no
    // cancelClicked.
    close();
}

// Escape and the close control end here: Cancel when the dialog offers one.
void FileNameDialogImpl::reject()
{
    if (!m_answered) {
        m_answered = true;
        if (buttonBox->button(QDialogButtonBox::Cancel))
            emit cancelClicked(m_cookie);
    }
    QDialog::reject();
}

} // namespace Orbel::DocMan
