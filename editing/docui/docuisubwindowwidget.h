// The base of every idea editor window: a tool window over one document
// window that shows one idea, remembers its place per document window and
// idea, answers the document window's show, hide, close and commit calls and
// relays clicks on idea links to the map.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "widgets/windows/sdisubwindowwidget.h"

#include <QPointer>
#include <QUuid>
#include <QVariant>

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::DocUI {

class DocUISubWindowWidget : public OrbelWidgets::SDISubWindowWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // Made hidden, titled and deleted when closed; a child of the owner
    // window (the document window).
    DocUISubWindowWidget(QWidget* ownerWindow, Document::IdeaNode* idea, OrbelBase::Container* container,
                         UIUtil::ResourceContainer* resources, int layer, const QString& title);
    ~DocUISubWindowWidget() override;

    QWidget* ownerWindow() const { return m_ownerWindow; }
    // The owner window's identity; null without an owner window.
    QUuid ownerWindowId() const;
    UIUtil::ResourceContainer* resources() const { return m_resources; }

    // Whether a window that nothing was remembered for gets the initial
    // editor size.
    virtual bool useDefaultSize() const { return true; }
    // Every kind shows itself with its owner; closing and hiding with it is
    // the hyperlink window's alone.
    void showWithWindow() override;
    // The state to remember when the window closes, and its return.
    virtual QVariant saveState() const { return QVariant(); }
    virtual void restoreState(const QVariant& state) { Q_UNUSED(state) }
    // Hides a window that hides with its owner; the others stay.
    virtual void hideSubWindow() {}

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);

protected:
    // Commits the edits and remembers the window's layout before it goes.
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_ownerWindow;
    UIUtil::ResourceContainer* m_resources = nullptr;
};

} // namespace Orbel::DocUI
