#include "editing/docui/ideaviewsupport.h"

#include "core/options/optionssettingscontainer.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScroller>
#include <QSignalBlocker>
#include <QWidget>

namespace Orbel::DocUI {

QIcon docUIIcon(const QString& name)
{
    if (!IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(name);
}

void applyTextFieldFont(QWidget* widget)
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (widget && options)
        widget->setFont(options->textFieldFont());
}

void fillSetList(QComboBox* combo, const QStringList& names, int currentSet)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int index = 0; index < names.size(); ++index)
        combo->addItem(names.at(index), index);
    combo->setCurrentIndex(combo->findData(currentSet));
}

void selectSetEntry(QComboBox* combo, int set)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findData(set));
}

bool restrictedFileDialogs()
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options && options->restrictFileDialog();
}

void grabTouchScrolling(QAbstractScrollArea* area)
{
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
}

} // namespace Orbel::DocUI
