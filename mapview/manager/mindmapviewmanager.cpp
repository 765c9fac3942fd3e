/*
 * Turns static command tables into a window's mind map actions, menus and boxes, then relays their
 * use to the focused map view. The tables are indexed once, a builder makes and registers the rows
 * whose features are on, and spin and combo boxes wait until the registry first asks for one.
 * Focus changes choose the current view, whose signals, like those of the document style and the
 * locks, lead to a refresh of the command states. Many slots return at once while
 * m_updatingActions is set, so that writing a state does not run the command. Tearing down deletes
 * through the same table fields that building filled.
 */
#include "mapview/manager/mindmapviewmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "core/global/enums.h"
#include "core/options/optionssettingscontainer.h"
#include "docmanager/documentmanager.h"
#include "mapview/manager/commandicons.h"
#include "mapview/manager/mindmapviewmanager_rows.h"
#include "mapview/settings/mmviewoptionsdialog.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/icondatabase.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideatypepixmap.h"
#include "model/programoptions.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "widgets/actions/action.h"
#include "widgets/actions/actionicons.h"
#include "widgets/actions/animatedaction.h"
#include "widgets/actions/coloraction.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/piemenu.h"
#include "widgets/dialogs/filltextoutlinecolorpalettedialogimpl.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/mainwindow.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace Orbel::MMView {

namespace {

// A dynamic_cast rather than a qobject_cast, so the target need not be a QObject class itself. It
// gives null for null and for objects that are no map view, which the callers use as their test.
MindmapView* asMindmapView(QObject* object)
{
    return dynamic_cast<MindmapView*>(object);
}

// Each step may be missing, and the chain then ends in null. Callers therefore treat a document
// without settings like one without a style.
Document::IdeaMapStyle* styleOf(DocLib::Doc* document)
{
    Document::DocumentObj* documentObj = Document::DocumentObj::toDocumentObj(document);
    Document::DocumentSettings* settings = documentObj ? documentObj->documentSettings() : nullptr;
    return settings ? settings->ideaMapStyle() : nullptr;
}

// The context is fixed to the manager's class name, so texts from the tables are looked up beside
// those the class passes to tr(). The disambiguation is part of the lookup: a title asked for
// without its "AT" would miss its translation.
QString translate(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("Orbel::MMView::MindmapViewManager", text, disambiguation);
}

using namespace CommandTable;

const QString mapGroup = QStringLiteral("mindmapview");

// A null group in a row stands for the map's own group.
QString groupOf(const char* group)
{
    return group ? QString::fromLatin1(group) : mapGroup;
}

// Key and group are joined without a separator, so key "x" with a null group becomes
// "xmindmapview". Rows and the gatherings that name them both go through here, which is what makes
// the lookups meet.
QString keyOf(const char* key, const char* group)
{
    return QString::fromLatin1(key) + groupOf(group);
}

// A built-in picture, copied out of the database once for every window's
// command set.
QPixmap builtInPicture(const QString& name)
{
    return OrbelWidgets::drawnOnce(QStringLiteral("built-in ") + name,
                                   [&name] { return IconDB::PixmapDatabaseImpl::Instance()->pixmap(name); });
}

// Gives -1 past the end, so a short list can fill a fixed number of parameters: {7} yields 7, -1,
// -1 for the indexes 0, 1, 2.
int featureAt(std::initializer_list<int> features, std::size_t index)
{
    return index < features.size() ? features.begin()[index] : -1;
}

// The tables with their gatherings resolved to rows, made once: which rows
// each head gathers, and the rows each gathering holds.
struct CommandIndex
{
    // Filled before any address is taken and left alone afterwards, because the hashes below use
    // the addresses of rows and gatherings as keys. Adding a table later could move them and break
    // every lookup.
    std::vector<Table> tables;
    // A head with several gatherings has the rows of all of them here, one after the other.
    QHash<const Row*, QList<const Row*>> headed;
    // A gathering without a head, or whose head matches no row, has no entry, and a lookup then
    // gives null.
    QHash<const Gathering*, const Row*> heads;
    QHash<const Gathering*, QList<const Row*>> entries;
    // Each row's place in the tables, for a builder's memos.
    QHash<const Row*, int> ordinal;
};

// Built on the first call and shared by all windows. Returning the finished index keeps the row
// addresses valid, since moving a vector leaves its elements where they are.
const CommandIndex& commandIndex()
{
    static const CommandIndex index = [] {
        CommandIndex made;
        made.tables = {displayTable(), selectionTable(), linkStyleTable(), coloursTable(), modesTable(),
                       layoutsTable()};
        // All rows are entered before any gathering is resolved, so a gathering may name a row of
        // a later table.
        QHash<QString, const Row*> byKey;
        for (const Table& table : made.tables) {
            for (const Row& row : table.rows) {
                byKey.insert(keyOf(row.key, row.group), &row);
                // The size is read before the row goes in, so the places run 0, 1, 2 and on
                // through all tables without a gap. The builder sizes its memos by the final
                // count.
                made.ordinal.insert(&row, int(made.ordinal.size()));
            }
        }
        for (const Table& table : made.tables) {
            for (const Gathering& gathering : table.gatherings) {
                // The reference stays valid through this turn because only the other hashes are
                // changed until it ends.
                QList<const Row*>& entries = made.entries[&gathering];
                for (const char* entry : gathering.entries) {
                    // Entries are looked up with a null group, so a gathering can hold rows of the
                    // map's own group only; its head may belong to another. A key that matches no
                    // row is dropped silently.
                    if (const Row* row = byKey.value(keyOf(entry, nullptr)))
                        entries.append(row);
                }
                const Row* head = gathering.head ? byKey.value(keyOf(gathering.head, gathering.headGroup)) : nullptr;
                if (head) {
                    made.heads.insert(&gathering, head);
                    made.headed[head].append(entries);
                }
            }
        }
        return made;
    }();
    return index;
}

class WaitingWidgets;

// Builds the rows of the tables in order: every row whose features are on
// and whose connection is filled, and every head or group that gathers at
// least one such row.
class CommandBuilder
{
    // The waiting widgets are made through the private makeObject and registeredObject, so they
    // are configured just like the rest.
    friend class WaitingWidgets;

public:
    // A null registry is allowed and changes the behaviour: rows are then neither put off nor
    // registered, but made at once. WaitingWidgets relies on that.
    CommandBuilder(MindmapViewManager* manager, MindmapViewManagerUI* ui, OrbelBase::UIWidgetRegistry* registry,
                   int iconSize)
        : m_manager(manager)
        , m_ui(ui)
        , m_registry(registry)
        , m_iconSize(iconSize)
        , m_index(commandIndex())
        , m_wouldMake(std::size_t(m_index.ordinal.size()), Unknown)
        , m_made(std::size_t(m_index.ordinal.size()), nullptr)
    {
        // Both notes are translated once per builder and put in place of the %1 of the tool tips
        // that ask for them.
        m_linkNote = translate("<p>This applies to the currently selected links or if no links selected will change "
                               "the default for the first new top level link, further links will use the style given "
                               "by the first link.</p>");
        m_ideaNote = translate("Applies to selected ideas or if none selected changes the default for new ideas. "
                               "Automatic color requires 'By Chapter' or 'By Level' to be enabled.");
    }

