#pragma once

#include "mapview/ai/aidialogbases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QStringList>

namespace Orbel::MMView {

// Asks for the theme of the link commands: a relation phrase chosen or
// typed, and whether the subtrees of the selected ideas count.
class AIQualifyLinksDialog : public QDialog, public Ui::AIQualifyLinksDialogBase
{
    Q_OBJECT

public:
    explicit AIQualifyLinksDialog(QWidget* parent);

    // Shows a dialog over parent, window-modal, its signal connected to the
    // receiver's slot; none without parent or receiver.
    template <typename Receiver>
    static AIQualifyLinksDialog* showDialog(QWidget* parent, bool useSubtree, const QString& title,
                                            const QStringList& themes, Receiver* receiver,
                                            void (Receiver::*slot)(const QString&, bool))
    {
        if (!parent || !receiver)
            return nullptr;
        auto* dialog = new AIQualifyLinksDialog(parent);
        dialog->setWindowTitle(title);
        dialog->themeCB->insertItems(0, themes);
        dialog->themeCB->setCurrentIndex(themes.isEmpty() ? -1 : 0);
        dialog->useSubtreeIdeasCB->setChecked(useSubtree);
        connect(dialog, &AIQualifyLinksDialog::qualifyLinks, receiver, slot);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
        return dialog;
    }

public slots:
    void accept() override;

signals:
    void qualifyLinks(const QString& theme, bool useSubtree);
};

} // namespace Orbel::MMView
