#pragma once

#include "model/document/doccontainer.h"
#include "widgets/windows/sdimainwindow.h"
#include "windows/layers/layerview.h"
#include "windows/presentation/presentationview.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>

class QMenu;

namespace Orbel::UIUtil {
class KeyTip;
} // namespace Orbel::UIUtil

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::LayerMan {
class LayerViewMaster;
}

namespace Orbel::DocWindowMan {

class DocViewFrame;
class DocWindowClient;
class DocWindowSplitter;

// The top-level window of one document. It holds the document (as a
// document container of the window kind), its container of managers and
// its views in a splitter: the idea-map view ("mmview") and the text view
// ("tview"), each made by the creator registered under its key with the
// window commands. It keeps its title in step with the document, asks its
// clients before it closes, and arranges its views (split styles 0 to 5).
// Windows are made only by the window registry's createWindow.
// The layer and presentation managers reach its views through it.
class DocWindow : public OrbelWidgets::SDIMainWindow,
                  public DocLib::DocContainer,
                  public LayerMan::LayerView,
                  public PresentationMan::PresentationView
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/document/doc.h")
    Q_MOC_INCLUDE("widgets/windows/keytip.h")

public:
    static constexpr int defaultSplitStyle = 5;

    DocWindow(QWidget* parent, Qt::WindowFlags flags, QObject* container, DocLib::Doc* const& document,
              bool showStatusBar);
    ~DocWindow() override;

    // The current version differs from the saved one; false without a
    // document.
    virtual bool isModified() const;
    virtual void setupWindow();
    virtual void initConnections();
    virtual void notifyWindowCreated();
    virtual void shutDown();
    virtual void notifyWindowShown();
    virtual QString displayFileName() const;
    virtual QString windowTitleText() const;

    // Document container.
    void resetView() override;
    // Tells the document its window container first; emits updateButtons.
    void setDoc(DocLib::Doc* doc) override;
    void onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc) override;

    OrbelBase::Container* container() const;
    DocViewFrame* activeViewFrame() const;
    bool isContainerMainWindow() const;
    DocViewFrame* otherViewFrame() const;
    DocViewFrame* mindmapViewFrame() const;
    DocViewFrame* textViewFrame() const;
    int indexOfTextView() const;
    int indexOfMindmapView() const;
    QList<DocViewFrame*> viewFrames() const;
    DocWindowSplitter* splitter() const;
    bool closing() const { return m_closing; }
    bool isForceClosing() const { return m_forceClosing; }
    void setCloseFromHomePage(bool on) { m_closeFromHomePage = on; }

    // The view's picture of the whole document, within the bound (aspect
    // kept; empty: as large as the view draws it).
    QImage documentImage(const QSize& bound = QSize());
    QPicture documentPicture(bool flag);
    QString documentExportText();
    QImage viewAreaImage();
    void addPresenterMenuEntries(QMenu* menu);

    void attachClient(DocWindowClient* client);
    void detachClient(DocWindowClient* client);
    QList<DocWindowClient*> clients() const;

    // Splitter and arrangement. Shares are out of 10000; a view the window
    // lacks counts as a share of 0.
    bool splitShares(int& textShare, int& mapShare) const;
    void setViewShares(int textShare, int mapShare);
    // -1 without a splitter; 4 or 5 while one view has the whole splitter;
    // else the stored style.
    int currentSplitStyle() const;
    int storedSplitStyle() const { return m_splitStyle; }
    void applySplitStyle(int style);
    void setSplitStyleHorMT();
    void setSplitStyleHorTM();
    void setSplitStyleVerMT();
    void setSplitStyleVerTM();
    void showBothViews();
    void resetViews();
    bool isSplitHorMT() const;
    bool isSplitHorTM() const;
    bool isSplitVerMT() const;
    bool isSplitVerTM() const;
    bool isTextViewMaximised() const;
    bool isMindmapViewMaximised() const;
    bool isTextViewShown() const;

    // The geometry to keep for the next first window: the normal one, also
    // while full screen; and whether the window was maximised before.
    QByteArray normalGeometry() const;
    bool wasMaximised() const;
    // No other live window of the registry shows this window's document.
    bool isLastWindowOfDocument() const;

    // Key tips: Alt shows tips over the ribbon's tabs, the quick tool bar
    // and the status bar; a typed key opens a page's or a menu's level or
    // fires its control. The ribbon makes the tips of its own controls.
    bool keyTipsShown() const override;
    void setKeyTipsActive(bool on) override;
    QString accessKey(const QString& text) const override;
    void placeKeyTips() override;
    void createKeyTips(QObject* scope) override;
    void assignKeyTipTexts() override;
    bool hideKeyTips() override;
    void createWindowKeyTips() override;
    bool createMenuKeyTips(QMenu* menu) override;
    void deleteKeyTips() override;
    bool handleKeyTipKey(QKeyEvent* event) override;
    void createStatusBarKeyTips() override;

    QSize minimumSizeHint() const override;

    // Layers: the first view that is a layer master answers; without one
    // the document has the one layer "default" and nothing can change.
    int layerCount() const override;
    QStringList layerNames() const override;
    bool canRenameLayers() const override;
    void setLayerNames(const QStringList& names) override;
    void setLayerName(int index, const QString& name) override;
    bool canAddLayers() const override;
    void addEmptyLayer() override;
    void addDuplicateLayer(bool ideasOnly) override;
    // Never the last normal layer.
    bool canDeleteLayer() const override;
    void deleteLayer(int index) override;
    int currentLayer() const override;
    // Every master, then every slave, then layerChanged(index), always.
    void setCurrentLayer(int index) override;
    QObject* layeredNode() const override;

    // Presentation: passed to the map view and then the text view; the
    // window goes full screen in the presentation's split style and comes
    // back as it was.
    bool canPresent() const override { return true; }
    bool isReadyToPresent() const override;
    bool preparePresentation(Document::PresentationStyle* style) override;
    bool beginPresentation() override;
    bool endPresentation() override;
    bool rewindPresentation() override;
    bool nextStep() override;
    bool previousStep() override;
    void zoomIn() override;
    void zoomOut() override;
    bool isPresenting() const { return m_presenting; }

