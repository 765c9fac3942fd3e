#pragma once

#include "app/base/manager.h"
#include "editing/viewtracking.h"
#include "model/document/docguard.h"

#include <QAction>
#include <QList>
#include <QPointer>

#include <array>
#include <memory>

namespace Orbel::TableMan {

class TableEditView;

// Guarded pointers to the table commands: the ten table commands in the
// order Insert Row, Remove Row, Insert Column, Remove Column, Move Row Up,
// Move Row Down, Move Column Left, Move Column Right, Format Cells,
// Properties, then Table Style Settings.
struct TableManagerUIWidgets
{
    std::array<QPointer<QAction>, 10> tableCommands;
    QPointer<QAction> tableStyleSettings;
};

// The table commands of a document window (container slot 23): rows and
// columns of the table in the focused table editor, and the table style
// settings.
class TableManager : public OrbelBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int managerId = 23;

    explicit TableManager(OrbelBase::Container* container);
    ~TableManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    TableManagerUIWidgets* ui() const { return m_ui.get(); }
    QObject* connectedViewObject() const { return m_connectedView.object(); }

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

    void variableChanged(int group);
    void onDocLocked(int kind, const QString& key);
    void onDocUnlocked(int kind, const QString& key);
    void addRow();
    void removeRow();
    void moveRowUp();
    void moveRowDown();
    void addColumn();
    void removeColumn();
    void moveColumnLeft();
    void moveColumnRight();
    void cellProperties();
    void tableProperties();
    void onTableStyleSettingsClicked();

private:
    TableEditView* connectedView() const;
    void refresh(TableEditView* view);

    std::unique_ptr<TableManagerUIWidgets> m_ui;
    EditMan::TrackedViewOf<TableEditView> m_connectedView;
};

} // namespace Orbel::TableMan