    // Rows come before gatherings, because a gathering collects objects that have already been
    // made. It finds rows of this table and of those built earlier; a row of a later table would
    // be left out.
    void buildTable(std::size_t index)
    {
        const Table& table = m_index.tables[index];
        for (const Row& row : table.rows) {
            if (wouldMake(row))
                make(row);
        }
        for (const Gathering& gathering : table.gatherings)
            gather(gathering);
    }

    std::size_t tableCount() const { return m_index.tables.size(); }

private:
    // The row's own check must pass, every feature in build must be on, and at least one in
    // buildAnyOf, where an empty list counts as passed. With build {a, b} and buildAnyOf {c, d},
    // a, b and d on are enough, while a, c and d are not.
    static bool featuresOn(const Row& row)
    {
        if (row.available && !row.available())
            return false;
        for (int feature : row.build) {
            if (!FeatureMan::FeatureManager::isEnabled(feature))
                return false;
        }
        if (row.buildAnyOf.size() == 0)
            return true;
        for (int feature : row.buildAnyOf) {
            if (FeatureMan::FeatureManager::isEnabled(feature))
                return true;
        }
        return false;
    }

    // Decides without making anything, and remembers the answer by the row's place. A head without
    // a connection is wanted as soon as one of its entries is: with one entry switched off and
    // another on and connected, the answer is Yes. A head whose own features are off is refused
    // whatever it gathers.
    bool wouldMake(const Row& row)
    {
        qint8& known = m_wouldMake[std::size_t(m_index.ordinal.value(&row))];
        if (known != Unknown)
            return known == Yes;
        // A head gathering itself is not made by that alone.
        known = No;
        bool make = false;
        if (featuresOn(row)) {
            make = row.connection.filled();
            // Rows that gather nothing get an empty list here, so their own connection alone
            // decides. The walk stops asking once one entry is wanted.
            for (const Row* entry : m_index.headed.value(&row))
                make = make || wouldMake(*entry);
        }
        m_wouldMake[std::size_t(m_index.ordinal.value(&row))] = make ? Yes : No;
        return make;
    }

    // The first source that applies wins, and a source whose database does not exist falls through
    // to the later tests. A null icon at the end is a valid result: create then makes the action
    // with text only.
    QIcon iconOf(const Row& row) const
    {
        const Icon& icon = row.icon;
        // A layout picture can be asked for by the icon itself or come from the row's layout. The
        // second serves as a fallback, tried after the named pictures and before the drawn ones.
        const int layout = icon.source == Icon::Layout ? icon.value : row.layout;
        if (icon.source == Icon::Svg && IconDB::IconDatabase::hasInstance())
            return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(icon.name));
        if (icon.source == Icon::IdeaType)
            return QIcon(Document::IdeaNodeTypes::ideaTypePixmap(icon.value));
        if (icon.source == Icon::Pixmap && IconDB::PixmapDatabaseImpl::hasInstance())
            return QIcon(builtInPicture(QString::fromLatin1(icon.name)));
        if (layout >= 0 && IconDB::PixmapDatabaseImpl::hasInstance()) {
            const QString name = Global::Enums::subtreeLayoutIconName(layout);
            if (!name.isEmpty())
                return QIcon(builtInPicture(name));
        }
        if (icon.source == Icon::PenStyle)
            return QIcon(CommandIcons::penStyleIcon(icon.value));
        if (icon.source == Icon::LinkWidth)
            return QIcon(CommandIcons::linkWidthIcon(icon.value));
        if (icon.source == Icon::Arrow)
            return QIcon(CommandIcons::arrowStyleIcon(icon.value, icon.style));
        return {};
    }

    // Only the text colour action is handed the manager as its parent. The other objects are
    // deleted by destroyActions through the fields their rows name, so a row of another kind needs
    // such a field.
    QObject* create(const Row& row, const QString& text, const QIcon& icon)
    {
        switch (row.kind) {
        case Kind::Action:
        case Kind::CheckableAction:
            if (icon.isNull())
                return new OrbelWidgets::Action(text, nullptr);
            return new OrbelWidgets::Action(icon, text, nullptr);
        case Kind::ColorAction:
        case Kind::OutlineColorAction:
            return new OrbelWidgets::ColorAction(text, nullptr, 32, row.kind == Kind::OutlineColorAction);
        case Kind::TextColorAction:
            return new OrbelWidgets::TextColorAction(text, QKeySequence(), m_manager, "textcoloraction", 50);
        case Kind::AnimatedAction:
            return new OrbelWidgets::AnimatedAction(row.icon.name, text, QKeySequence(), nullptr, nullptr);
        case Kind::Menu:
            return new QMenu(text);
        case Kind::SpinBox:
            return new QSpinBox;
        case Kind::ComboBox:
            return new OrbelWidgets::ComboBox(text, m_iconSize, nullptr);
        }
        return nullptr;
    }

    // Layout rows take their help from the layout and ignore the row's own tool tip. For the
    // others a note fills the %1, so a row that asks for a note needs that marker in its text.
    QString toolTipOf(const Row& row) const
    {
        if (row.layout >= 0)
            return Global::Enums::subtreeLayoutHelpHtml(row.layout);
        if (!row.toolTip)
            return {};
        const QString toolTip = translate(row.toolTip);
        if (row.note == Note::Link)
            return toolTip.arg(m_linkNote);
        if (row.note == Note::Idea)
            return toolTip.arg(m_ideaNote);
        return toolTip;
    }

