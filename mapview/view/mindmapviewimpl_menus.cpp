// The map's context menus: the selection menu (plain, pie and the title
// editor's), the background menu and its pie, and the requests that open
// them. Every menu is made for one request and released once it closes.
#include "app/editman/editview.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/options/optionssettingscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/view/selectionwalk.h"
#include "media/icons/icondatabase.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/ideatypepixmap.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/idea/treewalkcache.h"
#include "model/node/canvasnode.h"
#include "model/node/keptchildcounts.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/programoptions.h"
#include "model/style/ideamapstyle.h"
#include "widgets/controls/piemenu.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFont>
#include <QMenu>
#include <QMimeData>


namespace Orbel::MMView {

namespace {

using FeatureMan::FeatureManager;
using FeatureMan::Features;
using ViewSlot = void (MindmapViewImpl::*)();
using ManagerSlot = void (MindmapViewManager::*)();

constexpr int menuIconSide = 16;
// Used by makePie and by the layout sub-pie that addLayoutAndLinking builds itself, so that a pie
// and the pies inside it keep one size.
constexpr int pieInnerRadius = 20;
constexpr int pieOuterRadius = 90;

bool featureOn(int feature)
{
    return FeatureManager::isEnabled(feature);
}

// The general options that hide menu entries; on without the options.
bool optionOn(bool (OptionsUI::OptionsSettingsContainer::*option)() const)
{
    // The caller names the getter by member pointer, for example enableIdeaAndLinkStyle. The null
    // test has to come first, since the getter cannot be called without an object.
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return !options || (options->*option)();
}

QIcon svgPixmapIcon(const QString& name, int side = menuIconSide)
{
    // The instance is asked for only when one exists. Without it the icon is empty and the menu
    // entry is still made, with its text alone.
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return QIcon(IconDB::IconDatabase::Instance()->pixmap(name, side));
}

QIcon svgIcon(const QString& name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(name) : QIcon();
}

QIcon overlayIcon(const QString& baseName)
{
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    // Lays the "delete" picture over the base one. The menu uses this for entries that take
    // something back, such as Stop Linking, Hide in Text View and Undefine as Style.
    return IconDB::IconDatabase::Instance()->overlaidIcon(baseName, QStringLiteral("delete"), menuIconSide);
}

QIcon databaseIcon(const QString& name, int side = menuIconSide)
{
    if (name.isEmpty() || !IconDB::PixmapDatabaseImpl::hasInstance())
        return {};
    // Pictures the database lacks leave the entry without an icon.
    IconDB::PixmapDatabase* pictures = IconDB::PixmapDatabaseImpl::Instance();
    return pictures->contains(name) ? QIcon(pictures->pixmap(name, side)) : QIcon();
}

void addSeparatorIfAny(QMenu* menu)
{
    // Keeps a menu from starting with a separator. It does not look at the last action, so a group
    // that adds nothing may leave two in a row, which QMenu shows as one by default.
    if (!menu->actions().isEmpty())
        menu->addSeparator();
}

// A plain entry calling the receiver's slot with no argument (triggered's
// checked flag is not passed on).
template <typename Receiver>
void callOnTrigger(QAction* action, Receiver* receiver, void (Receiver::*slot)())
{
    // The receiver is also the connection's context object, so Qt drops the connection when the
    // receiver is destroyed and the lambda cannot run on a dead pointer.
    QObject::connect(action, &QAction::triggered, receiver, [receiver, slot] { (receiver->*slot)(); });
}

template <typename Receiver>
QAction* addEntry(QMenu* menu, const QString& text, const QIcon& icon, Receiver* receiver,
                  void (Receiver::*slot)())
{
    // The menu owns an action made this way, so the returned pointer is good only as long as the
    // menu lives.
    QAction* action = menu->addAction(icon, text);
    callOnTrigger(action, receiver, slot);
    return action;
}

QAction* addViewEntry(QMenu* menu, const QString& text, const QIcon& icon, MindmapViewImpl* view, ViewSlot slot)
{
    return addEntry(menu, text, icon, view, slot);
}

// Added once checkable and checked: each change of an action the menu lists
// already is one more event to the menu. The menu's own connections still
// come first.
QAction* addCheckEntry(QMenu* menu, const QString& text, bool checked, MindmapViewImpl* view, ViewSlot slot,
                       const QIcon& icon = QIcon())
{
    // The menu is given as parent because adding a ready-made action does not hand over ownership;
    // without the parent the action would outlive the menu. A click toggles the tick, which needs
    // no undoing since the menu is built anew for the next request.
    auto* action = new QAction(icon, text, menu);
    action->setCheckable(true);
    action->setChecked(checked);
    menu->addAction(action);
    callOnTrigger(action, view, slot);
    return action;
}

// A pie item: the icon alone (iconOnly) or the text, the command's text kept
// on the item's action either way.
void addPieEntry(UIUtil::PieMenu* pie, const QString& text, const QIcon& icon, bool iconOnly,
                 MindmapViewImpl* view, ViewSlot slot)
{
    // Parented to the pie for the same reason as in addCheckEntry: the action has to be released
    // together with what shows it.
    auto* action = new QAction(icon, text, pie);
    callOnTrigger(action, view, slot);
    pie->insertAction(action, icon, iconOnly ? QString() : text, -1);
}

UIUtil::PieMenu* makePie(const QString& title, QWidget* parent)
{
    return new UIUtil::PieMenu(title, parent, nullptr, pieInnerRadius, pieOuterRadius);
}

// Released once it hides for good: the top pie hides when a choice ran or
// the pie was cancelled (its sub-pies go with it).
class ReleaseWhenHidden : public QObject
{
public:
    // The filter is a child of the widget it watches, so it is released with it and callers may
    // drop the pointer that new returns.
    explicit ReleaseWhenHidden(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Deletion is put off to the event loop because the widget is still handling its own hide
        // event here; deleting it at once would pull it away under the code that is hiding it.
        if (event->type() == QEvent::Hide && watched == parent())
            watched->deleteLater();
        // The event is only looked at: false lets it go on to the widget as usual.
        return false;
    }
};

// One row of the layout choices. The number is the one the idea stores for its layout, so it
// serves for the text, for the icon and for the comparison that ticks the current entry.
struct LayoutEntry
{
    int layout;
    ViewSlot slot;
    int feature; // -1: always offered
};

const QList<LayoutEntry>& layoutEntries()
{
    // The order of the rows is the order in the menu, not that of the numbers. A layout added here
    // also needs a place in isChainLayout and in the number ranges of addRenumbering, which sort
    // layouts by number and do not consult this table.
    static const QList<LayoutEntry> entries{
        { 5, &MindmapViewImpl::setSubtreeLayoutSimpleListLeft, Features::SimpleListLayout },
        { 6, &MindmapViewImpl::setSubtreeLayoutSimpleListRight, Features::SimpleListLayout },
        { 7, &MindmapViewImpl::setSubtreeLayoutSimpleListAlternating, Features::SimpleListLayout },
        { 8, &MindmapViewImpl::setSubtreeLayoutChainLeft, Features::SimpleListLayout },
        { 9, &MindmapViewImpl::setSubtreeLayoutChainRight, Features::SimpleListLayout },
        { 10, &MindmapViewImpl::setSubtreeLayoutChainAlternating, Features::SimpleListLayout },
        { 11, &MindmapViewImpl::setSubtreeLayoutCircleChainClockwise, Features::SimpleListLayout },
        { 12, &MindmapViewImpl::setSubtreeLayoutCircleChainAntiClockwise, Features::SimpleListLayout },
        { 1, &MindmapViewImpl::setSubtreeLayoutTopDown, Features::TreeLayout },
        { 2, &MindmapViewImpl::setSubtreeLayoutBottomUp, Features::TreeLayout },
        { 3, &MindmapViewImpl::setSubtreeLayoutLeftToRight, Features::TreeLayout },
        { 4, &MindmapViewImpl::setSubtreeLayoutRightToLeft, Features::TreeLayout },
        { 14, &MindmapViewImpl::setSubtreeLayoutSandwich, Features::SandwichLayout },
        { 13, &MindmapViewImpl::setSubtreeLayoutSideways, Features::SidewaysLayout },
        { 0, &MindmapViewImpl::setSubtreeLayoutStar, -1 },
    };
    return entries;
}

// One row of the New menu. The check is asked each time a menu is built, so a kind comes and goes
// with the state of the view; the kind number also picks the entry's icon.
struct NewIdeaEntry
{
    const char* text;
    int kind;
    bool (MindmapViewImpl::*check)() const;
    ViewSlot slot;
};

// The kinds a background menu adds where it was opened, in menu order.
const QList<NewIdeaEntry>& newIdeaEntries()
{
    // The texts are only marked for translation here and looked up when a menu is built, as the
    // table is made once and kept. The context has to be that of MindmapViewImpl, whose tr does
    // the lookup; another one would leave the entries untranslated.
    static const QList<NewIdeaEntry> entries{
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "&Text Idea"), 1, &MindmapViewImpl::canInsertTextIdea,
          &MindmapViewImpl::addTextIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "&Hyperlink"), 2,
          &MindmapViewImpl::canInsertHyperlinkIdea, &MindmapViewImpl::addHyperlinkIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "Table of &Contents"), 4,
          &MindmapViewImpl::canInsertTOCIdea, &MindmapViewImpl::addTOCIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "&Bibliography Reference"), 16,
          &MindmapViewImpl::canInsertBibRefIdea, &MindmapViewImpl::addBibRefIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "L&ist of References"), 8,
          &MindmapViewImpl::canInsertBibIdea, &MindmapViewImpl::addBibIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "&Image"), 128, &MindmapViewImpl::canInsertImageIdea,
          &MindmapViewImpl::addImageIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "L&ist of Images"), 256,
          &MindmapViewImpl::canInsertLOIIdea, &MindmapViewImpl::addLOIIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "&Table"), 32, &MindmapViewImpl::canInsertTableIdea,
          &MindmapViewImpl::addTableIdeaAtPos },
        { QT_TRANSLATE_NOOP("Orbel::MMView::MindmapViewImpl", "L&ist of Tables"), 64,
          &MindmapViewImpl::canInsertLOTIdea, &MindmapViewImpl::addLOTIdeaAtPos },
    };
    return entries;
}

