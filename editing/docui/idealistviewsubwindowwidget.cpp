/*
 * Puts a list view into an editor window and passes the view's signals on as the window's own. The
 * base class does the work in setView, while the two concrete classes differ only in the view they
 * create in their constructors. The view is held by a guarded pointer, so the window copes with a
 * view deleted before it.
 */
#include "editing/docui/idealistviewsubwindowwidget.h"

#include "editing/docui/idealoiview.h"
#include "editing/docui/idealotview.h"

#include <QVBoxLayout>

namespace Orbel::DocUI {

IdeaSetListSubWindowWidget::IdeaSetListSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                       OrbelBase::Container* container,
                                                       UIUtil::ResourceContainer* resources, int layer,
                                                       const QString& title)
    : DocUISubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
}

IdeaSetListSubWindowWidget::~IdeaSetListSubWindowWidget() = default;

// Call once, from the constructor of the concrete class. A widget takes only one layout, so a
// second call could not install its own, and repeating it with the same view would relay each
// signal twice.
void IdeaSetListSubWindowWidget::setView(IdeaSetListView* view)
{
    auto* layout = new QVBoxLayout(this);
    m_view = view;
    connect(view, &IdeaSetListView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(view, &IdeaSetListView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    view->setCloseButtonHidden(false);
    // Focus given to the window goes on to the view, so the keyboard works there without a click.
    setFocusProxy(view);
    layout->addWidget(view);
    raise();
}

// Null before setView and after the view has been deleted.
IdeaSetListView* IdeaSetListSubWindowWidget::view() const
{
    return m_view.data();
}

// Leaves the saving to the view's setSafe, which does nothing unless the view overrides it.
void IdeaSetListSubWindowWidget::commitChanges()
{
    if (m_view)
        m_view->setSafe();
}

IdeaLOIViewSubWindowWidget::IdeaLOIViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                       OrbelBase::Container* container,
                                                       UIUtil::ResourceContainer* resources, int layer,
                                                       const QString& title)
    : IdeaSetListSubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    // The view is complete, with its form built and init run, before setView connects to it. The
    // true selects window mode.
    setView(new IdeaLOIView(container, idea, this, true, layer));
}

IdeaLOIViewSubWindowWidget::~IdeaLOIViewSubWindowWidget() = default;

IdeaLOTViewSubWindowWidget::IdeaLOTViewSubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                                       OrbelBase::Container* container,
                                                       UIUtil::ResourceContainer* resources, int layer,
                                                       const QString& title)
    : IdeaSetListSubWindowWidget(ownerWindow, idea, container, resources, layer, title)
{
    setView(new IdeaLOTView(container, idea, this, true, layer));
}

IdeaLOTViewSubWindowWidget::~IdeaLOTViewSubWindowWidget() = default;

} // namespace Orbel::DocUI