    void make(const Row& row)
    {
        // With a registry, boxes are only announced here and their fields stay null until first
        // use. Code that reads those fields has to cope with that.
        if (m_registry && waitsForUse(row)) {
            defer(row);
            return;
        }
        registerRow(row, makeObject(row));
    }

    // Made, configured, connected and recorded, not registered.
    QObject* makeObject(const Row& row)
    {
        // A layout names its own command; otherwise the row's text is used, and a row without one
        // gets an empty string.
        const QString text = row.layout >= 0 ? Global::Enums::subtreeLayoutMenuText(row.layout)
                                              : (row.text ? translate(row.text) : QString());
        QObject* object = create(row, text, iconOf(row));
        // At most one of these four is set, since the classes do not derive from one another. The
        // steps below test them instead of asking for the kind again.
        auto* action = qobject_cast<QAction*>(object);
        auto* menu = qobject_cast<QMenu*>(object);
        auto* spinBox = qobject_cast<QSpinBox*>(object);
        auto* comboBox = qobject_cast<OrbelWidgets::ComboBox*>(object);
        // The row names the member of the command set that holds its object. The rest of the
        // manager reaches the command through it, and destroyActions deletes through it.
        if (row.action)
            m_ui->*row.action = action;
        if (row.menu)
            m_ui->*row.menu = menu;
        if (row.spinBox)
            m_ui->*row.spinBox = spinBox;
        if (row.comboBox)
            m_ui->*row.comboBox = comboBox;
        if (row.objectName)
            object->setObjectName(QString::fromLatin1(row.objectName));
        // The registry holds the inner box: it carries the name as well.
        if (comboBox && comboBox->comboBox() && row.objectName)
            comboBox->comboBox()->setObjectName(QString::fromLatin1(row.objectName));
        if (action && row.kind == Kind::CheckableAction)
            action->setCheckable(true);
        const QString toolTip = toolTipOf(row);
        if (!toolTip.isEmpty()) {
            // Menus, spin boxes and combo boxes are widgets, not actions, and take their tool tip
            // in the second branch.
            if (action)
                action->setToolTip(toolTip);
            else if (auto* widget = qobject_cast<QWidget*>(object))
                widget->setToolTip(toolTip);
        }
        if (auto* command = qobject_cast<OrbelWidgets::Action*>(object)) {
            if (row.title)
                command->setTitle(translate(row.title, "AT"));
            if (row.description)
                command->setDescription(translate(row.description, "AD"));
        }
        if (spinBox) {
            // Spin boxes sit in the ribbon; the keys stay with the map.
            spinBox->setFocusPolicy(Qt::NoFocus);
            // A new spin box holds 0, and setRange moves that to the nearest bound: a range of 1
            // to 10 makes it 1.
            spinBox->setRange(row.range.minimum, row.range.maximum);
            spinBox->setSingleStep(row.range.step);
        }
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            if (row.accessibleName)
                widget->setAccessibleName(translate(row.accessibleName, "AT"));
            if (row.accessibleDescription)
                widget->setAccessibleDescription(translate(row.accessibleDescription, "AD"));
        }
        // Connected after the range is set, so the step from 0 to a lower bound above it does not
        // reach the manager as a change by the user.
        connectRow(row, object);
        // Animated modes are made checkable once connected.
        if (action && row.kind == Kind::AnimatedAction)
            action->setCheckable(true);
        // Recorded for the gatherings, which look objects up by the row's place. A row that was
        // put off stays null there.
        m_made[std::size_t(m_index.ordinal.value(&row))] = object;
        return object;
    }

    // The registered object of a row: a combo box row registers its inner
    // box.
    static QObject* registeredObject(const Row& row, QObject* object)
    {
        if (row.kind != Kind::ComboBox)
            return object;
        auto* comboBox = qobject_cast<OrbelWidgets::ComboBox*>(object);
        return comboBox ? comboBox->comboBox() : nullptr;
    }

    // Widgets cost far more to make than actions, and a window may never
    // show the ribbon page that holds them.
    static bool waitsForUse(const Row& row) { return row.kind == Kind::SpinBox || row.kind == Kind::ComboBox; }

    void defer(const Row& row);

    // The signal kind also selects which member holds the slot: plain, withBool or withInt. The
    // casts leave a row unconnected when its object has no such signal.
    void connectRow(const Row& row, QObject* object)
    {
        const Connection& connection = row.connection;
        auto* action = qobject_cast<QAction*>(object);
        switch (connection.signal) {
        case Connection::None:
            break;
        case Connection::Triggered:
            if (action)
                QObject::connect(action, &QAction::triggered, m_manager, connection.plain);
            break;
        case Connection::TriggeredChecked:
            // Triggered comes from the user or from trigger(), not from setChecked, so writing the
            // checked state does not run these slots.
            if (action)
                QObject::connect(action, &QAction::triggered, m_manager, connection.withBool);
            break;
        case Connection::Toggled:
            // Toggled is sent for every change of the checked state, including one made by
            // setChecked. Slots connected here therefore need a guard of their own while the
            // states are being written.
            if (action)
                QObject::connect(action, &QAction::toggled, m_manager, connection.withBool);
            break;
        case Connection::ValueChanged:
            if (auto* spinBox = qobject_cast<QSpinBox*>(object))
                QObject::connect(spinBox, &QSpinBox::valueChanged, m_manager, connection.withInt);
            break;
        case Connection::Activated:
            // Activated is sent when the user picks an item, even the current one, but not when
            // the index is set by code. It comes from the inner box, not from the wrapper.
            if (auto* comboBox = qobject_cast<OrbelWidgets::ComboBox*>(object))
                QObject::connect(comboBox->comboBox(), &QComboBox::activated, m_manager, connection.withInt);
            break;
        }
        OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
        OptionsUI::OptionsSignaller* signaller = options ? options->signaller() : nullptr;
        // An option steers actions only; a menu or box row with an option effect is left as it is.
        if (!action || !signaller || row.option.effect == Option::None)
            return;
        if (row.option.effect == Option::Visible)
            QObject::connect(signaller, row.option.signal, action, &QAction::setVisible);
        else
            QObject::connect(signaller, row.option.signal, action, &QAction::setEnabled);
    }

    // The registration features go to the registry with the key and do not decide whether the row
    // is made; that is done by build and buildAnyOf.
    void registerRow(const Row& row, QObject* object)
    {
        if (!m_registry)
            return;
        const QString group = groupOf(row.group);
        const QString key = QString::fromLatin1(row.key);
        const int f1 = featureAt(row.registration, 0);
        const int f2 = featureAt(row.registration, 1);
        const int f3 = featureAt(row.registration, 2);
        switch (row.kind) {
        case Kind::Action:
        case Kind::CheckableAction:
        case Kind::AnimatedAction:
            m_registry->registerAction(qobject_cast<QAction*>(object), group, key, f1, f2, f3);
            break;
        case Kind::ColorAction:
        case Kind::OutlineColorAction:
            m_registry->registerColorAction(qobject_cast<QAction*>(object), group, key, f1, f2, f3);
            break;
        case Kind::TextColorAction:
            m_registry->registerTextColorAction(qobject_cast<QAction*>(object), group, key, f1, f2, f3);
            break;
        case Kind::Menu:
            // The menu call takes two features, so a third one in a menu's row has no effect.
            m_registry->registerMenu(qobject_cast<QMenu*>(object), group, key, 0, f1, f2);
            break;
        case Kind::SpinBox:
            m_registry->registerSpinBox(qobject_cast<QWidget*>(object), group, key, f1, f2, f3);
            break;
        case Kind::ComboBox:
            if (auto* comboBox = qobject_cast<OrbelWidgets::ComboBox*>(object))
                m_registry->registerComboBox(comboBox->comboBox(), group, key,
                                             row.registryText ? translate(row.registryText) : QString(), f1, f2, f3);
            break;
        }
    }

    // Rows that were not made, and rows that are menus or boxes, are skipped, so the list may be
    // shorter than the gathering or empty.
    QList<QAction*> madeActions(const QList<const Row*>& rows) const
    {
        QList<QAction*> actions;
        for (const Row* row : rows) {
            if (auto* action = qobject_cast<QAction*>(madeObject(row)))
                actions.append(action);
        }
        return actions;
    }

    void gather(const Gathering& gathering)
    {
        const QList<QAction*> entries = madeActions(m_index.entries.value(&gathering));
        switch (gathering.form) {
        // Nothing to build: this form counts through the index, where its entries cause the head
        // to be made.
        case Gathering::HeadOf:
            break;
        case Gathering::MenuOf:
            // A gathering without a head, or whose head was not made, gives null here and gets no
            // menu.
            if (auto* head = qobject_cast<QAction*>(madeObject(m_index.heads.value(&gathering)))) {
                auto* menu = new QMenu(head->text());
                menu->addActions(entries);
                head->setMenu(menu);
                // QAction::setMenu does not take ownership and the menu has no parent, so it is
                // kept here for destroyActions to delete.
                m_ui->commandMenus.append(menu);
            }
            break;
        case Gathering::ExclusiveGroup:
        case Gathering::OptionalGroup:
            // When none of the entries was made there is no group either, and the field stays
            // null.
            if (!entries.isEmpty()) {
                auto* group = new QActionGroup(m_manager);
                // Exclusive keeps the checked action checked when it is clicked again, while
                // ExclusiveOptional lets that click clear it, so that none is checked.
                group->setExclusionPolicy(gathering.form == Gathering::ExclusiveGroup
                                              ? QActionGroup::ExclusionPolicy::Exclusive
                                              : QActionGroup::ExclusionPolicy::ExclusiveOptional);
                for (QAction* action : entries)
                    action->setActionGroup(group);
                m_ui->*gathering.actionGroup = group;
            }
            break;
        }
    }

    MindmapViewManager* m_manager;
    MindmapViewManagerUI* m_ui;
    OrbelBase::UIWidgetRegistry* m_registry;
    int m_iconSize;
    const CommandIndex& m_index;
    QString m_linkNote;
    QString m_ideaNote;
    QObject* madeObject(const Row* row) const
    {
        // A null row is allowed, because a gathering may have no head.
        return row ? m_made[std::size_t(m_index.ordinal.value(row))] : nullptr;
    }

    // By the rows' places in the tables.
    enum : qint8 { Unknown = -1, No = 0, Yes = 1 };
    std::vector<qint8> m_wouldMake;
    std::vector<QObject*> m_made;
};

