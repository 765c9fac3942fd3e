#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>

class QMainWindow;
class QWidget;

// The managers a container knows by type. Their classes live in the
// libraries that build them; the container only keeps typed pointers.
namespace Orbel::DockWidgetMan { class DockWidgetManager; }
namespace Orbel::DocMan { class DocumentManager; }
namespace Orbel::CloudMan { class CloudManager; }
namespace Orbel::DocWindowMan { class DocWindowManager; }
namespace Orbel::OpMan { class OperationManager; }
namespace Orbel::PrintMan { class PrintManager; }
namespace Orbel::AnimMan { class AnimationManager; class AnimationManagerTaskIF; }
namespace Orbel::CameraMan { class CameraManager; }
namespace Orbel::EditMan { class EditManager; }
namespace Orbel::FindMan { class FindManager; }
namespace Orbel::IdeaStatusMan { class IdeaStatusManager; }
namespace Orbel::RefMan { class ReferenceManager; }
namespace Orbel::SpellMan { class SpellManager; }
namespace Orbel::HelpMan { class HelpManager; }
namespace Orbel::SpeechMan { class SpeechManager; }
namespace Orbel::MMView { class MindmapViewManager; }
namespace Orbel::TView { class TextViewManager; }
namespace Orbel::LayerMan { class LayerManager; }
namespace Orbel::ClipartViewMan { class ClipartViewManager; }
namespace Orbel::PresentationMan { class PresentationManager; }
namespace Orbel::PhraseBankMan { class PhraseBankManager; }
namespace Orbel::ZoteroMan { class ZoteroManager; }
namespace Orbel::TableMan { class TableManager; }
namespace Orbel::SettingsUI { class SettingsUIManager; }
namespace Orbel::ViewMan { class ViewManager; }
namespace Orbel::RibbonMan { class RibbonManager; }
namespace Orbel::DocLib { class DocumentManagerDocIF; }

namespace Orbel::OrbelBase {

class Manager;
class UIWidgetRegistry;

// The per-window hub of the command layer: it owns the managers of one
// document window and its UI widget registry, hands the managers the
// window, and passes the few window-wide events on to all of them.
// Managers and views reach each other only through it.
//
// A typed pointer is set by the creator of its manager (which knows the
// class) and reads none once that manager is gone.
class Container : public QObject
{
    Q_OBJECT

public:
    Container();
    ~Container() override;

    QUuid id() const { return m_id; }
    UIWidgetRegistry* uiWidgetRegistry() const { return m_registry.get(); }

