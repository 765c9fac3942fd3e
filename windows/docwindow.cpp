/*
 * Runs the top-level window that shows one document in a splitter with a map view and a text view.
 * The constructor only registers the window; setupWindow() then builds the managers' controls, the
 * splitter and the views, and initConnections() ties in the document and the views. Commands,
 * swipes and the animation change the panes through setViewShares(), while reload() rearranges
 * them and keeps m_viewFrames in splitter order. Closing runs through closeEvent(), which asks the
 * attached clients, and ends in shutDown(), which does its work once however often it is reached.
 */
#include "windows/docwindow.h"

#include "app/base/container.h"
#include "app/logwindowsingleton.h"
#include "app/opman/operationmanager.h"
#include "app/productinfosetting.h"
#include "model/document/doc.h"
#include "widgets/windows/sdisubwindowwidget.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docviewframe.h"
#include "windows/docwindowclient.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/docwindowsplitter.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/viewmanager.h"
#include "windows/windowslog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace Orbel::DocWindowMan {

namespace {

// Pane sizes are handled as whole ten-thousandths of the splitter, so an even split is 5000 and
// 5000.
constexpr int fullShare = 10000;
constexpr int maxShownFileNameLength = 40;

// A scene answers a window's activation or deactivation by sorting and
// visiting every item it holds; a scene whose window is closing needs
// neither.
class SceneActivationMuffler : public QObject
{
public:
    using QObject::QObject;

    // Returning true stops the event before the scene receives it. Other events pass through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    }
};

// Falls back to the application name when there is no product info or its title is empty.
QString productTitle()
{
    if (ProductInfo::ProductInfoSetting::hasInstance()) {
        const QString title = ProductInfo::ProductInfoSetting::Instance()->productTitle();
        if (!title.isEmpty())
            return title;
    }
    return QCoreApplication::applicationName();
}

} // namespace

// Builds no views. m_splitter stays null until setupWindow(), which is why splitShares(),
// setViewShares() and reload() test for it.
DocWindow::DocWindow(QWidget* parent, Qt::WindowFlags flags, QObject* container, DocLib::Doc* const& document,
                     bool showStatusBar)
    : OrbelWidgets::SDIMainWindow(parent, showStatusBar)
    , DocLib::DocContainer(document, 0)
    , LayerMan::LayerView(qobject_cast<OrbelBase::Container*>(container))
    , m_container(qobject_cast<OrbelBase::Container*>(container))
{
    // A document window is always a plain top-level window.
    Q_UNUSED(flags);
    if (m_container) {
        if (DocWindowManager* commands = m_container->docWindowManager())
            commands->registerFocusWidget(this, this, true);
        LayerMan::LayerView::registerFocusWidget(this, this, true);
        m_container->setMainWindow(this);
        // The operation manager cannot name this class; the window hands it
        // its stack replacements itself.
        if (OpMan::OperationManager* operations = m_container->operationManager())
            connect(this, &DocWindow::operationStackReplaced, operations,
                    &OpMan::OperationManager::handleOperationStackReplaced, Qt::UniqueConnection);
    }
    if (DocWindowManagerSingleton::hasInstance())
        DocWindowManagerSingleton::Instance()->registerWindow(this);
    // A newly shown level's tips are made after the event that asked.
    connect(this, &DocWindow::showRibbonKeyTips, this, &DocWindow::handleShowRibbonKeyTips, Qt::QueuedConnection);
    // The animation's values end in setViewShares(), so the destructor stops it before taking
    // anything apart.
    connect(&m_splitAnimation, &QVariantAnimation::valueChanged, this, &DocWindow::onSplitViewAnimationChanged);
}

DocWindow::~DocWindow()
{
    m_splitAnimation.stop();
    // The list is copied and emptied first, so a client that calls detachClient() from its
    // detach() does not change the list being walked.
    const QList<DocWindowClient*> clients = m_clients;
    m_clients.clear();
    for (DocWindowClient* client : clients)
        if (client)
            client->detach(this);
    if (DocWindowManagerSingleton::hasInstance())
        DocWindowManagerSingleton::Instance()->unregisterWindow(this);
    // Does nothing when closeEvent() has already run it; this covers a window deleted without
    // being closed.
    shutDown();

    // Another window on the same document takes over its autosave and lock
    // notices; else the document would lose its window container.
    DocLib::Doc* document = doc();
    if (document && m_container && document->windowContainer() == m_container.data()
        && DocWindowManagerSingleton::hasInstance()) {
        for (DocWindow* other : DocWindowManagerSingleton::Instance()->windows()) {
            if (other != this && other->doc() == document && other->container()) {
                document->setWindowContainer(other->container());
                break;
            }
        }
    }
    // The managers go before the document this window may be the last
    // user of.
    delete m_container.data();
}

OrbelBase::Container* DocWindow::container() const
{
    return m_container.data();
}

bool DocWindow::isModified() const
{
    DocLib::Doc* document = doc();
    return document && document->isDirty();
}

