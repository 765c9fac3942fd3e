/*
 * Sets up an idea's editor window as a child of its document window and hands its layout to
 * DocUIFactory when it closes. Closing runs in a fixed order: commit the edits, record the layout,
 * then let the base class handle the event. ownerWindowId supplies the first half of the key for
 * that record.
 */
#include "editing/docui/docuisubwindowwidget.h"

#include "core/util/iditem.h"
#include "editing/docui/docuifactory.h"
#include "widgets/windows/iditeminterface.h"
#include "widgets/windows/sdimainwindow.h"

#include <QCloseEvent>

namespace Orbel::DocUI {

DocUISubWindowWidget::DocUISubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea,
                                           OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                                           int layer, const QString& title)
    : SDISubWindowWidget(qobject_cast<OrbelWidgets::SDIMainWindow*>(ownerWindow), Qt::WindowFlags())
    , DocUIWidget(container, idea, layer)
    , m_ownerWindow(ownerWindow)
    , m_resources(resources)
{
    // An owner that carries no sub-window list still owns the window.
    if (ownerWindow && parentWidget() != ownerWindow)
        setParent(ownerWindow, windowFlags());
    setWindowTitle(title);
    // Once closed, the object is deleted, so its state has to be saved during closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
}

DocUISubWindowWidget::~DocUISubWindowWidget() = default;

QUuid DocUISubWindowWidget::ownerWindowId() const
{
    // An owner that is not an IDItem also gives the null id, just as a missing owner does.
    if (auto* identified = qobject_cast<Util::IDItem*>(m_ownerWindow.data()))
        return identified->id();
    return QUuid();
}

void DocUISubWindowWidget::showWithWindow()
{
    show();
}

void DocUISubWindowWidget::closeEvent(QCloseEvent* event)
{
    if (event) {
        // Comes first so that the state saved next already reflects the committed edits.
        commitChanges();
        DocUIFactory::rememberSubWindow(this);
    }
    SDISubWindowWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
