#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::MMView {

class MindmapViewManager;

// The command interface of the idea-map view: the map view manager of a
// window reaches the focused map view through it. Operations are grouped by
// theme; later command families take their place among them.
//
// Common-value queries answer the value shared by the selected items, a
// mixed marker (-1, an invalid colour, 0 for the pen style and the
// orientation) when they differ, and the style default when nothing of
// their kind is selected.
class MindmapView
{
public:
    // container: the window's container; kept guarded.
    explicit MindmapView(OrbelBase::Container* container);
    virtual ~MindmapView();

    MindmapView(const MindmapView&) = delete;
    MindmapView& operator=(const MindmapView&) = delete;

    // Focusing the widget (with children: any descendant) makes the view the
    // map view manager's current view. Order: (view, widget, with children).
    // Nothing without the container or its map view manager.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);
    // Lets the map view manager add its "Show" pie entries and its context
    // menu entries for this view.
    void addManagerContextPieEntries(QWidget* pie, bool readOnly);
    void addManagerContextMenuEntries(QMenu* menu, bool readOnly);

    OrbelBase::Container* mindmapContainer() const { return m_container.data(); }
    MindmapViewManager* mindmapViewManager() const;

    // Interaction modes.
    // Focused brainstorming: new ideas are created linked to the selected
    // idea. Refused while the view is read-only; false returns to mode 0.
    virtual void setCreateLinkedIdeas(bool on) = 0;
    virtual bool createLinkedIdeas() const = 0;

    // Selection queries, link values.
    virtual bool isLinkSelected() const = 0;
    virtual int linkLineColorAlgorithm() const = 0;
    virtual int linkLineStyle() const = 0;
    virtual QColor linkTitleFillColor() const = 0;
    virtual QColor linkTextColor() const = 0;
    virtual int linkLineWidthStyle() const = 0;
    virtual int linkTitleLocation() const = 0;
    virtual int mainIdeaSubtreeLayout() const = 0;

    // Selection queries, palettes and colours.
    virtual QList<QColor> ideaFillColorPalette() const = 0;
    virtual QList<QColor> ideaTextColorPalette() const = 0;
    virtual QList<QColor> ideaLineColorPalette() const = 0;
    virtual QColor fillColor() const = 0;
    virtual int itemLineWidth() const = 0;
    virtual QColor lineColor() const = 0;
    virtual QColor ideaLineColor() const = 0;

    // Selection queries, style values.
    virtual Qt::PenStyle penStyle() const = 0;
    virtual bool dottedReferenceLink() const = 0;
    virtual double constantLinkWidthFactor() const = 0;
    virtual double graduatedLinkWidthFactor() const = 0;
    virtual int linkDirection() const = 0;
    virtual int linkArrowStyle() const = 0;
    virtual int titleLocation() const = 0;
    virtual int orientation() const = 0;
    virtual int subtreeLayout() const = 0;
    virtual int defaultSubtreeLayout() const = 0;
    virtual int automaticFillColorAlgorithm() const = 0;
    virtual int linkTitleFillColorAlgorithm() const = 0;
    virtual int linkTitleTextColorAlgorithm() const = 0;
    virtual int canCollapseSubtreeIdeas() const = 0;
    virtual int canExpandSubtreeIdeas() const = 0;
    virtual bool hasStyleIdeas() const = 0;
    virtual bool hasStyleLinks() const = 0;

    virtual void selectMainCentralIdea() = 0;
    virtual int fitTitleOption() const = 0;

    // 1 locked, 0 not (also without a selection), -1 mixed; 1 while the
    // view refuses commands.
    virtual int ideasLocked() const = 0;
    virtual int linksLocked() const = 0;

    virtual bool useAutomaticFillColor() const = 0;
    virtual bool useAutomaticLineColor() const = 0;
    virtual bool useAutomaticTextColor() const = 0;
    virtual bool isAutomaticColor() const = 0;

    // Enabling queries of the selecting commands; one query answers for the
    // same-level, -type, -colour, -status and -shape commands.
    virtual bool canSelectSameIdeas() const = 0;
    virtual bool canSelectSubtreeIdeas() const = 0;
    virtual bool canSelectSubtreeLinks() const = 0;
    virtual bool canSelectConnectedIdeas() const = 0;
    virtual bool canSelectAllIdeas() const = 0;
    virtual bool canSelectAllLinks() const = 0;

    // Link points: the position forms (map coordinates) are one named
    // operation on the editable, unlocked selected links; the automatic
    // forms act on every editable selected link.
    virtual void addLinkPoint() = 0;
    virtual void addLinkPoint(double x, double y) = 0;
    virtual bool canAddLinkPoint() const = 0;
    virtual void removeLinkPoint() = 0;
    virtual void removeLinkPoint(double x, double y) = 0;
    virtual bool canRemoveLinkPoint() const = 0;

    // Adding an idea of a kind where the last context menu was asked for.
    virtual void addTextIdeaAtPos() = 0;
    virtual void addHyperlinkIdeaAtPos() = 0;
    virtual void addTOCIdeaAtPos() = 0;
    virtual void addBibIdeaAtPos() = 0;
    virtual void addBibRefIdeaAtPos() = 0;

    // Counts on the current layer. The selected counts decide whether a
    // command has anything to act on.
    virtual int visibleIdeaCount() const = 0;
    virtual int visibleLinkCount() const = 0;
    virtual int selectedIdeaCount() const = 0;
    virtual int selectedLinkCount() const = 0;
    virtual int selectedCentralIdeaCount() const = 0;

private:
    QPointer<OrbelBase::Container> m_container;
};

} // namespace Orbel::MMView

Q_DECLARE_INTERFACE(Orbel::MMView::MindmapView, "MMView::MindmapView")
