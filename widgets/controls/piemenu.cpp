/*
 * Draws and runs a round pop-up menu whose items are equal slices, numbered counter-clockwise from
 * the top. Pointer and key events update m_highlighted; trigger(), called at once or after the
 * hover timer, weighs the occasion and the pointer's distance, and act() runs the command or opens
 * the sub-menu of that slice. A showing must start with popup(), which clears m_activatedIndex,
 * since hideEvent() uses that field to tell a choice from a cancel. Sub-menus report through
 * activated(), canceled() and canceledAll(), which lets a choice or a full cancel climb the chain
 * of open menus.
 */
#include "widgets/controls/piemenu.h"

#include "widgets/controls/piemenuaction.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <cmath>
#include <utility>

namespace Orbel::UIUtil {

bool PieMenu::s_noButtonHeld = true;

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double pi = twoPi / 2;
// More pointer moves than this while a button is held make a drag.
constexpr int dragMotions = 6;
constexpr int hoverDelay = 250;

// Converts to the unit of QPainter's pies and arcs, a sixteenth of a degree, and drops the
// fraction: 0.5 radians is 458.37 units and gives 458.
int toSixteenths(double radians)
{
    return int(radians * 360 * 16 / twoPi);
}

// Averages each channel with integer division and returns an opaque colour whatever the alpha of
// the two inputs.
QColor meanColor(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2, 255);
}

// Keeps the pixels whose x + y is odd: the look of a dimmed icon.
QBitmap checkerboard(const QSize& size)
{
    QImage image(size, QImage::Format_MonoLSB);
    image.fill(0);
    // Row 0 starts at x = 1 and row 1 at x = 0, so the set pixels alternate from row to row.
    for (int y = 0; y < size.height(); ++y)
        for (int x = (y + 1) % 2; x < size.width(); x += 2)
            image.setPixel(x, y, 1);
    return QBitmap::fromImage(image);
}

} // namespace

// The buffer has an odd edge so that one pixel is the exact middle: an outer radius of 100 gives
// 201 pixels, with the centre at 100.
PieMenu::PieMenu(const QIcon& icon, QWidget* parent, const char* name, int innerRadius, int outerRadius)
    : PieMenuItem(icon, QString(), parent)
    , m_buffer(2 * outerRadius + 1, 2 * outerRadius + 1)
    , m_hoverTimer(this)
    , m_innerRadius(innerRadius)
    , m_outerRadius(outerRadius)
{
    init(name);
}

PieMenu::PieMenu(const QString& text, QWidget* parent, const char* name, int innerRadius, int outerRadius)
    : PieMenuItem(text, parent)
    , m_buffer(2 * outerRadius + 1, 2 * outerRadius + 1)
    , m_hoverTimer(this)
    , m_innerRadius(innerRadius)
    , m_outerRadius(outerRadius)
{
    init(name);
}

void PieMenu::init(const char* name)
{
    // Without tracking, moves would arrive only while a button is held, and resting the pointer
    // could neither highlight a slice nor open a sub-menu.
    setAttribute(Qt::WA_MouseTracking);
    setObjectName(QString::fromLatin1(name));
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(hoverDelay);
    connect(&m_hoverTimer, &QTimer::timeout, this, &PieMenu::hoverAlert);
}

PieMenu::~PieMenu()
{
    m_hoverTimer.stop();
    // The list holds guarded pointers because an item may have been deleted elsewhere; such an
    // entry is null and is skipped.
    for (const QPointer<PieMenuItem>& item : std::as_const(m_items)) {
        if (!item)
            continue;
        // Cut before the delete, so that no signal sent while the item goes away runs a slot of
        // this half-destroyed menu.
        disconnect(item, nullptr, this, nullptr);
        delete item.data();
    }
}

// The value 1 marks a sub-menu. subMenuAt() and act() cast to PieMenu on the strength of it, so no
// other kind of item may return it.
int PieMenu::type() const
{
    return 1;
}

