#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace Orbel::OrbelBase {

// What the managers of one window offer to the ribbon: every action, menu
// and widget the ribbon may show, registered under its name followed by its
// group ("showfindtoolbar" + "findman"). The ribbon finds them by that key
// and kind without knowing the manager that made them. An object is
// forgotten as soon as it is destroyed. The first registration of a key
// wins.
class UIWidgetRegistry : public QObject
{
    Q_OBJECT

public:
    // The kinds the registry hands out; 0 is the answer for an unknown key.
    enum Kind {
        None = 0,
        Menu = 3,
        ToolBar = 4,
        ComboBox = 5,
        FontComboBox = 6,
        SpinBox = 7,
        PlainWidget = 8,
        PlainAction = 9,
        ColorAction = 10,
        HighlighterPenButton = 14,
        CheckableAction = 16,
        TextColorAction = 17,
        SpellMenuButton = 18,
        ListStyleButton = 19,
        IdeaStatusSelector = 20,
        MenuButton = 21,
    };

    struct Record
    {
        int kind = None;
        QPointer<QObject> object;
        QString group;
        QString name;
        QString text;
        QString toolTip;
        QString whatsThis;
        QKeySequence shortcut;
        // Only ids of 0 and above, in the order given.
        QList<int> requiredFeatures;
    };

    explicit UIWidgetRegistry(QObject* parent = nullptr);
    ~UIWidgetRegistry() override;

    // The core of every register operation; nothing for a null object or a
    // key already taken. A feature id below 0 means none.
    void registerWidget(int kind, QObject* object, const QString& group, const QString& name, const QString& text,
                        const QString& toolTip, const QString& whatsThis, const QKeySequence& shortcut,
                        int feature1 = -1, int feature2 = -1, int feature3 = -1);

    void registerMenu(QMenu* menu, const QString& group, const QString& name, int keyCode = 0, int feature1 = -1,
                      int feature2 = -1);
    void registerToolBar(QWidget* toolBar, const QString& group, const QString& name, const QString& text,
                         int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerComboBox(QWidget* comboBox, const QString& group, const QString& name, const QString& text,
                          int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerFontComboBox(QWidget* comboBox, const QString& group, const QString& name, const QString& text,
                              int feature1 = -1, int feature2 = -1, int feature3 = -1);
    // The text is the spin box's current text.
    void registerSpinBox(QWidget* spinBox, const QString& group, const QString& name, int feature1 = -1,
                         int feature2 = -1, int feature3 = -1);
    // The text is the widget's "text" property.
    void registerPlainWidget(QWidget* widget, const QString& group, const QString& name, int feature1 = -1,
                             int feature2 = -1, int feature3 = -1);
    void registerAction(QAction* action, const QString& group, const QString& name, int feature1 = -1,
                        int feature2 = -1, int feature3 = -1);
    void registerColorAction(QAction* action, const QString& group, const QString& name, int feature1 = -1,
                             int feature2 = -1, int feature3 = -1);
    void registerCheckableAction(QAction* action, const QString& group, const QString& name, int feature1 = -1,
                                 int feature2 = -1, int feature3 = -1);
    void registerTextColorAction(QAction* action, const QString& group, const QString& name, int feature1 = -1,
                                 int feature2 = -1, int feature3 = -1);
    void registerHighlighterPenButton(QWidget* button, const QString& group, const QString& name,
                                      const QString& text, int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerSpellMenuButton(QWidget* button, const QString& group, const QString& name, const QString& text,
                                 int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerListStyleButton(QWidget* button, const QString& group, const QString& name, const QString& text,
                                 int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerIdeaStatusSelector(QWidget* button, const QString& group, const QString& name,
                                    const QString& text, int feature1 = -1, int feature2 = -1, int feature3 = -1);
    void registerMenuButton(QWidget* button, const QString& group, const QString& name, const QString& text,
                            int feature1 = -1, int feature2 = -1, int feature3 = -1);

    // A widget made only when it is first asked for (widgetByKey,
    // recordByKey), since making widgets costs far more than actions and a
    // window may never show them. The kind, text and tool tip are told now.
    // The maker runs once; the key goes when it gives nothing, or when the
    // owner is destroyed while the widget is still waiting.
    using WidgetMaker = std::function<QObject*()>;
    void registerDeferredWidget(int kind, QObject* owner, WidgetMaker make, const QString& group,
                                const QString& name, const QString& text, const QString& toolTip,
                                int feature1 = -1, int feature2 = -1, int feature3 = -1);
    // Whether the key's widget waits to be made.
    bool isDeferred(const QString& key) const;

    // None for an unknown key or an object that is gone. Makes a deferred
    // widget.
    QObject* widgetByKey(const QString& key) const;
    // 0 for an unknown key.
    int kindByKey(const QString& key) const;
    // The whole record; none for an unknown key. Makes a deferred widget.
    const Record* recordByKey(const QString& key) const;
    int count() const { return static_cast<int>(m_byKey.size()); }

public slots:
    void onUIWidgetDestroyed(QObject* object);

private:
    void registerButton(int kind, QWidget* button, const QString& group, const QString& name, const QString& text,
                        int feature1, int feature2, int feature3);
    void registerPlainAction(int kind, QAction* action, const QString& group, const QString& name, int feature1,
                             int feature2, int feature3);

    struct Entry
    {
        QString key;
        Record record;
        // Set while the widget waits to be made.
        WidgetMaker make;
        QObject* owner = nullptr;
    };
    std::shared_ptr<Entry> addEntry(int kind, QObject* object, const QString& group, const QString& name,
                                    const QString& text, const QString& toolTip, const QString& whatsThis,
                                    const QKeySequence& shortcut, int feature1, int feature2, int feature3);
    void watch(QObject* object, const std::shared_ptr<Entry>& entry);
    // The entry's object, made first when it waits.
    QObject* objectOf(const std::shared_ptr<Entry>& entry);

    QHash<QString, std::shared_ptr<Entry>> m_byKey;
    // The entries still waiting, by their owners.
    QMultiHash<QObject*, std::shared_ptr<Entry>> m_waitingByOwner;
    // The entry keeps its key, so a destroyed object's key goes without a
    // walk over the whole map.
    QHash<QObject*, std::shared_ptr<Entry>> m_byObject;
};

} // namespace Orbel::OrbelBase
