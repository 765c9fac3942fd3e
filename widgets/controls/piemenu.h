#pragma once

#include "widgets/controls/piemenuitem.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QAction;
class QBitmap;

namespace Orbel::UIUtil {

// A circular pop-up menu: its items lie as equal slices of a ring around a
// central disc that cancels. It is worked by clicking, by pressing and
// dragging out (also beyond the ring), by resting the pointer (sub-menus
// open after 250 ms) and by the keyboard. The menu owns its items and
// sub-menus; hiding does not delete it. Item texts are drawn as plain text.
class PieMenu : public PieMenuItem
{
    Q_OBJECT
    Q_PROPERTY(int innerRadius READ innerRadius WRITE setInnerRadius)
    Q_PROPERTY(int outerRadius READ outerRadius WRITE setOuterRadius)

public:
    PieMenu(const QIcon& icon, QWidget* parent, const char* name, int innerRadius, int outerRadius);
    PieMenu(const QString& text, QWidget* parent, const char* name, int innerRadius, int outerRadius);
    ~PieMenu() override;

    int type() const override;

    // An index that is negative or past the end appends.
    void insertItem(const QIcon& icon, QObject* receiver, const char* member, int index);
    void insertItem(const QString& text, QObject* receiver, const char* member, int index);
    // The sub-menu takes this menu's icon size.
    void insertItem(PieMenu* subMenu, int index);
    // A null icon takes the action's; an icon without a size of iconSize()
    // is scaled to it from its largest size.
    void insertAction(QAction* action, const QIcon& icon, const QString& text, int index);
    // A negative index removes (and deletes) every item.
    virtual void removeItemAt(int index);
    int count() const { return int(m_items.size()); }
    PieMenuItem* itemAt(int index) const;

    // Shows the menu centred on the point, kept on the screen that holds the
    // point (the primary screen when none does).
    void popup(const QPoint& globalPos);

    int innerRadius() const { return m_innerRadius; }
    void setInnerRadius(int radius);
    int outerRadius() const { return m_outerRadius; }
    void setOuterRadius(int radius);
    // The edge length the menu asks of item icons.
    int iconSize() const { return m_iconSize; }

    QSize sizeHint() const override;
    // The slice at the point's angle, whatever its distance; -1 for none
    // (no items, or the exact centre).
    virtual int indexAt(const QPoint& pos) const;
    // The slice of an angle in radians, counter-clockwise from 3 o'clock; an
    // angle on a boundary belongs to the slice that ends there.
    int indexAtAngle(double angle) const;
    // -2 nothing, -1 the centre disc, 0 and up an item.
    int highlightedIndex() const { return m_highlighted; }
    int shownSubMenuIndex() const { return m_shownSubMenu; }
    bool isSubMenuOpen() const { return m_subMenuOpen; }

public slots:
    void hoverAlert();
    void subMenuCanceled();
    void subMenuSelected();
    void allCanceled();
    virtual void redraw();

signals:
    void activated();
    void activated(int index);
    void highlighted(int index);
    void canceled();
    void canceledAll();
    void aboutToShow();
    void aboutToHide();

protected:
    virtual void generateMask(QBitmap* mask);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Occasion { Press, DragRelease, Keyboard, Hover, DragHover };

    void init(const char* name);
    void insertEntry(PieMenuItem* item, int index);
    PieMenu* subMenuAt(int index) const;
    QPoint centre() const;
    double distanceFromCentre(const QPoint& pos) const;
    double angleAt(const QPoint& pos) const;
    double itemStartAngle(int index) const;
    double itemMidAngle(int index) const;
    int highlightAt(const QPoint& pos) const;
    bool dragging() const;
    void trigger(Occasion occasion);
    void act(bool hoverMode);
    void hideShownSubMenu();
    void hideAndReport();
    void resetAfterSubMenu();

    QPixmap m_buffer;
    QList<QPointer<PieMenuItem>> m_items;
    int m_motionCount = 0;
    QTimer m_hoverTimer;
    QPoint m_lastPointerPos;
    int m_innerRadius;
    int m_outerRadius;
    int m_highlighted = -2;
    int m_shownSubMenu = -1;
    bool m_subMenuOpen = false;
    bool m_ignoreNextRelease = false;
    int m_activatedIndex = -1;
    bool m_maskGenerated = false;
    int m_iconSize = 32;

    // Shared by every pie menu, so that a sub-menu opened during a drag
    // continues the drag.
    static bool s_noButtonHeld;
};

} // namespace Orbel::UIUtil