// Returns null for the special indexes -1 and -2, for one past the end, and for an entry whose
// item was deleted elsewhere. Such an entry still counts as a slice.
PieMenuItem* PieMenu::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).data() : nullptr;
}

// Accepts -1, so callers can pass m_shownSubMenu without first checking whether a sub-menu is
// open.
PieMenu* PieMenu::subMenuAt(int index) const
{
    PieMenuItem* item = itemAt(index);
    return item && item->type() == 1 ? static_cast<PieMenu*>(item) : nullptr;
}

void PieMenu::insertEntry(PieMenuItem* item, int index)
{
    if (index < 0 || index > m_items.size())
        m_items.append(item);
    else
        m_items.insert(index, item);
    connect(item, &PieMenuItem::changed, this, &PieMenu::redraw);
}

void PieMenu::insertItem(const QIcon& icon, QObject* receiver, const char* member, int index)
{
    insertEntry(new PieMenuAction(icon, receiver, member), index);
}

void PieMenu::insertItem(const QString& text, QObject* receiver, const char* member, int index)
{
    insertEntry(new PieMenuAction(text, receiver, member), index);
}

void PieMenu::insertItem(PieMenu* subMenu, int index)
{
    if (!subMenu)
        return;
    // The size is copied once, at insertion. The parent widget is not changed here, yet
    // mouseMoveEvent() hands moves back only to a parent widget that is a PieMenu.
    subMenu->m_iconSize = m_iconSize;
    insertEntry(subMenu, index);
    connect(subMenu, qOverload<>(&PieMenu::activated), this, &PieMenu::subMenuSelected);
    connect(subMenu, &PieMenu::canceled, this, &PieMenu::subMenuCanceled);
    connect(subMenu, &PieMenu::canceledAll, this, &PieMenu::allCanceled);
}

