/*
 * Makes the table commands of a window from one array of rows and sends each to the table view
 * that has the focus. A row ties an action to the slot that runs it and to the query that enables
 * it, so createActions() and refresh() walk the same data. Focus changes set or release
 * m_connectedView, start() listens for document locks, and both ask for the buttons to be updated.
 * The actions sit in m_ui behind guarded pointers until destroyActions(), which the destructor
 * also calls, deletes them.
 */
#include "editing/tableman/tablemanager.h"

#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanager.h"
#include "editing/tableman/tableeditview.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"

#include <QMainWindow>

namespace Orbel::TableMan {

namespace {

constexpr int tableFeature = FeatureMan::Features::ViewTableIdeas;

// One command: the texts and icon of its action and the two member pointers that give it
// behaviour. The strings are plain literals, translated only when the action is made.
struct TableCommandRow
{
    const char* text;
    const char* icon;
    const char* title;
    const char* description;
    const char* name;
    // The command's place in the record.
    int index;
    // Connected to the action's trigger; the slot forwards to the view's method of the same name.
    void (TableManager::*slot)();
    // Asked of the connected view at each refresh; false leaves the command disabled.
    bool (TableEditView::*query)() const;
};

using M = TableManager;
using V = TableEditView;

// In the order the commands are made.
const TableCommandRow tableRows[] = {
    {"&Properties...", "tableproperties", "Table Properties", "Opens the current table's properties",
     "tableproperties", 9, &M::tableProperties, &V::canEditTableProperties},
    {"&Format Cells...", "tablecellproperties", "Cell Properties", "Opens the currently selected cell's properties",
     "tablecellproperties", 8, &M::cellProperties, &V::canEditCellProperties},
    {"&Insert Row", "tablerowadd", "Add Row", "Add an extra row to the current table", "tablerowadd", 0, &M::addRow,
     &V::canAddRow},
    {"&Remove Row", "tablerowremove", "Remove Row", "Remove a row from the current table", "tablerowremove", 1,
     &M::removeRow, &V::canRemoveRow},
    {"&Insert Column", "tablecolumnadd", "Add column", "Adds a column to the current table", "tablecolumnadd", 2,
     &M::addColumn, &V::canAddColumn},
    {"&Remove Column", "tablecolumnremove", "Remove Column", "Removes a column from the current table",
     "tablecolumnremove", 3, &M::removeColumn, &V::canRemoveColumn},
    {"&Move Row Up", "tablerowmoveup", "Row Up", "Move the current Row up one in the table", "tablerowmoveup", 4,
     &M::moveRowUp, &V::canMoveRowUp},
    {"&Move Row Down", "tablerowmovedown", "Row Down", "Move the current row down one in the table",
     "tablerowmovedown", 5, &M::moveRowDown, &V::canMoveRowDown},
    {"&Move Column Left", "tablecolumnmoveleft", "Column Left", "Move the current column left one in the table",
     "tablecolumnmoveleft", 6, &M::moveColumnLeft, &V::canMoveColumnLeft},
    {"&Move Column Right", "tablecolumnmoveright", "Column Right", "Move the current column right one in the table",
     "tablecolumnmoveright", 7, &M::moveColumnRight, &V::canMoveColumnRight},
};

// A null icon when there is no icon database; the action is then made with its text alone.
QIcon iconNamed(const char* name)
{
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

} // namespace

// The guard gets the same text that name() returns, which the lock slots compare with the key they
// receive.
TableManager::TableManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("TableManager"))
    , m_ui(std::make_unique<TableManagerUIWidgets>())
{
    setObjectName(QStringLiteral("TableManager"));
}

TableManager::~TableManager()
{
    // In a destructor the call resolves to this class's version, and m_ui still exists because
    // members go after the body has run.
    destroyActions();
}

QString TableManager::name() const
{
    return tr("TableManager");
}

void TableManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void TableManager::createActions(int pass, QMainWindow* window)
{
    // Only pass 0 makes actions, so other passes add no second set. With the feature off the
    // pointers in m_ui stay null, which refresh() and destroyActions() both accept.
    if (pass != 0 || !window || !m_ui || !FeatureMan::FeatureManager::isEnabled(tableFeature))
        return;
    OrbelBase::Container* owner = Manager::container();
    OrbelBase::UIWidgetRegistry* registry = owner ? owner->uiWidgetRegistry() : nullptr;
    const QString group = QStringLiteral("tableman");
    // The last steps shared by the row commands and the settings action. The strings "AT" and "AD"
    // are disambiguations for the translator, so equal English words can be translated differently
    // as a title and as a description. Without a registry the action still works but is not
    // registered.
    auto finish = [this, registry, &group](OrbelWidgets::Action* action, const char* title, const char* description,
                                           const char* name, void (TableManager::*slot)()) {
        action->setTitle(tr(title, "AT"));
        action->setDescription(tr(description, "AD"));
        connect(action, &QAction::triggered, this, slot);
        if (registry)
            registry->registerAction(action, group, QString::fromLatin1(name), tableFeature);
    };
    for (const TableCommandRow& row : tableRows) {
        auto* action = new OrbelWidgets::Action(iconNamed(row.icon), tr(row.text), nullptr);
        // Rows stand in creation order but are stored by their index: Properties is made first and
        // goes to place 9, Insert Row is made third and goes to place 0.
        m_ui->tableCommands[std::size_t(row.index)] = action;
        finish(action, row.title, row.description, row.name, row.slot);
    }
    QIcon settingsIcon;
    if (IconDB::IconDatabase::hasInstance())
        settingsIcon = QIcon(IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("tablesettings")));
    // This command has no row and so no query; refresh() leaves its enabled state alone.
    auto* settings = new OrbelWidgets::Action(settingsIcon, tr("Table Style Settings"), nullptr);
    m_ui->tableStyleSettings = settings;
    finish(settings, "Table Settings", "Opens the Table settings ", "tablestylesettings",
           &TableManager::onTableStyleSettingsClicked);
}