// Leaves the window unchanged when there is no container, no creator for the key or no frame from
// the creator. The key is also handed over as the frame's name, by which indexOfTextView() later
// finds the text view.
void DocWindow::addViewFrame(const char* key)
{
    DocWindowManager* commands = m_container ? m_container->docWindowManager() : nullptr;
    DocViewFrameCreator* creator = commands ? commands->viewCreator(QString::fromLatin1(key)) : nullptr;
    if (!creator)
        return;
    DocLib::Doc* document = doc();
    DocViewFrame* frame = creator->createFrame(m_splitter, key, Qt::WindowFlags(), m_container, document,
                                               currentLayer());
    if (!frame)
        return;
    const bool isMap = qstrcmp(key, "mmview") == 0;
    if (isMap) {
        frame->setAccessibleName(tr("Mindmap view splitter pane", "AT"));
        frame->setAccessibleDescription(tr("Shows the mindmap", "AD"));
    } else {
        frame->setAccessibleName(tr("Text edit splitter pane", "AT"));
        frame->setAccessibleDescription(tr("Shows the text edit view", "AD"));
    }
    connect(frame, &DocViewFrame::activated, this, &DocWindow::onDocViewFrameActivated, Qt::UniqueConnection);
    connect(frame, &DocViewFrame::deactivated, this, &DocWindow::onDocViewFrameDeactivated, Qt::UniqueConnection);
    // A frame created with the splitter as its parent is already in it. Only one that the creator
    // placed elsewhere has to be added.
    if (frame->parentWidget() != m_splitter)
        m_splitter->addWidget(frame);
    m_viewFrames.append(frame);
    // Both views get the same stretch factor, so they share extra room when the window grows.
    m_splitter->setStretchFactor(m_splitter->indexOf(frame), 1);

    // The concrete views declare these signals; a view without one is
    // simply not connected.
    auto connectIfDeclared = [this, frame](const char* signal, const char* member) {
        // SIGNAL() puts a code character in front of the signature, and signal + 1 skips it to get
        // the plain "leftClicked()" that the meta object knows. The member may itself be a signal,
        // in which case the window passes the event on under its own name.
        if (frame->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()) >= 0)
            connect(frame, signal, this, member, Qt::UniqueConnection);
    };
    if (isMap) {
        connectIfDeclared(SIGNAL(leftClicked()), SIGNAL(leftClicked()));
        connectIfDeclared(SIGNAL(rightClicked()), SIGNAL(rightClicked()));
        connectIfDeclared(SIGNAL(doubleClicked()), SIGNAL(doubleClicked()));
        connectIfDeclared(SIGNAL(escapeHit()), SIGNAL(escapeHit()));
        connectIfDeclared(SIGNAL(layerChanged()), SIGNAL(layerChanged()));
        connectIfDeclared(SIGNAL(layerChanged(int)), SIGNAL(layerChanged(int)));
        connectIfDeclared(SIGNAL(layerNameChanged(int, QString)), SIGNAL(layerNameChanged(int, QString)));
    }
    connectIfDeclared(SIGNAL(swipeLeft()), SLOT(handleSwipeLeft()));
    connectIfDeclared(SIGNAL(swipeRight()), SLOT(handleSwipeRight()));
    connectIfDeclared(SIGNAL(swipeUp()), SLOT(handleSwipeUp()));
    connectIfDeclared(SIGNAL(swipeDown()), SLOT(handleSwipeDown()));
    if (UIUtil::LogWindowSingleton::hasInstance() && UIUtil::LogWindowSingleton::hasLogWindow()) {
        QObject* logWindow = UIUtil::LogWindowSingleton::logWindow();
        // This runs once for each added view, so without the unique connection the window's own
        // messages would reach the log twice.
        connect(this, SIGNAL(logMessage(int, QString)), logWindow, SLOT(logMessage(int, QString)),
                Qt::UniqueConnection);
        connect(frame, SIGNAL(logMessage(int, QString)), logWindow, SLOT(logMessage(int, QString)),
                Qt::UniqueConnection);
    }
}

// Has to run before initConnections(), which walks the views made here.
void DocWindow::setupWindow()
{
    if (m_container)
        m_container->createManagerUI(this);
    connect(this, &DocWindow::splitterMoved, this, &DocWindow::updateButtons, Qt::UniqueConnection);

    m_splitter = new DocWindowSplitter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, &DocWindow::handleSplitterMoved);
    m_splitter->setAccessibleName(tr("Document view splitter", "AT"));
    m_splitter->setAccessibleDescription(
        tr("arranges the different document views horizontally or vertically", "AD"));

    // A view without a creator is left out; a window without any shows an
    // empty splitter.
    addViewFrame("mmview");
    // The map goes in first, so with both views present m_viewFrames starts as map at 0 and text
    // at 1. reload() swaps the entries when the arrangement calls for it.
    addViewFrame("tview");

    // Focus given to the window is handed on to the splitter.
    setFocusProxy(m_splitter);
    setCentralWidget(m_splitter);
    // The managers set their commands up before the views existed; the view
    // commands follow the views there are.
    emit updateButtons();
}

