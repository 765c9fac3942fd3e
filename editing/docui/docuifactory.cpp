/*
 * Makes editor windows and embedded editors for ideas, and keeps in memory how each window looked
 * when it closed. createSubWindow picks a create function by the idea's type; each window function
 * constructs its window, passes it to placeNewWindow and returns it without showing it.
 * placeNewWindow tries restoreSubWindow first and falls back to an initial size. rememberSubWindow
 * fills the map that restoreSubWindow reads, keyed by owner window id and idea id. The map belongs
 * to the one factory instance, which the static functions reach through Instance. Embedded editors
 * are only constructed and have no record.
 */
#include "editing/docui/docuifactory.h"

#include "app/appenv.h"
#include "core/global/ideanodetypes.h"
#include "editing/docui/docuisubwindowwidget.h"
#include "editing/docui/hyperlinkideaedit.h"
#include "editing/docui/hyperlinkideaeditsubwindowwidget.h"
#include "editing/docui/ideatableeditsubwindowwidget.h"
#include "editing/docui/ideabibrefedit.h"
#include "editing/docui/ideabibrefeditsubwindowwidget.h"
#include "editing/docui/ideabibview.h"
#include "editing/docui/ideabibviewsubwindowwidget.h"
#include "editing/docui/ideaimageedit.h"
#include "editing/docui/ideaimageeditsubwindowwidget.h"
#include "editing/docui/idealistviewsubwindowwidget.h"
#include "editing/docui/idealoiview.h"
#include "editing/docui/idealotview.h"
#include "editing/docui/ideatocview.h"
#include "editing/docui/ideatocviewsubwindowwidget.h"
#include "editing/docui/ideatexteditsubwindowwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "model/idea/ideanode.h"
#include "tables/settings/tableeditsettingscontainer.h"

#include <QGuiApplication>
#include <QScreen>

namespace Orbel::DocUI {

namespace {

// Holds the one factory. create, Instance and hasInstance all go through it, and the constructor
// hands it to the Singleton base.
Util::SingletonInstance<DocUIFactory> instance("DocUIFactory");

// The initial size of an editor window where no settings are loaded (a
// tool, a test without the environment).
constexpr int fallbackEditorSide = 600;

// Starting size for every window kind made here except tables, which have their own setting, and
// hyperlinks, which start from their size hint.
QSize textEditorInitialSize()
{
    if (const TextEditOptionsUI::TextEditSettingsContainer* settings = TextEditOptionsUI::textEditSettings())
        return settings->initialSize();
    return { fallbackEditorSide, fallbackEditorSide };
}

QSize tableEditorInitialSize()
{
    using TableEditOptionsUI::TableEditSettingsContainer;
    // The fallback is reached in two ways: there is no environment at all, or there is one without
    // a table settings container.
    if (OrbelBase::AppEnv::hasInstance()) {
        if (const auto* settings = OrbelBase::AppEnv::Instance()->settingsContainer<TableEditSettingsContainer>())
            return settings->initialSize();
    }
    return { fallbackEditorSide, fallbackEditorSide };
}

// Whether a window at that place would show its title bar on some screen.
bool reachableOnAScreen(const QPoint& topLeft, const QSize& size)
{
    // Only a strip at the top left counts, 24 high and at most 64 wide, and a single shared pixel
    // is enough. A 400 wide window at x = -50 has its strip at x -50 to 13 and still reaches a
    // screen that starts at 0; at x = -64 the strip ends at -1 and misses it. The lower bound of 1
    // keeps the strip from being empty when the width is 0.
    const QRect frame(topLeft, size);
    // Enough of the top edge to grab and move the window.
    const QRect grip(frame.topLeft(), QSize(std::max(1, std::min(frame.width(), 64)), 24));
    // availableGeometry leaves out areas such as task bars, so a title bar lying wholly beneath
    // one counts as out of reach.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(grip))
            return true;
    return false;
}

} // namespace

DocUIFactory::DocUIFactory()
    : Singleton(instance)
{
}

DocUIFactory* DocUIFactory::create()
{
    // The test has to come first: Instance passes this function to the holder as the maker, so
    // calling Instance with no factory there could lead straight back here.
    return hasInstance() ? Instance() : new DocUIFactory();
}

DocUIFactory* DocUIFactory::Instance()
{
    return instance.get(&create);
}

bool DocUIFactory::hasInstance()
{
    return instance.exists();
}

// The caller has to be ready for null, which comes back both for a null idea and for a type
// without a case below. Any other result is already placed and sized, but still has to be shown.
DocUISubWindowWidget* DocUIFactory::createSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                    Document::IdeaNode* idea, UIUtil::ResourceContainer* resources,
                                                    int layer, const QString& title)
{
    if (!idea)
        return nullptr;
    switch (idea->ideaType()) {
    case Document::IdeaNodeTypes::Text:
        return createIdeaTextEditSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::Hyperlink:
        return createHyperlinkIdeaEditSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::Table:
        return createIdeaTableEditSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::TOC:
        return createIdeaTOCViewSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::Bib:
        return createIdeaBibViewSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::BibRef:
        return createIdeaBibRefEditSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::LOT:
        return createIdeaLOTViewSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::Image:
        return createIdeaImageEditSubWindow(container, docWindow, idea, resources, layer, title);
    case Document::IdeaNodeTypes::LOI:
        return createIdeaLOIViewSubWindow(container, docWindow, idea, resources, layer, title);
    // A new idea type lands here silently until it gets its own case, and because of this default
    // the compiler will not point out the gap.
    default:
        return nullptr;
    }
}

