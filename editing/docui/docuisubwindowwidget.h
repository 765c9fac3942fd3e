// The base of every idea editor window: a tool window over one document
// window that shows one idea, remembers its place per document window and
// idea, answers the document window's show, hide, close and commit calls and
// relays clicks on idea links to the map.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "widgets/windows/sdisubwindowwidget.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QVariant>

class QKeyEvent;

namespace Orbel::UIUtil {
class KeyTip;
class ResourceContainer;
} // namespace Orbel::UIUtil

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

    // Key tips (docuisubwindowwidget_keytips.cpp): releasing Alt shows a
    // tip with a key over every visible button and combo box; typing the
    // key clicks the button or opens the combo box.
    bool keyTipsActive() const { return m_keyTipsActive; }
    const QList<QPointer<UIUtil::KeyTip>>& keyTips() const { return m_keyTips; }
    void setKeyTipsActive(bool on);
    void showKeyTips();
    void assignKeyTipKeys();
    void placeKeyTips();
    void handleKeyTipKey(QKeyEvent* event);
    void clearKeyTips();

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);

public slots:
    void handleAltKeyReleased();

protected:
    // Commits the edits and remembers the window's layout before it goes.
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The application's events while key tips are shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleKeyTips();

    QList<QPointer<UIUtil::KeyTip>> m_keyTips;
    int m_typedCount = 0;
    QPointer<QWidget> m_focusBeforeKeyTips;
    bool m_keyTipsActive = false;
    QPointer<QWidget> m_ownerWindow;
    UIUtil::ResourceContainer* m_resources = nullptr;
};

} // namespace Orbel::DocUI