// Called from initConnections() and again for each new document. The unique connections keep a
// repeated call from doubling the title updates.
void DocWindow::connectDocument(DocLib::Doc* document)
{
    if (!document)
        return;
    connect(document, &DocLib::DocMetaObject::fileNameChanged, this, &DocWindow::handleFileNameChanged,
            Qt::UniqueConnection);
    connect(document, &DocLib::DocMetaObject::dirtyChanged, this, &DocWindow::handleDirtyChanged,
            Qt::UniqueConnection);
    connect(document, &DocLib::DocMetaObject::captionChanged, this, &DocWindow::handleTitleChanged,
            Qt::UniqueConnection);
}

void DocWindow::initConnections()
{
    if (DocWindowManagerSingleton::hasInstance())
        connect(this, &DocWindow::goingToClose, DocWindowManagerSingleton::Instance(),
                &DocWindowManagerSingleton::onDocWindowClosing, Qt::UniqueConnection);
    connectDocument(doc());
    for (DocViewFrame* frame : viewFrames())
        frame->initConnections();
    setWindowTitle(windowTitleText());
    showSubWindows();
}

// --- Editor windows ---

template <typename Call>
void DocWindow::forEachSubWindow(Call call) const
{
    // A window may close (and leave the list) while it answers.
    const QList<QPointer<QWidget>> windows = subWindowWidgets();
    // A widget deleted since the copy was taken reads as null and is skipped, as is one of another
    // type.
    for (const QPointer<QWidget>& widget : windows)
        if (auto* window = qobject_cast<OrbelWidgets::SDISubWindowWidget*>(widget.data()))
            call(window);
}

void DocWindow::showSubWindows()
{
    forEachSubWindow([](OrbelWidgets::SDISubWindowWidget* window) { window->showWithWindow(); });
}

void DocWindow::closeSubWindows()
{
    forEachSubWindow([](OrbelWidgets::SDISubWindowWidget* window) { window->closeWithWindow(); });
}

void DocWindow::hideSubWindows()
{
    forEachSubWindow([](OrbelWidgets::SDISubWindowWidget* window) { window->hideWithWindow(); });
}

void DocWindow::commitSubWindows()
{
    forEachSubWindow([](OrbelWidgets::SDISubWindowWidget* window) { window->commitChanges(); });
}

void DocWindow::notifySubWindows(int notification)
{
    forEachSubWindow([notification](OrbelWidgets::SDISubWindowWidget* window) {
        window->windowNotification(notification);
    });
}

void DocWindow::notifyWindowCreated()
{
    for (DocViewFrame* frame : viewFrames())
        frame->onWindowCreated();
}

void DocWindow::notifyWindowShown()
{
    for (DocViewFrame* frame : viewFrames())
        frame->onWindowShown();
}

// Reached from closeEvent() and from the destructor. The flag is set before any work, so a call
// made from inside a view's or manager's answer returns at once. The views are told first, while
// the managers' controls still exist.
void DocWindow::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The cloud copy of the document may be unlocked only when no other
    // window still edits it (isLastWindowOfDocument); the cloud file
    // system joins later.
    for (DocViewFrame* frame : viewFrames())
        frame->onWindowClosing();
    if (m_container) {
        m_container->destroyManagerUI();
        m_container->afterDestroyManagerUI();
    }
}

// Gives the caption for a document without a file name, the whole path if it has at most 40
// characters, and otherwise a shortened path or the bare file name.
QString DocWindow::displayFileName() const
{
    DocLib::Doc* document = doc();
    if (!document)
        return QString();
    const QString fileName = document->fileName();
    if (fileName.isEmpty())
        return document->caption();
    if (fileName.size() <= maxShownFileNameLength)
        return QDir::toNativeSeparators(fileName);
    const QFileInfo info(fileName);
    const QString base = info.fileName();
    if (base.size() > maxShownFileNameLength)
        return QDir::toNativeSeparators(base);
    // The 36 leaves room for the four characters of ".../" within the limit of 40. A base name of
    // 10 characters keeps 26 of the path, and 26 + 4 + 10 makes 40.
    const qsizetype keep = 36 - base.size();
    const QString path = info.path();
    const QString head = keep < 0 ? path : path.left(keep);
    return QDir::toNativeSeparators(head + QStringLiteral(".../") + base);
}

QString DocWindow::windowTitleText() const
{
    // All three texts are filled in by one arg() call, so a file name that itself contains "%2" is
    // not taken for a placeholder. A changed document "Plan" in a product "P" gives "Plan - P *".
    return QStringLiteral("%1 - %2%3")
        .arg(displayFileName(), productTitle(), isModified() ? QStringLiteral(" *") : QString());
}

void DocWindow::resetView()
{
    // DocViewFrame itself is not a DocContainer, so each view is asked at run time whether it
    // holds a document. Those that do not are passed over.
    for (DocViewFrame* frame : viewFrames())
        if (auto* holder = dynamic_cast<DocLib::DocContainer*>(frame))
            holder->resetView();
}

// The document is given its container before the base class takes it over, so whatever runs from
// there already finds it set.
void DocWindow::setDoc(DocLib::Doc* document)
{
    if (document)
        document->setWindowContainer(m_container.data());
    DocLib::DocContainer::setDoc(document);
    emit updateButtons();
}

