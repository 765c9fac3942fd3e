#pragma once

#include "model/document/docmetadata.h"

#include <QObject>

namespace Orbel::DocLib {

// The metadata of an open document as a QObject: every change of a value is
// announced, and the document is dirty while its version differs from the
// version recorded as clean (at load or save). It also holds the lock key
// by which one command manager keeps the others off the document, and four
// flags of how the document is used.
//
// The accessible flag is the object's own: a copy of the record part of a
// document does not carry it.
class DocMetaObject : public QObject, public DocMetaData
{
    Q_OBJECT

public:
    explicit DocMetaObject(QObject* parent = nullptr);
    ~DocMetaObject() override;

    // Each announces a changed value with its signal, carrying the value
    // read back; an equal value does nothing.
    void setVersion(const Util::VersionId& version) override;
    bool isEmpty() const override;
    void setUuid(const QUuid& uuid) override;
    void setTitle(const QString& title) override;
    void setNotes(const QString& notes) override;
    void setTags(const QStringList& tags) override;
    void setCategories(const QStringList& categories) override;
    bool isAccessible() const override;
    void setIsAccessible(bool accessible) override;
    void setPriority(int priority) override;
    void setAuthor(const QString& author) override;
    void setEncoding(const QString& encoding) override;
    void setModificationDateTime(const QDateTime& dateTime) override;
    void setLanguage(const QString& language) override;

    // Fails while any key is held, the same key included.
    virtual bool lockWithKey(const QString& key);
    // Fails for a null key or one other than the held key.
    virtual bool unlockWithKey(const QString& key);
    virtual void setIsExample(bool example);
    virtual void setDontSaveOnClosed(bool dontSave);
    virtual bool isUserLocked() const;
    virtual void setIsUserLocked(bool locked);
    virtual void setIsTemplate(bool isTemplate);

    Util::VersionId cleanVersion() const { return m_cleanVersion; }
    bool isDirty() const { return version() != m_cleanVersion; }
    bool isLocked() const { return !m_key.isNull(); }
    // Null while unlocked.
    QString key() const { return m_key; }
    bool isTemplate() const { return m_isTemplate; }
    bool isExample() const { return m_isExample; }
    bool dontSaveOnClosed() const { return m_dontSaveOnClosed; }

    // The version as the signals carry it: major.minor.patch.
    static QString versionText(const Util::VersionId& version);

signals:
    void uuidChanged(const QUuid& uuid);
    void versionChanged(const QString& version);
    void fileNameChanged(const QString& fileName);
    void dirtyChanged(bool dirty);
    void captionChanged(const QString& caption);
    void isLockedChanged(bool locked);
    // Declared for observers; nothing here emits these three.
    void keyChanged(const QString& key);
    void docIdChanged(const QUuid& id);
    void titleChanged(const QString& title);
    void notesChanged(const QString& notes);
    void tagsChanged(const QStringList& tags);
    void categoriesChanged(const QStringList& categories);
    void priorityChanged(int priority);
    void authorChanged(const QString& author);
    void isExampleChanged(bool example);
    void isUserLockedChanged(bool locked);
    void isTemplateChanged(bool isTemplate);
    void isAccessibleChanged(bool accessible);
    void encodingChanged(const QString& encoding);
    void dontSaveOnClosedChanged(bool dontSave);
    void vfsIdChanged(const QUuid& id);
    void modificationDateTimeChanged(const QDateTime& dateTime);
    void languageChanged(const QString& language);

public slots:
    void setFileName(const QString& fileName) override;
    void setCaption(const QString& caption) override;
    // A clean document is raised to the next major version; either way the
    // document is announced dirty.
    virtual void setDirty();
    // The current version becomes the clean one.
    virtual void setClean();
    // Asks every editor to hand its pending values to the document before
    // it is written.
    virtual void setSafe() = 0;
    // Removes the resources that nothing refers to.
    virtual void cleanUp() = 0;

private:
    Util::VersionId m_cleanVersion;
    QString m_key;
    bool m_isTemplate = false;
    bool m_isExample = false;
    bool m_dontSaveOnClosed = false;
    bool m_isUserLocked = false;
    bool m_accessible = false;
};

} // namespace Orbel::DocLib
