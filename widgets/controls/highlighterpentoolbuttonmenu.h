// The split button of the text highlighter: nine pen colours (the last one
// none) and an entry that resets every highlight.
#pragma once

#include "widgets/actions/highlighterpenaction.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QActionGroup;

namespace Orbel::OrbelWidgets {

class HighlighterPenToolButtonMenu : public Orbel::UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    // size: the side of the entries' icons in pixels.
    HighlighterPenToolButtonMenu(QWidget* parent, int size);
    ~HighlighterPenToolButtonMenu() override;

    // The button and the nine colour entries; the reset entry keeps its
    // state. Not QWidget::setEnabled, which reaches the button alone.
    void setButtonEnabled(bool enable);

    HighlighterPenAction* resetAction() const { return m_resetAction; }
    QList<HighlighterPenAction*> paletteActions() const;

signals:
    void applyHighlighterPen(const QColor& color);
    void resetHighlighterPen();

public slots:
    // The first entry of that colour becomes the default action, checked; a
    // colour outside the palette leaves the default as it was. The button
    // itself ends unchecked either way.
    void setCurrentColor(const QColor& color);
    // The default entry's colour; transparent when the default action is
    // none of them.
    QColor currentColor() const;
    // The palette is fixed: no effect, and an empty list.
    void setColorPalette(const QList<QColor>& palette);
    QList<QColor> colorPalette() const;

private:
    QPointer<HighlighterPenAction> m_resetAction;
    QList<QPointer<HighlighterPenAction>> m_paletteActions;
    QPointer<QActionGroup> m_actionGroup;
};

} // namespace Orbel::OrbelWidgets