// The order matters: the old document is cut off first, then the views are moved to the new one,
// and only then is docPtrChanged sent. Its receivers therefore find window and views on the same
// document. Either pointer may be null.
void DocWindow::onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    // Drops every connection from the old document to this window, so its later changes no longer
    // touch the title.
    if (oldDoc)
        disconnect(oldDoc, nullptr, this, nullptr);
    connectDocument(newDoc);
    for (DocViewFrame* frame : viewFrames())
        if (auto* holder = dynamic_cast<DocLib::DocContainer*>(frame))
            holder->setDoc(newDoc);
    setWindowTitle(windowTitleText());
    emit docPtrChanged(oldDoc, newDoc);
    emit operationStackReplaced();
    notifySubWindows(0);
    notifyWindowCreated();
}

DocViewFrame* DocWindow::activeViewFrame() const
{
    return m_activeViewFrame.data();
}

bool DocWindow::isContainerMainWindow() const
{
    return m_container && m_container->mainWindow() == this;
}

// Leaves out views that were deleted, so positions in this list may differ from those in
// m_viewFrames. Code that needs a position uses frameAt(). Being a copy, the list can be walked
// while a view's answer changes the original.
QList<DocViewFrame*> DocWindow::viewFrames() const
{
    QList<DocViewFrame*> frames;
    for (const QPointer<DocViewFrame>& frame : m_viewFrames)
        if (frame)
            frames.append(frame.data());
    return frames;
}

// Without an active view this gives the first view still alive.
DocViewFrame* DocWindow::otherViewFrame() const
{
    for (const QPointer<DocViewFrame>& frame : m_viewFrames)
        if (frame && frame != m_activeViewFrame)
            return frame.data();
    return nullptr;
}

// An index outside the list gives null, as does the entry of a deleted view. The index functions
// below rely on this to express a missing view.
DocViewFrame* DocWindow::frameAt(int index) const
{
    if (index < 0 || index >= m_viewFrames.size())
        return nullptr;
    return m_viewFrames[index].data();
}

// Without a text view the result is one past the last entry, for which frameAt() gives null.
int DocWindow::indexOfTextView() const
{
    for (qsizetype i = m_viewFrames.size() - 1; i >= 0; --i)
        if (m_viewFrames[i] && m_viewFrames[i]->objectName() == QLatin1String("tview"))
            return int(i);
    return int(m_viewFrames.size());
}

// Derived from the text view's place. With the text view alone at 0 the answer is 1, which lies
// outside the list, so mindmapViewFrame() correctly gives null.
int DocWindow::indexOfMindmapView() const
{
    return indexOfTextView() == 0 ? 1 : 0;
}

DocViewFrame* DocWindow::textViewFrame() const
{
    return frameAt(indexOfTextView());
}

DocViewFrame* DocWindow::mindmapViewFrame() const
{
    return frameAt(indexOfMindmapView());
}

DocWindowSplitter* DocWindow::splitter() const
{
    return m_splitter.data();
}

// The window's record of the active view follows the views' own signals; the buttons are updated
// after it, so they see the new view.
void DocWindow::onDocViewFrameActivated(QObject* object)
{
    auto* frame = qobject_cast<DocViewFrame*>(object);
    if (!frame)
        return;
    m_activeViewFrame = frame;
    emit updateButtons();
}

void DocWindow::onDocViewFrameDeactivated(QObject* object)
{
    if (!qobject_cast<DocViewFrame*>(object))
        return;
    m_activeViewFrame = nullptr;
    emit updateButtons();
}

// Asks the active view first and then one other. When no view is active, otherViewFrame() is the
// first live one, so with map and text in that order the map is asked. Picture and export text are
// chosen in the same way.
QImage DocWindow::documentImage(const QSize& bound)
{
    if (m_activeViewFrame && m_activeViewFrame->hasImage())
        return m_activeViewFrame->image(bound);
    if (DocViewFrame* other = otherViewFrame(); other && other->hasImage())
        return other->image(bound);
    return QImage();
}

QPicture DocWindow::documentPicture(bool flag)
{
    if (m_activeViewFrame && m_activeViewFrame->hasPicture())
        return m_activeViewFrame->picture(flag);
    if (DocViewFrame* other = otherViewFrame(); other && other->hasPicture())
        return other->picture(flag);
    return QPicture(-1);
}

QString DocWindow::documentExportText()
{
    if (m_activeViewFrame && m_activeViewFrame->hasExportText())
        return m_activeViewFrame->exportText();
    if (DocViewFrame* other = otherViewFrame(); other && other->hasExportText())
        return other->exportText();
    return QString();
}

// Draws the splitter with its children as they are laid out now, so the image holds both panes but
// none of the window's bars.
QImage DocWindow::viewAreaImage()
{
    if (!m_splitter)
        return QImage();
    QPixmap pixmap(m_splitter->size());
    m_splitter->render(&pixmap, QPoint(), QRegion(),
                       QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren));
    return pixmap.toImage();
}

void DocWindow::addPresenterMenuEntries(QMenu* menu)
{
    if (!menu)
        return;
    // The presentation manager joins later; until then no presentation runs.
    menu->addSeparator();
    int textShare = 0;
    int mapShare = 0;
    // Offered as long as the map does not fill the splitter. Before the splitter has a size there
    // are no shares and the entry is left out.
    if (splitShares(textShare, mapShare) && mapShare <= fullShare - 1)
        menu->addAction(tr("M&aximise Map"), this, &DocWindow::maximiseMindmapView);
}