// The rows of one command set whose widgets wait for their first use: the
// first ask for any of them makes them all (they share the map page), and
// they take the focused map's states at once.
class WaitingWidgets : public QObject
{
public:
    WaitingWidgets(MindmapViewManager* manager, MindmapViewManagerUI* ui, int iconSize)
        : m_manager(manager)
        , m_ui(ui)
        , m_iconSize(iconSize)
    {
    }

    void add(const Row* row) { m_rows.append(row); }

    // Called by the registry for one row, but makes all of them. Later calls only look up what was
    // made, and give null for a widget that has been deleted since.
    QObject* objectFor(const Row* row)
    {
        if (!m_madeAll) {
            // Set before anything is made, so a request that comes in meanwhile gets what is there
            // so far instead of starting a second round.
            m_madeAll = true;
            if (!m_manager)
                return nullptr;
            // Built without a registry, which makes the rows at once and does not register them.
            // With one they would be put off again. The registry gets its widget as the return
            // value instead.
            CommandBuilder builder(m_manager, m_ui, nullptr, m_iconSize);
            for (const Row* waiting : std::as_const(m_rows))
                m_made.insert(waiting, CommandBuilder::registeredObject(*waiting, builder.makeObject(*waiting)));
            // The age unit box exists only from here on; the call in buildCommands found its field
            // empty and did nothing.
            m_manager->fillAgeUnitComboBox();
            // Made after a map took the focus, they show its values; before
            // that they start as the other commands did.
            if (m_manager->currentMindmapView())
                m_manager->doUpdateButtons();
        }
        return m_made.value(row).data();
    }

private:
    QPointer<MindmapViewManager> m_manager;
    // Lives as long as the manager, which destroys this object first.
    MindmapViewManagerUI* m_ui;
    int m_iconSize;
    QList<const Row*> m_rows;
    // Guarded pointers, because destroyActions or the ribbon may delete a widget while this object
    // still knows its row.
    QHash<const Row*, QPointer<QObject>> m_made;
    bool m_madeAll = false;
};

