/*
 * Wraps the reference table view in an editor window, gives it the keyboard focus and passes its
 * two anchor signals on under the same names, while commitChanges hands the request to the view's
 * setSafe.
 */
#include "editing/docui/ideabibviewsubwindowwidget.h"

#include "editing/docui/ideabibview.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaBibViewSubWindowWidget::IdeaBibViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                       OrbelBase::Container* container,
                                                       UIUtil::ResourceContainer* resources, int layer,
                                                       const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    m_view = new IdeaBibView(container, idea, this, true, layer);
    connect(m_view, &IdeaBibView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_view, &IdeaBibView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    setFocusProxy(m_view);
    layout->addWidget(m_view);
    raise();
}

IdeaBibViewSubWindowWidget::~IdeaBibViewSubWindowWidget() = default;

IdeaBibView* IdeaBibViewSubWindowWidget::view() const
{
    return m_view.data();
}

void IdeaBibViewSubWindowWidget::commitChanges()
{
    // The view is held by a weak pointer that turns null when the view is destroyed, hence the
    // check; view() can return null for the same reason.
    if (m_view)
        m_view->setSafe();
}

} // namespace Orbel::DocUI
