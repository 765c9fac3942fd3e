/*
 * Stores the idea, container and layer for idea widgets; idea() and container() turn null once
 * their object is deleted, so callers must check them on each use.
 */
#include "editing/docui/docuiwidget.h"

#include "app/base/container.h"
#include "model/idea/ideanode.h"

namespace Orbel::DocUI {

DocUIWidget::DocUIWidget(OrbelBase::Container* container, Document::IdeaNode* idea, int layer)
    : m_layer(layer)
    , m_container(container)
    , m_idea(idea)
{
}

DocUIWidget::~DocUIWidget() = default;

OrbelBase::Container* DocUIWidget::container() const
{
    return m_container;
}

Document::IdeaNode* DocUIWidget::idea() const
{
    return m_idea;
}

void DocUIWidget::setLayer(int layer)
{
    m_layer = layer;
}

} // namespace Orbel::DocUI