// Tells the registry of a box without making it. The first such row creates the one WaitingWidgets
// of the command set, and later rows join it.
void CommandBuilder::defer(const Row& row)
{
    // The static_cast holds because this function alone fills the field in this code.
    auto* waiting = static_cast<WaitingWidgets*>(m_ui->waitingWidgets.data());
    if (!waiting) {
        waiting = new WaitingWidgets(m_manager, m_ui, m_iconSize);
        m_ui->waitingWidgets = waiting;
    }
    waiting->add(&row);
    // The callback checks the guard, so a request after destroyActions gets null rather than
    // reaching a deleted object. The row pointer needs no guard, as the tables last as long as the
    // program.
    const QPointer<WaitingWidgets> guard(waiting);
    const Row* wanted = &row;
    // What the widget would tell the registry once made: a spin box its
    // value's text (its range holds the value 0 to a bound), a combo box the
    // row's text.
    QString text;
    int kind = OrbelBase::UIWidgetRegistry::ComboBox;
    if (row.kind == Kind::SpinBox) {
        kind = OrbelBase::UIWidgetRegistry::SpinBox;
        // This must match what setRange does to a new spin box: 0 within 1 to 10 gives "1", and
        // within -5 to 5 it stays "0".
        text = QString::number(std::clamp(0, row.range.minimum, row.range.maximum));
    } else if (row.registryText) {
        text = translate(row.registryText);
    }
    m_registry->registerDeferredWidget(
        kind, waiting, [guard, wanted]() -> QObject* { return guard ? guard->objectFor(wanted) : nullptr; },
        groupOf(row.group), QString::fromLatin1(row.key), text, row.kind == Kind::SpinBox ? toolTipOf(row) : QString(),
        featureAt(row.registration, 0), featureAt(row.registration, 1), featureAt(row.registration, 2));
}

} // namespace

MindmapViewManager::MindmapViewManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("IdeamapViewManager"))
    , m_ui(std::make_unique<MindmapViewManagerUI>())
{
    setObjectName(QStringLiteral("MindmapViewManager"));
}

MindmapViewManager::~MindmapViewManager()
{
    // Runs while m_ui still exists. After an earlier destroyActions the fields are empty and a
    // second run deletes nothing.
    destroyActions();
}

// --- Life cycle ---

void MindmapViewManager::createActions(int pass, QMainWindow* window)
{
    // The container names each manager after name() before each pass; the
    // ribbon finds this one by its class name.
    setObjectName(QStringLiteral("MindmapViewManager"));
    // Without a registry, a dock widget manager or a window, neither pass does anything.
    OrbelBase::Container* owner = Manager::container();
    if (!owner || !owner->uiWidgetRegistry() || !owner->dockWidgetManager() || !window)
        return;
    // Frames of the kind "mmview" are made by this manager from now on, through createFrame.
    if (pass == 0 && owner->docWindowManager())
        owner->docWindowManager()->registerViewCreator(QStringLiteral("mmview"), this);
    // Keeps the manager's own signals quiet while the commands are made. It also makes
    // expandSubtree and collapseSubtree return at once, since they test signalsBlocked.
    const QSignalBlocker blocker(this);
    if (pass == 0 && m_ui) {
        if (auto* mainWindow = qobject_cast<OrbelWidgets::MainWindow*>(window))
            connect(mainWindow, &OrbelWidgets::MainWindow::paletteChanged, this,
                    &MindmapViewManager::handlePaletteChanged, Qt::UniqueConnection);
        // Pass 0 makes the commands and pass 1 uses one of them, so the passes have to come in
        // that order.
        buildCommands();
    } else if (pass == 1 && m_ui && m_ui->rotateAndTiltAction) {
        // The status bar button exists only when the rotate and tilt command was built in pass 0
        // and the window has a grouped status bar.
        auto* mainWindow = qobject_cast<OrbelWidgets::MainWindow*>(window);
        UIUtil::StatusBarWithGroupedWidgets* statusBar = mainWindow ? mainWindow->groupedStatusBar() : nullptr;
        if (!statusBar)
            return;
        auto* button = new UIUtil::ActionStatusBarButton(m_ui->rotateAndTiltAction, statusBar);
        // The button mirrors a command that goes with destroyActions.
        connect(m_ui->rotateAndTiltAction, &QObject::destroyed, button, &QObject::deleteLater);
        statusBar->addWidgetToGroup(button, 0);
    }
}

void MindmapViewManager::buildCommands()
{
    OrbelBase::Container* owner = Manager::container();
    // The size is 0 when there is no icon database, and goes to the combo boxes, including those
    // made later.
    const int iconSize = IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->iconSize() : 0;
    CommandBuilder builder(this, m_ui.get(), owner ? owner->uiWidgetRegistry() : nullptr, iconSize);
    for (std::size_t table = 0; table < builder.tableCount(); ++table) {
        builder.buildTable(table);
        // The age unit box gets its units right after the age controls.
        if (table == 0)
            fillAgeUnitComboBox();
    }
}

void MindmapViewManager::fillAgeUnitComboBox()
{
    if (!m_ui || !m_ui->dateModifiedComboBox)
        return;
    // The places matter as well as the texts: Days is 0, Hours 1 and Mins 2. Nothing clears the
    // box first, so it is to be filled once after it is made.
    m_ui->dateModifiedComboBox->insertItem(tr("Days"), 0);
    m_ui->dateModifiedComboBox->insertItem(tr("Hours"), 1);
    m_ui->dateModifiedComboBox->insertItem(tr("Mins"), 2);
}

void MindmapViewManager::afterDestroyActions() {}

// Locks change what may be edited, so both signals lead to a refresh of the commands. Unique
// connections keep a second start from doubling them.
void MindmapViewManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr;
    if (!documents)
        return;
    connect(documents, &DocMan::DocumentManager::docLocked, this, &MindmapViewManager::onDocLocked,
            Qt::UniqueConnection);
    connect(documents, &DocMan::DocumentManager::docUnlocked, this, &MindmapViewManager::onDocUnlocked,
            Qt::UniqueConnection);
}

