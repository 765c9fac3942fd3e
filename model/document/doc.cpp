/*
 * Ties a document to the registry, the document manager and the autosave timer. The program
 * options decide whether the timer runs and how often; each tick leads to autoSaveIfNeeded(),
 * which has the manager save when the document's version has moved past the last autosaved one.
 * Locking and unlocking go through the base class first and are then reported to the manager under
 * the registry index. Use counts are kept per kind, apart from the rest.
 */
#include "model/document/doc.h"

#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentmanagerdocif.h"
#include "model/programoptions.h"

#include <limits>

namespace Orbel::DocLib {

namespace {

// Intervals below this leave the timer stopped. The option counts whole seconds, so 1 is the
// smallest value that starts it and 0 does not.
constexpr int MinimumAutoSaveIntervalMs = 1000;

} // namespace

Doc::Doc(QObject* windowContainer, QObject* parent)
    : DocMetaObject(parent)
    , m_windowContainer(windowContainer)
    , m_snapshotVersion(QStringLiteral("0.0.0"))
    , m_autoSaveVersion(QStringLiteral("0.0.0"))
{
    m_registryIndex = DocRegistrySingleton::Instance()->registerDoc(this);
    OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (OptionsUI::OptionsSignaller* signaller = options ? options->signaller() : nullptr) {
        // Passing this as the context ends the connection with the document, so the lambda cannot
        // run on a destroyed one. The name must be one that onVariableChanged() compares with.
        connect(signaller, &OptionsUI::OptionsSignaller::autoSaveChanged, this,
                [this](bool) { onVariableChanged(QStringLiteral("autosavefiles")); });
        connect(signaller, &OptionsUI::OptionsSignaller::autoSaveIntervalChanged, this,
                [this](int) { onVariableChanged(QStringLiteral("autosaveintervalsecs")); });
    }
    connect(&m_autoSaveTimer, &QTimer::timeout, this, &Doc::callAutoSave);
    checkAutoSaveTimer();
}

Doc::~Doc()
{
    // Leave the registry before the members go; a registry that is already
    // torn down is not made again for this.
    if (DocRegistrySingleton::hasInstance())
        DocRegistrySingleton::Instance()->unregisterDoc(this);
}

bool Doc::lockWithKey(const QString& key)
{
    if (!DocMetaObject::lockWithKey(key))
        return false;
    // Reached only when the base class accepted the key. this->key() is the document's own key;
    // the bare name would be the parameter.
    if (DocumentManagerDocIF* manager = DocumentManagerDocIF::fromContainer(m_windowContainer.data()))
        manager->docLocked(m_registryIndex, this->key());
    return true;
}

bool Doc::unlockWithKey(const QString& key)
{
    if (!DocMetaObject::unlockWithKey(key))
        return false;
    if (DocumentManagerDocIF* manager = DocumentManagerDocIF::fromContainer(m_windowContainer.data()))
        manager->docUnlocked(m_registryIndex, key);
    return true;
}

void Doc::setDirty(bool dirty)
{
    if (dirty)
        setDirty();
    else
        setClean();
}

void Doc::autoSaveIfNeeded()
{
    if (!m_windowContainer || !m_autoSaveEnabled || !needsAutoSave())
        return;
    DocumentManagerDocIF* manager = DocumentManagerDocIF::fromContainer(m_windowContainer.data());
    // Recording the version makes needsAutoSave() false until the document changes again. After a
    // failed save it stays behind, so a later tick tries again.
    if (manager && manager->autoSave(this))
        setAutoSaveVersion(version());
    checkAutoSaveTimer();
}

QString Doc::autoSaveFileName() const
{
    return m_autoSaveFileName;
}

Util::VersionId Doc::autoSaveVersion() const
{
    return m_autoSaveVersion;
}

void Doc::setAutoSaveVersion(const Util::VersionId& version)
{
    if (version == m_autoSaveVersion)
        return;
    // Stored before the signal goes out, so a slot that asks the document gets the new value.
    // Setting an equal version emits nothing.
    m_autoSaveVersion = version;
    emit autoSaveVersionChanged(uuid(), versionText(m_autoSaveVersion));
}

void Doc::setAutoSaveFileName(const QString& fileName)
{
    if (fileName == m_autoSaveFileName)
        return;
    m_autoSaveFileName = fileName;
    emit autoSaveFileNameChanged(uuid(), m_autoSaveFileName);
}

bool Doc::autoSaveEnabled() const
{
    return m_autoSaveEnabled;
}

void Doc::setAutoSaveEnabled(bool enabled)
{
    if (enabled == m_autoSaveEnabled)
        return;
    m_autoSaveEnabled = enabled;
    emit autoSaveEnabledChanged(uuid(), m_autoSaveEnabled);
}

QDateTime Doc::lastAutoSaveTime() const
{
    return m_lastAutoSaveTime;
}

bool Doc::needsAutoSave() const
{
    if (!m_windowContainer || !m_autoSaveEnabled)
        return false;
    // The autosaved version starts at 0.0.0, so a document above that needs its first autosave.
    return m_autoSaveVersion < version();
}

void Doc::setSnapshotVersion(const Util::VersionId& version)
{
    if (version == m_snapshotVersion)
        return;
    m_snapshotVersion = version;
    emit snapshotVersionChanged(uuid(), versionText(m_snapshotVersion));
}

void Doc::setWindowContainer(QObject* container)
{
    m_windowContainer = container;
}

QDateTime Doc::nextAutoSaveTime() const
{
    // An invalid time tells the caller that no autosave is scheduled.
    if (!m_autoSaveTimer.isActive())
        return QDateTime();
    return QDateTime::currentDateTime().addMSecs(qMax(0, m_autoSaveTimer.remainingTime()));
}

void Doc::addUse(int kind)
{
    // The first use of a kind creates its entry at 0 before counting.
    ++m_useCounts[kind];
}

void Doc::removeUse(int kind)
{
    // Looked up with find(), because operator[] would create an entry for a kind that was never
    // added.
    auto it = m_useCounts.find(kind);
    if (it != m_useCounts.end())
        --it.value();
}

int Doc::useCount(int kind) const
{
    return m_useCounts.value(kind, 0);
}

int Doc::totalUseCount() const
{
    int total = 0;
    for (const int count : m_useCounts)
        total += count;
    return total;
}

void Doc::callAutoSave()
{
    autoSaveIfNeeded();
    m_lastAutoSaveTime = QDateTime::currentDateTime();
}

void Doc::checkAutoSaveTimer()
{
    // Stopped first, so each way out below leaves the timer off unless it is started anew with the
    // current interval.
    m_autoSaveTimer.stop();
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    // Without program options (before start-up, in tools) nothing autosaves.
    if (!m_autoSaveEnabled || !options || !options->autoSaveFiles())
        return;
    // Multiplied in 64 bits, so the range check sees the true product: 3000000 seconds give
    // 3000000000 ms, more than the int that the timer takes. Such an interval is not shortened;
    // the timer stays off.
    const qint64 intervalMs = qint64(options->autoSaveIntervalSecs()) * 1000;
    if (intervalMs >= MinimumAutoSaveIntervalMs && intervalMs <= std::numeric_limits<int>::max())
        m_autoSaveTimer.start(int(intervalMs));
}

void Doc::onVariableChanged(const QString& name)
{
    // Both names lead to the same full check, since either option can start or stop the timer.
    // Other names are ignored.
    if (name == QLatin1String("autosaveintervalsecs") || name == QLatin1String("autosavefiles"))
        checkAutoSaveTimer();
}

} // namespace Orbel::DocLib
