/*
 * Gives a view without editing support a full set of neutral answers, and links a view to the Edit
 * manager of its window. The queries report nothing available and the commands do nothing, so an
 * implementer overrides just what its content supports. The helpers at the top start from the
 * guarded container pointer and look the manager up again at each call. Nothing is cached, so they
 * turn into no-ops once the container is gone. Focus registration needs only the general manager
 * interface, while the menu helpers need the EditViewHost side of the same object.
 */
#include "app/editman/editview.h"

#include "app/base/container.h"
#include "app/base/manager.h"

#include <QObject>

namespace Orbel::EditMan {

namespace {
// The container slot of the window's Edit manager.
constexpr int editManagerSlot = 8;
} // namespace

// The only virtual of this class that is not pure. It stays out of line so that the class's
// run-time type data, which the cast in host() depends on, can have one home here.
EditViewHost::~EditViewHost() = default;

EditView::EditView(QObject* container)
    : m_container(container)
{
}

EditView::~EditView() = default;

void EditView::registerFocusWidget(QObject* view, QWidget* widget, bool withChildren)
{
    // The guarded pointer reads null once the container is destroyed, and qobject_cast passes null
    // through. A dead container and one of another type thus end in the same quiet return.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    if (OrbelBase::Manager* manager = container ? container->manager(editManagerSlot) : nullptr)
        manager->registerFocusWidget(view, widget, withChildren);
}

EditViewHost* EditView::host() const
{
    // Container and slot are resolved afresh, so callers must test the result each time and must
    // not keep it.
    auto* container = qobject_cast<OrbelBase::Container*>(m_container.data());
    // EditViewHost is no QObject and is not related to Manager in its declaration, so only
    // dynamic_cast can cross from one to the other. It gives null for an empty slot and for a
    // manager that does not implement the host.
    return container ? dynamic_cast<EditViewHost*>(container->manager(editManagerSlot)) : nullptr;
}

void EditView::addPasteHereToPieMenu(UIUtil::PieMenu* menu, bool skip)
{
    // The view passes itself along so that the host can ask it whether it can paste at a position.
    if (EditViewHost* editHost = host())
        editHost->addPasteHereToPieMenu(this, menu, skip);
}

void EditView::addPasteHereToMenu(QMenu* menu, bool skip)
{
    if (EditViewHost* editHost = host())
        editHost->addPasteHereToMenu(this, menu, skip);
}

void EditView::addFontActionsToMenu(QMenu* menu, int iconSize, const QFont& font)
{
    // Unlike the paste helpers this one does not pass the view: the font argument alone tells the
    // host what to check.
    if (EditViewHost* editHost = host())
        editHost->addFontActionsToMenu(menu, iconSize, font);
}

// From here on the can- queries and their commands form pairs. Overriding a command without its
// query leaves the query answering false.
bool EditView::canCopy() const { return false; }
void EditView::editCopy() {}
// Falls back on the virtual canPaste(), so a view that overrides only that one gives the same
// answer for any data. Override this too when the answer depends on the formats offered.
bool EditView::canPasteMimeData(const QMimeData*) const { return canPaste(); }
bool EditView::canPaste() const { return false; }
bool EditView::canPasteAtPos() const { return false; }
void EditView::editPaste(const QMimeData*) {}
void EditView::editPasteAtPos(const QMimeData*) {}
QList<EditView::PasteOption> EditView::pasteOptions(const QMimeData*) const { return {}; }
bool EditView::canCut() const { return false; }
void EditView::editCut() {}
bool EditView::canDelete() const { return false; }
void EditView::editDelete() {}
bool EditView::canSelectAll() const { return false; }
void EditView::editSelectAll() {}
void EditView::editUnselectAll() {}
bool EditView::hasSelection() const { return false; }
bool EditView::isImageView() const { return false; }
bool EditView::canUseHighlighterPen() const { return false; }
bool EditView::acceptsEdits() const { return false; }
void EditView::editFitTitle() {}
void EditView::editSaveImage() {}
void EditView::editOpenImage() {}
void EditView::editZoomImageIn() {}
void EditView::editZoomImageOut() {}
void EditView::editZoomImageToFit() {}
void EditView::setImageZoom(const QString&) {}
double EditView::imageZoomFactor() const { return 1.0; }
bool EditView::canFormatText() const { return false; }
FormatValue<QFont> EditView::currentFont() const { return { QFont(), true }; }
QString EditView::currentFontFamily() const { return {}; }
// Size has an unknown value of its own, -1, whereas the three state queries below answer a
// definite 0, off.
int EditView::currentFontPointSize() const { return -1; }
FormatValue<QColor> EditView::currentTextColor() const { return { QColor(Qt::black), true }; }
int EditView::boldState() const { return 0; }
int EditView::italicState() const { return 0; }
int EditView::underlineState() const { return 0; }
void EditView::setTextFont(const QFont&) {}
void EditView::setTextFontFamily(const QString&) {}
void EditView::setTextBold(bool) {}
void EditView::setTextItalic(bool) {}
void EditView::setTextUnderline(bool) {}
void EditView::setTextPointSize(int) {}
void EditView::setTextColor(const QColor&) {}
void EditView::setTextBackgroundColor(const QColor&) {}
void EditView::resetTextBackgroundColor() {}
void EditView::increaseFontSize() {}
void EditView::decreaseFontSize() {}
bool EditView::isWholeTextSelected() const { return false; }
void EditView::setSubtreeTextFont(const QFont&) {}
void EditView::setSubtreeTextFontFamily(const QString&) {}
void EditView::setSubtreeTextPointSize(int) {}
void EditView::resetSubtreeTextBackgroundColor() {}
bool EditView::canSetCharVerticalAlignment() const { return false; }
int EditView::charVerticalAlignment() const { return 0; }
void EditView::setCharVerticalAlignment(int) {}
bool EditView::canSetVerticalAlignment() const { return false; }
bool EditView::canSetTextAlignment() const { return false; }
int EditView::textAlignment() const { return 0; }
void EditView::setTextAlignment(int) {}
bool EditView::canSetListStyle() const { return false; }
void EditView::setListStyle(int) {}
void EditView::removeListStyle() {}
int EditView::listStyle() const { return 0; }
bool EditView::canAddNote() const { return false; }
void EditView::editAddNote() {}
bool EditView::hasNextNote() const { return false; }
void EditView::editNextNote() {}
bool EditView::hasPreviousNote() const { return false; }
void EditView::editPreviousNote() {}
bool EditView::canShowParagraphStructure() const { return false; }
// Stores nothing, so the query below stays false whatever is set; an implementer has to override
// both together.
void EditView::setShowParagraphStructure(bool) {}
bool EditView::showParagraphStructure() const { return false; }

} // namespace Orbel::EditMan