// Follows the window's later document changes and hooks up the document it already shows, for
// which no change signal will come. Other objects are ignored.
void MindmapViewManager::attachWindow(QObject* window)
{
    auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(window);
    if (!docWindow)
        return;
    connect(docWindow, &DocWindowMan::DocWindow::docPtrChanged, this, &MindmapViewManager::handleDocPtrChanged,
            Qt::UniqueConnection);
    if (!m_updatingActions)
        connectStyle(docWindow->doc());
}

void MindmapViewManager::setMainWindow(QObject*) {}

// Deletes the commands in an order that respects who refers to whom, then empties the set so that
// createActions can fill it anew. It goes over every row, made or not, since deleting a null
// pointer does nothing.
void MindmapViewManager::destroyActions()
{
    if (!m_ui)
        return;
    MindmapViewManagerUI& ui = *m_ui;
    // The menus first: they hold the commands.
    for (const QPointer<QMenu>& menu : std::as_const(ui.commandMenus))
        delete menu.data();
    for (const Table& table : commandIndex().tables) {
        for (const Row& row : table.rows) {
            // The text colour action goes with its parent, the manager.
            if (row.kind == Kind::TextColorAction)
                continue;
            if (row.action)
                delete (ui.*row.action).data();
            if (row.menu)
                delete (ui.*row.menu).data();
            if (row.spinBox)
                delete (ui.*row.spinBox).data();
            if (row.comboBox) {
                OrbelWidgets::ComboBox* comboBox = (ui.*row.comboBox).data();
                // The registered inner box may sit in the ribbon by now: it
                // goes too, and its key with it.
                if (comboBox)
                    delete comboBox->comboBox();
                delete comboBox;
            }
        }
    }
    // The registry forgets the widgets that were never made.
    delete ui.waitingWidgets.data();
    // Resets the plain members too, so no stale entry, such as an old menu in commandMenus, is
    // carried into the next build.
    ui = MindmapViewManagerUI();
}

void MindmapViewManager::logStarting() {}

// Also serves as a key: the lock slots compare it with the key of a lock to recognise the
// manager's own.
QString MindmapViewManager::name() const
{
    return tr("IdeamapViewManager");
}

// Changes in other map views are ignored, as the commands show the state of the focused one only.
void MindmapViewManager::onViewChanged(QObject* view)
{
    if (!m_updatingActions && view && view == m_currentMapView.data())
        updateButtons();
}

void MindmapViewManager::onViewRemoved(QObject* view)
{
    // Refreshed with no view, so that no state is read from the one that is going.
    if (view && view == m_currentMapView.data())
        refreshCommandStates(nullptr, m_ui.get());
}

// --- View frames ---

DocWindowMan::DocViewFrame* MindmapViewManager::createFrame(QWidget* parent, const char* name,
                                                            Qt::WindowFlags flags, QObject* container,
                                                            DocLib::Doc* const& document, int layer)
{
    Q_UNUSED(layer);
    return new MindmapViewImpl(parent, name, flags, qobject_cast<OrbelBase::Container*>(container), document);
}

// --- The focused map view ---

MindmapView* MindmapViewManager::currentMindmapView() const
{
    // Null when no map is attached, so callers test the result before each use.
    return asMindmapView(m_currentMapView.data());
}

void MindmapViewManager::onObjectFocusActivated(QObject* view)
{
    // The base class is told first, and of every object; the map handling follows for map views
    // only.
    Manager::onObjectFocusActivated(view);
    if (asMindmapView(view))
        attachView(view);
}

void MindmapViewManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (asMindmapView(view))
        detachView(view);
}

void MindmapViewManager::attachView(QObject* object)
{
    // A second focus on the same view ends here. That also keeps the 3D connection below, which is
    // not marked unique, from being made twice.
    if (!object || object == m_currentMapView.data() || !asMindmapView(object))
        return;
    // The old view is let go first, or its signals would go on refreshing the commands.
    if (m_currentMapView)
        detachView(m_currentMapView.data());
    // Connected by signature: every map view declares these signals.
    connect(object, SIGNAL(selectionChanged()), this, SLOT(scheduleRefresh()), Qt::UniqueConnection);
    connect(object, SIGNAL(mindmapChanged()), this, SLOT(scheduleRefresh()), Qt::UniqueConnection);
    connect(object, SIGNAL(stateChanged()), this, SLOT(scheduleRefresh()), Qt::UniqueConnection);
    connect(object, SIGNAL(selectedIsCentralChanged()), this, SLOT(scheduleRefresh()), Qt::UniqueConnection);
    connect(object, SIGNAL(threeDEnabledChanged(bool)), this, SLOT(handleThreeDEnabledChanged(bool)));
    // Set before the refresh, which has to read the new view.
    m_currentMapView = object;
    updateButtons();
}

void MindmapViewManager::detachView(QObject* object)
{
    if (!object || !asMindmapView(object))
        return;
    // Cuts every connection from the view to this manager, so a signal added in attachView needs
    // no line of its own here.
    disconnect(object, nullptr, this, nullptr);
    // Cleared before the refresh, so the commands take the states they have without a map.
    m_currentMapView = nullptr;
    updateButtons();
}

// Tells the caller whether there is such a command. False means that it was not built, not that
// the state was refused.
bool MindmapViewManager::setCreateLinksChecked(bool checked)
{
    if (!m_ui || !m_ui->createLinksAction)
        return false;
    m_ui->createLinksAction->setChecked(checked);
    return true;
}

// --- Menus ---

void MindmapViewManager::addPieMenuItems(MindmapView* view, QWidget* pie, bool readOnly)
{
    auto* pieMenu = qobject_cast<UIUtil::PieMenu*>(pie);
    if (readOnly || !view || !pieMenu || !m_ui)
        return;
    // A refresh may still be scheduled from the last change; running it now lets the menu show
    // current states.
    flushPendingRefresh();
    // Commands whose feature is off were never made and have null fields, so each is tested before
    // it is inserted.
    if (m_ui->showNumberLabelsAction)
        pieMenu->insertAction(m_ui->showNumberLabelsAction, QIcon(), tr("Sequence"), -1);
    if (m_ui->showWordCountAction)
        pieMenu->insertAction(m_ui->showWordCountAction, QIcon(), tr("Word count"), -1);
    if (m_ui->showLocksAction)
        pieMenu->insertAction(m_ui->showLocksAction, QIcon(), tr("Locks"), -1);
}

