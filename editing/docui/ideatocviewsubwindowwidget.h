// The editor window of a table-of-contents idea: its view with the title and a Close button, on the first layer, relaying double clicks to the map.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaTOCView;

class IdeaTOCViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTOCViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaTOCViewSubWindowWidget() override;

    IdeaTOCView* view() const;
    void commitChanges() override;

private:
    QPointer<IdeaTOCView> m_view;
};

} // namespace Orbel::DocUI