DocUISubWindowWidget* DocUIFactory::createIdeaTextEditSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                                Document::IdeaNode* idea,
                                                                UIUtil::ResourceContainer* resources, int layer,
                                                                const QString& title)
{
    // The window constructors take the document window first and the container third, unlike the
    // functions here. The new window is a child of docWindow and deletes itself on closing, so a
    // caller that keeps the pointer should use a QPointer.
    auto* window = new IdeaTextEditSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaTableEditSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                                 Document::IdeaNode* idea,
                                                                 UIUtil::ResourceContainer* resources, int layer,
                                                                 const QString& title)
{
    auto* window = new IdeaTableEditSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, tableEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createHyperlinkIdeaEditSubWindow(OrbelBase::Container* container,
                                                                     QWidget* docWindow, Document::IdeaNode* idea,
                                                                     UIUtil::ResourceContainer* resources,
                                                                     int layer, const QString& title)
{
    auto* window = new HyperlinkIdeaEditSubWindowWidget(docWindow, idea, container, resources, layer, title);
    // A default QSize is -1 by -1, so when placeNewWindow grows it to the size hint, the result is
    // the hint itself.
    placeNewWindow(window, QSize());
    return window;
}

// Like the embedded views further down, this is a plain child of parent: it bypasses
// placeNewWindow, so its place and size are up to whoever lays it out.
QWidget* DocUIFactory::createHyperlinkIdeaEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                               QWidget* parent)
{
    return new HyperlinkIdeaEdit(container, idea, parent, false);
}

// ---- reference, image, list, bibliography and contents ideas

DocUISubWindowWidget* DocUIFactory::createIdeaTOCViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                               Document::IdeaNode* idea,
                                                               UIUtil::ResourceContainer* resources, int layer,
                                                               const QString& title)
{
    // Contents, bibliography, reference, image and list windows have no size setting of their own
    // here and share the text editor's.
    auto* window = new IdeaTOCViewSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaBibViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                               Document::IdeaNode* idea,
                                                               UIUtil::ResourceContainer* resources, int layer,
                                                               const QString& title)
{
    auto* window = new IdeaBibViewSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaBibRefEditSubWindow(OrbelBase::Container* container,
                                                                  QWidget* docWindow, Document::IdeaNode* idea,
                                                                  UIUtil::ResourceContainer* resources, int layer,
                                                                  const QString& title)
{
    auto* window = new IdeaBibRefEditSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaLOTViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                               Document::IdeaNode* idea,
                                                               UIUtil::ResourceContainer* resources, int layer,
                                                               const QString& title)
{
    auto* window = new IdeaLOTViewSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaImageEditSubWindow(OrbelBase::Container* container,
                                                                 QWidget* docWindow, Document::IdeaNode* idea,
                                                                 UIUtil::ResourceContainer* resources, int layer,
                                                                 const QString& title)
{
    auto* window = new IdeaImageEditSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

DocUISubWindowWidget* DocUIFactory::createIdeaLOIViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                               Document::IdeaNode* idea,
                                                               UIUtil::ResourceContainer* resources, int layer,
                                                               const QString& title)
{
    auto* window = new IdeaLOIViewSubWindowWidget(docWindow, idea, container, resources, layer, title);
    placeNewWindow(window, textEditorInitialSize());
    return window;
}

QWidget* DocUIFactory::createIdeaTOCView(OrbelBase::Container* container, Document::IdeaNode* idea,
                                         QWidget* parent, int layer)
{
    return new IdeaTOCView(container, idea, parent, false, layer);
}

QWidget* DocUIFactory::createIdeaBibView(OrbelBase::Container* container, Document::IdeaNode* idea,
                                         QWidget* parent, int layer)
{
    return new IdeaBibView(container, idea, parent, false, layer);
}

QWidget* DocUIFactory::createIdeaBibRefEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                            QWidget* parent, int layer)
{
    return new IdeaBibRefEdit(container, idea, parent, false, layer);
}

QWidget* DocUIFactory::createIdeaLOTView(OrbelBase::Container* container, Document::IdeaNode* idea,
                                         QWidget* parent, int layer)
{
    return new IdeaLOTView(container, idea, parent, false, layer);
}

QWidget* DocUIFactory::createIdeaImageEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                           QWidget* parent, int layer)
{
    using FeatureMan::FeatureManager;
    using FeatureMan::Features;
    // Both features are read at the time of the call and passed as plain values, so switching one
    // later does not change these arguments for an editor already made. The first is inverted:
    // with IdeaEditorSubWindows on, the editor gets false.
    return new IdeaImageEdit(container, idea, parent, true,
                             !FeatureManager::isEnabled(Features::IdeaEditorSubWindows),
                             FeatureManager::isEnabled(Features::ViewBibliography), layer);
}

