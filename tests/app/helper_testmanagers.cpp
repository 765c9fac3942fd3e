/*
 * Turns calls on managers into text entries in one shared list, so a test can compare their order
 * across slots. registerRecordingManagers installs creators, and each manager they make carries
 * its slot number and the same log pointer. The log belongs to the caller and must outlive the
 * managers.
 */
#include "tests/app/helper_testmanagers.h"

namespace Orbel::Test {

RecordingManager::RecordingManager(int slot, OrbelBase::Container* container, QStringList* log)
    : OrbelBase::Manager(slot, container)
    , m_slot(slot)
    , m_log(log)
{
}

RecordingManager::~RecordingManager() = default;

// The slot follows the event: createActions with pass 2 in slot 4 gives "create2:4". Without a log
// the entry is dropped.
void RecordingManager::record(const QString& what)
{
    if (m_log)
        m_log->append(QStringLiteral("%1:%2").arg(what).arg(m_slot));
}

void RecordingManager::createActions(int pass, QMainWindow*)
{
    record(QStringLiteral("create%1").arg(pass));
}

void RecordingManager::afterDestroyActions()
{
    record(QStringLiteral("afterDestroy"));
}

void RecordingManager::start()
{
    record(QStringLiteral("start"));
}

void RecordingManager::attachWindow(QObject*)
{
    record(QStringLiteral("attach"));
}

void RecordingManager::setMainWindow(QObject*)
{
    record(QStringLiteral("mainWindow"));
}

void RecordingManager::destroyActions()
{
    record(QStringLiteral("destroy"));
}

// Sends a log message and adds nothing to the recorded list.
void RecordingManager::logStarting()
{
    emitLogMessage(6148, QStringLiteral("Starting %1...").arg(name()));
}

QString RecordingManager::name() const
{
    return QStringLiteral("TestManager%1").arg(m_slot);
}

// Counts and records before the callback runs, so the callback already sees this call, and an
// update it triggers is logged after this one.
void RecordingManager::doUpdateButtons()
{
    ++doUpdateCount;
    record(QStringLiteral("update"));
    if (duringUpdate)
        duringUpdate();
}

RecordingDocumentManager::RecordingDocumentManager(OrbelBase::Container* container, QStringList* log)
    : RecordingManager(1, container, log)
{
}

RecordingDocumentManager::~RecordingDocumentManager() = default;

// Lock notices go to their own list, without slot or index, and so stay out of the call log.
void RecordingDocumentManager::docLocked(int, const QString& key)
{
    lockNotices.append(QStringLiteral("locked:") + key);
}

void RecordingDocumentManager::docUnlocked(int, const QString& key)
{
    lockNotices.append(QStringLiteral("unlocked:") + key);
}

bool RecordingDocumentManager::autoSave(DocLib::Doc*)
{
    return false;
}

void registerRecordingManagers(QStringList* log, const QList<int>& keepSlots)
{
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot) {
        // A skipped slot keeps whatever creator it had.
        if (slot == 19 || keepSlots.contains(slot))
            continue;
        if (slot == 1) {
            OrbelApp::ContainerImpl::registerManagerCreator(slot, [log](OrbelApp::ContainerImpl* container) {
                auto* manager = new RecordingDocumentManager(container, log);
                // Done here because the Manager pointer returned below does not show the document
                // interface.
                container->setDocumentManagerDocIF(manager, manager);
                return static_cast<OrbelBase::Manager*>(manager);
            });
            continue;
        }
        // The slot is captured by value, as the loop is over when the creator runs.
        OrbelApp::ContainerImpl::registerManagerCreator(slot, [slot, log](OrbelApp::ContainerImpl* container) {
            return static_cast<OrbelBase::Manager*>(new RecordingManager(slot, container, log));
        });
    }
}

// Empties every slot, including 19 and those spared through keepSlots, so real creators must be
// registered again afterwards.
void clearManagerCreators()
{
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
}

} // namespace Orbel::Test