void addSubtreeLayoutAction(QMenu* menu, int layout, MindmapViewImpl* view, ViewSlot slot, int current)
{
    if (!menu)
        return;
    addCheckEntry(menu, Global::Enums::subtreeLayoutMenuText(layout), layout == current, view, slot,
                  databaseIcon(Global::Enums::subtreeLayoutIconName(layout)));
}

void addSubtreeLayoutPieItem(UIUtil::PieMenu* pie, int layout, MindmapViewImpl* view, ViewSlot slot)
{
    if (!pie)
        return;
    // The picture is fetched at the pie's own icon size, not the menu's 16. The text does not show
    // in the pie but stays on the action.
    addPieEntry(pie, Global::Enums::subtreeLayoutMenuText(layout),
                databaseIcon(Global::Enums::subtreeLayoutIconName(layout), pie->iconSize()), true, view, slot);
}

bool isChainLayout(int layout)
{
    // Both ends count: 8 and 12 are chains, 7 is still a simple list and 13 is the sideways
    // layout.
    return layout >= 8 && layout <= 12;
}

// What the selection menu decides by, read in one walk over the selection
// list. The branch state is read afterwards over the union of the selected
// ideas' branches, each idea below once.
struct SelectionFacts
{
    int ideas = 0;
    int links = 0;
    // The paired flags are not opposites. A mixed selection sets both and so gets both entries,
    // for example Lock and Unlock; when nothing of the kind is selected both stay false.
    bool anyLocked = false;
    bool anyUnlocked = false;
    // The last idea the walk met, which need not be the one selected last. It stands for the whole
    // selection where the menu shows a single idea's value, such as the layout that is ticked.
    Document::IdeaNode* lastIdea = nullptr;
    Document::LinkNode* lastLink = nullptr;
    // Null unless exactly one idea or link is selected; the font menu then starts from that item's
    // font.
    Document::DrawableNode* onlyItem = nullptr;
    QList<Document::LinkNode*> selectedLinks;
    int editableLinks = 0;
    // Counts links that do not leave an idea with a chain layout. Whether a link's title holds any
    // text plays no part.
    int titledLinks = 0;
    bool anyReferenceLink = false;
    bool anyPlainLink = false;
    // Some selected idea has an idea below; the state of the ideas right
    // below the selected ones, and the unselected ones among them, whose
    // own branches are walked afterwards.
    bool anyBranch = false;
    Document::IdeaNode::CollapseState nextLevel;
    // Where branchState goes on. It stays empty when nothing on the layer is folded, and the
    // further walk then costs nothing.
    QList<const Document::IdeaNode*> unselectedBelow;
    // Some idea of the map is folded on the layer.
    bool anyFolded = true;
    // Starts true, the careful value: until read has asked the count, the children would be looked
    // at one by one.
    bool anyShownInTextView = false;
    bool anyHiddenInTextView = false;
    bool anyTitleShown = false;
    bool anyTitleHidden = false;
    bool anyTitle = false;
    bool allTextWithoutBranch = true;
    bool anyStyleIdea = false;
    bool anyPlainIdea = false;
    bool anyStyleLink = false;
    // Plain links with an empty title are left out on purpose of the test in readLink, so Define
    // as Style needs at least one link with a title.
    bool anyTitledPlainLink = false;
    bool anyTaskDone = false;
    bool anyTaskOpen = false;
    bool anyManualFill = false;
    bool anyOutline = false;
    // The common values hold one number for the whole selection. Neither marker equals a number
    // the menus compare with, so a mixed or empty selection leaves every entry of such a group
    // without a tick.
    int commonStatus = -2; // -2 none met, -1 differing
    int commonFitTitle = -2;
    int commonTextColorAlgorithm = -2;
    int commonLinkTitleLocation = -2;

    static void meet(int& common, int value)
    {
        // Values 1, 1, 2, 1 take common from -2 to 1, 1, -1 and -1: once values differ, a later
        // match does not bring the tick back. A value of -2 or -1 must not come in as a real one,
        // as it would read as a marker.
        if (common == -2)
            common = value;
        else if (common != value)
            common = -1;
    }

    void read(const Document::Node* documentNode, const MindmapViewImpl* view, int layer)
    {
        // Nothing folded on the layer: an idea with a child shows its
        // branch, and its first child tells.
        anyFolded = Document::KeptChildCounts::collapsed(documentNode, layer) > 0;
        // Ideas and links are counted together, since onlyItem is overwritten by each item met and
        // must be dropped again unless there was just one. One idea and one link give 2, so it
        // ends as null.
        int items = 0;
        forEachSelected(documentNode, [&](Document::Node* node) {
            if (Document::IdeaNode* idea = Document::ideaNodeCast(node)) {
                ++ideas;
                ++items;
                lastIdea = idea;
                onlyItem = idea;
                readIdea(idea, layer);
            } else if (Document::LinkNode* link = Document::linkNodeCast(node)) {
                ++links;
                ++items;
                lastLink = link;
                onlyItem = link;
                selectedLinks.append(link);
                readLink(link, view);
            }
            return true;
        });
        if (items != 1)
            onlyItem = nullptr;
    }

    void readIdea(Document::IdeaNode* idea, int layer)
    {
        (idea->isLocked() ? anyLocked : anyUnlocked) = true;
        bool below = false;
        if (!anyFolded) {
            // Nothing below can be folded: whether a child exists is all,
            // and the walk of the children ends at the first.
            below = Document::hasChildIdea(idea, layer);
            // The children are not listed on this path. anyCollapsed stays false and
            // unselectedBelow stays empty, so the menu can offer Collapse Branch without a deeper
            // walk.
            if (below)
                nextLevel.anyExpanded = true;
        } else {
            // The children as childIdeaConstIterator gives them, read in
            // place: this runs for every selected idea.
            for (const Document::ChildLink& each : Document::childLinksOf(idea, layer)) {
                const Document::IdeaNode* child = each.child;
                if (!child)
                    continue;
                below = true;
                (child->isCollapsed(layer) ? nextLevel.anyCollapsed : nextLevel.anyExpanded) = true;
                // The deeper walk starts only at these. For a selected idea with one selected and
                // one unselected child, just the unselected one is noted here.
                if (!child->isSelected())
                    unselectedBelow.append(child);
            }
        }
        anyBranch = anyBranch || below;
        if (idea->ideaType() != 1 || below)
            allTextWithoutBranch = false;
        // A title counts as shown only if the idea itself is shown: an idea hidden in the text
        // view counts under hidden titles even when its own title setting is on.
        const bool shown = idea->showInTextView(layer);
        (shown ? anyShownInTextView : anyHiddenInTextView) = true;
        (shown && idea->showTitleInTextView(layer) ? anyTitleShown : anyTitleHidden) = true;
        if (!anyTitle && !idea->title().isEmpty())
            anyTitle = true;
        (idea->isStyle() ? anyStyleIdea : anyPlainIdea) = true;
        (idea->taskDone() ? anyTaskDone : anyTaskOpen) = true;
        if (!idea->useAutomaticFillColor())
            anyManualFill = true;
        // A line colour with alpha 0 means no outline. The test decides whether Remove Outline is
        // offered, and that entry makes the line colour transparent.
        if (!anyOutline && idea->lineColor().alpha() != 0)
            anyOutline = true;
        meet(commonStatus, idea->status());
        meet(commonFitTitle, idea->fitTitle());
    }

