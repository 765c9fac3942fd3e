#pragma once

#include "mapview/ai/aidialogbases.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

namespace Orbel::MMView {

// Asks Summarize Ideas for its theme and whether the subtrees of the
// selected ideas count.
class AISummarizeIdeasDialog : public QDialog, public Ui::AISummarizeIdeasDialogBase
{
    Q_OBJECT

public:
    AISummarizeIdeasDialog(QWidget* parent, bool useSubtree);

    // Shows a dialog over parent, window-modal, its signal connected to the
    // receiver's slot; none without parent or receiver.
    template <typename Receiver>
    static AISummarizeIdeasDialog* showDialog(QWidget* parent, bool useSubtree, Receiver* receiver,
                                              void (Receiver::*slot)(const QString&, bool))
    {
        if (!parent || !receiver)
            return nullptr;
        auto* dialog = new AISummarizeIdeasDialog(parent, useSubtree);
        connect(dialog, &AISummarizeIdeasDialog::summarizeIdeas, receiver, slot);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
        return dialog;
    }

public slots:
    void accept() override;

signals:
    void summarizeIdeas(const QString& theme, bool useSubtree);
};

} // namespace Orbel::MMView
