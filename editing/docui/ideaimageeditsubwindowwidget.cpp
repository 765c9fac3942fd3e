/*
 * Wraps one image editor in a window of its own, not embedded and with the info frame shown. The
 * bibliography feature decides once, at construction, whether the editor gets its reference tab.
 */
#include "editing/docui/ideaimageeditsubwindowwidget.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "editing/docui/ideaimageedit.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaImageEditSubWindowWidget::IdeaImageEditSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                           OrbelBase::Container* container,
                                                           UIUtil::ResourceContainer* resources, int layer,
                                                           const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    const bool withReference =
        FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::ViewBibliography);
    m_editor = new IdeaImageEdit(container, idea, this, false, true, withReference, layer);
    // Focus given to the window goes on to the editor.
    setFocusProxy(m_editor);
    layout->addWidget(m_editor);
    raise();
}

IdeaImageEditSubWindowWidget::~IdeaImageEditSubWindowWidget() = default;

// Null once the editor has been destroyed, because the pointer is guarded.
IdeaImageEdit* IdeaImageEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

// Passes on to the editor's setSafe, and does nothing if the editor is already gone.
void IdeaImageEditSubWindowWidget::commitChanges()
{
    if (m_editor)
        m_editor->setSafe();
}

} // namespace Orbel::DocUI