    void readLink(Document::LinkNode* link, const MindmapViewImpl* view)
    {
        (link->isLocked() ? anyLocked : anyUnlocked) = true;
        if (view->canEditLinkPoints(link))
            ++editableLinks;
        // Links that leave a chain layout do not count towards Edit Title.
        if (!isChainLayout(link->fromIdeaSubtreeLayout()))
            ++titledLinks;
        (link->isReference() ? anyReferenceLink : anyPlainLink) = true;
        // A style link is not tested for a title: it only has to be able to lose its style again,
        // while a plain link counts as a candidate for a style only with a title.
        if (link->isStyle())
            anyStyleLink = true;
        else if (!link->title().isEmpty())
            anyTitledPlainLink = true;
        meet(commonTextColorAlgorithm, link->titleTextColorAlgorithm());
        meet(commonLinkTitleLocation, link->titleLocation());
    }

    // Whether some idea below a selected idea is folded away and some shown:
    // the level right below was read with the selection; the walk goes on
    // below the unselected ideas there and stops at selected ones, whose own
    // level covers what lies under them, so each idea is looked at once.
    // The step budget ends a walk round a loop of tree links.
    Document::IdeaNode::CollapseState branchState(int layer, int budget) const
    {
        // Works on copies, so the facts read with the selection stay as they are.
        Document::IdeaNode::CollapseState state = nextLevel;
        QList<const Document::IdeaNode*> pending = unselectedBelow;
        // Ends as soon as both states are known, since nothing below can change the answer. Say A
        // is selected, its child B is shown and B's child C is folded: B set anyExpanded during
        // the read, taking B from the list finds C and sets anyCollapsed, and the walk stops.
        while (!pending.isEmpty() && !(state.anyCollapsed && state.anyExpanded)) {
            const Document::IdeaNode* idea = pending.takeLast();
            for (auto it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
                const Document::IdeaNode* child = it.neighbourIdea();
                if (!child)
                    continue;
                (child->isCollapsed(layer) ? state.anyCollapsed : state.anyExpanded) = true;
                // Counted down after the child's state is noted, so the last step still adds to
                // the result. When the budget is spent, what is known so far is the answer.
                if (--budget <= 0)
                    return state;
                if (!child->isSelected())
                    pending.append(child);
            }
        }
        return state;
    }
};


// The clipboard offers something the selected idea can take as its picture.
bool clipboardHoldsPicture()
{
    const QClipboard* clipboard = QApplication::clipboard();
    // Both the clipboard and its data may be missing, so each is tested before the formats are
    // read.
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || data->formats().isEmpty())
        return false;
    // A picture, either SVG format or exactly one URL will do. The URL's target is not looked at,
    // so a single address to something else also counts; two files do not.
    return data->hasImage() || data->hasFormat(QStringLiteral("image/svg"))
           || data->hasFormat(QStringLiteral("image/svgx")) || data->urls().size() == 1;
}

// Whether some idea or link of the map is folded away on the layer, which
// "show all" unfolds (an item hidden on the layer stays hidden by it); the
// walk ends at the first.
bool anyItemFoldedOnLayer(const Document::Node* documentNode, int layer)
{
    for (Document::NodeVectorIterator it = documentNode->childIterator(); !it.atEnd(); it.next(1)) {
        const Document::Node* node = it.currentNode();
        // An idea is tried first, then a link. A child of another kind leaves item null and is
        // passed over, so it cannot make Show all items appear.
        const Document::DrawableNode* item = Document::constIdeaNodeCast(node);
        if (!item)
            item = Document::constLinkNodeCast(node);
        if (item && item->isCollapsed(layer))
            return true;
    }
    return false;
}

// Gives the builder, which is no QObject, the translations of MindmapViewImpl. Inside that class
// its own tr comes first, so both ways look the texts up in the same context.
QString tr(const char* text, const char* disambiguation = nullptr)
{
    return MindmapViewImpl::tr(text, disambiguation);
}

// The selection menu of one request, group by group.
class SelectionMenuBuilder
{
public:
    SelectionMenuBuilder(MindmapViewImpl* view, QMenu* menu, UIUtil::PieMenu* pie, bool withIdeas, bool withLinks,
                         bool inTitleEditor)
        : m_view(view)
        , m_menu(menu)
        , m_pie(pie)
        , m_withIdeas(withIdeas)
        , m_withLinks(withLinks)
        , m_inTitleEditor(inTitleEditor)
        , m_layer(view->currentLayer())
        , m_readOnly(view->isReadOnly())
    {
        // The selection is read once, here, and the add methods decide from these facts. Nothing
        // may change the selection between construction and build. The layer has to be set before,
        // as folding and text view state are read for it.
        m_facts.read(view->documentNode(), view, m_layer);
        m_ideas = m_facts.ideas;
        m_links = m_facts.links;
        // Ideas alone, and asked for by the caller: with withIdeas false this is false however
        // many ideas are selected.
        m_ideasOnly = m_ideas >= 1 && m_links == 0 && m_withIdeas;
        const Document::IdeaNode* last = m_facts.lastIdea;
        // Links may be selected beside the one idea; a method that must not have them, such as
        // addRenumbering, tests for that itself.
        m_central = m_ideas == 1 && last && last->isCentral(m_layer) && last->isVisible(m_layer);
    }

    void build()
    {
        // The calls follow the order of the groups in the menu. The methods up to addBranches test
        // for the plain menu and the pie on their own, so either may be null there.
        addClipboard();
        if (!m_readOnly) {
            addDelete();
            addCentral();
            addLayoutAndLinking();
        }
        addEditing();
        if (!m_readOnly)
            addBranches();
        // The pie is complete at this point. The methods below write to m_menu without a test and
        // must not be moved above this return.
        if (!m_menu)
            return;
        if (!m_readOnly) {
            addTextView();
            addSplit();
            addLocks();
            addStyles();
            // Has to run before addAppearance, which reads m_arrangeAdded to know whether the
            // group already has its separator.
            addArrange();
            addAppearance();
            addStatus();
        }
        addLinkPoints();
        addFitTitle();
        if (!m_readOnly)
            addRenumbering();
        addLayersOrLinkKind();
    }

    // The actions belong to the status submenu and go with it. The list is empty when no status
    // entry was made.
    const QList<QAction*>& statusActions() const { return m_statusActions; }

private:
    QAction* entry(const QString& text, const QIcon& icon, ViewSlot slot)
    {
        return addViewEntry(m_menu, text, icon, m_view, slot);
    }

    void pieEntry(const QString& text, const QString& iconName, ViewSlot slot)
    {
        addPieEntry(m_pie, text, svgPixmapIcon(iconName, m_pie->iconSize()), true, m_view, slot);
    }

    // Offered in the plain menu and as a pie icon.
    void bothForms(const QString& text, const QString& iconName, const QIcon& menuIcon, ViewSlot slot)
    {
        // The menu icon comes separately because the two forms may differ: Stop Linking has the
        // overlaid picture in the menu and the plain one in the pie.
        if (m_menu)
            entry(text, menuIcon, slot);
        if (m_pie)
            pieEntry(text, iconName, slot);
    }

