/*
 * Builds the text view commands of a document window, creates its view frames and keeps the
 * enabled state of "Add Sub-Idea" current. The creator registered at the end of the file makes the
 * manager; createActions() then announces it as the maker of "tview" frames and builds the
 * commands, and start() subscribes to document locks. Focus changes set the tracked view, which
 * both the enabled test and the command slots read through tracked(). Selection, lock and view
 * changes lead back to the same enabled test.
 */
#include "textview/manager/textviewmanager.h"

#include "app/ai/aiservice.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanager.h"
#include "media/icons/icondatabase.h"
#include "model/document/doc.h"
#include "textview/settings/tocsettingssubdialogfactory.h"
#include "textview/settings/tviewsettingssubdialogfactory.h"
#include "textview/view/texteditimpl.h"
#include "textview/view/textview.h"
#include "textview/view/textviewimpl.h"
#include "widgets/actions/action.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"

#include <QMainWindow>

namespace Orbel::TView {

namespace {

// Answers an empty icon while there is no icon database, so the actions can be built without one.
QIcon iconNamed(const QString& name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(name) : QIcon();
}

// A feature counts as off while there is no feature manager; the instance check has to come first.
bool featureOn(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

} // namespace

// The guard gets the same translated text that name() returns, and the lock slots compare a lock's
// key with name().
TextViewManager::TextViewManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("TextViewManager"))
{
    setObjectName(QStringLiteral("TextViewManager"));
}

// The actions are created without a parent, so they are deleted here. A QPointer whose action is
// already gone reads null, and deleting null does nothing.
TextViewManager::~TextViewManager()
{
    delete m_actions.addSubIdeaAction.data();
    delete m_actions.aiMenuAction.data();
    delete m_actions.aiSplitTextAction.data();
}

QString TextViewManager::name() const
{
    return tr("TextViewManager");
}

void TextViewManager::createActions(int pass, QMainWindow* window)
{
    setObjectName(QStringLiteral("TextViewManager"));
    OrbelBase::Container* owner = Manager::container();
    // Only pass 0 with a window and a container builds anything; other calls end here.
    if (pass != 0 || !window || !owner)
        return;
    if (owner->docWindowManager())
        owner->docWindowManager()->registerViewCreator(QStringLiteral("tview"), this);
    OrbelBase::UIWidgetRegistry* registry = owner->uiWidgetRegistry();
    // An existing "Add Sub-Idea" action stops a repeated call, which would otherwise register the
    // commands twice. The AI commands below are therefore decided in the call that builds this
    // action.
    if (!registry || m_actions.addSubIdeaAction)
        return;
    auto* add = new OrbelWidgets::Action(iconNamed(QStringLiteral("addsubidea")), tr("Add Sub-Idea"), nullptr);
    add->setTitle(tr("Add Sub-Idea", "AT"));
    add->setDescription(tr("Adds a Sub-Idea to the idea that is currently selected in text view.", "AD"));
    connect(add, &QAction::triggered, this, &TextViewManager::addSubIdea);
    registry->registerAction(add, QStringLiteral("tview"), QStringLiteral("addsubidea"), -1, -1, -1);
    m_actions.addSubIdeaAction = add;
    // Disabled until an update finds a tracked view that can take a sub-idea.
    add->setEnabled(false);
    // The AI commands exist only while a backend can carry their requests.
    if (!featureOn(FeatureMan::Features::AIAnalysis) || !AI::AIService::backendRegistered())
        return;
    auto* menu = new OrbelWidgets::Action(iconNamed(QStringLiteral("ai")), tr("AI"), nullptr);
    menu->setTitle(tr("AI Actions", "AT"));
    menu->setDescription(tr("AI Actions", "AD"));
    registry->registerAction(menu, QStringLiteral("tview"), QStringLiteral("aimenu"), FeatureMan::Features::AIAnalysis,
                             -1, -1);
    m_actions.aiMenuAction = menu;
    auto* split = new OrbelWidgets::Action(tr("Split Text (Experimental)"), nullptr);
    split->setObjectName(QStringLiteral("TView:pActionAISplitIdea"));
    split->setTitle(tr("Split Idea", "AT"));
    split->setDescription(tr("Split the idea into sub-sections, using an AI.", "AD"));
    connect(split, &QAction::triggered, this, &TextViewManager::aiSplitText, Qt::UniqueConnection);
    split->setToolTip(tr("<html><body><p>Split Idea</p><p>Click to split the selected ideas into sub-ideas. "
                         "</p></body><html>"));
    registry->registerAction(split, QStringLiteral("tview"), QStringLiteral("aisplitidea"),
                             FeatureMan::Features::AIAnalysis, -1, -1);
    m_actions.aiSplitTextAction = split;
}

void TextViewManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr;
    if (!documents)
        return;
    // The unique connections let start() run again without a lock change calling the slots twice.
    connect(documents, &DocMan::DocumentManager::docLocked, this, &TextViewManager::onDocLocked,
            Qt::UniqueConnection);
    connect(documents, &DocMan::DocumentManager::docUnlocked, this, &TextViewManager::onDocUnlocked,
            Qt::UniqueConnection);
}

