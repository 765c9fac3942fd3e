/*
 * Offers one preset theme for summarizing and, on accept, signals the theme and the subtree choice
 * to the receiver.
 */
#include "mapview/ai/aisummarizeideasdialog.h"

#include "mapview/ai/aianswers.h"

#include <QCheckBox>
#include <QComboBox>

namespace Orbel::MMView {

AISummarizeIdeasDialog::AISummarizeIdeasDialog(QWidget* parent, bool useSubtree)
    : QDialog(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    themeCB->insertItems(0, {tr("relevance")});
    themeCB->setCurrentIndex(0);
    useSubtreeIdeasCB->setChecked(useSubtree);
}

void AISummarizeIdeasDialog::accept()
{
    // Emitted before the base class closes the dialog, with the theme cut to the shared limit.
    emit summarizeIdeas(themeCB->currentText().left(AIAnswers::maxDialogTextLength), useSubtreeIdeasCB->isChecked());
    QDialog::accept();
}

} // namespace Orbel::MMView
