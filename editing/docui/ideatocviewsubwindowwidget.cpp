/*
 * Builds the window around one IdeaTOCView, created in the constructor and held through a
 * QPointer. The view's anchor signals are forwarded as this window's own signals, so a listener
 * connects to the window alone. Committing is handed on to the view while it exists.
 */
#include "editing/docui/ideatocviewsubwindowwidget.h"

#include "editing/docui/ideatocview.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaTOCViewSubWindowWidget::IdeaTOCViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                       OrbelBase::Container* container,
                                                       UIUtil::ResourceContainer* resources, int layer,
                                                       const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    auto* layout = new QVBoxLayout(this);
    // The contents are those of the first layer, whichever layer the window
    // was opened on.
    m_view = new IdeaTOCView(container, idea, this, true, 0);
    connect(m_view, &IdeaTOCView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_view, &IdeaTOCView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    m_view->setCloseButtonHidden(false);
    // Focus given to the window lands in the view, so keyboard input needs no extra click.
    setFocusProxy(m_view);
    layout->addWidget(m_view);
    raise();
}

IdeaTOCViewSubWindowWidget::~IdeaTOCViewSubWindowWidget() = default;

IdeaTOCView* IdeaTOCViewSubWindowWidget::view() const
{
    // Null once the view has been destroyed.
    return m_view.data();
}

void IdeaTOCViewSubWindowWidget::commitChanges()
{
    if (m_view)
        m_view->setSafe();
}

} // namespace Orbel::DocUI
