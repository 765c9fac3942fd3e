// The program's non-modal message boxes as a test finds and answers them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace Orbel::Test {

// The newest visible message box, or null.
inline QMessageBox* visibleMessageBox()
{
    QMessageBox* found = nullptr;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            found = box;
    }
    return found;
}

// Answers the visible message box with that button; false without a box
// or without the button.
inline bool answerMessageBox(QMessageBox::StandardButton which)
{
    QMessageBox* box = visibleMessageBox();
    QAbstractButton* button = box ? box->button(which) : nullptr;
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace Orbel::Test