signals:
    void docPtrChanged(Orbel::DocLib::Doc* oldDoc, Orbel::DocLib::Doc* newDoc);
    void operationStackReplaced();
    void documentDirty();
    void layerChanged();
    void layerChanged(int layer);
    void layerNameChanged(int layer, const QString& name);
    void goingToClose(Orbel::DocWindowMan::DocWindow* window);
    void splitterMoved();
    void updateButtons();
    void rightClicked();
    void leftClicked();
    void doubleClicked();
    void escapeHit();

public slots:
    virtual void onDocViewFrameActivated(QObject* frame);
    virtual void onDocViewFrameDeactivated(QObject* frame);
    void maximiseTextView();
    void maximiseMindmapView();
    void activateTextView();
    void activateMindmapView();
    void onSplitViewAnimationChanged(const QVariant& value);
    void forceClose();
    virtual void refresh();
    virtual void reload();
    virtual void docWindowSplitScreenStyleChanged(int style);
    virtual void setFullScreen(bool on);
    virtual void toggleFullScreen();
    virtual void stopPresenter();
    virtual bool fullScreen() const;
    virtual void handleFileNameChanged(const QString& fileName);
    virtual void handleTitleChanged(const QString& title);
    virtual void handleDirtyChanged(bool dirty);
    void handleSplitterMoved(int pos, int index);
    void handleSwipeLeft();
    void handleSwipeRight();
    void handleSwipeUp();
    void handleSwipeDown();
    void handleAltKeyPressed();
    void handleShowRibbonKeyTips(QWidget* level);
    void handleRibbonKeyTipsCreated(const QList<Orbel::UIUtil::KeyTip*>& tips);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Asks each of the editor windows over this window to show, close,
    // hide, commit or take a notice.
    void showSubWindows();
    void closeSubWindows();
    void hideSubWindows();
    void commitSubWindows();
    void notifySubWindows(int notification);
    template <typename Call>
    void forEachSubWindow(Call call) const;

    void connectDocument(DocLib::Doc* doc);
    DocViewFrame* frameAt(int index) const;
    void focusFrame(DocViewFrame* frame);
    void addViewFrame(const char* key);
    void leaveKeyTipMode();
    LayerMan::LayerViewMaster* firstLayerMaster() const;
    PresentationMan::PresentationView* presentationFrame(int index) const;
    bool handleKeyTipEscape();

    QPointer<OrbelBase::Container> m_container;
    QPointer<DocViewFrame> m_activeViewFrame;
    QVariantAnimation m_splitAnimation;
    bool m_forceClosing = false;
    bool m_closeFromHomePage = false;
    bool m_fullScreen = false;
    QList<DocWindowClient*> m_clients;
    QPointer<DocWindowSplitter> m_splitter;
    QList<QPointer<DocViewFrame>> m_viewFrames;
    int m_splitStyle = defaultSplitStyle;
    QList<bool> m_toolBarsVisibleBeforeFullScreen;
    bool m_statusBarVisibleBeforeFullScreen = true;
    QByteArray m_geometryBeforeFullScreen;
    bool m_maximisedBeforeFullScreen = false;
    bool m_closing = false;
    bool m_shutDown = false;

    // Presentation: what the style asked for, and the window as it was.
    bool m_presentationFullScreen = true;
    int m_presentationSplitStyle = 0;
    int m_splitStyleBeforePresentation = -1;
    int m_textShareBeforePresentation = 0;
    int m_mapShareBeforePresentation = 10000;
    bool m_presenting = false;
    bool m_maximisedBeforePresentation = false;

    // Key tips: the levels shown (this window, then menus and ribbon
    // pages), the tips of the top level, how many keys of a tip were typed,
    // the widget that had the focus before.
    QList<QPointer<QObject>> m_keyTipLevels;
    QList<QPointer<UIUtil::KeyTip>> m_keyTips;
    int m_typedKeyCount = 0;
    QPointer<QWidget> m_keyTipFocusWidget;
    bool m_keyTipMode = false;
    bool m_keyTipsActive = false;
};

} // namespace Orbel::DocWindowMan
