/*
 * Fills the Mark Ideas form with themes and status markers and, when accepted, sends the choice
 * out as one signal. The dialog changes no ideas itself; the receiver connected in showDialog acts
 * on the values.
 */
#include "mapview/ai/aimarkideasdialog.h"

#include "core/global/enums.h"
#include "mapview/ai/aianswers.h"
#include "media/icons/markerdatabaseimpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>

namespace Orbel::MMView {

AIMarkIdeasDialog::AIMarkIdeasDialog(QWidget* parent, bool useSubtree)
    : QDialog(parent)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    searchThemeCB->insertItems(0, searchThemes());
    searchThemeCB->setCurrentIndex(0);
    const bool pictures = IconDB::MarkerDatabaseImpl::hasInstance();
    for (int status : Global::Enums::ideaStatusMarkerValues()) {
        const QString iconName = Global::Enums::ideaStatusMarkerIconName(status);
        // Without a marker database the entries get an empty icon and are told apart by name
        // alone.
        const QIcon icon = pictures ? QIcon(IconDB::MarkerDatabaseImpl::Instance()->pixmap(iconName)) : QIcon();
        // The status value travels as item data, so accept reads it back whatever the entry's
        // position or translated name.
        ideaStatusCB->addItem(icon, Global::Enums::ideaStatusMarkerDisplayName(status), status);
    }
    ideaStatusCB->setCurrentIndex(0);
    useSubtreeIdeasCB->setChecked(useSubtree);
}

QStringList AIMarkIdeasDialog::searchThemes()
{
    return {tr("important"), tr("very important"), tr("not so important"), tr("mandatory"),
            tr("optional"),  tr("overdue"),        tr("funny"),            tr("sad")};
}

void AIMarkIdeasDialog::accept()
{
    emit markIdeas(searchThemeCB->currentText().left(AIAnswers::maxDialogTextLength),
                   ideaStatusCB->currentData().toInt(), useSubtreeIdeasCB->isChecked());
    QDialog::accept();
}

} // namespace Orbel::MMView
