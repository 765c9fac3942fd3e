#pragma once

#include "mapview/ai/aidialogbases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QStringList>

namespace Orbel::MMView {

// Asks Mark Ideas for its search theme, the status marker to give the
// matching ideas, and whether the subtrees of the selected ideas count.
class AIMarkIdeasDialog : public QDialog, public Ui::AIMarkIdeasDialogBase
{
    Q_OBJECT

public:
    AIMarkIdeasDialog(QWidget* parent, bool useSubtree);

    // Shows a dialog over parent, window-modal, its signal connected to the
    // receiver's slot; none without parent or receiver.
    template <typename Receiver>
    static AIMarkIdeasDialog* showDialog(QWidget* parent, bool useSubtree, Receiver* receiver,
                                         void (Receiver::*slot)(const QString&, int, bool))
    {
        if (!parent || !receiver)
            return nullptr;
        auto* dialog = new AIMarkIdeasDialog(parent, useSubtree);
        connect(dialog, &AIMarkIdeasDialog::markIdeas, receiver, slot);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
        return dialog;
    }

    // The translated search themes offered.
    static QStringList searchThemes();

public slots:
    void accept() override;

signals:
    void markIdeas(const QString& theme, int statusMarker, bool useSubtree);
};

} // namespace Orbel::MMView
