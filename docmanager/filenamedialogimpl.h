// A small modal prompt for one name with up to four answers (Ok, Save,
// Cancel, Discard). The caller picks the buttons by naming a slot for each
// and never waits: every answer comes back through a signal that carries
// the caller's cookie unchanged.
#pragma once

#include "docmanager/filenamedialogbase.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QAbstractButton;

namespace Orbel::DocMan {

class FileNameDialogImpl : public QDialog, public Ui::FileNameDialogBase
{
    Q_OBJECT

public:
    // Deletes itself when closed. An empty title or text keeps the form's.
    FileNameDialogImpl(QWidget* parent, const QVariant& cookie, const QString& title, const QString& text,
                       bool withOk, bool withCancel, bool withSave, bool withDiscard);
    ~FileNameDialogImpl() override;

    // Shows a prompt with exactly the buttons whose slot is given (slots as
    // SLOT() writes them) and returns the shown dialog at once.
    static FileNameDialogImpl* ask(QWidget* parent, const QVariant& cookie, const QString& title,
                                   const QString& text, const QObject* receiver, const char* okSlot,
                                   const char* cancelSlot, const char* saveSlot, const char* discardSlot);

    QVariant cookie() const { return m_cookie; }

signals:
    void okClicked(const QVariant& cookie, const QString& name);
    void saveClicked(const QVariant& cookie, const QString& name);
    void discardClicked(const QVariant& cookie);
    void cancelClicked(const QVariant& cookie);

public slots:
    void onButtonClicked(QAbstractButton* button);

protected:
    void reject() override;

private:
    QVariant m_cookie;
    bool m_answered = false;
};

} // namespace Orbel::DocMan