    void addClipboard()
    {
        // The title editor's menu gets no copy, cut or paste entry from here.
        if (m_inTitleEditor)
            return;
        if (m_ideas >= 1 && m_withIdeas) {
            bothForms(tr("&Copy"), QStringLiteral("copy"), svgPixmapIcon(QStringLiteral("copy")),
                      &MindmapViewImpl::editCopy);
            if (!m_readOnly)
                bothForms(tr("C&ut"), QStringLiteral("cut"), svgPixmapIcon(QStringLiteral("cut")),
                          &MindmapViewImpl::editCut);
            if (m_menu)
                m_view->addManagerContextMenuEntries(m_menu, m_readOnly);
            // The clipboard is asked last, after the plain tests, so its data is not fetched for a
            // selection that could not take a picture anyway.
            if (!m_readOnly && m_ideas == 1 && m_links == 0 && !m_withLinks && clipboardHoldsPicture())
                bothForms(tr("&Paste"), QStringLiteral("paste"), svgPixmapIcon(QStringLiteral("paste")),
                          qOverload<>(&MindmapViewImpl::pasteOntoSelectedIdeas));
        } else if (!m_readOnly && m_ideas == 0 && m_links >= 1
                   && Document::linksShareFromIdea(m_layer, m_facts.selectedLinks, nullptr)) {
            // Reached for links without ideas when linksShareFromIdea accepts them on this layer.
            // One link is enough for the count.
            if (m_menu)
                entry(tr("&Insert New Idea"), QIcon(), &MindmapViewImpl::insertIdeaIntoLinks);
            // This entry has no icon, so the pie has to show its text; as an icon-only item it
            // would be blank.
            if (m_pie)
                addPieEntry(m_pie, tr("&Insert New Idea"), QIcon(), false, m_view,
                            &MindmapViewImpl::insertIdeaIntoLinks);
        }
    }

    void addDelete()
    {
        // A kind counts only if it is both selected and asked for. With links selected but
        // withLinks false, and no ideas, no Delete is offered.
        if (!((m_ideas >= 1 && m_withIdeas) || (m_links >= 1 && m_withLinks)))
            return;
        if (m_menu)
            addSeparatorIfAny(m_menu);
        bothForms(tr("&Delete"), QStringLiteral("delete"), svgPixmapIcon(QStringLiteral("delete")),
                  &MindmapViewImpl::editDelete);
    }

    void addCentral()
    {
        const Document::IdeaNode* idea = m_facts.lastIdea;
        if (!m_menu || m_ideas != 1 || m_links != 0 || !m_withIdeas || !idea)
            return;
        m_menu->addSeparator();
        const bool textIdea = idea->ideaType() == 1;
        const Document::CanvasNode* canvasNode = m_view->canvasNode();
        // For a text idea that is not central the first entry applies. The second is thus left for
        // the central text idea, and only while it is not yet the rotation centre. Both entries
        // call the same slot, setAsCentral.
        if (!m_central && textIdea)
            entry(tr("&Set As Central"), svgIcon(QStringLiteral("setascentral")), &MindmapViewImpl::setAsCentral);
        else if (featureOn(Features::ThreeDView) && textIdea && canvasNode
                 && idea->id() != canvasNode->rotationCenterIdeaId(m_layer))
            entry(tr("&Set Rotation Center Here"), svgIcon(QStringLiteral("setascentral")),
                  &MindmapViewImpl::setAsCentral);
    }

    void addLayoutAndLinking()
    {
        if (!m_ideasOnly || !m_facts.lastIdea)
            return;
        // The layout choice needs at least one layout family besides the star, which is offered
        // without a feature of its own and would otherwise be the only entry.
        if (featureOn(Features::MixedLayouts)
            && (featureOn(Features::TreeLayout) || featureOn(Features::SimpleListLayout))) {
            // With several ideas selected the tick follows the last one met, although the others
            // may have another layout.
            const int current = m_facts.lastIdea->subtreeLayout(m_layer);
            if (m_menu) {
                auto* layouts = new QMenu(tr("&Layout"), m_menu);
                for (const LayoutEntry& layout : layoutEntries()) {
                    if (layout.feature < 0 || featureOn(layout.feature))
                        addSubtreeLayoutAction(layouts, layout.layout, m_view, layout.slot, current);
                }
                m_menu->addMenu(layouts);
            }
            if (m_pie) {
                // The sub-pie's own item shows the picture of the current layout, which takes the
                // place of the tick that the menu form has.
                const QIcon icon = databaseIcon(Global::Enums::subtreeLayoutIconName(current), m_pie->iconSize());
                auto* layouts = new UIUtil::PieMenu(icon, m_view, nullptr, pieInnerRadius, pieOuterRadius);
                for (const LayoutEntry& layout : layoutEntries()) {
                    if (layout.feature < 0 || featureOn(layout.feature))
                        addSubtreeLayoutPieItem(layouts, layout.layout, m_view, layout.slot);
                }
                m_pie->insertItem(layouts, -1);
            }
        }
        // While links are being created only the way out is offered. The return keeps both start
        // entries away until linking has stopped.
        if (m_view->createLinks()) {
            bothForms(tr("Stop &Linking"), QStringLiteral("createlinks"), overlayIcon(QStringLiteral("createlinks")),
                      &MindmapViewImpl::stopLinking);
            return;
        }
        bothForms(tr("Start &Linking"), QStringLiteral("createlinks"), svgPixmapIcon(QStringLiteral("createlinks")),
                  &MindmapViewImpl::startLinkingFromSelectedIdea);
        if (m_view->canCreateLinkedIdeas())
            bothForms(tr("Start &Focused Brainstorm"), QStringLiteral("createlinkedideas"),
                      svgPixmapIcon(QStringLiteral("createlinkedideas")),
                      &MindmapViewImpl::startAutoLinkFromSelectedIdea);
    }

    void addEditing()
    {
        if (!m_menu)
            return;
        if (!m_inTitleEditor && !m_readOnly) {
            // The edit entry and Edit Title form one group. Whichever comes first adds the
            // separator, and this flag keeps the second from adding another.
            bool separated = false;
            if (m_ideas == 1 && m_links == 0 && m_withIdeas && m_facts.lastIdea) {
                addSeparatorIfAny(m_menu);
                separated = true;
                // The text comes from the idea, so it may differ from idea to idea; an empty text
                // means there is no such entry.
                const QString text = m_facts.lastIdea->editActionText();
                if (!text.isEmpty())
                    entry(text, QIcon(), &MindmapViewImpl::selectedItemsEditAction);
            }
            if (!m_facts.anyLocked
                && ((m_ideas == 1 && m_links == 0 && m_withIdeas)
                    || (m_facts.titledLinks == 1 && m_ideas == 0 && m_withLinks))) {
                if (!separated)
                    addSeparatorIfAny(m_menu);
                // One locked item in the selection is enough to leave this out. For links the
                // count is titledLinks: of three links, two that leave chain layouts do not count,
                // so 1 remains and the entry is offered.
                entry(tr("&Edit Title"), QIcon(), &MindmapViewImpl::selectedItemsTitleEditAction);
            }
        }
        if (featureOn(Features::RequiredWordCount) && m_central)
            entry(tr("Edit Required &Word Count"), QIcon(), &MindmapViewImpl::enterRequiredWordCount);
    }

    void addBranches()
    {
        if (!featureOn(Features::CollapseExpandSubtree) || !m_ideasOnly || !m_facts.anyBranch)
            return;
        // Each idea is met at most once: twice the canvas's ideas only ends a
        // walk that went round.
        const Canvas* canvas = m_view->canvas();
        // A canvas of 40 ideas gives 2 * 40 + 16 = 96 steps. The 16 keeps some room when the
        // canvas is missing or has few ideas. With nothing unselected below, the walk has nowhere
        // to go and 0 will do.
        const int budget = m_facts.unselectedBelow.isEmpty() ? 0 : 2 * (canvas ? canvas->ideaItemCount() : 0) + 16;
        const Document::IdeaNode::CollapseState state = m_facts.branchState(m_layer, budget);
        if (m_menu)
            addSeparatorIfAny(m_menu);
        // A branch with both folded and shown ideas gets the entries of both kinds, so it can be
        // opened further or closed from the same menu.
        if (state.anyCollapsed) {
            bothForms(tr("E&xpand Next Branch Level"), QStringLiteral("showsubtree"),
                      svgPixmapIcon(QStringLiteral("showsubtree")), &MindmapViewImpl::expandSubtreeIdeas);
            if (m_menu)
                entry(tr("Expand &All Branch Levels"), svgPixmapIcon(QStringLiteral("showsubtree")),
                      &MindmapViewImpl::expandEntireSubtreeIdeas);
        }
        if (state.anyExpanded)
            bothForms(tr("C&ollapse Branch"), QStringLiteral("hidesubtree"),
                      svgPixmapIcon(QStringLiteral("hidesubtree")), &MindmapViewImpl::collapseSubtreeIdeas);
        // What follows is offered in the plain menu only; the view itself tells for each entry
        // whether there is such a branch to show.
        if (!m_menu)
            return;
        if (m_view->canCollapseEverythingButSubtreeIdeas())
            entry(tr("&Show this Branch only"), QIcon(), &MindmapViewImpl::collapseEverythingButSubtreeIdeas);
        if (m_view->canCollapseEverythingButNextSubtreeIdeas())
            entry(tr("Show n&ext Branch only"), QIcon(), &MindmapViewImpl::collapseEverythingButNextSubtreeIdeas);
        if (m_view->canCollapseEverythingButPreviousSubtreeIdeas())
            entry(tr("Show p&revious Branch only"), QIcon(),
                  &MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas);
    }

