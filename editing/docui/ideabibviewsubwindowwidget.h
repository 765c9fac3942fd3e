// The editor window of a reference list idea: its view with the title, relaying double clicks to the map.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaBibView;

class IdeaBibViewSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaBibViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                               UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaBibViewSubWindowWidget() override;

    IdeaBibView* view() const;
    void commitChanges() override;

signals:
    void selectIdea(const QUuid& id);
    void editIdea(const QUuid& id);

private:
    QPointer<IdeaBibView> m_view;
};

} // namespace Orbel::DocUI