TextView* TextViewManager::tracked() const
{
    // Null when nothing is tracked or the tracked view has been destroyed, since the QPointer
    // clears itself; callers must check.
    return dynamic_cast<TextView*>(m_trackedView.data());
}

bool TextViewManager::addSubIdeaEnabled() const
{
    // A lock held by another party disables the command, while a lock held by this manager does
    // not.
    if (isDocLocked() && !isDocLockedByThis())
        return false;
    TextView* view = tracked();
    return view && view->canAddSubIdea();
}

void TextViewManager::doUpdateButtons()
{
    if (m_actions.addSubIdeaAction)
        m_actions.addSubIdeaAction->setEnabled(addSubIdeaEnabled());
}

void TextViewManager::onViewChanged(QObject* view)
{
    Manager::onViewChanged(view);
    // A change in some other view leaves the button alone, because its state depends on the
    // tracked view only.
    if (view && view == m_trackedView.data() && m_actions.addSubIdeaAction)
        m_actions.addSubIdeaAction->setEnabled(addSubIdeaEnabled());
}

void TextViewManager::onViewRemoved(QObject* view)
{
    Manager::onViewRemoved(view);
    // A null view counts as the tracked one when nothing is tracked, so that case disables the
    // command too.
    if ((view && view == m_trackedView.data()) || (!m_trackedView && !view))
        if (m_actions.addSubIdeaAction)
            m_actions.addSubIdeaAction->setEnabled(false);
}

void TextViewManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    // Returning for the view already tracked avoids a second selection connection, which would
    // update the buttons twice per change. Focus on something other than a text view keeps the
    // current tracking.
    if (!view || view == m_trackedView.data() || !dynamic_cast<TextView*>(view))
        return;
    // The previous view is cut off first, so its selection changes no longer update the buttons.
    if (m_trackedView)
        disconnect(m_trackedView, nullptr, this, nullptr);
    // Connected by name, because the view is known here only as a QObject; the signal is looked up
    // at run time.
    connect(view, SIGNAL(selectionChanged()), this, SLOT(updateButtons()));
    m_trackedView = view;
}

void TextViewManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (!view || !dynamic_cast<TextView*>(view))
        return;
    disconnect(view, nullptr, this, nullptr);
    // With nothing tracked, the command slots do nothing and the enabled test answers false.
    m_trackedView = nullptr;
}

void TextViewManager::onDocLocked(int, const QString& key)
{
    // The manager's own lock is skipped: addSubIdeaEnabled() lets it pass, so it cannot change the
    // answer.
    if (key != name())
        updateButtons();
}

void TextViewManager::onDocUnlocked(int, const QString& key)
{
    if (key != name())
        updateButtons();
}

void TextViewManager::variableChanged(const QString&)
{
    // The variable's name is not looked at: a change to any of them reloads and refreshes the
    // window, then updates the buttons. Without a container or a DocWindow as main window only the
    // buttons are updated.
    OrbelBase::Container* owner = Manager::container();
    if (auto* window = owner ? qobject_cast<DocWindowMan::DocWindow*>(owner->mainWindow()) : nullptr) {
        window->reload();
        window->refresh();
    }
    updateButtons();
}

void TextViewManager::addSubIdea()
{
    if (TextView* view = tracked())
        view->addSubIdea();
}

void TextViewManager::aiSplitText()
{
    if (TextView* view = tracked())
        view->aiSplitText();
}

DocWindowMan::DocViewFrame* TextViewManager::createFrame(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                                         QObject* container, DocLib::Doc* const& document, int layer)
{
    auto* owner = qobject_cast<OrbelBase::Container*>(container);
    // The feature is read at each call, so a frame keeps the kind it was created with when the
    // feature changes later. Only the editable view is given the layer.
    if (!featureOn(FeatureMan::Features::EditTextView))
        return new TextViewImpl(parent, name, flags, owner, document);
    auto* view = new TextEditImpl(parent, name, flags, owner, document);
    view->setCurrentLayer(layer);
    return view;
}

void registerTextViewLibrary()
{
    // The "Text View" and "Table of Contents" pages of the document settings.
    TViewSettingsUI::TViewSettingsSubDialogFactory::create();
    TOCSettingsUI::TOCSettingsSubDialogFactory::create();
    OrbelApp::ContainerImpl::registerManagerCreator(TextViewManager::managerId,
                                                    [](OrbelApp::ContainerImpl* container) {
                                                        auto* manager = new TextViewManager(container);
                                                        container->setTextViewManager(manager, manager);
                                                        // The cast makes the lambda's return type the
                                                        // Manager base instead of TextViewManager.
                                                        return static_cast<OrbelBase::Manager*>(manager);
                                                    });
}

} // namespace Orbel::TView
