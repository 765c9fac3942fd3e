/*
 * Sends the theme and the subtree choice out as a signal on accept; showDialog fills the form
 * after construction.
 */
#include "mapview/ai/aiqualifylinksdialog.h"

#include "mapview/ai/aianswers.h"

#include <QCheckBox>
#include <QComboBox>

namespace Orbel::MMView {

AIQualifyLinksDialog::AIQualifyLinksDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

void AIQualifyLinksDialog::accept()
{
    // The theme is cut to the shared length limit before it leaves.
    emit qualifyLinks(themeCB->currentText().left(AIAnswers::maxDialogTextLength), useSubtreeIdeasCB->isChecked());
    QDialog::accept();
}

} // namespace Orbel::MMView