void PieMenu::insertAction(QAction* action, const QIcon& icon, const QString& text, int index)
{
    QIcon fitted = icon.isNull() && action ? action->icon() : icon;
    const QList<QSize> sizes = fitted.availableSizes(QIcon::Normal, QIcon::Off);
    const QSize wanted(m_iconSize, m_iconSize);
    // An icon that lists no sizes is used as it is. One that offers 16 and 64 but not the wanted
    // 32 is scaled down from 64.
    if (!fitted.isNull() && !sizes.isEmpty() && !sizes.contains(wanted)) {
        QSize largest = sizes.first();
        for (const QSize& size : sizes)
            if (size.width() > largest.width() || size.height() > largest.height())
                largest = size;
        const QImage image = fitted.pixmap(largest, QIcon::Normal, QIcon::Off)
                                 .toImage()
                                 .scaled(wanted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        fitted = QIcon(QPixmap::fromImage(image));
    }
    insertEntry(new PieMenuAction(fitted, text, action), index);
}

void PieMenu::removeItemAt(int index)
{
    // Only an index past the end is refused; a negative one goes on to clear the list. The open
    // sub-menu is hidden before the list changes, because it is found by its index.
    if (index >= m_items.size())
        return;
    // Indexes move: nothing stays highlighted or open.
    hideShownSubMenu();
    m_highlighted = -2;
    if (index < 0) {
        // The list is emptied before the items are deleted, so code that runs during a delete
        // finds an empty menu and not a half-cleared one.
        const QList<QPointer<PieMenuItem>> items = std::exchange(m_items, {});
        for (const QPointer<PieMenuItem>& item : items)
            delete item.data();
    } else {
        const QPointer<PieMenuItem> item = m_items.takeAt(index);
        delete item.data();
    }
    update();
}

void PieMenu::setInnerRadius(int radius)
{
    m_innerRadius = radius;
}

void PieMenu::setOuterRadius(int radius)
{
    m_outerRadius = radius;
    // The buffer must keep the size given by sizeHint(), since paintEvent() takes its geometry
    // from the buffer and copies it to the widget's origin.
    m_buffer = QPixmap(2 * radius + 1, 2 * radius + 1);
}

QSize PieMenu::sizeHint() const
{
    return { 2 * m_outerRadius + 1, 2 * m_outerRadius + 1 };
}

QPoint PieMenu::centre() const
{
    return { m_outerRadius, m_outerRadius };
}

double PieMenu::distanceFromCentre(const QPoint& pos) const
{
    const double dx = pos.x() - centre().x();
    const double dy = pos.y() - centre().y();
    return std::sqrt(dx * dx + dy * dy);
}

// acos covers only the upper half turn, so points level with or below the centre are mirrored:
// straight down gives 3/4 of a turn, and straight right gives a full turn, not 0. The centre
// itself divides zero by zero and yields NaN, which indexAt() and indexAtAngle() keep out.
double PieMenu::angleAt(const QPoint& pos) const
{
    const double dx = pos.x() - centre().x();
    const double dy = pos.y() - centre().y();
    const double angle = std::acos(dx / std::sqrt(dx * dx + dy * dy));
    // Screen y grows downwards; angles run counter-clockwise.
    return dy >= 0 ? twoPi - angle : angle;
}

// Slice 0 is centred on 12 o'clock. With four items it starts at 45 degrees and slice 1 at 135.
// The index may equal the count, which wraps to slice 0 and so gives the end of the last slice.
// There must be at least one item, because the count is a divisor.
double PieMenu::itemStartAngle(int index) const
{
    const int count = int(m_items.size());
    const double width = twoPi / count;
    double start = pi / 2 - width / 2;
    if (start < 0)
        start += twoPi;
    start += (index % count) * width;
    while (start > twoPi)
        start -= twoPi;
    return start;
}

double PieMenu::itemMidAngle(int index) const
{
    const double start = itemStartAngle(index);
    double end = itemStartAngle(index + 1);
    // A slice that crosses 3 o'clock ends at a smaller angle than it starts. Of four, the last
    // runs from 315 to 45 degrees; a full turn makes the end 405 and the middle 360.
    if (start > end)
        end += twoPi;
    return (start + end) / 2;
}

// Walks the slices from the start of slice 0 without reducing the bounds to one turn. With four
// items the last slice covers 315 to 405 degrees, so an angle of 20 matches it as 380.
int PieMenu::indexAtAngle(double angle) const
{
    const int count = int(m_items.size());
    if (count == 0 || std::isnan(angle))
        return -1;
    const double width = twoPi / count;
    double begin = pi / 2 - width / 2;
    for (int j = 0; j < count; ++j) {
        const double end = begin + width;
        // The angle is also tried one turn down: a single slice starts below
        // zero and must still take the angles just under a full turn.
        for (double turn : { angle, angle + twoPi, angle - twoPi })
            if (begin < turn && turn <= end)
                return j;
        begin = end;
    }
    return -1;
}

int PieMenu::indexAt(const QPoint& pos) const
{
    if (pos == centre())
        return -1;
    return indexAtAngle(angleAt(pos));
}

// Unlike indexAt(), this respects the distance: the inner edge already belongs to the ring, the
// outer edge still does, and anything farther out highlights nothing.
int PieMenu::highlightAt(const QPoint& pos) const
{
    const double distance = distanceFromCentre(pos);
    if (distance < m_innerRadius)
        return -1;
    if (distance <= m_outerRadius)
        return indexAt(pos);
    return -2;
}

// Moves are counted with or without a button, so the held state is tested too. The count restarts
// at each press and showing, and the seventh move makes the drag.
bool PieMenu::dragging() const
{
    return !s_noButtonHeld && m_motionCount > dragMotions;
}

void PieMenu::popup(const QPoint& globalPos)
{
    // A provisional value, taken while the widget may still be at its old place; showEvent() works
    // it out again from the pointer.
    m_highlighted = indexAt(mapFromGlobal(QCursor::pos()));
    // Cleared for each showing, or a choice made last time would keep hideEvent() from reporting a
    // cancel.
    m_activatedIndex = -1;
    m_subMenuOpen = false;
    const QSize size = sizeHint();
    int x = globalPos.x() - size.width() / 2;
    int y = globalPos.y() - size.height() / 2;
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // QRect::right() is the last column inside, so on a screen 1920 wide a menu of 201 pixels
        // goes no farther than x = 1718. At the left, a point at x = 10 would give -90 and is
        // moved to 0; the menu is then no longer centred on the point.
        const QRect bounds = screen->geometry();
        if (x < bounds.left())
            x = bounds.left();
        if (y < bounds.top())
            y = bounds.top();
        if (x + size.width() > bounds.right())
            x = bounds.right() - size.width();
        if (y + size.height() > bounds.bottom())
            y = bounds.bottom() - size.height();
    }
    resize(size);
    move(x, y);
    show();
}

