#pragma once

#include "app/base/manager.h"
#include "app/editman/editview.h"
#include "editing/viewtracking.h"
#include "model/document/docguard.h"
#include "widgets/controls/toolbuttonmenu.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTextListFormat>

#include <array>
#include <memory>

namespace Orbel::OrbelWidgets {
class HighlighterPenToolButtonMenu;
class ListStyleToolButtonMenu;
class TextColorAction;
} // namespace Orbel::OrbelWidgets

namespace Orbel::EditMan {

// Guarded pointers to every command object the Edit manager builds; an
// empty pointer is an object not built (its feature is off) or gone.
struct EditManagerUI
{
    QPointer<QAction> cut;
    QPointer<QAction> copy;
    QPointer<QAction> paste;
    QPointer<QAction> deleteAction;
    QPointer<QAction> selectAll;
    QPointer<QAction> unselectAll;
    QPointer<QAction> saveImage;
    QPointer<QAction> importImage;
    QPointer<QAction> imageZoomIn;
    QPointer<QAction> imageZoomOut;
    QPointer<QAction> imageZoomToFit;
    QPointer<QAction> imageZoomFactor;
    // 25 % to 200 % in steps of 25.
    std::array<QPointer<QAction>, 8> imageZoomPercent;
    QPointer<OrbelWidgets::TextColorAction> textColor;
    QPointer<QAction> font;
    QPointer<QAction> fontBold;
    QPointer<QAction> fontItalic;
    QPointer<QAction> fontUnderline;
    QPointer<QAction> fontStyle;
    QPointer<QAction> paragraphStructure;
    QPointer<QAction> textFont;
    QPointer<QAction> fontIncrease;
    QPointer<QAction> fontDecrease;
    QPointer<QAction> alignLeft;
    QPointer<QAction> alignCenter;
    QPointer<QAction> alignRight;
    QPointer<QAction> alignJustify;
    QPointer<QAction> textAlignMenu;
    QPointer<QAction> alignTop;
    QPointer<QAction> alignVCenter;
    QPointer<QAction> alignBottom;
    QPointer<QAction> textVAlignMenu;
    QPointer<QAction> superscript;
    QPointer<QAction> subscript;
    QPointer<QAction> fontSubSuperMenu;
    QPointer<QAction> textFontMenu;
    QPointer<QAction> addNote;
    QPointer<QAction> previousNote;
    QPointer<QAction> nextNote;
    QPointer<QAction> select;
    QPointer<OrbelWidgets::HighlighterPenToolButtonMenu> highlighterPen;
    QPointer<QFontComboBox> fontSelection;
    QPointer<QComboBox> fontSizes;
    QPointer<UIUtil::ToolButtonMenu> horizontalAlignMenu;
    QPointer<UIUtil::ToolButtonMenu> verticalAlignMenu;
    QPointer<UIUtil::ToolButtonMenu> superSubscriptMenu;
    QPointer<OrbelWidgets::ListStyleToolButtonMenu> listStyleMenu;
    // The menus of the menu-carrying commands, which no widget owns.
    QList<QPointer<QMenu>> commandMenus;
};

// The Edit commands of a document window (container slot 8): clipboard and
// selection, image zoom, font, character and paragraph formats, notes and
// the paragraph-structure switch. Each command goes to the edit view that
// has the keyboard focus; the commands' states follow that view.
class EditManager : public OrbelBase::Manager, public DocLib::DocGuard, public EditViewHost
{
    Q_OBJECT

public:
    static constexpr int managerId = 8;
    // The side of the text-colour and highlighter-pen pictures.
    static constexpr int colorIconSize = 50;

    explicit EditManager(OrbelBase::Container* container);
    ~EditManager() override;

    // --- Manager ---
    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    // --- EditViewHost ---
    void addPasteHereToPieMenu(EditView* view, UIUtil::PieMenu* menu, bool skip) override;
    void addPasteHereToMenu(EditView* view, QMenu* menu, bool skip) override;
    void addFontActionsToMenu(QMenu* menu, int iconSize, const QFont& font) override;

    // The tracked view's edit interface; none without one.
    EditView* currentEditView() const;
    QObject* trackedViewObject() const { return m_trackedView.object(); }
    // None before createActions and after the manager is gone.
    EditManagerUI* ui() const { return m_ui.get(); }
    // The command states for the view (none: no view) and the action set.
    void updateActions(EditView* view, EditManagerUI* ui);
    // Whether the view was asked about the present clipboard contents, and
    // its answer.
    bool hasPasteAnswer(const QObject* view) const { return m_pasteCache.contains(view); }
    bool pasteAnswer(const QObject* view) const { return m_pasteCache.value(view, false); }

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

    void onDocLocked(int kind, const QString& key);
    void onDocUnlocked(int kind, const QString& key);
    void editCopy();
    void editPaste();
    void editPasteAtPos();
    void editCut();
    void editDelete();
    void editSelectAll();
    void editUnselectAll();
    void editSaveImage();
    void editOpenImage();
    void editZoomImageIn();
    void editZoomImageOut();
    void editZoomImageToFit();
    void editZoomImage25Percent();
    void editZoomImage50Percent();
    void editZoomImage75Percent();
    void editZoomImage100Percent();
    void editZoomImage125Percent();
    void editZoomImage150Percent();
    void editZoomImage175Percent();
    void editZoomImage200Percent();
    void textFontDialog();
    void textColorDialog();
    void setTextFamily(const QString& family);
    void setFontFamily(const QFont& font);
    void setTextSize(const QString& text);
    void setTextColor(const QColor& color);
    void setTextBackgroundColor(const QColor& color);
    void resetTextBackgroundColor();
    void textBold();
    void textUnderline();
    void textItalic();
    void increaseFontSize();
    void decreaseFontSize();
    void editAlignRight();
    void editAlignLeft();
    void editAlignCenter();
    void editAlignJustify();
    void editAlignSuperScript();
    void editAlignSubScript();
    void editAlignNormal();
    void editAlignTop();
    void editAlignVCenter();
    void editAlignBottom();
    void editListStyle(QTextListFormat::Style style);
    void editAddNote();
    void editPreviousNote();
    void editNextNote();
    void setShowParagraphStructure(bool show);
    void handleClipboardChanged();

private:
    void forgetPasteAnswer(QObject* view);
    // Another holder's lock: the commands that change the document refuse.
    bool lockedByOther() const;
    // The view for a command slot guarded by the manager's blocked signals.
    EditView* unblockedView() const;
    // The view for a combo-box slot: none while an update runs.
    EditView* viewOutsideUpdate() const;
    void setImageZoom(const char* percent);
    void applyHorizontalAlignment(int alignment);

    void updateFontComboBox(const QString& family);
    void updateFontSizeComboBox(int size);
    void updateScriptButton(int alignment);
    void updateHorizontalAlignmentButton(int alignment);
    void updateVerticalAlignmentButton(int alignment);

    std::unique_ptr<EditManagerUI> m_ui;
    TrackedViewOf<EditView> m_trackedView;
    // Each view's answer for the present clipboard contents, by identity.
    // An entry goes with its view, so that a new view at the same address
    // starts unasked.
    QHash<const QObject*, bool> m_pasteCache;
    QHash<const QObject*, QMetaObject::Connection> m_pasteCacheWatch;
    // The font box's last request and the family it names.
    QString m_fontRequest;
    QString m_fontRequestFamily;
};

} // namespace Orbel::EditMan