void DocWindow::stopPresenter() {}

void DocWindow::attachClient(DocWindowClient* client)
{
    if (!client || m_clients.contains(client))
        return;
    // detachClient() leaves null entries behind, and they are filled again here before the list
    // grows.
    const qsizetype freeEntry = m_clients.indexOf(nullptr);
    if (freeEntry >= 0)
        m_clients[freeEntry] = client;
    else
        m_clients.append(client);
    client->attach(this);
}

// Empties the entry instead of removing it, so the other clients keep their places. Code that
// walks m_clients must therefore expect null, as clients() does.
void DocWindow::detachClient(DocWindowClient* client)
{
    if (!client)
        return;
    for (DocWindowClient*& entry : m_clients)
        if (entry == client)
            entry = nullptr;
    client->detach(this);
}

QList<DocWindowClient*> DocWindow::clients() const
{
    QList<DocWindowClient*> list;
    for (DocWindowClient* client : m_clients)
        if (client)
            list.append(client);
    return list;
}

// --- Splitter and arrangement ---

bool DocWindow::splitShares(int& textShare, int& mapShare) const
{
    // On a false result the two shares are left as they were, which is why the callers set them to
    // 0 beforehand.
    if (!m_splitter || m_splitter->count() == 0)
        return false;
    const QList<int> sizes = m_splitter->sizes();
    double sum = 0;
    for (int size : sizes)
        sum += size;
    // Both panes can be 0 wide, for instance before the first layout, and dividing by the sum
    // would then be meaningless.
    if (sum == 0)
        return false;
    // Panes of 300 and 900 pixels give 2500 and 7500. Fractions are cut off, so 100 and 200 give
    // 3333 and 6666 and the shares need not add up to 10000. A share of exactly 10000 means that
    // the rest of the splitter has no size. A missing view counts as 0.
    auto share = [&](int index) {
        const DocViewFrame* frame = frameAt(index);
        const int at = frame ? m_splitter->indexOf(const_cast<DocViewFrame*>(frame)) : -1;
        return at >= 0 && at < sizes.size() ? int(sizes[at] * double(fullShare) / sum) : 0;
    };
    mapShare = share(indexOfMindmapView());
    textShare = share(indexOfTextView());
    return true;
}

// Records the frame itself instead of waiting for the focus signal, since a window that is not
// active gets no focus event yet. The frame must not be null.
void DocWindow::focusFrame(DocViewFrame* frame)
{
    if (!frame->hasFocus())
        frame->setFocus(Qt::OtherFocusReason);
    m_activeViewFrame = frame;
    emit updateButtons();
}

// The one place where shares become pixel sizes. It needs both views and does nothing if either is
// missing, so a window with a single view keeps its layout. The time it takes also decides how the
// splitter handle behaves afterwards.
void DocWindow::setViewShares(int textShare, int mapShare)
{
    QElapsedTimer timer;
    timer.start();
    DocViewFrame* text = textViewFrame();
    DocViewFrame* map = mindmapViewFrame();
    if (indexOfTextView() < 0 || !text || !map || !m_splitter)
        return;
    const int textIndex = m_splitter->indexOf(text);
    const int mapIndex = m_splitter->indexOf(map);
    QList<int> sizes = m_splitter->sizes();
    if (textIndex < 0 || mapIndex < 0 || textIndex >= sizes.size() || mapIndex >= sizes.size())
        return;
    // A pane that has no size yet is about to be opened and gets the focus, as does one that is to
    // fill the splitter. Going from the map alone to an even split thus moves the focus to the
    // text. If both tests apply, the text view comes last and wins.
    if (mapShare == fullShare || sizes[mapIndex] == 0)
        focusFrame(map);
    if (textShare == fullShare || sizes[textIndex] == 0)
        focusFrame(text);
    // Read again because the focus change above can run other code that alters the layout.
    sizes = m_splitter->sizes();
    if (!sizes.isEmpty()) {
        qint64 total = 0;
        for (int size : sizes)
            total += size;
        // With a total of 1 a full share still comes out as 1 and not 0, so the splitter can tell
        // which pane is to fill it.
        if (total == 0)
            total = 1;
        // Cut to whole pixels: an even split of 1201 gives 600 and 600, and the splitter hands out
        // the pixel left over.
        sizes[mapIndex] = int(mapShare / double(fullShare) * double(total));
        sizes[textIndex] = int(textShare / double(fullShare) * double(total));
        m_splitter->setSizes(sizes);
    }
    // Each view is told whether its pane was given any size.
    map->refresh(sizes.value(mapIndex) > 0);
    text->refresh(sizes.value(textIndex) > 0);
    if (m_splitter)
        m_splitter->setOpaqueResize(timer.elapsed() <= 500);
    emit splitterMoved();
}

