#pragma once

#include <QAction>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

class QRect;
class QSize;

namespace Orbel::UIUtil {

// One key tip: a small dark label with the letters that fire a control of a
// window while key tips are shown. It carries what the window needs to place
// the tip and to fire its control. The rules for placing a tip, for its
// anchor at a menu entry or a status-bar button and for a text's access key
// live here, once, for every window.
class KeyTip : public QFrame
{
    Q_OBJECT

public:
    // How a tip lies against its anchor: flags, 0 puts the top-left corner
    // at the anchor. Centring wins over the edge flag of the same direction.
    enum AlignmentFlag {
        CenterHorizontally = 1,
        RightEdgeAtAnchor = 2,
        CenterVertically = 4,
        BottomEdgeAtAnchor = 8,
    };

    // The parent becomes the owner. The item is the entry of an item view or
    // list that the tip clicks, null otherwise.
    KeyTip(QWidget* parent, QObject* target, const QString& label, const QPoint& anchor, int alignment,
           bool enabled, QAction* action, bool directClick, QObject* item);
    ~KeyTip() override;

    QString keys() const { return m_keys; }
    void setKeys(const QString& keys);
    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    QString presetKeys() const { return m_presetKeys; }
    void setPresetKeys(const QString& keys) { m_presetKeys = keys; }
    QObject* target() const { return m_target; }
    QAction* action() const { return m_action; }
    QWidget* owner() const { return m_owner; }
    QObject* item() const { return m_item; }
    QPoint anchor() const { return m_anchor; }
    bool targetEnabled() const { return m_targetEnabled; }
    bool usable() const { return m_usable; }
    void setUsable(bool usable) { m_usable = usable; }
    bool directClick() const { return m_directClick; }
    int alignment() const { return m_alignment; }
    bool keysAssigned() const { return m_keysAssigned; }
    void setKeysAssigned(bool assigned) { m_keysAssigned = assigned; }

    // Sizes the tip to its keys (width + 6, at least 16; height + 2, at
    // least 15) and moves it to its anchor as its alignment says. The
    // window shows it afterwards.
    void placeAtAnchor();

    // The top-left corner of a tip of that size at the anchor.
    static QPoint topLeftAt(const QPoint& anchor, const QSize& size, int alignment);

    // Anchors the windows use: a menu entry or a tool button inside a menu
    // (alignment MenuEntryAlignment), a status-bar button
    // (StatusBarButtonAlignment). Rectangles in global coordinates.
    static QPoint menuEntryAnchor(const QRect& entry);
    static QPoint statusBarButtonAnchor(const QRect& button);
    static constexpr int MenuEntryAlignment = 0;
    static constexpr int StatusBarButtonAlignment = CenterHorizontally | BottomEdgeAtAnchor;

    // The upper-cased character after the first single "&" of the text
    // ("&&" is a literal ampersand); empty when there is none.
    static QString accessKey(const QString& text);

    // Gives every tip without keys its keys, the same way in every window:
    // first its own (preset keys, else its access key, else the first
    // character of its upper-cased label; a tip without a label is closed,
    // deleted later and taken off the list), then a second character for
    // each tip whose first one others share (the first letter of a later
    // word, else the first unused letter of the label, else an unused digit
    // or letter), so that every tip can be reached.
    static void assignKeys(QList<QPointer<KeyTip>>& tips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_keys;
    QString m_label;
    QString m_presetKeys;
    QPointer<QObject> m_target;
    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner;
    QPointer<QObject> m_item;
    QPoint m_anchor;
    bool m_targetEnabled;
    bool m_usable = false;
    bool m_directClick;
    int m_alignment;
    bool m_keysAssigned = false;
};

} // namespace Orbel::UIUtil