    void addTextView()
    {
        // Tells whether the idea entries have begun the text view group. If they have, the title
        // entries join it without a separator of their own.
        bool ideasAdded = false;
        if (featureOn(Features::ShowHideInTextView) && m_ideas >= 1 && m_withIdeas
            && optionOn(&OptionsUI::OptionsSettingsContainer::enableHideIdeaInTextView)) {
            addSeparatorIfAny(m_menu);
            ideasAdded = true;
            if (m_facts.anyShownInTextView)
                entry(tr("Hide in Text View"), overlayIcon(QStringLiteral("textview")),
                      &MindmapViewImpl::hideSelectedItemsInTextView);
            if (m_facts.anyHiddenInTextView)
                entry(tr("Show in Text View"), svgPixmapIcon(QStringLiteral("textview")),
                      &MindmapViewImpl::showSelectedItemsInTextView);
        }
        if (featureOn(Features::ShowHideTitleInTextView) && m_ideasOnly && m_facts.anyTitle
            && optionOn(&OptionsUI::OptionsSettingsContainer::enableHideTitleInTextView)) {
            if (!ideasAdded)
                addSeparatorIfAny(m_menu);
            if (m_facts.anyTitleShown)
                entry(tr("Hide Title in Text View"), overlayIcon(QStringLiteral("textview")),
                      &MindmapViewImpl::hideSelectedItemsTitleInTextView);
            if (m_facts.anyTitleHidden)
                entry(tr("Show Title in Text View"), svgPixmapIcon(QStringLiteral("textview")),
                      &MindmapViewImpl::showSelectedItemsTitleInTextView);
        }
    }

    void addSplit()
    {
        // The flag starts true and is only cleared by an idea, so a selection of links alone would
        // pass it. The count of one idea has to be tested along with it.
        if (featureOn(Features::SplitIdeas) && m_ideas == 1 && m_links == 0 && m_facts.allTextWithoutBranch)
            entry(tr("&Split Idea"), svgPixmapIcon(QStringLiteral("textview")), &MindmapViewImpl::splitIdeas);
    }

    void addLocks()
    {
        if (!featureOn(Features::LockItems))
            return;
        if (m_facts.anyUnlocked)
            entry(tr("&Lock"), svgPixmapIcon(QStringLiteral("lock")), qOverload<>(&MindmapViewImpl::lockItems));
        if (m_facts.anyLocked)
            entry(tr("&Unlock"), svgPixmapIcon(QStringLiteral("unlock")), qOverload<>(&MindmapViewImpl::unlockItems));
    }

    void addStyles()
    {
        if (!featureOn(Features::IdeaAndLinkStyle)
            || !optionOn(&OptionsUI::OptionsSettingsContainer::enableIdeaAndLinkStyle))
            return;
        if (m_ideasOnly && (m_facts.anyStyleIdea || m_facts.anyPlainIdea)) {
            addSeparatorIfAny(m_menu);
            if (m_facts.anyStyleIdea)
                entry(tr("Undefine as Style"), overlayIcon(QStringLiteral("ideastyle")),
                      &MindmapViewImpl::unsetIsStyleIdeas);
            if (m_facts.anyPlainIdea)
                entry(tr("Define as Style"), svgPixmapIcon(QStringLiteral("ideastyle")),
                      qOverload<>(&MindmapViewImpl::setIsStyleIdeas));
            // A default can be taken from one idea only; with two selected it would be unclear
            // which of them is meant.
            if (m_ideas == 1)
                entry(tr("Set As Default Style"), QIcon(), &MindmapViewImpl::setDefaultIdeaStyleFromIdea);
        }
        // With only untitled plain links selected both flags are false and the group is left out
        // together with its separator.
        if (m_withLinks && m_links >= 1 && m_ideas == 0 && (m_facts.anyStyleLink || m_facts.anyTitledPlainLink)) {
            addSeparatorIfAny(m_menu);
            if (m_facts.anyStyleLink)
                entry(tr("Undefine as Style"), overlayIcon(QStringLiteral("linkstyle")),
                      &MindmapViewImpl::unsetIsStyleLinks);
            if (m_facts.anyTitledPlainLink)
                entry(tr("Define as Style"), svgPixmapIcon(QStringLiteral("linkstyle")),
                      qOverload<>(&MindmapViewImpl::setIsStyleLinks));
        }
        // The two task flags are set by ideas alone, so a selection of links adds no task entries.
        if (featureOn(Features::Testwright) && (m_facts.anyTaskDone || m_facts.anyTaskOpen)) {
            addSeparatorIfAny(m_menu);
            if (m_facts.anyTaskDone)
                entry(tr("Set Task Not Done"), svgPixmapIcon(QStringLiteral("tasknotdone")),
                      &MindmapViewImpl::taskUndoneItems);
            if (m_facts.anyTaskOpen)
                entry(tr("Set Task Done"), svgPixmapIcon(QStringLiteral("taskdone")), &MindmapViewImpl::taskDoneItems);
        }
        if (featureOn(Features::LockItems) && optionOn(&OptionsUI::OptionsSettingsContainer::enableLockIdeas)
            && (m_facts.anyLocked || m_facts.anyUnlocked)) {
            addSeparatorIfAny(m_menu);
            if (m_facts.anyLocked)
                entry(tr("Unlock"), svgPixmapIcon(QStringLiteral("unlock")),
                      qOverload<>(&MindmapViewImpl::unlockItems));
            if (m_facts.anyUnlocked)
                entry(tr("Lock"), svgPixmapIcon(QStringLiteral("lock")), qOverload<>(&MindmapViewImpl::lockItems));
        }
    }

    void addArrange()
    {
        Canvas* canvas = m_view->canvas();
        // Left out while the canvas is tilted. Links may be selected beside the one idea. The
        // canvas is also the receiver of both entries, so it has to exist.
        if (m_inTitleEditor || m_ideas != 1 || !m_withIdeas || !canvas || canvas->CanvasStateRoot::tilt() != 0)
            return;
        addSeparatorIfAny(m_menu);
        // Read later by addIdeaShapeEntries: the flip entry then joins this group and adds no
        // separator before it.
        m_arrangeAdded = true;
        auto* arrange = new QMenu(tr("&Arrange"), m_menu);
        addEntry(arrange, tr("Move To &Front"), QIcon(), canvas, &Canvas::moveToFront);
        addEntry(arrange, tr("Move To &Back"), QIcon(), canvas, &Canvas::moveToBack);
        m_menu->addMenu(arrange);
    }

    QMenu* subMenu(const QString& title)
    {
        // The parent is given because QMenu::addMenu does not take ownership of a submenu. The
        // submenu is attached at once, so it appears even if the caller adds nothing to it;
        // addStatus fills its menu first for that reason.
        auto* menu = new QMenu(title, m_menu);
        m_menu->addMenu(menu);
        return menu;
    }

    void addAppearance()
    {
        // The shape entries have to come before the text menu to stand next to Arrange, whose
        // group they continue.
        if (m_ideasOnly && m_facts.lastIdea)
            addIdeaShapeEntries();
        QMenu* text = subMenu(tr("Text &Appearance"));
        // With several items there is no one font to start from, so a default QFont is passed
        // instead.
        if (m_ideas >= 1 || m_links >= 1)
            m_view->addFontActionsToMenu(text, menuIconSide, m_facts.onlyItem ? m_facts.onlyItem->font() : QFont());
        if (m_links >= 1 && m_ideas == 0 && m_facts.lastLink)
            addLinkTitleEntries();
        // The fill and line menus call slots of the manager, so both are left out when there is
        // none.
        if (MindmapViewManager* manager = m_view->mindmapViewManager()) {
            addFillEntries(manager);
            addLineEntries(manager);
        }
        if (featureOn(Features::IdeaAndLinkStyle) && m_view->hasStyleItems()) {
            QMenu* styles = subMenu(tr("&Style"));
            // Ideas and links fill the same submenu, each only if selected and asked for, so a
            // mixed selection can list the styles of both.
            if (m_withIdeas && m_ideas >= 1)
                m_view->fillIdeaStylePopup(styles, menuIconSide);
            if (m_withLinks && m_links >= 1)
                m_view->fillStylePopup(styles);
        }
    }

