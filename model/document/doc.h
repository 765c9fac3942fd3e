#pragma once

#include "model/document/docmetaobject.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace Orbel::DocLib {

// An open document as the rest of the program knows it: it is registered in
// the document registry for its whole life, so operations and views find it
// again by its id. It counts the windows and views that use it (by kind,
// see DocContainer) and keeps an autosave copy up to date through the
// document manager of its window while the program options ask for one.
class Doc : public DocMetaObject
{
    Q_OBJECT

public:
    // windowContainer: the container of the window that shows the document,
    // or none. A document without one never autosaves and sends no lock
    // notifications.
    explicit Doc(QObject* windowContainer = nullptr, QObject* parent = nullptr);
    ~Doc() override;

    // After a successful lock or unlock, the window's document manager hears
    // of it with the registry index and the key.
    bool lockWithKey(const QString& key) override;
    bool unlockWithKey(const QString& key) override;

    virtual int ideaCount() const = 0;
    virtual int shapeCount() const = 0;
    virtual int embeddedImageCount() const = 0;
    virtual int embeddedImageBytes() const = 0;
    virtual QString suggestedFileName() const = 0;
    // True while no undo or redo runs on the document's undo stack.
    virtual bool isUndoIdle() const = 0;

    using DocMetaObject::setDirty;
    // setDirty() when true, setClean() when false.
    virtual void setDirty(bool dirty);

    // Asks the window's document manager for an autosave copy when one is
    // due; then restarts the timer with the current interval.
    virtual void autoSaveIfNeeded();
    virtual QString autoSaveFileName() const;
    virtual Util::VersionId autoSaveVersion() const;
    virtual void setAutoSaveVersion(const Util::VersionId& version);
    virtual void setAutoSaveFileName(const QString& fileName);
    virtual bool autoSaveEnabled() const;
    // Leaves the timer alone: while off, a running timer only stamps the
    // tick time.
    virtual void setAutoSaveEnabled(bool enabled);
    virtual QDateTime lastAutoSaveTime() const;
    // True with a live window container, autosave on, and a version newer
    // than that of the last autosave copy.
    virtual bool needsAutoSave() const;

    // The entry in the registry; it stays the same for the document's life.
    int registryIndex() const { return m_registryIndex; }

    Util::VersionId snapshotVersion() const { return m_snapshotVersion; }
    void setSnapshotVersion(const Util::VersionId& version);

    QObject* windowContainer() const { return m_windowContainer.data(); }
    void setWindowContainer(QObject* container);

    // Now plus the time left on the autosave timer; invalid while it is
    // stopped.
    QDateTime nextAutoSaveTime() const;
    bool isAutoSaveTimerActive() const { return m_autoSaveTimer.isActive(); }
    int autoSaveTimerInterval() const { return m_autoSaveTimer.interval(); }

    // Uses by container kind (0 a document window, 1 a view inside it).
    void addUse(int kind);
    void removeUse(int kind);
    int useCount(int kind) const;
    int totalUseCount() const;

signals:
    void snapshotVersionChanged(const QUuid& uuid, const QString& version);
    void autoSaveFileNameChanged(const QUuid& uuid, const QString& fileName);
    void autoSaveVersionChanged(const QUuid& uuid, const QString& version);
    void autoSaveEnabledChanged(const QUuid& uuid, bool enabled);

public slots:
    // A timer tick: an autosave when due, then the tick is stamped.
    void callAutoSave();
    // Starts the timer with the program's interval (at least a second) while
    // autosave is on for the document and in the program; else stops it.
    void checkAutoSaveTimer();
    // "autosaveintervalsecs" and "autosavefiles" re-check the timer.
    void onVariableChanged(const QString& name);

private:
    QPointer<QObject> m_windowContainer;
    QMap<int, int> m_useCounts;
    int m_registryIndex = -1;
    Util::VersionId m_snapshotVersion;
    QTimer m_autoSaveTimer;
    QString m_autoSaveFileName;
    Util::VersionId m_autoSaveVersion;
    QDateTime m_lastAutoSaveTime;
    bool m_autoSaveEnabled = true;
};

} // namespace Orbel::DocLib