// Styles 0 and 1 put the views side by side, 2 and 3 one above the other; the even ones have the
// map first, the odd ones the text. 4 and 5 are never stored by the commands here: they are worked
// out from the sizes and mean that the text or the map fills the splitter. Without a splitter the
// answer is -1.
int DocWindow::currentSplitStyle() const
{
    if (!m_splitter)
        return -1;
    int textShare = 0;
    int mapShare = 0;
    if (splitShares(textShare, mapShare)) {
        if (textShare == fullShare)
            return 4;
        if (mapShare == fullShare)
            return 5;
    }
    return m_splitStyle;
}

// Lets the views reload and then brings the splitter into line with m_splitStyle. Without a text
// view there is nothing to arrange.
void DocWindow::reload()
{
    for (DocViewFrame* frame : viewFrames())
        frame->reload();
    if (!m_splitter)
        return;
    const int textIndex = indexOfTextView();
    DocViewFrame* text = frameAt(textIndex);
    if (!text)
        return;
    switch (m_splitStyle) {
    case 0:
    case 2:
        m_splitter->setOrientation(m_splitStyle == 0 ? Qt::Horizontal : Qt::Vertical);
        // Adding a widget the splitter already holds moves it to the end, so the text lands behind
        // the map.
        m_splitter->addWidget(text);
        // m_viewFrames has to follow the move, or the index functions would name the wrong pane.
        // The size test covers a text view that is alone at 0.
        if (textIndex == 0 && m_viewFrames.size() > 1)
            m_viewFrames.swapItemsAt(0, 1);
        break;
    case 1:
    case 3:
        m_splitter->setOrientation(m_splitStyle == 1 ? Qt::Horizontal : Qt::Vertical);
        // Moves the text in front of the map. Going from style 0 to 1, the text is at index 1 and
        // the swap below turns map, text into text, map.
        m_splitter->insertWidget(0, text);
        if (textIndex == 1)
            m_viewFrames.swapItemsAt(0, 1);
        break;
    default:
        break;
    }
}

// Choosing the style already in force skips the rearranging but still resets the shares, so it
// brings both views back when one of them fills the splitter.
void DocWindow::applySplitStyle(int style)
{
    if (style != m_splitStyle) {
        m_splitStyle = style;
        reload();
    }
    setViewShares(fullShare / 2, fullShare / 2);
    resetViews();
}

void DocWindow::setSplitStyleHorMT()
{
    applySplitStyle(0);
}

void DocWindow::setSplitStyleHorTM()
{
    applySplitStyle(1);
}

void DocWindow::setSplitStyleVerMT()
{
    applySplitStyle(2);
}

void DocWindow::setSplitStyleVerTM()
{
    applySplitStyle(3);
}

void DocWindow::showBothViews()
{
    setViewShares(fullShare / 2, fullShare / 2);
    resetViews();
}

void DocWindow::resetViews()
{
    for (DocViewFrame* frame : viewFrames())
        frame->reset();
}

// The focus is set once more at the end because setViewShares() gives it to a text pane of size 0.
// With the map already filling the splitter, it would otherwise end on the hidden text view.
void DocWindow::maximiseMindmapView()
{
    setViewShares(0, fullShare);
    resetViews();
    if (DocViewFrame* map = mindmapViewFrame())
        map->setFocus(Qt::OtherFocusReason);
}

void DocWindow::maximiseTextView()
{
    setViewShares(fullShare, 0);
    resetViews();
    if (DocViewFrame* text = textViewFrame())
        text->setFocus(Qt::OtherFocusReason);
}

// Moves only the focus and leaves the pane sizes alone.
void DocWindow::activateMindmapView()
{
    if (DocViewFrame* map = mindmapViewFrame())
        map->setFocus(Qt::OtherFocusReason);
}

void DocWindow::activateTextView()
{
    if (DocViewFrame* text = textViewFrame())
        text->setFocus(Qt::OtherFocusReason);
}

// True only while neither view fills the splitter, whatever style is stored, and false as long as
// there are no sizes. The three tests after it do the same for styles 1, 2 and 3.
bool DocWindow::isSplitHorMT() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t != fullShare && m != fullShare && currentSplitStyle() == 0;
}

bool DocWindow::isSplitHorTM() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t != fullShare && m != fullShare && currentSplitStyle() == 1;
}

bool DocWindow::isSplitVerMT() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t != fullShare && m != fullShare && currentSplitStyle() == 2;
}

bool DocWindow::isSplitVerTM() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t != fullShare && m != fullShare && currentSplitStyle() == 3;
}

bool DocWindow::isTextViewMaximised() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t == fullShare;
}

bool DocWindow::isMindmapViewMaximised() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && m == fullShare;
}

bool DocWindow::isTextViewShown() const
{
    int t = 0, m = 0;
    return splitShares(t, m) && t != 0;
}

void DocWindow::handleSplitterMoved(int, int)
{
    emit splitterMoved();
}

void DocWindow::docWindowSplitScreenStyleChanged(int style)
{
    if (style == currentSplitStyle())
        return;
    reload();
    refresh();
}

// The animated point carries the text share in x and the map share in y, so (2500, 7500) gives the
// map three quarters.
void DocWindow::onSplitViewAnimationChanged(const QVariant& value)
{
    const QPoint shares = value.toPoint();
    setViewShares(shares.x(), shares.y());
}