    void addIdeaShapeEntries()
    {
        if (featureOn(Features::FlipIdea)) {
            if (!m_arrangeAdded)
                addSeparatorIfAny(m_menu);
            QMenu* flip = subMenu(tr("&Flip"));
            addViewEntry(flip, tr("&Left/Right"), QIcon(), m_view, &MindmapViewImpl::mirrorHorizontal);
            addViewEntry(flip, tr("&Up/Down"), QIcon(), m_view, &MindmapViewImpl::mirrorVertical);
        }
        if (featureOn(Features::RotateIdea)) {
            QMenu* rotate = subMenu(tr("&Rotate"));
            addViewEntry(rotate, tr("C&lockwise"), databaseIcon(QStringLiteral("rotatepageclockwise")), m_view,
                         &MindmapViewImpl::rotateClockwise);
            addViewEntry(rotate, tr("&Counter-Clockwise"), databaseIcon(QStringLiteral("rotatepagecounterclockwise")),
                         m_view, &MindmapViewImpl::rotateCounterClockwise);
        }
        if (featureOn(Features::AlignIdeaTitle)) {
            QMenu* align = subMenu(tr("&Align Title"));
            // Only a single idea has a place to tick. With more selected -1 matches none of the
            // four entries, but each of them still works.
            const int location = m_ideas == 1 ? m_facts.lastIdea->titleLocation() : -1;
            addCheckEntry(align, tr("&Center Title"), location == 0, m_view, &MindmapViewImpl::centerAlignTitle);
            addCheckEntry(align, tr("&Title Underneath"), location == 1, m_view,
                          &MindmapViewImpl::underneathAlignTitle);
            addCheckEntry(align, tr("Title &Above"), location == 2, m_view, &MindmapViewImpl::aboveAlignTitle);
            addCheckEntry(align, tr("Title &Hidden"), location == 5, m_view, &MindmapViewImpl::hideTitle);
        }
    }

    void addLinkTitleEntries()
    {
        QMenu* colours = subMenu(tr("Text Color Algorithm"));
        // Two links with algorithms 0 and 1 give -1 here, and no entry is ticked. With 2 and 2 the
        // third one is.
        const int algorithm = m_facts.commonTextColorAlgorithm;
        addCheckEntry(colours, tr("&Set Manually"), algorithm == 0, m_view,
                      &MindmapViewImpl::setLinkTitleTextColorAlgorithmNone);
        addCheckEntry(colours, tr("&Link Color"), algorithm == 1, m_view,
                      &MindmapViewImpl::setLinkTitleTextColorAlgorithmLink);
        addCheckEntry(colours, tr("&Opposite of Background"), algorithm == 2, m_view,
                      &MindmapViewImpl::setLinkTitleTextColorAlgorithmOpposite);
        QMenu* location = subMenu(tr("Title &Location"));
        const int place = m_facts.commonLinkTitleLocation;
        addCheckEntry(location, tr("&Centered"), place == 0, m_view, &MindmapViewImpl::setLinkTitleLocationCentered);
        addCheckEntry(location, tr("&Along"), place == 3, m_view, &MindmapViewImpl::setLinkTitleLocationAlong);
        addCheckEntry(location, tr("&Hidden"), place == 5, m_view, &MindmapViewImpl::setLinkTitleLocationHidden);
    }

    void addFillEntries(MindmapViewManager* manager)
    {
        QMenu* fill = subMenu(tr("Fill A&ppearance"));
        // The cast names the exact slot type, so that a slot with several forms resolves to the
        // one without arguments.
        addEntry(fill, tr("&Fill Color..."), QIcon(), manager, static_cast<ManagerSlot>(&MindmapViewManager::fillColorDialog));
        // Offered as soon as one selected idea has its fill set by hand. Links do not set this
        // flag.
        if (m_facts.anyManualFill)
            addEntry(fill, tr("Use &Automatic Fill Color"), QIcon(), manager,
                     static_cast<ManagerSlot>(&MindmapViewManager::onIdeaUseAutomaticFillColorTriggered));
        // The algorithm entries act on link titles, so one selected idea is enough to leave them
        // out.
        if (m_ideas != 0)
            return;
        fill->addSection(tr("Color Algorithm"));
        // The tick follows the last link met, not a common value as in the text colour menu; links
        // with other algorithms do not clear it.
        const int algorithm = m_facts.lastLink ? m_facts.lastLink->titleFillColorAlgorithm() : -1;
        addCheckEntry(fill, tr("&Solid Color"), algorithm == 0, m_view,
                      &MindmapViewImpl::setLinkTitleFillColorAlgorithmNone);
        addCheckEntry(fill, tr("&Match Link Color"), algorithm == 1, m_view,
                      &MindmapViewImpl::setLinkTitleFillColorAlgorithmLink);
        addCheckEntry(fill, tr("&Background Color"), algorithm == 2, m_view,
                      &MindmapViewImpl::setLinkTitleFillColorAlgorithmCanvas);
    }

    void addLineEntries(MindmapViewManager* manager)
    {
        QMenu* line = subMenu(tr("Line A&ppearance"));
        line->setEnabled(true);
        // Links take the whole menu. When the caller asks for ideas and links together, the link
        // entries below are shown and the outline entries are left out.
        if (!m_withLinks) {
            if (!m_withIdeas)
                return;
            addEntry(line, tr("&Outline Color..."), QIcon(), manager,
                     static_cast<ManagerSlot>(&MindmapViewManager::ideaLineColorDialog));
            if (m_facts.anyOutline)
                addEntry(line, tr("&Remove Outline"), QIcon(), manager,
                         static_cast<ManagerSlot>(&MindmapViewManager::setLineColorToTransparent));
            return;
        }
        const Document::LinkNode* link = m_facts.lastLink;
        // The entries below tick by this one link even if the others differ. Without a link -1
        // matches none of them.
        const int colourAlgorithm = link ? link->lineColorAlgorithm() : -1;
        QAction* colour = addEntry(line, tr("&Line Color..."), QIcon(), manager,
                                   static_cast<ManagerSlot>(&MindmapViewManager::lineColorDialog));
        // A line colour can be picked only while the algorithm is 0, the solid colour; with 1 to 3
        // the colour comes from the gradient or from an idea's fill. Without a link there is no
        // algorithm to rule it out, so the entry stays enabled.
        colour->setEnabled(!link || colourAlgorithm == 0);
        line->addSection(tr("Color Algorithm"));
        addCheckEntry(line, tr("&Solid (Line) Color"), colourAlgorithm == 0, m_view,
                      &MindmapViewImpl::setLinkLineColorAlgorithmNone);
        addCheckEntry(line, tr("&Gradient Color"), colourAlgorithm == 1, m_view,
                      &MindmapViewImpl::setLinkLineColorAlgorithmGradient);
        addCheckEntry(line, tr("Use Fill Color of '&Up' Idea"), colourAlgorithm == 2, m_view,
                      &MindmapViewImpl::setLinkLineColorAlgorithmUpIdea);
        addCheckEntry(line, tr("Use Fill Color of '&Down' Idea"), colourAlgorithm == 3, m_view,
                      &MindmapViewImpl::setLinkLineColorAlgorithmDownIdea);
        line->addSection(tr("Line Shape"));
        // A link ticks exactly one of the two shapes, as the second test is the opposite of the
        // first. Without a link both are unticked.
        addCheckEntry(line, tr("&Organic (Curved) Style"), link && link->lineStyle() == 3, m_view,
                      &MindmapViewImpl::setLinkLineStyleOrganic);
        addCheckEntry(line, tr("&Normal (Polygon) Style"), link && link->lineStyle() != 3, m_view,
                      &MindmapViewImpl::setLinkLineStyleNormal);
        line->addSection(tr("Line Width"));
        addCheckEntry(line, tr("&Graduated Line Width"), link && link->lineWidthStyle() == 1, m_view,
                      &MindmapViewImpl::setUseGraduatedLineWidth);
        addCheckEntry(line, tr("&Constant Line Width"), link && link->lineWidthStyle() == 0, m_view,
                      &MindmapViewImpl::setUseConstantLineWidth);
        line->addSection(tr("Pen Style"));
        // The numbers below are those of Qt::PenStyle. A pen style outside 1 to 5, such as
        // Qt::NoPen with 0, leaves the five entries unticked.
        const int pen = link ? int(link->penStyle()) : -1;
        addCheckEntry(line, tr("&Solid Line"), pen == 1, m_view, &MindmapViewImpl::setUseSolidLine);
        addCheckEntry(line, tr("&Dash Line"), pen == 2, m_view, &MindmapViewImpl::setUseDashLine);
        addCheckEntry(line, tr("&Dot Line"), pen == 3, m_view, &MindmapViewImpl::setUseDotLine);
        addCheckEntry(line, tr("&Dash Dot Line"), pen == 4, m_view, &MindmapViewImpl::setUseDashDotLine);
        addCheckEntry(line, tr("&Dash Dot Dot Line"), pen == 5, m_view, &MindmapViewImpl::setUseDashDotDotLine);
    }