void MindmapViewManager::addContextMenuItems(MindmapView* view, QMenu* menu, bool readOnly)
{
    if (readOnly || !view || !menu || !m_ui)
        return;
    // The press that opened the menu may just have changed the selection.
    flushPendingRefresh();
    // The separator only divides the new entries from existing ones, so an empty menu does not
    // start with a line.
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    if (m_ui->ideaTypeLabelsMenu)
        menu->addMenu(m_ui->ideaTypeLabelsMenu);
    // The submenu belongs to the context menu and goes with it, unless it turns out empty and is
    // deleted below.
    auto* selectMenu = new QMenu(tr("&Select"), menu);
    const QList<QPointer<QAction>> selectActions = {
        m_ui->selectAllIdeasAction,       m_ui->selectAllLinksAction,       m_ui->selectSubtreeIdeasAction,
        m_ui->selectSubtreeLinksAction,   m_ui->selectConnectedIdeasAction, m_ui->selectSameLevelIdeasAction,
        m_ui->selectSameStatusIdeasAction, m_ui->selectSameTypeIdeasAction, m_ui->selectSameColorIdeasAction,
    };
    for (const QPointer<QAction>& action : selectActions) {
        // Unlike in the ribbon, commands that do not apply are left out rather than shown
        // disabled. This depends on the refresh above having brought the enabled states up to
        // date.
        if (action && action->isEnabled())
            selectMenu->addAction(action);
    }
    if (selectMenu->actions().isEmpty())
        delete selectMenu;
    else
        menu->addMenu(selectMenu);
}

// --- Branch commands: every map view of the window follows the signals ---

void MindmapViewManager::collapseEverythingButSubtreeIdeas()
{
    // The guard keeps a state refresh from folding branches in every map view of the window. The
    // other branch commands have it for the same reason.
    if (!m_updatingActions)
        emit collapseEverythingButSubtreeIdeasSignal();
}

void MindmapViewManager::collapseEverythingButNextSubtreeIdeas()
{
    if (!m_updatingActions)
        emit collapseEverythingButNextSubtreeIdeasSignal();
}

void MindmapViewManager::collapseEverythingButPreviousSubtreeIdeas()
{
    if (!m_updatingActions)
        emit collapseEverythingButPreviousSubtreeIdeasSignal();
}

void MindmapViewManager::expandSubtreeIdeas()
{
    if (m_updatingActions)
        return;
    emit expandSubtreeIdeasSignal();
    // Cleared after the signal, so this value stands even if a directly connected receiver changed
    // the flag on the way.
    m_expandNextLevelEnabled = false;
}

void MindmapViewManager::expandEntireSubtreeIdeas()
{
    if (m_updatingActions)
        return;
    emit expandEntireSubtreeIdeasSignal();
    m_expandAllLevelsEnabled = false;
}

// --- Command slots ---

void MindmapViewManager::addTextIdea()
{
    onView([](MindmapView* view) { view->insertTextIdea(); });
}

void MindmapViewManager::addTableIdea()
{
    onView([](MindmapView* view) { view->insertTableIdea(); });
}

void MindmapViewManager::addImageIdea()
{
    onView([](MindmapView* view) { view->insertImageIdea(); });
}

void MindmapViewManager::addHyperlinkIdea()
{
    onView([](MindmapView* view) { view->insertHyperlinkIdea(); });
}

void MindmapViewManager::addLORIdea()
{
    onView([](MindmapView* view) { view->insertBibIdea(); });
}

void MindmapViewManager::addLOTIdea()
{
    onView([](MindmapView* view) { view->insertLOTIdea(); });
}

void MindmapViewManager::addLOIIdea()
{
    onView([](MindmapView* view) { view->insertLOIIdea(); });
}

void MindmapViewManager::addTOCIdea()
{
    onView([](MindmapView* view) { view->insertTOCIdea(); });
}

void MindmapViewManager::addBibRefIdea()
{
    onView([](MindmapView* view) { view->insertBibRefIdea(); });
}

void MindmapViewManager::explode()
{
    onView([](MindmapView* view) { view->explode(); });
}

void MindmapViewManager::hideGrid()
{
    if (m_updatingActions)
        return;
    onView([](MindmapView* view) { view->hideGrid(); });
    // Refreshed after the view has taken the mode, so the grid commands show what now holds. The
    // other two grid modes do the same.
    updateButtons();
}

void MindmapViewManager::gridVisible3DOnly()
{
    if (m_updatingActions)
        return;
    onView([](MindmapView* view) { view->gridVisible3DOnly(); });
    updateButtons();
}

void MindmapViewManager::gridAlwaysVisible()
{
    if (m_updatingActions)
        return;
    onView([](MindmapView* view) { view->gridAlwaysVisible(); });
    updateButtons();
}

void MindmapViewManager::handleGridLineWidthChanged(int width)
{
    onView([width](MindmapView* view) { view->setGridLineWidth(width); });
}

void MindmapViewManager::handleGridLineDistanceChanged(int distance)
{
    onView([distance](MindmapView* view) { view->setGridLineDistance(distance); });
}

void MindmapViewManager::expandSubtree()
{
    // The state synchronisation blocks the manager's signals while it runs.
    if (signalsBlocked())
        return;
    if (MindmapView* view = currentMindmapView())
        view->expandSubtreeIdeas();
    // Called even when no map is attached, so what hangs on the selection is brought up to date
    // either way.
    selectionChanged();
}

void MindmapViewManager::collapseSubtree()
{
    if (signalsBlocked())
        return;
    if (MindmapView* view = currentMindmapView())
        view->collapseSubtreeIdeas();
    selectionChanged();
}

