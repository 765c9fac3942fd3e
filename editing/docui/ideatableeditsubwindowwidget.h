// The editor window of a table idea: the table idea window body in a tool
// window over the document window.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaTableEditMainWidget;

class IdeaTableEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTableEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                                 UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaTableEditSubWindowWidget() override;

    IdeaTableEditMainWidget* mainWidget() const;

    void commitChanges() override;

private:
    QPointer<IdeaTableEditMainWidget> m_mainWidget;
};

} // namespace Orbel::DocUI