    void addStatus()
    {
        const Document::IdeaMapStyle* style = m_view->ideaMapStyle();
        if (m_ideas < 1 || !style || !featureOn(Features::IdeaStatus) || !IconDB::MarkerDatabaseImpl::hasInstance())
            return;
        IconDB::MarkerDatabase* markers = IconDB::MarkerDatabaseImpl::Instance();
        const QStringList files = style->ideaStatusMarkerFileNameList();
        const QStringList texts = style->ideaStatusMarkerTextList();
        auto* status = new QMenu(tr("Set S&tatus"), m_menu);
        // One connection on the submenu serves all its entries: QMenu passes the triggered action
        // along, so the entries need no connection of their own.
        QObject::connect(status, &QMenu::triggered, m_view, &MindmapViewImpl::handleSelectedItemsChangeIdeaStatusClicked);
        // The two lists are read in step and the shorter one sets the end. With five files and
        // four texts the fifth marker is not offered.
        for (int i = 0; i < files.size() && i < texts.size(); ++i) {
            // A marker whose picture the database lacks is skipped, but i goes on counting, so the
            // status compared below is still the position in the style's list.
            if (!markers->contains(files.at(i)))
                continue;
            auto* action = new QAction(QIcon(markers->pixmap(files.at(i))), texts.at(i), status);
            action->setCheckable(true);
            // Ideas with different statuses have -1 as the common one, which equals no index, so
            // nothing is ticked.
            action->setChecked(m_facts.commonStatus == i);
            status->addAction(action);
            m_statusActions.append(action);
        }
        // An empty submenu is not attached, so it is deleted here rather than kept until the
        // parent menu closes. No pointer to it stays behind: m_statusActions has an entry only for
        // an action that was added.
        if (status->actions().isEmpty())
            delete status;
        else
            m_menu->addMenu(status);
    }

    void addLinkPoints()
    {
        if (m_facts.editableLinks <= 0 || !m_withLinks)
            return;
        entry(tr("&Add Link Point"), QIcon(), &MindmapViewImpl::addVertexToSelectedLinkAtContextMenuPos);
        entry(tr("&Remove Link Point"), QIcon(), &MindmapViewImpl::removeVertexToSelectedLinkAtContextMenuPos);
    }

    void addFitTitle()
    {
        if (m_ideas < 1 || !m_withIdeas || !m_facts.lastIdea)
            return;
        QMenu* fit = subMenu(tr("&Fit Title"));
        // Ideas that share one option tick it. If they differ the value is -1 and the four entries
        // are all unticked.
        const int option = m_facts.commonFitTitle;
        addCheckEntry(fit, tr("&Don't Adjust to Fit Title"), option == 0, m_view, &MindmapViewImpl::setIdeaManualAdjust);
        addCheckEntry(fit, tr("&Adjust Shape to Fit Title"), option == 1, m_view, &MindmapViewImpl::setIdeaAdjustShape);
        addCheckEntry(fit, tr("&Adjust Font to Fit Shape"), option == 2, m_view, &MindmapViewImpl::setIdeaAdjustFont);
        addCheckEntry(fit, tr("&Adjust to Fit Title in Single Line"), option == 3, m_view,
                      &MindmapViewImpl::setIdeaAdjustShapeSingleLine);
    }

    void addRenumbering()
    {
        const Document::IdeaNode* idea = m_facts.lastIdea;
        if (m_ideas != 1 || m_links != 0 || !m_withIdeas || !idea || !m_central
            || !featureOn(Features::ChangeOrderOrientation))
            return;
        // The simple lists and the chains, 5 to 12, get no orientation entries.
        const int layout = idea->subtreeLayout(m_layer);
        if (layout >= 5 && layout <= 12)
            return;
        QString first;
        QString second;
        // The labels follow the way the branches lie side by side: left to right for the top-down
        // and bottom-up trees and the sandwich, top to bottom for the two sideways-growing trees.
        // What is left, star and sideways, speaks of turning.
        if (layout == 1 || layout == 2 || layout == 14) {
            first = tr("&Left to Right");
            second = tr("&Right to Left");
        } else if (layout == 3 || layout == 4) {
            first = tr("&Top to Bottom");
            second = tr("&Bottom to Top");
        } else {
            first = QStringLiteral("C&lockwise");
            second = QStringLiteral("&Counter-Clockwise");
        }
        QMenu* renumber = subMenu(tr("Re&number Orientation"));
        // Only the labels change with the layout. The first entry always sets clockwise and the
        // second counter-clockwise, so in a top-down tree Left to Right is ticked when the
        // orientation is 1. Another value ticks the second.
        const bool clockwise = idea->orientation(m_layer) == 1;
        addCheckEntry(renumber, first, clockwise, m_view, &MindmapViewImpl::setRenumberClockwise,
                      databaseIcon(QStringLiteral("rotateclockwise")));
        addCheckEntry(renumber, second, !clockwise, m_view, &MindmapViewImpl::setRenumberCounterClockwise,
                      databaseIcon(QStringLiteral("rotatecounterclockwise")));
    }

    void addLayersOrLinkKind()
    {
        if (m_ideas >= 1 && featureOn(Features::Layers)) {
            QMenu* layers = subMenu(tr("&Layers"));
            // With a single layer there is no other one to show an idea on or to keep it from, so
            // only the creation of a layer is left.
            if (m_view->layerCount() > 1) {
                auto* showOn = new QMenu(tr("&Show on Layer"), layers);
                const QStringList names = m_view->layerNames();
                for (int index = 0; index < names.size(); ++index)
                    showOn->addAction(names.at(index))->setData(index);
                // One slot handles every layer. The clicked action carries its position in
                // layerNames() as data, which tells the layers apart even if two have the same
                // name.
                QObject::connect(showOn, &QMenu::triggered, m_view,
                                 &MindmapViewImpl::showSelectedIdeasOnLayerActionClicked);
                layers->addMenu(showOn);
                addViewEntry(layers, tr("Show &only on this layer"), QIcon(), m_view,
                             &MindmapViewImpl::showSelectedIdeasOnlyOnCurrentLayerActionClicked);
                addViewEntry(layers, tr("&Hide on this Layer"), QIcon(), m_view,
                             &MindmapViewImpl::hideSelectedIdeasOnLayerActionClicked);
            }
            addViewEntry(layers,
                         m_ideas == 1 ? tr("C&reate layer for the selected idea")
                                      : tr("C&reate layers for the selected ideas"),
                         QIcon(), m_view, &MindmapViewImpl::createLayerForSelectedIdeas);
            // With ideas selected the link entries below do not apply, so the layers menu ends the
            // method.
            return;
        }
        if (m_readOnly || m_ideas != 0 || !m_facts.lastLink || !m_withLinks)
            return;
        if (featureOn(Features::ChangeLinkToReference)) {
            // A selection with both kinds of links gets both entries, and each command then goes
            // over all the selected links.
            if (m_facts.anyPlainLink)
                entry(tr("Change To &Reference"), QIcon(), &MindmapViewImpl::changeLinkToReference);
            if (m_facts.anyReferenceLink)
                entry(tr("Change To &Link"), QIcon(), &MindmapViewImpl::changeLinkToLink);
        }
        // The last link met decides for the whole selection, while the command reverses the other
        // selected links too.
        const int direction = m_facts.lastLink->direction();
        if (direction == 1 || direction == 2)
            entry(tr("Reverse D&irection"), QIcon(), &MindmapViewImpl::reverseLinkDirection);
    }

