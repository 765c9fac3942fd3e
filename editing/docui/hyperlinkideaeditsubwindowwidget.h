// The editor window of a hyperlink idea: the hyperlink idea editor with its
// title field, the one editor window that closes and hides with its
// document window.
#pragma once

#include "editing/docui/docuisubwindowwidget.h"

#include <QPointer>

namespace Orbel::DocUI {

class HyperlinkIdeaEdit;

class HyperlinkIdeaEditSubWindowWidget : public DocUISubWindowWidget
{
    Q_OBJECT

public:
    HyperlinkIdeaEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                     OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                                     int layer, const QString& title);
    ~HyperlinkIdeaEditSubWindowWidget() override;

    HyperlinkIdeaEdit* editor() const;

    // It keeps the size its layout gives it.
    bool useDefaultSize() const override { return false; }
    void closeWithWindow() override;
    void hideWithWindow() override;
    void hideSubWindow() override;
    // Writes the fields not yet written (title, address) to the idea.
    void commitChanges() override;

private:
    QPointer<HyperlinkIdeaEdit> m_editor;
};

} // namespace Orbel::DocUI