void TableManager::afterDestroyActions() {}

void TableManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    if (DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr) {
        // A unique connection keeps a repeated start() from attaching the slot twice, which would
        // update the buttons twice for one lock change.
        connect(documents, &DocMan::DocumentManager::docLocked, this, &TableManager::onDocLocked,
                Qt::UniqueConnection);
        connect(documents, &DocMan::DocumentManager::docUnlocked, this, &TableManager::onDocUnlocked,
                Qt::UniqueConnection);
    }
    if (OrbelBase::AppEnv::hasInstance()) {
        connect(OrbelBase::AppEnv::Instance(), qOverload<int>(&OrbelBase::AppEnv::variableChanged), this,
                &TableManager::variableChanged, Qt::UniqueConnection);
    }
}

void TableManager::attachWindow(QObject*) {}

void TableManager::setMainWindow(QObject*) {}

void TableManager::destroyActions()
{
    if (!m_ui)
        return;
    // An action already deleted elsewhere reads as null here, and deleting null does nothing. The
    // struct is then reset but m_ui itself stays, so createActions() can fill it again.
    for (const QPointer<QAction>& command : m_ui->tableCommands)
        delete command.data();
    delete m_ui->tableStyleSettings.data();
    *m_ui = TableManagerUIWidgets();
}

TableEditView* TableManager::connectedView() const
{
    return m_connectedView.view();
}

void TableManager::doUpdateButtons()
{
    refresh(connectedView());
}

void TableManager::refresh(TableEditView* view)
{
    if (!m_ui)
        return;
    // A lock held by someone else disables every row command, while this manager's own lock does
    // not. The && below stops before the query when this is false, so a null view is never called.
    const bool usable = view && !(isDocLocked() && !isDocLockedByThis());
    for (const TableCommandRow& row : tableRows) {
        if (QAction* command = m_ui->tableCommands[std::size_t(row.index)])
            command->setEnabled(usable && (view->*row.query)());
    }
}

void TableManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    // A table view is a second base and no QObject, so only dynamic_cast can find it from here.
    // Another kind of object gaining the focus changes nothing, and the view already tracked is
    // not tracked twice.
    if (!view || view == m_connectedView.object() || !dynamic_cast<TableEditView*>(view))
        return;
    // A view that goes leaves the commands disabled.
    m_connectedView.track(view, this, {"selectionChanged()", "stateChanged()"}, [this] { refresh(nullptr); });
    updateButtons();
}

void TableManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    // Only a table view losing the focus ends the tracking; other objects are passed over.
    if (!view || !dynamic_cast<TableEditView*>(view))
        return;
    m_connectedView.release();
    updateButtons();
}

void TableManager::onViewChanged(QObject* view)
{
    // Changes in views other than the tracked one cannot alter the answers shown, so they cost no
    // queries.
    if (view == m_connectedView.object())
        refresh(connectedView());
}

void TableManager::onViewRemoved(QObject* view)
{
    // Passing null disables the commands without asking the view that is being removed.
    if (view == m_connectedView.object())
        refresh(nullptr);
}

void TableManager::variableChanged(int) {}

void TableManager::onDocLocked(int, const QString& key)
{
    // Locks under this manager's own name are skipped, since refresh() does not disable anything
    // for them.
    if (key != name())
        updateButtons();
}

void TableManager::onDocUnlocked(int, const QString& key)
{
    if (key != name())
        updateButtons();
}

// Defines a slot that calls the view's method of the same name, so the two names must match:
// addRow gives TableManager::addRow(), which calls view->addRow(). Without a connected view the
// trigger does nothing.
#define ORBEL_TABLE_COMMAND(slot)                                                                                  \
    void TableManager::slot()                                                                                      \
    {                                                                                                              \
        if (TableEditView* view = connectedView())                                                                 \
            view->slot();                                                                                          \
    }

ORBEL_TABLE_COMMAND(addRow)
ORBEL_TABLE_COMMAND(removeRow)
ORBEL_TABLE_COMMAND(moveRowUp)
ORBEL_TABLE_COMMAND(moveRowDown)
ORBEL_TABLE_COMMAND(addColumn)
ORBEL_TABLE_COMMAND(removeColumn)
ORBEL_TABLE_COMMAND(moveColumnLeft)
ORBEL_TABLE_COMMAND(moveColumnRight)
ORBEL_TABLE_COMMAND(cellProperties)
ORBEL_TABLE_COMMAND(tableProperties)

#undef ORBEL_TABLE_COMMAND

void TableManager::onTableStyleSettingsClicked()
{
    // The settings dialog opens on the table style page (group 23) once the
    // window has a settings manager to open it.
}

} // namespace Orbel::TableMan
