#pragma once

#include "app/base/manager.h"
#include "model/document/docguard.h"
#include "windows/docviewframe.h"

#include <QPointer>

namespace Orbel::OrbelWidgets {
class Action;
}

namespace Orbel::TView {

class TextView;

// The command objects the manager builds; empty while not built.
struct TextViewManagerActions
{
    QPointer<OrbelWidgets::Action> addSubIdeaAction;
    QPointer<OrbelWidgets::Action> aiMenuAction;
    QPointer<OrbelWidgets::Action> aiSplitTextAction;
};

// The text view manager of a document window (slot 16): it makes the
// window's text view (the editable one, or the read-only one while editing
// text views is off), owns the Text commands and keeps "Add Sub-Idea" in
// step with the text view that has the focus.
class TextViewManager : public OrbelBase::Manager,
                        public DocLib::DocGuard,
                        public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    static constexpr int managerId = 16;

    explicit TextViewManager(OrbelBase::Container* container);
    ~TextViewManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override {}
    void start() override;
    void attachWindow(QObject*) override {}
    void setMainWindow(QObject*) override {}
    void destroyActions() override {}
    void logStarting() override {}
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;
    virtual void afterViewActions() {}

    DocWindowMan::DocViewFrame* createFrame(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                            QObject* container, DocLib::Doc* const& document, int layer) override;

    const TextViewManagerActions& actions() const { return m_actions; }
    QObject* trackedView() const { return m_trackedView.data(); }

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;
    void onDocLocked(int registryIndex, const QString& key);
    void onDocUnlocked(int registryIndex, const QString& key);
    void variableChanged(const QString& name);
    void addSubIdea();
    void aiSplitText();

private:
    bool addSubIdeaEnabled() const;
    TextView* tracked() const;

    QPointer<QObject> m_trackedView;
    TextViewManagerActions m_actions;
};

// Registers the creator of manager slot 16 with the window containers.
void registerTextViewLibrary();

} // namespace Orbel::TView
