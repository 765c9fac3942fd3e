// Small managers that record what the container asks of them, registered
// in every slot the way the libraries register their real managers.
#pragma once

#include "app/base/manager.h"
#include "app/containerimpl.h"
#include "model/document/documentmanagerdocif.h"

#include <QStringList>

namespace Orbel::Test {

class RecordingManager : public OrbelBase::Manager
{
    Q_OBJECT

public:
    RecordingManager(int slot, OrbelBase::Container* container, QStringList* log);
    ~RecordingManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

    int slotNumber() const { return m_slot; }
    int doUpdateCount = 0;
    // Called inside doUpdateButtons, when set.
    std::function<void()> duringUpdate;

private:
    void record(const QString& what);

    int m_slot;
    QStringList* m_log;
};

// The document manager's part a document calls back into.
class RecordingDocumentManager : public RecordingManager, public DocLib::DocumentManagerDocIF
{
    Q_OBJECT

public:
    RecordingDocumentManager(OrbelBase::Container* container, QStringList* log);
    ~RecordingDocumentManager() override;

    void docLocked(int registryIndex, const QString& key) override;
    void docUnlocked(int registryIndex, const QString& key) override;
    bool autoSave(DocLib::Doc* doc) override;

    QStringList lockNotices;
};

// Registers a recording manager in every slot but 19 (a recording document
// manager in slot 1), writing to the log; the slots in keepSlots keep the
// creators registered before.
void registerRecordingManagers(QStringList* log, const QList<int>& keepSlots = {});
void clearManagerCreators();

} // namespace Orbel::Test
