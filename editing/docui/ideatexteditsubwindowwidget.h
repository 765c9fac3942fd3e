// The editor window of a text idea: the text idea window body in a tool
// window over the document window, which gives its cursor back when the
// idea is opened again.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaTextEditMainWidget;

class IdeaTextEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaTextEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                                UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaTextEditSubWindowWidget() override;

    IdeaTextEditMainWidget* mainWidget() const;

    void commitChanges() override;
    // The text cursor's position.
    QVariant saveState() const override;
    void restoreState(const QVariant& state) override;

private:
    QPointer<IdeaTextEditMainWidget> m_mainWidget;
};

} // namespace Orbel::DocUI