    MindmapViewImpl* m_view;
    // The menu, the pie and the view are borrowed; the builder lives for one fill and releases
    // none of them. Either the menu or the pie may be null, but not both.
    QMenu* m_menu;
    UIUtil::PieMenu* m_pie;
    bool m_withIdeas;
    bool m_withLinks;
    bool m_inTitleEditor;
    int m_layer;
    bool m_readOnly;
    SelectionFacts m_facts;
    int m_ideas = 0;
    int m_links = 0;
    bool m_ideasOnly = false;
    bool m_central = false;
    bool m_arrangeAdded = false;
    QList<QAction*> m_statusActions;
};

} // namespace

// --- Requests ----------------------------------------------------------------------

void MindmapViewImpl::connectContextMenuSignals()
{
    // A unique connection keeps a repeated call from connecting the same signal and slot twice,
    // which would open two menus for one request. The canvas and its view both can ask for the
    // same menus.
    if (m_canvas) {
        connect(m_canvas, &Canvas::showSelectionContextMenu, this, &MindmapViewImpl::showSelectionContextMenu,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::showCanvasContextMenu, this, &MindmapViewImpl::showCanvasContextMenu,
                Qt::UniqueConnection);
    }
    if (!m_canvasView)
        return;
    connect(m_canvasView, &CanvasView::showCanvasContextPieMenu, this, &MindmapViewImpl::showCanvasContextPieMenu,
            Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::showCanvasContextMenu, this, &MindmapViewImpl::showCanvasContextMenu,
            Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::showSelectionContextPieMenu, this,
            &MindmapViewImpl::showSelectionContextPieMenu, Qt::UniqueConnection);
    // The keyboard's request comes in viewport coordinates.
    connect(m_canvasView, &CanvasView::showSelectionContextMenu, this, [this](const QPoint& viewportPos) {
        // showSelectionContextMenu takes global coordinates and maps them back itself, so the
        // position is converted here first; passed on as it is, the menu would open in the wrong
        // place.
        if (m_canvasView)
            showSelectionContextMenu(m_canvasView->viewport()->mapToGlobal(viewportPos));
    });
}

void MindmapViewImpl::showSelectionContextMenu(const QPoint& globalPos)
{
    if (!m_canvasView)
        return;
    // Kept in viewport coordinates and stored before the read-only test, so the position is
    // renewed even when no menu opens.
    m_contextMenuPos = m_canvasView->viewport()->mapFromGlobal(globalPos);
    if (!m_canvas || m_canvas->isReadOnly())
        return;
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to live on its own. This attribute deletes it on
    // closing, along with the submenus parented to it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillSelectionContextMenu(menu, nullptr, !m_canvas->selectedCanvasIdeas().isEmpty(),
                             !m_canvas->selectedCanvasLinks().isEmpty(), false);
    menu->popup(globalPos);
}

void MindmapViewImpl::showSelectionContextPieMenu(const QPoint& globalPos)
{
    if (!m_canvas || m_canvas->isReadOnly())
        return;
    UIUtil::PieMenu* pie = makePie(tr("Context"), this);
    new ReleaseWhenHidden(pie);
    // Both kinds are asked for without looking at the selection: a kind with nothing selected has
    // a count of 0, which keeps its entries out.
    fillSelectionContextMenu(nullptr, pie, true, true, false);
    pie->popup(globalPos);
}

void MindmapViewImpl::showCanvasContextMenu(const QPoint& globalPos)
{
    if (!m_canvasView)
        return;
    m_contextMenuPos = m_canvasView->viewport()->mapFromGlobal(globalPos);
    OrbelBase::Container* container = mindmapContainer();
    auto* window = qobject_cast<DocWindowMan::DocWindow*>(container ? container->mainWindow() : nullptr);
    // The menu belongs to the document window, which also adds its own entries after the map's.
    // Without that window nothing is shown, though the position has been stored.
    if (!window)
        return;
    auto* menu = new QMenu(window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillCanvasContextMenu(menu, true);
    window->addPresenterMenuEntries(menu);
    menu->popup(globalPos);
}

void MindmapViewImpl::showCanvasContextPieMenu(const QPoint& globalPos)
{
    if (!m_canvasView)
        return;
    m_contextMenuPos = m_canvasView->viewport()->mapFromGlobal(globalPos);
    // Without a canvas the pie has no parent. It is then the hide filter alone that releases it.
    UIUtil::PieMenu* pie = makePie(tr("Context"), m_canvas ? m_canvas->firstView() : nullptr);
    new ReleaseWhenHidden(pie);
    fillCanvasContextPieMenu(pie, true);
    pie->popup(globalPos);
}

// --- Building ----------------------------------------------------------------------

void MindmapViewImpl::fillSelectionContextMenu(QMenu* menu, UIUtil::PieMenu* pie, bool withIdeas, bool withLinks,
                                               bool inTitleEditor)
{
    // The builder works with the document, style and canvas pointers behind this view, so they are
    // settled here once. At least one of menu and pie has to be given.
    if (!m_canvas || !m_canvasView || !m_documentNode || !m_ideaMapStyle || !m_canvasNode || (!menu && !pie))
        return;
    SelectionMenuBuilder builder(this, menu, pie, withIdeas, withLinks, inTitleEditor);
    builder.build();
    // The marker entries of this menu replace those of the one before.
    if (menu) {
        // Only a plain menu has status entries, so filling a pie leaves the list of the last menu
        // in place.
        m_statusActions.clear();
        for (QAction* action : builder.statusActions())
            m_statusActions.append(action);
    }
}

void MindmapViewImpl::fillCanvasContextMenu(QMenu* menu, bool complete)
{
    if (!m_documentNode || !m_canvas || !menu)
        return;
    const bool readOnly = isReadOnly();
    // With complete false the New, Paste and undo entries are left out; the manager, window, layer
    // and background entries come in both cases.
    if (complete) {
        if (!readOnly) {
            auto* newMenu = new QMenu(tr("&New", "Context menu, leads to new text idea/hyperlink idea"), menu);
            for (const NewIdeaEntry& kind : newIdeaEntries()) {
                // A kind whose check fails is left out rather than greyed. The icon is looked up
                // by the same number that the table gives the kind.
                if ((this->*kind.check)())
                    addViewEntry(newMenu, tr(kind.text), QIcon(Document::IdeaNodeTypes::ideaTypePixmap(kind.kind, 0)),
                                 this, kind.slot);
            }
            menu->addMenu(newMenu);
        }
        EditView::addPasteHereToMenu(menu, readOnly);
    }
    addManagerContextMenuEntries(menu, readOnly);
    if (complete)
        OpMan::UndoView::fillContextMenu(menu, readOnly);
    addWindowMenuEntries(menu, readOnly);
    // The walk over the map's items comes last in the test, so a read-only map is not searched for
    // an entry it will not get.
    if (!readOnly && anyItemFoldedOnLayer(m_documentNode.data(), currentLayer())) {
        addSeparatorIfAny(menu);
        addViewEntry(menu, tr("Sh&ow all items"), QIcon(), this, &MindmapViewImpl::showAllIdeas);
    }
    if (featureOn(Features::Layers)) {
        menu->addSeparator();
        LayerMan::LayerViewMaster::fillContextMenu(menu, readOnly);
    }
    m_canvas->fillBackgroundContextMenu(menu);
}

void MindmapViewImpl::fillCanvasContextPieMenu(UIUtil::PieMenu* pie, bool complete)
{
    const bool readOnly = isReadOnly();
    if (complete) {
        if (!readOnly && pie) {
            UIUtil::PieMenu* newPie = makePie(tr("&New"), this);
            // No text idea here: a tap on the empty map adds one already.
            for (const NewIdeaEntry& kind : newIdeaEntries()) {
                if (kind.kind != 1 && (this->*kind.check)())
                    addPieEntry(newPie, tr(kind.text), QIcon(Document::IdeaNodeTypes::ideaTypePixmap(kind.kind, 0)),
                                true, this, kind.slot);
            }
            // Unlike the New menu, the pie is attached only once it has items. An empty one was
            // never handed over, so it has to be released here; it would otherwise stay with the
            // view, its parent.
            if (newPie->count() > 0)
                pie->insertItem(newPie, -1);
            else
                newPie->deleteLater();
        }
        if (pie) {
            EditView::addPasteHereToPieMenu(pie, readOnly);
            OpMan::UndoView::fillPieMenu(pie, readOnly);
        }
    }
    addManagerContextPieEntries(pie, readOnly);
}

} // namespace Orbel::MMView