QWidget* DocUIFactory::createIdeaLOIView(OrbelBase::Container* container, Document::IdeaNode* idea,
                                         QWidget* parent, int layer)
{
    return new IdeaLOIView(container, idea, parent, false, layer);
}

// ----

void DocUIFactory::placeNewWindow(DocUISubWindowWidget* window, const QSize& initialSize)
{
    // A remembered layout wins over everything else. Without one, a window whose useDefaultSize is
    // false keeps the size it already has.
    if (restoreSubWindow(window) || !window->useDefaultSize())
        return;
    // Takes the larger value in each direction: an initial 600 by 600 with a hint of 700 by 400
    // gives 700 by 600.
    window->resize(initialSize.expandedTo(window->sizeHint()));
}

bool DocUIFactory::restoreSubWindow(DocUISubWindowWidget* window)
{
    if (!window || !window->ownerWindow() || !window->idea())
        return false;
    // Both ids make up the key, so the same idea opened from two document windows has two separate
    // layouts. The result points into the map and is not a copy.
    const SubWindowRecord* found = Instance()->record({ window->ownerWindowId(), window->idea()->id() });
    if (!found)
        return false;
    // The offset is relative to the document window, so the editor follows it. Closed at (150,
    // 180) over an owner at (100, 100), the offset is (50, 80); with the owner now at (400, 200)
    // it opens at (450, 280).
    const QPoint ownerPosition = window->ownerWindow()->pos();
    QPoint position = ownerPosition + found->offset;
    // The document window may stand elsewhere now, or a screen may have
    // gone: a window out of reach opens over its document window instead.
    if (!reachableOnAScreen(position, found->size))
        position = ownerPosition;
    window->move(position);
    // The remembered size is applied as it is, without growing it to the size hint as
    // placeNewWindow does for a first opening.
    window->resize(found->size);
    // Replaces the title given to the create function, so a caller that needs a fresh title must
    // set it after creation.
    window->setWindowTitle(found->title);
    window->restoreState(found->state);
    return true;
}

void DocUIFactory::rememberSubWindow(DocUISubWindowWidget* window)
{
    // The window tracks its owner through a QPointer, which turns null once the document window is
    // destroyed. There is then neither an id for the key nor a position to measure from, so
    // nothing is stored.
    if (!window || !window->ownerWindow() || !window->idea())
        return;
    // The subscript adds an empty record on the first closing and finds the existing one
    // afterwards, so the latest layout replaces the earlier one.
    SubWindowRecord& entry = Instance()->m_records[{ window->ownerWindowId(), window->idea()->id() }];
    entry.title = window->windowTitle();
    // For top-level windows pos and move both include the window frame, while size and resize both
    // leave it out. Reading and restoring with these matching pairs keeps a window from creeping
    // each time it is reopened.
    entry.offset = window->pos() - window->ownerWindow()->pos();
    entry.size = window->size();
    entry.state = window->saveState();
}

const DocUIFactory::SubWindowRecord* DocUIFactory::record(const Key& key) const
{
    // constFind does not insert, so asking for an unknown key leaves the map unchanged. The
    // returned pointer refers to the stored record, and a later rememberSubWindow with the same
    // key changes what it shows.
    const auto found = m_records.constFind(key);
    return found == m_records.cend() ? nullptr : &found.value();
}

} // namespace Orbel::DocUI
