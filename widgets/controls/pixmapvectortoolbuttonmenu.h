// A split button over a list of pictures with texts, one of them the
// button's face; the base of the idea status marker button.
#pragma once

#include "widgets/controls/toolbuttonmenu.h"

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QAction;
class QActionGroup;

namespace Orbel::OrbelWidgets {

class PixmapVectorToolButtonMenu : public Orbel::UIUtil::ToolButtonMenu
{
    Q_OBJECT

public:
    // Until setPixmapVector, the face is a transparent size x size square
    // with the title, outside the menu.
    PixmapVectorToolButtonMenu(QWidget* parent, const QString& title, int size);
    ~PixmapVectorToolButtonMenu() override;

    // Replaces the entries: one checkable entry per picture and text, the
    // first one the face. An empty list leaves an empty menu and keeps the
    // old face.
    void setPixmapVector(const QList<QPair<QPixmap, QString>>& pixmaps);

    // The button and every entry. Not QWidget::setEnabled, which reaches
    // the button alone.
    void setButtonEnabled(bool enable);

    QList<QAction*> entries() const;

signals:
    // Declared for the subclasses; nothing here emits it.
    void currentIndexChanged(int index);
    // The index of the entry chosen, from the menu or the face.
    void clicked(int index);

public slots:
    // An index outside the entries is ignored. Emits nothing.
    void setCurrentIndex(int index);
    void handleTriggered(QAction* action);
    void handleClicked();

private:
    void choose(QAction* action);

    QList<QPointer<QAction>> m_actions;
    QPointer<QActionGroup> m_actionGroup;
};

} // namespace Orbel::OrbelWidgets