// A swipe lets the view on the side it points to fill the splitter: to the left that is the map in
// style 0 and the text in style 1. When the text already fills it (4), swiping left changes to the
// map, whatever arrangement is stored.
void DocWindow::handleSwipeLeft()
{
    switch (currentSplitStyle()) {
    case 0:
    case 4:
        maximiseMindmapView();
        break;
    case 1:
        maximiseTextView();
        break;
    default:
        break;
    }
}

// The mirror of the left swipe: when the map fills the splitter (5), it changes to the text.
void DocWindow::handleSwipeRight()
{
    switch (currentSplitStyle()) {
    case 0:
    case 5:
        maximiseTextView();
        break;
    case 1:
        maximiseMindmapView();
        break;
    default:
        break;
    }
}

// Works only while the views lie one above the other. Once a view fills the splitter the style
// reads 4 or 5, and vertical swipes do nothing.
void DocWindow::handleSwipeUp()
{
    switch (currentSplitStyle()) {
    case 2:
        maximiseMindmapView();
        break;
    case 3:
        maximiseTextView();
        break;
    default:
        break;
    }
}

void DocWindow::handleSwipeDown()
{
    switch (currentSplitStyle()) {
    case 2:
        maximiseTextView();
        break;
    case 3:
        maximiseMindmapView();
        break;
    default:
        break;
    }
}

void DocWindow::refresh()
{
    for (DocViewFrame* frame : viewFrames())
        frame->refresh(false);
}

// --- Full screen ---

bool DocWindow::fullScreen() const
{
    return m_fullScreen;
}

void DocWindow::toggleFullScreen()
{
    setFullScreen(!fullScreen());
}

void DocWindow::setFullScreen(bool on)
{
    // The test of m_fullScreen keeps a repeated call from overwriting the remembered state with
    // that of the full screen itself.
    if (on && !m_fullScreen) {
        // Kept so that leaving full screen, and the geometry stored for the
        // next window, are the window's normal ones.
        m_maximisedBeforeFullScreen = isMaximized();
        m_geometryBeforeFullScreen = saveGeometry();
        for (DocViewFrame* frame : viewFrames()) {
            if (QAbstractScrollArea* area = frame->scrollArea()) {
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                area->setFrameStyle(0);
            }
        }
        // Only a direct child is the window's own status bar; one deeper down would belong to a
        // view or a panel.
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            m_statusBarVisibleBeforeFullScreen = bar->isVisibleTo(this);
            bar->hide();
        }
        m_toolBarsVisibleBeforeFullScreen.clear();
        const QList<QToolBar*> bars = findChildren<QToolBar*>();
        for (QToolBar* bar : bars) {
            // Asks for visibility relative to this window, so the answer is right even while the
            // window itself is hidden.
            const bool visible = bar->isVisibleTo(this);
            // Visibility is remembered by position, not by bar. Leaving full screen reads the list
            // in the same order, so the set of tool bars should stay the same in between.
            m_toolBarsVisibleBeforeFullScreen.append(visible);
            if (visible)
                bar->hide();
        }
        showFullScreen();
        m_fullScreen = true;
    } else if (!on && m_fullScreen) {
        for (DocViewFrame* frame : viewFrames()) {
            if (QAbstractScrollArea* area = frame->scrollArea()) {
                area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                area->setFrameStyle(QFrame::Plain);
            }
        }
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->setVisible(m_statusBarVisibleBeforeFullScreen);
        if (m_container && m_container->ribbonManager())
            m_container->ribbonManager()->setRibbonBarsVisible(true);
        const QList<QToolBar*> bars = findChildren<QToolBar*>();
        // Stops at the shorter list, so a bar added or removed during full screen cannot lead past
        // the end.
        for (qsizetype i = 0; i < bars.size() && i < m_toolBarsVisibleBeforeFullScreen.size(); ++i)
            bars[i]->setVisible(m_toolBarsVisibleBeforeFullScreen[i]);
        m_fullScreen = false;
        // A window that was maximised only needs maximising again. Otherwise the normal state
        // comes first and the saved geometry is applied to it.
        if (m_maximisedBeforeFullScreen) {
            showMaximized();
        } else {
            showNormal();
            if (!m_geometryBeforeFullScreen.isEmpty())
                restoreGeometry(m_geometryBeforeFullScreen);
        }
        show();
    }
}

QMenu* DocWindow::createPopupMenu()
{
    // Qt shows the menu and deletes it afterwards.
    auto* menu = new QMenu(this);
    if (m_container && m_container->dockWidgetManager())
        m_container->dockWidgetManager()->fillDockWidgetMenu(menu);
    return menu;
}

QByteArray DocWindow::normalGeometry() const
{
    if (m_fullScreen && !m_geometryBeforeFullScreen.isEmpty())
        return m_geometryBeforeFullScreen;
    return saveGeometry();
}

bool DocWindow::wasMaximised() const
{
    return m_fullScreen ? m_maximisedBeforeFullScreen : isMaximized();
}

// Windows that are already closing do not count. If two windows on one document close in turn, the
// first still sees the other and gets false, while the second gets true. Without a document or a
// window list the answer is true.
bool DocWindow::isLastWindowOfDocument() const
{
    DocLib::Doc* document = doc();
    if (!document || !DocWindowManagerSingleton::hasInstance())
        return true;
    for (DocWindow* other : DocWindowManagerSingleton::Instance()->windows())
        if (other != this && other->doc() == document && !other->closing())
            return false;
    return true;
}