void MindmapViewManager::ideaNoOutlineColor()
{
    if (m_updatingActions)
        return;
    MindmapView* view = currentMindmapView();
    if (view && m_ui) {
        // A checkable action switches before it sends triggered, so isChecked already gives the
        // state the user asked for: checked means no outline.
        if (m_ui->ideaNoOutlineColorAction && m_ui->ideaNoOutlineColorAction->isChecked()) {
            view->setLineColorToTransparent();
            view->setUseAutomaticLineColor(false);
        } else {
            // Back to an outline: the colour the fill command shows.
            auto* fill = qobject_cast<OrbelWidgets::ColorAction*>(m_ui->ideaFillColorAction.data());
            // Without the fill command there is no colour to take over, and the view is given an
            // invalid QColor.
            view->setIdeaLineColor(fill ? fill->color() : QColor());
        }
    }
    updateButtons();
}

void MindmapViewManager::editIdeaColorPalette()
{
    if (m_updatingActions)
        return;
    MindmapView* view = currentMindmapView();
    OrbelBase::Container* owner = Manager::container();
    if (!view || !owner)
        return;
    // The dialog hands its palettes straight to the view's slots.
    UIUtil::FillTextOutlineColorPaletteDialogImpl::editPalettes(
        owner->mainWindow(), tr("Idea Color palette"), view->ideaFillColorPalette(), view->ideaTextColorPalette(),
        view->ideaLineColorPalette(), m_currentMapView.data(),
        QString::fromLatin1(SLOT(setIdeaFillColorPalette(QList<QColor>))),
        QString::fromLatin1(SLOT(setIdeaTextColorPalette(QList<QColor>))),
        QString::fromLatin1(SLOT(setIdeaLineColorPalette(QList<QColor>))));
}

void MindmapViewManager::addLinkPoint()
{
    if (m_updatingActions)
        return;
    if (MindmapView* view = currentMindmapView())
        view->addLinkPoint();
    updateButtons();
}

// Gives the layout commands something to work on. With five ideas visible and nothing selected,
// the main central idea becomes selected; with a single link selected, the selection stays as it
// is.
void MindmapViewManager::handleRibbonLayoutTabPressed()
{
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    if (view->visibleIdeaCount() >= 1 && view->selectedIdeaCount() == 0 && view->selectedLinkCount() == 0
        && view->selectedCentralIdeaCount() == 0)
        view->selectMainCentralIdea();
}

// --- Document hook-up ---

void MindmapViewManager::connectStyle(DocLib::Doc* document)
{
    // Both a new window and a document change lead here, so the same style may come twice; the
    // unique connections make that harmless. Without a style the document is not followed either.
    Document::IdeaMapStyle* style = styleOf(document);
    if (!style)
        return;
    connect(style, &Document::IdeaMapStyle::defaultIdeaFillColorChanged, this,
            &MindmapViewManager::handleDefaultIdeaFillColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultIdeaLineColorChanged, this,
            &MindmapViewManager::handleDefaultIdeaLineColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultLinkLineColorChanged, this,
            &MindmapViewManager::handleDefaultLinkLineColorChanged, Qt::UniqueConnection);
    connect(style, &Document::IdeaMapStyle::defaultLinkLineWidthChanged, this,
            &MindmapViewManager::handleDefaultLinkLineWidthChanged, Qt::UniqueConnection);
    followDocumentChanges(document, true);
}

void MindmapViewManager::disconnectStyle(DocLib::Doc* document)
{
    // The style may be gone already, so a missing one does not stop the document from being let go
    // below.
    if (Document::IdeaMapStyle* style = styleOf(document))
        disconnect(style, nullptr, this, nullptr);
    followDocumentChanges(document, false);
}

void MindmapViewManager::handleDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    if (m_updatingActions)
        return;
    // The old document goes first. If both had the same style, the other order would cut the
    // connections just made.
    disconnectStyle(oldDoc);
    connectStyle(newDoc);
}

// The new colour is not used: the refresh reads the states afresh, so this slot and the two like
// it cannot drift from what the refresh shows.
void MindmapViewManager::handleDefaultIdeaFillColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleDefaultIdeaLineColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleDefaultLinkLineColorChanged(const QColor&)
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

// Only the menu's picture depends on this default, so it is redrawn alone instead of refreshing
// all the commands.
void MindmapViewManager::handleDefaultLinkLineWidthChanged(int width)
{
    if (m_updatingActions || !m_ui || !m_ui->linkWidthMenuAction)
        return;
    m_ui->linkWidthMenuAction->setIcon(QIcon(CommandIcons::linkWidthIcon(width)));
}

void MindmapViewManager::handlePaletteChanged()
{
    if (!m_updatingActions && m_ui)
        updateButtons();
}

void MindmapViewManager::handleThreeDEnabledChanged(bool enabled)
{
    if (m_updatingActions || !m_ui || !m_ui->rotateAndTiltAction)
        return;
    // Without 3D there is nothing to rotate or tilt.
    MindmapView* view = currentMindmapView();
    // The mode is ended before its command is disabled, as the user could not switch it off
    // afterwards.
    if (!enabled && view && view->rotateAndTilt())
        view->setRotateAndTilt(false);
    m_ui->rotateAndTiltAction->setEnabled(enabled);
}

void MindmapViewManager::onDocLocked(int, const QString& key)
{
    // Locks held under the manager's own name are its own doing and need no refresh; those of
    // others may change which commands are enabled.
    if (!m_updatingActions && key != name())
        updateButtons();
}

void MindmapViewManager::onDocUnlocked(int, const QString& key)
{
    if (!m_updatingActions && key != name())
        updateButtons();
}

// --- Registration ---

void registerMapViewLibrary()
{
    MMViewOptionsUI::MMViewOptionsSubDialogFactory::create();
    // The container calls this to make its own manager, so each container has a separate one with
    // a command set of its own.
    OrbelApp::ContainerImpl::registerManagerCreator(MindmapViewManager::managerId,
                                                    [](OrbelApp::ContainerImpl* container) {
                                                        auto* manager = new MindmapViewManager(container);
                                                        container->setMindmapViewManager(manager, manager);
                                                        // The cast gives the lambda the base class pointer
                                                        // as its return type, which would otherwise be that
                                                        // of the derived class.
                                                        return static_cast<OrbelBase::Manager*>(manager);
                                                    });
}

} // namespace Orbel::MMView