void PieMenu::redraw()
{
    // Paints at once, whereas the update() used elsewhere in this class waits for the event loop.
    repaint();
}

void PieMenu::hoverAlert()
{
    trigger(dragging() ? Occasion::DragHover : Occasion::Hover);
}

// Returns this menu to the state of having no sub-menu. The next release is marked to be ignored
// because a sub-menu closes on the press, and the matching release can then arrive here.
void PieMenu::resetAfterSubMenu()
{
    m_highlighted = -2;
    m_shownSubMenu = -1;
    m_motionCount = 0;
    m_hoverTimer.stop();
    m_subMenuOpen = false;
    m_ignoreNextRelease = true;
}

void PieMenu::subMenuCanceled()
{
    resetAfterSubMenu();
    update();
}

// Passing activated() on before hiding lets a menu above this one close in the same way, level by
// level.
void PieMenu::subMenuSelected()
{
    emit activated();
    hideAndReport();
}

void PieMenu::allCanceled()
{
    // The reset comes before hide() so that hideEvent() finds no sub-menu left to close.
    resetAfterSubMenu();
    emit aboutToHide();
    hide();
    emit canceledAll();
    update();
}

void PieMenu::hideAndReport()
{
    emit aboutToHide();
    hide();
}

// Hiding runs the sub-menu's hideEvent() at once, which closes its own open sub-menu in turn. If
// nothing was chosen there, it also emits canceled(), and subMenuCanceled() then resets
// m_highlighted here. Callers that still need the highlighted index must copy it first.
void PieMenu::hideShownSubMenu()
{
    if (PieMenu* subMenu = subMenuAt(m_shownSubMenu)) {
        emit subMenu->aboutToHide();
        subMenu->hide();
    }
    m_shownSubMenu = -1;
    m_subMenuOpen = false;
    update();
}

void PieMenu::trigger(Occasion occasion)
{
    // The hover timer can run out after the menu has been hidden.
    if (!isVisible())
        return;
    m_hoverTimer.stop();
    const double distance = distanceFromCentre(m_lastPointerPos);
    const bool inside = distance < m_innerRadius;
    const bool beyond = distance > m_outerRadius;
    switch (occasion) {
    case Occasion::Press:
        if (inside) {
            // A press on the disc closes this level alone.
            hideAndReport();
        } else if (beyond) {
            // Sent before this menu hides, so the menus above, connected to canceledAll(), close
            // as well.
            emit canceledAll();
            hideAndReport();
        } else {
            act(false);
        }
        break;
    case Occasion::DragRelease:
        // There is no test for beyond: a drag released outside the ring still chooses the slice in
        // its direction.
        if (inside)
            hideShownSubMenu();
        else
            act(false);
        break;
    case Occasion::Keyboard:
        // The pointer's position plays no part for keys; only the highlighted index counts.
        act(false);
        break;
    case Occasion::Hover:
        if (inside || beyond)
            hideShownSubMenu();
        else
            act(true);
        break;
    case Occasion::DragHover:
        if (inside) {
            hideShownSubMenu();
            // The timer is single-shot, so it is started again for as long as a drag rests on the
            // disc.
            m_hoverTimer.start(hoverDelay);
        } else {
            act(true);
        }
        break;
    }
}

