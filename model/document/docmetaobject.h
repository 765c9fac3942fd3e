#pragma once

#include "model/document/docmetadata.h"

#include <QObject>

namespace Orbel::DocLib {

// The metadata of an open document as a QObject: every change of a value is
// announced, and the document is dirty while its version differs from the
// version recorded as clean (at load or save).
class DocMetaObject : public QObject, public DocMetaData
{
    Q_OBJECT

public:
    explicit DocMetaObject(QObject* parent = nullptr);
    ~DocMetaObject() override;

    // Emit uuidChanged, versionChanged with dirtyChanged, and
    // modificationDateTimeChanged when the value changes.
    void setUuid(const QUuid& uuid) override;
    void setVersion(const Util::VersionId& version) override;
    void setModificationDateTime(const QDateTime& dateTime) override;

    Util::VersionId cleanVersion() const { return m_cleanVersion; }
    bool isDirty() const { return version() != m_cleanVersion; }

    // The version as the signals carry it: major.minor.patch.
    static QString versionText(const Util::VersionId& version);

public slots:
    // The current version becomes the clean one.
    virtual void setClean();
    // Asks every editor to hand its pending values to the document before
    // it is written.
    virtual void setSafe() = 0;

signals:
    void uuidChanged(const QUuid& uuid);
    void versionChanged(const QString& version);
    void dirtyChanged(bool dirty);
    void modificationDateTimeChanged(const QDateTime& dateTime);

private:
    Util::VersionId m_cleanVersion;
};

} // namespace Orbel::DocLib
