// The editor window of a reference idea: the reference editor with the
// idea's title.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class IdeaBibRefEdit;

class IdeaBibRefEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    IdeaBibRefEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                                  UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~IdeaBibRefEditSubWindowWidget() override;

    IdeaBibRefEdit* editor() const;
    // Writes the title not yet written.
    void commitChanges() override;

private:
    QPointer<IdeaBibRefEdit> m_editor;
};

} // namespace Orbel::DocUI