// Acts on the highlighted item; -1 and -2 find none and do nothing. Hovering opens sub-menus but
// never runs a command.
void PieMenu::act(bool hoverMode)
{
    // Copied because hideShownSubMenu() can reset m_highlighted.
    const int index = m_highlighted;
    PieMenuItem* item = itemAt(index);
    if (!item)
        return;
    if (item->type() != 1) {
        hideShownSubMenu();
        if (hoverMode)
            return;
        const QPointer<PieMenu> self(this);
        emit activated(index);
        if (auto* action = qobject_cast<PieMenuAction*>(item))
            emit action->activated();
        // The command may have deleted the menu.
        if (!self)
            return;
        // Set before activated() is emitted: a parent menu closes this one from within that
        // signal, and hideEvent() would otherwise report a cancel.
        m_activatedIndex = index;
        emit activated();
        hideAndReport();
        return;
    }
    // Already open. Going on would close the sub-menu and pop it up again, as repeated drag moves
    // over its slice would ask.
    if (index == m_shownSubMenu)
        return;
    hideShownSubMenu();
    emit activated(index);
    // Recorded after hideShownSubMenu(), which clears both fields.
    m_subMenuOpen = true;
    m_shownSubMenu = index;
    // The sub-menu opens over this one, centred on the same point.
    static_cast<PieMenu*>(item)->popup(mapToGlobal(centre()));
    update();
}

void PieMenu::mouseMoveEvent(QMouseEvent* event)
{
    // Mapped from global coordinates because a sub-menu forwards its events here, and their local
    // position is relative to the sub-menu.
    m_lastPointerPos = mapFromGlobal(event->globalPosition().toPoint());
    const double distance = distanceFromCentre(m_lastPointerPos);
    auto* parentMenu = qobject_cast<PieMenu*>(parentWidget());
    // Outside a sub-menu the pointer belongs to the menu below, which may pass the move on again.
    // A menu whose parent is not a pie menu handles outside moves itself.
    if (parentMenu && distance > m_outerRadius) {
        parentMenu->mouseMoveEvent(event);
        return;
    }
    ++m_motionCount;
    s_noButtonHeld = event->buttons() == Qt::NoButton;

    int highlight;
    // Beyond the ring the direction alone picks a slice, but only while a sub-menu is shown or a
    // button drag has passed six moves. Otherwise the pointer out there highlights nothing.
    if (distance >= m_innerRadius
        && (m_shownSubMenu != -1 || distance <= m_outerRadius || (!s_noButtonHeld && m_motionCount > dragMotions)))
        highlight = indexAt(m_lastPointerPos);
    else
        highlight = distance < m_innerRadius ? -1 : -2;
    // The timer restarts only when the highlight changes, so the delay runs from entering a slice
    // and small moves within it do not prolong it.
    if (highlight != m_highlighted) {
        m_highlighted = highlight;
        emit highlighted(highlight);
        update();
        m_hoverTimer.start(hoverDelay);
    }
    // Dragging out past the ring over a sub-menu's slice opens it without the delay. Later moves
    // there are harmless, as act() returns for a sub-menu already shown.
    if (subMenuAt(m_highlighted) && distance > m_outerRadius && dragging()) {
        m_hoverTimer.stop();
        trigger(Occasion::DragHover);
    }
}

