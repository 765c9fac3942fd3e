#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

class QMenu;
class QMimeData;
class QObject;
class QWidget;

namespace Orbel::UIUtil {
class PieMenu;
}

namespace Orbel::EditMan {

class EditView;

// The window's Edit manager as the views' helpers see it: the manager
// lives above this library, so the helpers reach it through this base,
// found on the container's Edit slot.
class EditViewHost
{
public:
    virtual ~EditViewHost();

    // Adds the paste-here entry for the view unless skip is set or the view
    // cannot paste the clipboard at a position.
    virtual void addPasteHereToPieMenu(EditView* view, UIUtil::PieMenu* menu, bool skip) = 0;
    virtual void addPasteHereToMenu(EditView* view, QMenu* menu, bool skip) = 0;
    // The enabled font commands, checked from the font.
    virtual void addFontActionsToMenu(QMenu* menu, int iconSize, const QFont& font) = 0;
};

// A format answer with a validity flag: false when the selected text or
// items differ, or when the view cannot tell.
template <typename T>
struct FormatValue
{
    T value;
    bool valid = false;
};

// What the Edit commands of a window ask of the view or editor that has the
// keyboard focus. It is a second base beside the implementer's widget; the
// manager finds it on the focused object by a run-time cast. Every answer
// here is the one for a view that offers nothing: the implementers override
// what applies to their content.
//
// The implementing object declares, as far as they apply, the parameterless
// signals selectionChanged(), textChanged(), cursorPositionChanged(),
// stateChanged(), zoomChanged() and imageChanged(), and emits one whenever
// an answer below may have changed.
class EditView
{
public:
    // One way of pasting given clipboard data.
    struct PasteOption
    {
        // 0 image, 1 hyperlink, 2 bibliographic reference.
        int kind = 0;
        // Set for the image and hyperlink choices.
        bool flag = false;
        QString title;
        QIcon icon;
    };

    // container: the window's container; kept guarded.
    explicit EditView(QObject* container);
    virtual ~EditView();

    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    // The window's container; none once it is gone.
    QObject* editContainer() const { return m_container.data(); }

    // Focus entering the widget (with children: any widget inside it) makes
    // the view object the Edit commands' target. The view object is the one
    // that carries this base. Nothing once the container is gone.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);
    // The Edit manager's paste-here entry for this view; nothing once the
    // container or its Edit manager is gone.
    void addPasteHereToPieMenu(UIUtil::PieMenu* menu, bool skip);
    void addPasteHereToMenu(QMenu* menu, bool skip);
    void addFontActionsToMenu(QMenu* menu, int iconSize, const QFont& font);

    virtual bool canCopy() const;
    virtual void editCopy();
    virtual bool canPasteMimeData(const QMimeData* data) const;
    virtual bool canPaste() const;
    virtual bool canPasteAtPos() const;
    virtual void editPaste(const QMimeData* data);
    virtual void editPasteAtPos(const QMimeData* data);
    virtual QList<PasteOption> pasteOptions(const QMimeData* data) const;
    virtual bool canCut() const;
    virtual void editCut();
    virtual bool canDelete() const;
    virtual void editDelete();
    virtual bool canSelectAll() const;
    virtual void editSelectAll();
    virtual void editUnselectAll();
    virtual bool hasSelection() const;
    virtual bool isImageView() const;
    virtual bool canUseHighlighterPen() const;
    virtual bool acceptsEdits() const;
    virtual void editFitTitle();
    virtual void editSaveImage();
    virtual void editOpenImage();
    virtual void editZoomImageIn();
    virtual void editZoomImageOut();
    virtual void editZoomImageToFit();
    virtual void setImageZoom(const QString& percent);
    virtual double imageZoomFactor() const;
    virtual bool canFormatText() const;
    // With valid false the value is still the first of differing ones, which
    // the font dialog starts from.
    virtual FormatValue<QFont> currentFont() const;
    virtual QString currentFontFamily() const;
    // -1: unknown or mixed.
    virtual int currentFontPointSize() const;
    virtual FormatValue<QColor> currentTextColor() const;
    // 1 on, 0 off, anything else unknown or mixed.
    virtual int boldState() const;
    virtual int italicState() const;
    virtual int underlineState() const;
    virtual void setTextFont(const QFont& font);
    virtual void setTextFontFamily(const QString& family);
    virtual void setTextBold(bool bold);
    virtual void setTextItalic(bool italic);
    virtual void setTextUnderline(bool underline);
    virtual void setTextPointSize(int size);
    virtual void setTextColor(const QColor& color);
    virtual void setTextBackgroundColor(const QColor& color);
    virtual void resetTextBackgroundColor();
    virtual void increaseFontSize();
    virtual void decreaseFontSize();
    virtual bool isWholeTextSelected() const;
    virtual void setSubtreeTextFont(const QFont& font);
    virtual void setSubtreeTextFontFamily(const QString& family);
    virtual void setSubtreeTextPointSize(int size);
    virtual void resetSubtreeTextBackgroundColor();
    virtual bool canSetCharVerticalAlignment() const;
    // 0 normal, 1 superscript, 2 subscript.
    virtual int charVerticalAlignment() const;
    virtual void setCharVerticalAlignment(int alignment);
    virtual bool canSetVerticalAlignment() const;
    virtual bool canSetTextAlignment() const;
    // Qt alignment flags, horizontal and vertical together.
    virtual int textAlignment() const;
    virtual void setTextAlignment(int alignment);
    virtual bool canSetListStyle() const;
    // A QTextListFormat::Style; 0 is no list.
    virtual void setListStyle(int style);
    virtual void removeListStyle();
    virtual int listStyle() const;
    virtual bool canAddNote() const;
    virtual void editAddNote();
    virtual bool hasNextNote() const;
    virtual void editNextNote();
    virtual bool hasPreviousNote() const;
    virtual void editPreviousNote();
    virtual bool canShowParagraphStructure() const;
    virtual void setShowParagraphStructure(bool show);
    virtual bool showParagraphStructure() const;

private:
    EditViewHost* host() const;

    QPointer<QObject> m_container;
};

} // namespace Orbel::EditMan
