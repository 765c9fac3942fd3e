// Small pieces the idea editors and list views share: their icons, the
// text-field font, the set lists of image and table ideas and touch
// scrolling of their tables.
#pragma once

#include <QIcon>
#include <QStringList>

class QAbstractScrollArea;
class QComboBox;
class QTableView;
class QWidget;

namespace Orbel::DocUI {

// The icon of the program's icon set; a null icon without one.
QIcon docUIIcon(const QString& name);
// Gives the widget the program's text-field font, when options are loaded.
void applyTextFieldFont(QWidget* widget);
// Fills the combo box with one entry per set name carrying its index, then
// selects the entry of the set; changes no idea (signals are held back).
void fillSetList(QComboBox* combo, const QStringList& names, int currentSet);
// Selects the entry whose value is the set, none when no entry has it,
// without reporting the change.
void selectSetEntry(QComboBox* combo, int set);
// Whether file dialogs keep to the allowed folders (the program option).
bool restrictedFileDialogs();
// Touch dragging scrolls the area's viewport.
void grabTouchScrolling(QAbstractScrollArea* area);
// Keeps the table's columns as wide as their contents, as the header's
// resize-to-contents mode does, without reading every row on every change:
// the columns are fitted after a reset or re-sort, and changed or added rows
// only widen them (of many changed rows, those shown). Call again after
// giving the table another model.
void fitColumnsToContents(QTableView* table);

} // namespace Orbel::DocUI
