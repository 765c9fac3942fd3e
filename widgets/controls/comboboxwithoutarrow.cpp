/*
 * Paints a combo box as a button panel with its current text centred on it, and takes over the
 * application font whenever that changes. Popup and selection stay those of QComboBox.
 */
#include "widgets/controls/comboboxwithoutarrow.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Orbel::UIUtil {

ComboBoxWithoutArrow::ComboBoxWithoutArrow(QWidget* parent)
    : QComboBox(parent)
{
}

ComboBoxWithoutArrow::~ComboBoxWithoutArrow() = default;

bool ComboBoxWithoutArrow::event(QEvent* event)
{
    // setFont replaces a font set on this widget earlier, so the application font wins here.
    if (event->type() == QEvent::ApplicationFontChange)
        setFont(QApplication::font());
    return QComboBox::event(event);
}

void ComboBoxWithoutArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The panels come first, since they would cover the text otherwise.
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    style()->drawItemText(&painter, rect(), Qt::AlignCenter, palette(), isEnabled(), currentText());
}

} // namespace Orbel::UIUtil