void PieMenu::mousePressEvent(QMouseEvent* event)
{
    m_hoverTimer.stop();
    s_noButtonHeld = false;
    m_lastPointerPos = event->position().toPoint();
    // Taken from the direction alone; trigger() checks the distance separately.
    m_highlighted = indexAt(m_lastPointerPos);
    if (m_subMenuOpen && m_highlighted != m_shownSubMenu)
        hideShownSubMenu();
    // A click acts on its press.
    const QPointer<PieMenu> self(this);
    trigger(Occasion::Press);
    // The command may have deleted this menu. Otherwise the count starts afresh, so that only
    // moves after the press can make a drag.
    if (self)
        m_motionCount = 0;
}

void PieMenu::mouseReleaseEvent(QMouseEvent* event)
{
    m_hoverTimer.stop();
    // The mark is used up by one release. A real drag still goes on to be handled below, even when
    // the mark was set.
    if (m_ignoreNextRelease) {
        m_ignoreNextRelease = false;
        // The release of the click that closed a sub-menu.
        if (s_noButtonHeld || m_motionCount <= dragMotions) {
            s_noButtonHeld = true;
            return;
        }
    }
    m_lastPointerPos = event->position().toPoint();
    const QPointer<PieMenu> self(this);
    // A plain click has already acted on its press, so a release counts only at the end of a drag,
    // and not while a sub-menu is open.
    if (!m_subMenuOpen && dragging())
        trigger(Occasion::DragRelease);
    // Static, so it can be written even if the command deleted this menu; the member below needs
    // the guard.
    s_noButtonHeld = true;
    if (self)
        m_motionCount = 0;
}

bool PieMenu::focusNextPrevChild(bool)
{
    // Tab and Backtab move the highlight (keyPressEvent), not the focus.
    return false;
}

void PieMenu::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_items.size());
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        m_motionCount = 0;
        const QPointer<PieMenu> self(this);
        trigger(Occasion::Keyboard);
        if (!self)
            return;
        // Done after popup(), since showEvent() sets the highlight from the pointer. After a
        // command no sub-menu is shown and this is skipped.
        if (PieMenu* subMenu = subMenuAt(m_shownSubMenu)) {
            subMenu->m_highlighted = 0;
            subMenu->repaint();
        }
        return;
    }
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        // Closes this level only; a parent menu learns of it through the canceled() sent by
        // hideEvent().
        hideAndReport();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Without items there is nothing to step to.
        if (count == 0)
            return;
        // Indexes grow counter-clockwise, so stepping down moves clockwise: of four items, 0 goes
        // to 3.
        m_highlighted -= 1;
        if (m_highlighted < 0)
            m_highlighted += count;
        repaint();
        return;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (count == 0)
            return;
        // The opposite direction, counter-clockwise: of four items, 3 goes to 0.
        m_highlighted += 1;
        if (m_highlighted >= count)
            m_highlighted -= count;
        repaint();
        return;
    default:
        // Leaves the key to be offered to the parent widget.
        event->ignore();
        return;
    }
}

void PieMenu::showEvent(QShowEvent* event)
{
    // Emitted before the highlight is worked out, so items inserted by a directly connected slot
    // are taken into account.
    emit aboutToShow();
    if (!m_maskGenerated) {
        QBitmap mask(m_buffer.size());
        mask.fill(Qt::color0);
        generateMask(&mask);
        m_buffer.setMask(mask);
        setMask(mask);
        m_maskGenerated = true;
    }
    m_motionCount = 0;
    m_lastPointerPos = mapFromGlobal(QCursor::pos());
    m_highlighted = highlightAt(m_lastPointerPos);
    PieMenuItem::showEvent(event);
}

void PieMenu::hideEvent(QHideEvent* event)
{
    // Stays -1 unless a command of this menu ran during this showing.
    if (m_activatedIndex == -1)
        emit canceled();
    m_highlighted = -2;
    hideShownSubMenu();
    PieMenuItem::hideEvent(event);
}