// --- Title ---

void DocWindow::handleFileNameChanged(const QString&)
{
    setWindowTitle(windowTitleText());
}

void DocWindow::handleTitleChanged(const QString&)
{
    setWindowTitle(windowTitleText());
}

// The title carries the star for unsaved changes, so it is rebuilt before others hear of the
// change.
void DocWindow::handleDirtyChanged(bool)
{
    setWindowTitle(windowTitleText());
    emit documentDirty();
}

// --- Closing ---

void DocWindow::forceClose()
{
    // Makes closeEvent() skip the clients, so nobody is asked and nothing can refuse the close.
    m_forceClosing = true;
    // Nothing is painted any more until the close: a repaint where a closed
    // question box was would redraw a large map, at a cost above that of the
    // whole close.
    setUpdatesEnabled(false);
    // The views let go of their scenes now, as the scenes do when they go:
    // otherwise the window's deactivation on hiding wakes every item of a
    // large map and each view gathers the region of their updates, which cost
    // more than deleting the map.
    // Letting go sends an active window's scene a deactivation, which would
    // wake every item once more.
    auto* muffler = new SceneActivationMuffler(this);
    // The filter has to be in place before the view lets go of its scene, because letting go is
    // what sends the deactivation.
    for (QGraphicsView* view : findChildren<QGraphicsView*>()) {
        if (QGraphicsScene* scene = view->scene())
            scene->installEventFilter(muffler);
        view->setScene(nullptr);
    }
    if (DocWindowManagerSingleton::hasInstance())
        DocWindowManagerSingleton::Instance()->unregisterWindow(this);
    // The close runs from the event loop after the caller has returned. Bound to this window, the
    // timer does nothing if the window is deleted first.
    QTimer::singleShot(0, this, &QWidget::close);
}

void DocWindow::closeEvent(QCloseEvent* event)
{
    // A close that arrives while one is already under way is accepted without asking the clients
    // or shutting down again.
    if (m_closing) {
        event->accept();
        return;
    }
    if (!m_forceClosing) {
        // Brings the window into view first, so a question from a client appears with the window
        // it is about.
        if (isMinimized())
            showNormal();
        activateWindow();
        raise();
        if (isHidden())
            show();
        // What the editor windows still hold belongs in the document before
        // anyone is asked whether to save it.
        commitSubWindows();
        bool ok = true;
        // Walks a copy, since a client may detach itself or another while it answers. The check
        // against m_clients then skips those that have gone.
        const QList<DocWindowClient*> clients = m_clients;
        for (DocWindowClient* client : clients) {
            // After the first refusal the remaining clients are not asked.
            if (!ok)
                break;
            if (client && m_clients.contains(client))
                ok = client->queryClose(this);
        }
        if (!ok) {
            event->ignore();
            return;
        }
        event->accept();
        // The document unregisters itself when its last user goes; a
        // second window on it keeps it (and its autosave copy).
        for (DocWindowClient* client : clients) {
            if (client && m_clients.contains(client)) {
                client->windowClosed(this);
                client->detach(this);
            }
        }
    }
    // Set before the editor windows close, so an activation caused by their closing is not
    // reported and a nested close request is simply accepted.
    m_closing = true;
    closeSubWindows();
    shutDown();
    emit goingToClose(this);
    if (!m_closeFromHomePage)
        OrbelWidgets::SDIMainWindow::closeEvent(event);
}

// --- Events ---

void DocWindow::changeEvent(QEvent* event)
{
    // This event comes both when the window becomes active and when it stops being so;
    // isActiveWindow() lets only the first through. A closing window no longer reports itself as
    // the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing && !m_forceClosing
        && DocWindowManagerSingleton::hasInstance())
        DocWindowManagerSingleton::Instance()->onWindowActivated(this);
    OrbelWidgets::SDIMainWindow::changeEvent(event);
}

void DocWindow::showEvent(QShowEvent* event)
{
    OrbelWidgets::SDIMainWindow::showEvent(event);
    // Counterpart of hideEvent(): the editor windows are separate windows and have to be shown and
    // hidden along with this one.
    showSubWindows();
    // Once a document window has been shown, closing the last window ends the application.
    if (!QGuiApplication::quitOnLastWindowClosed())
        QGuiApplication::setQuitOnLastWindowClosed(true);
}

void DocWindow::hideEvent(QHideEvent* event)
{
    OrbelWidgets::SDIMainWindow::hideEvent(event);
    hideSubWindows();
}

void DocWindow::resizeEvent(QResizeEvent* event)
{
    // The window's size is not put in the status bar: it told the user
    // nothing and, while a window settles, kept the status bar repainting.
    OrbelWidgets::SDIMainWindow::resizeEvent(event);
    if (m_container)
        if (DocWindowManager* commands = m_container->docWindowManager())
            commands->updateSplitMenuIcon(this);
}

QSize DocWindow::minimumSizeHint() const
{
    return QSize(400, 400);
}

} // namespace Orbel::DocWindowMan
