/*
 * Wraps the reference editor, with its title field shown, in an editor window that passes focus
 * and commits on to it.
 */
#include "editing/docui/ideabibrefeditsubwindowwidget.h"

#include "editing/docui/ideabibrefedit.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaBibRefEditSubWindowWidget::IdeaBibRefEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                             OrbelBase::Container* container,
                                                             UIUtil::ResourceContainer* resources, int layer,
                                                             const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    m_editor = new IdeaBibRefEdit(container, idea, this, true, layer);
    // Focus given to the window goes to the editor, which hands it on to its title field.
    setFocusProxy(m_editor);
    layout->addWidget(m_editor);
    raise();
}

IdeaBibRefEditSubWindowWidget::~IdeaBibRefEditSubWindowWidget() = default;

IdeaBibRefEdit* IdeaBibRefEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

void IdeaBibRefEditSubWindowWidget::commitChanges()
{
    // Field values are written as each cell is edited; the title is what can still be pending
    // here.
    if (m_editor)
        m_editor->setSafe();
}

} // namespace Orbel::DocUI
