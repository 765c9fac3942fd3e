/*
 * Wraps a hyperlink idea editor in an editor window: the constructor builds the editor and sizes
 * the window to it, and the close, hide and commit calls act on the window or pass to the editor.
 */
#include "editing/docui/hyperlinkideaeditsubwindowwidget.h"

#include "editing/docui/hyperlinkideaedit.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

HyperlinkIdeaEditSubWindowWidget::HyperlinkIdeaEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                                   OrbelBase::Container* container,
                                                                   UIUtil::ResourceContainer* resources, int layer,
                                                                   const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    m_editor = new HyperlinkIdeaEdit(container, idea, this, true);
    // Focus given to the window lands in the editor.
    setFocusProxy(m_editor);
    layout->addWidget(m_editor);
    // The editor's constructor has already run init(); this second run comes once the editor is in
    // the layout and before both sizes are taken, inner widget first.
    m_editor->init();
    m_editor->adjustSize();
    adjustSize();
}

HyperlinkIdeaEditSubWindowWidget::~HyperlinkIdeaEditSubWindowWidget() = default;

HyperlinkIdeaEdit* HyperlinkIdeaEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

void HyperlinkIdeaEditSubWindowWidget::closeWithWindow()
{
    close();
}

void HyperlinkIdeaEditSubWindowWidget::hideWithWindow()
{
    hide();
}

void HyperlinkIdeaEditSubWindowWidget::hideSubWindow()
{
    hide();
}

void HyperlinkIdeaEditSubWindowWidget::commitChanges()
{
    if (m_editor)
        m_editor->setSafe();
}

} // namespace Orbel::DocUI