void PieMenu::generateMask(QBitmap* mask)
{
    QPainter painter(mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    // The one-pixel pen adds a pixel to the width and height, hence the smaller rectangle.
    painter.drawEllipse(mask->rect().adjusted(0, 0, -1, -1));
}

void PieMenu::paintEvent(QPaintEvent*)
{
    const int count = int(m_items.size());
    const QPalette& colors = palette();
    // While a sub-menu is open this menu is painted darker, so that the sub-menu stands out.
    const auto dim = [this](const QColor& color) { return m_subMenuOpen ? color.darker(125) : color; };
    const auto role = [&colors, &dim](QPalette::ColorRole colorRole) { return dim(colors.color(colorRole)); };

    m_buffer.fill(Qt::transparent);
    QPainter painter(&m_buffer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect ring = m_buffer.rect().adjusted(0, 0, -1, -1);
    // The two centres differ by a pixel. For an outer radius of 100 the ring is 200 wide and its
    // centre rounds to 99, while the buffer's is 100. The disc is placed by the first, labels and
    // triangles by the second.
    const QPoint c = ring.center();
    const QPoint C = m_buffer.rect().center();

    // A single slice starts and ends at the same angle, so drawPie() would get a span of zero. The
    // whole square is filled instead, and the mask cuts it round.
    if (count < 2) {
        painter.fillRect(m_buffer.rect(), m_highlighted == 0 ? role(QPalette::Highlight) : role(QPalette::Window));
    } else {
        painter.setPen(role(QPalette::Mid));
        for (int k = 0; k < count; ++k) {
            const double start = itemStartAngle(k);
            double end = itemStartAngle(k + 1);
            if (start > end)
                end += twoPi;
            painter.setBrush(k == m_highlighted ? role(QPalette::Highlight) : role(QPalette::Window));
            painter.drawPie(ring, toSixteenths(start), toSixteenths(end - start));
        }
    }

    QRect disc(c.x() - m_innerRadius, c.y() - m_innerRadius, 2 * m_innerRadius + 1, 2 * m_innerRadius + 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_highlighted == -1 ? role(QPalette::Highlight) : role(QPalette::Window));
    painter.drawEllipse(disc);

    // Bevels: light upper left and dark lower right on the ring, the other
    // way round on the disc.
    QColor light = role(QPalette::Light);
    light.setAlpha(128);
    const QPen lightPen(light, 1.0);
    const QPen darkPen(role(QPalette::Dark), 1.0);
    // Arcs run counter-clockwise from 3 o'clock: a half turn from 45 degrees covers the upper
    // left, one from 225 the lower right.
    const int upperLeft = 45 * 16;
    const int lowerRight = 225 * 16;
    const int half = 180 * 16;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(lightPen);
    painter.drawArc(disc, lowerRight, half);
    painter.setPen(darkPen);
    painter.drawArc(disc, upperLeft, half);
    painter.setPen(lightPen);
    painter.drawArc(ring, upperLeft, half);
    painter.setPen(darkPen);
    painter.drawArc(ring, lowerRight, half);
    // With a radius of 0 the disc is a single pixel and cannot shrink. The second pass strengthens
    // the half-transparent light line to about three quarters opacity.
    if (m_innerRadius > 0) {
        disc.adjust(1, 1, -1, -1);
        for (int i = 0; i < 2; ++i) {
            painter.setPen(darkPen);
            painter.drawArc(disc, lowerRight, half);
            painter.setPen(lightPen);
            painter.drawArc(disc, upperLeft, half);
        }
    }

    // The cancel mark: a cross over the middle third of the disc.
    const QPoint middle = disc.center();
    // For an inner radius of 20 the disc now spans 80 to 118 around 99, and the cross runs from 93
    // to 105.
    const int left = middle.x() + (disc.left() - middle.x()) / 3;
    const int right = middle.x() + (disc.right() - middle.x()) / 3;
    const int top = middle.y() + (disc.top() - middle.y()) / 3;
    const int bottom = middle.y() + (disc.bottom() - middle.y()) / 3;
    painter.setPen(QPen(m_highlighted == -1 ? role(QPalette::HighlightedText) : role(QPalette::Text), 2.0));
    painter.drawLine(left, top, right, bottom);
    painter.drawLine(right, top, left, bottom);

    // Sub-menus are marked with a triangle pointing outwards.
    for (int k = 0; k < count; ++k) {
        const PieMenuItem* item = itemAt(k);
        if (!item || item->type() != 1)
            continue;
        double direction = itemMidAngle(k);
        // A lone item has no useful direction of its own, so its triangle points away from the
        // parent menu's centre, or to 3 o'clock without such a parent.
        if (count == 1) {
            direction = 0;
            if (const QWidget* parentMenu = qobject_cast<const PieMenu*>(parentWidget())) {
                const QPoint from = parentMenu->pos() + QPoint(parentMenu->width() / 2, parentMenu->height() / 2);
                const QPoint to = pos() + QPoint(width() / 2, height() / 2);
                direction = std::atan2(double(from.y() - to.y()), double(to.x() - from.x()));
            }
        }
        const auto corner = [&C, direction](double radius, double turn) {
            return C + QPoint(int(radius * std::cos(direction + turn)), int(-radius * std::sin(direction + turn)));
        };
        // For an outer radius of 100 the tip lies at 98 and the base at 94, a tenth of a radian to
        // either side.
        const QPolygon triangle({ corner(m_outerRadius - 2, 0), corner(m_outerRadius - 6, -0.1),
                                  corner(m_outerRadius - 6, 0.1) });
        const bool lit = k == m_highlighted;
        painter.setBrush(lit ? role(QPalette::HighlightedText) : role(QPalette::Text));
        painter.setPen(dim(lit ? meanColor(colors.color(QPalette::HighlightedText), colors.color(QPalette::Highlight))
                               : meanColor(colors.color(QPalette::Text), colors.color(QPalette::Window))));
        painter.drawPolygon(triangle, Qt::OddEvenFill);
    }

    // Icon and label of each item as one centred row, the icon first.
    const QFontMetrics metrics(painter.font());
    // Halfway across the ring: radii of 20 and 100 put the labels at 60.
    const double labelRadius = (m_outerRadius + m_innerRadius) / 2.0;
    for (int k = 0; k < count; ++k) {
        const PieMenuItem* item = itemAt(k);
        if (!item)
            continue;
        const double mid = itemMidAngle(k);
        const int dx = int(std::cos(mid) * labelRadius);
        const int dy = int(-std::sin(mid) * labelRadius);
        const QString text = item->text();
        const QRect textBox = text.isEmpty() ? QRect() : metrics.boundingRect(text);
        const int tw = textBox.width();
        const int th = textBox.height();
        QPixmap picture;
        if (!item->icon().isNull())
            picture = item->icon().pixmap(QSize(m_iconSize, m_iconSize), QIcon::Normal, QIcon::On);
        const int pw = picture.width();
        const int ph = picture.height();
        // A missing icon or text has width 0, so the same sum centres either alone. An icon of 32
        // and a text of 40 start 36 pixels left of the middle.
        const int rowLeft = C.x() + dx - (pw + tw) / 2;
        if (!picture.isNull()) {
            if (m_subMenuOpen)
                picture.setMask(checkerboard(picture.size()));
            painter.drawPixmap(QRect(rowLeft, C.y() + dy - ph / 2, pw, ph), picture);
        }
        // Given a point, drawText() puts the baseline there, so the lower edge of the centred text
        // box is passed.
        if (!text.isEmpty()) {
            painter.setPen(k == m_highlighted ? role(QPalette::HighlightedText) : role(QPalette::Text));
            // Plain text: a title from a document never becomes markup here.
            painter.drawText(QPoint(rowLeft + pw, C.y() + dy - th / 2 + th), text);
        }
    }
    painter.end();

    QPainter(this).drawPixmap(0, 0, m_buffer);
}

} // namespace Orbel::UIUtil
