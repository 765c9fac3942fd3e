// The editor windows of list-of-images and list-of-tables ideas: the list
// view in window mode with its close button, relaying its double clicks to
// the map.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaSetListView;

class IdeaSetListSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    ~IdeaSetListSubWindowWidget() override;

    IdeaSetListView* view() const;
    void commitChanges() override;

protected:
    IdeaSetListSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, const QString& title);
    // Places the view made with this window as its parent.
    void setView(IdeaSetListView* view);

private:
    QPointer<IdeaSetListView> m_view;
};

class IdeaLOIViewSubWindowWidget : public IdeaSetListSubWindowWidget
{
    Q_OBJECT

public:
    IdeaLOIViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaLOIViewSubWindowWidget() override;
};

class IdeaLOTViewSubWindowWidget : public IdeaSetListSubWindowWidget
{
    Q_OBJECT

public:
    IdeaLOTViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaLOTViewSubWindowWidget() override;
};

} // namespace Orbel::DocUI
