// The editor window of an image idea: the full image editor.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaImageEdit;

class IdeaImageEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaImageEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                                 UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaImageEditSubWindowWidget() override;

    IdeaImageEdit* editor() const;
    void commitChanges() override;

private:
    QPointer<IdeaImageEdit> m_editor;
};

} // namespace Orbel::DocUI