    virtual QWidget* mainWindow() const = 0;
    virtual QWidget* currentMainWindow() const = 0;
    virtual QObject* logWindow() const = 0;
    virtual void setupManagers();
    virtual void createManagerUI(QMainWindow* window);
    virtual void afterDestroyManagerUI();
    virtual void startManagers();
    virtual void destroyManagerUI();
    virtual void viewChanged(QObject* view);
    virtual void viewRemoved(QObject* view);
    virtual void attachWindow(QObject* window) = 0;
    virtual void mainWindowChanged(QObject* window) = 0;
    virtual void setLogWindow(QObject* window) = 0;
    virtual void connectUpdateButtons(QObject* sender);
    virtual void setMainWindow(QWidget* window) = 0;
    virtual QWidget* homePageWindow() const = 0;
    virtual void setHomePageWindow(QWidget* window) = 0;
    // The live manager in a slot (0 to 26), none otherwise.
    virtual Manager* manager(int slot) const = 0;

#define ORBEL_CONTAINER_TYPED(Type, getter, setter)                                                                 \
public:                                                                                                             \
    Type* getter() const { return m_##getter.object ? m_##getter.pointer : nullptr; }                               \
    void setter(Type* pointer, QObject* object)                                                                     \
    {                                                                                                               \
        m_##getter.pointer = pointer;                                                                               \
        m_##getter.object = object;                                                                                 \
    }                                                                                                               \
                                                                                                                    \
private:                                                                                                            \
    Typed<Type> m_##getter;

private:
    // A pointer of a class this library does not see, read as none once the
    // object behind it is destroyed.
    template <typename T>
    struct Typed
    {
        T* pointer = nullptr;
        QPointer<QObject> object;
    };

    ORBEL_CONTAINER_TYPED(DockWidgetMan::DockWidgetManager, dockWidgetManager, setDockWidgetManager)
    ORBEL_CONTAINER_TYPED(DocMan::DocumentManager, documentManager, setDocumentManager)
    ORBEL_CONTAINER_TYPED(CloudMan::CloudManager, cloudManager, setCloudManager)
    ORBEL_CONTAINER_TYPED(DocWindowMan::DocWindowManager, docWindowManager, setDocWindowManager)
    ORBEL_CONTAINER_TYPED(OpMan::OperationManager, operationManager, setOperationManager)
    ORBEL_CONTAINER_TYPED(PrintMan::PrintManager, printManager, setPrintManager)
    ORBEL_CONTAINER_TYPED(AnimMan::AnimationManager, animationManager, setAnimationManager)
    ORBEL_CONTAINER_TYPED(CameraMan::CameraManager, cameraManager, setCameraManager)
    ORBEL_CONTAINER_TYPED(EditMan::EditManager, editManager, setEditManager)
    ORBEL_CONTAINER_TYPED(FindMan::FindManager, findManager, setFindManager)
    ORBEL_CONTAINER_TYPED(IdeaStatusMan::IdeaStatusManager, ideaStatusManager, setIdeaStatusManager)
    ORBEL_CONTAINER_TYPED(RefMan::ReferenceManager, referenceManager, setReferenceManager)
    ORBEL_CONTAINER_TYPED(SpellMan::SpellManager, spellManager, setSpellManager)
    ORBEL_CONTAINER_TYPED(HelpMan::HelpManager, helpManager, setHelpManager)
    ORBEL_CONTAINER_TYPED(SpeechMan::SpeechManager, speechManager, setSpeechManager)
    ORBEL_CONTAINER_TYPED(MMView::MindmapViewManager, mindmapViewManager, setMindmapViewManager)
    ORBEL_CONTAINER_TYPED(TView::TextViewManager, textViewManager, setTextViewManager)
    ORBEL_CONTAINER_TYPED(LayerMan::LayerManager, layerManager, setLayerManager)
    ORBEL_CONTAINER_TYPED(ClipartViewMan::ClipartViewManager, clipartViewManager, setClipartViewManager)
    ORBEL_CONTAINER_TYPED(PresentationMan::PresentationManager, presentationManager, setPresentationManager)
    ORBEL_CONTAINER_TYPED(PhraseBankMan::PhraseBankManager, phraseBankManager, setPhraseBankManager)
    ORBEL_CONTAINER_TYPED(ZoteroMan::ZoteroManager, zoteroManager, setZoteroManager)
    ORBEL_CONTAINER_TYPED(TableMan::TableManager, tableManager, setTableManager)
    ORBEL_CONTAINER_TYPED(SettingsUI::SettingsUIManager, settingsUIManager, setSettingsUIManager)
    ORBEL_CONTAINER_TYPED(ViewMan::ViewManager, viewManager, setViewManager)
    ORBEL_CONTAINER_TYPED(RibbonMan::RibbonManager, ribbonManager, setRibbonManager)
    ORBEL_CONTAINER_TYPED(AnimMan::AnimationManagerTaskIF, animationManagerTaskIF, setAnimationManagerTaskIF)
    ORBEL_CONTAINER_TYPED(DocLib::DocumentManagerDocIF, documentManagerDocIF, setDocumentManagerDocIF)

#undef ORBEL_CONTAINER_TYPED

private:
    QUuid m_id;
    std::unique_ptr<UIWidgetRegistry> m_registry;
};

// Makes the container of each new document window.
class ContainerFactory
{
public:
    virtual ~ContainerFactory();
    // The caller owns the result.
    virtual Container* createContainer(QObject* logWindow) = 0;
};

// The program-wide factory; not owned. None until start-up installs it.
void setContainerFactory(ContainerFactory* factory);
ContainerFactory* containerFactory();

} // namespace Orbel::OrbelBase
