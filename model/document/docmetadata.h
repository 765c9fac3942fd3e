#pragma once

#include "core/util/versionid.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

class QIODevice;

namespace Orbel::DocLib {

// The metadata of a document: its id, its content version, its file and the
// texts and lists that describe it. The version is raised by every undoable
// operation and put back by its undo, so it tells whether the content
// differs from a saved state. The record's own setters store only a changed
// value and announce nothing; DocMetaObject adds the signals.
//
// Also used alone for documents that are not open: the JSON form of the
// cloud store and the home page, and the quick read of a file's root
// element (docmetadataexchange.cpp).
class DocMetaData
{
public:
    // A new random id, version 0.0.0, everything else empty.
    DocMetaData();
    // A null id and version 0.0.0, then the JSON description applied.
    explicit DocMetaData(const QJsonDocument& json);
    DocMetaData(const DocMetaData& other) = default;
    DocMetaData& operator=(const DocMetaData& other) = default;
    virtual ~DocMetaData();

    QUuid uuid() const { return m_uuid; }
    Util::VersionId version() const { return m_version; }

    // Versions are equal when major, minor and patch are.
    virtual void setVersion(const Util::VersionId& version);
    // True while major and minor are both 0; the patch does not count.
    virtual bool isEmpty() const;
    virtual void setUuid(const QUuid& uuid);
    virtual QString fileName() const;
    // The folder part of the file name.
    virtual QString filePath() const;
    virtual QString caption() const;
    virtual QString title() const;
    virtual void setTitle(const QString& title);
    virtual QString notes() const;
    virtual void setNotes(const QString& notes);
    virtual QStringList tags() const;
    virtual void setTags(const QStringList& tags);
    virtual QStringList categories() const;
    virtual void setCategories(const QStringList& categories);
    virtual bool isAccessible() const;
    virtual void setIsAccessible(bool accessible);
    virtual int priority() const;
    virtual void setPriority(int priority);
    virtual QString author() const;
    virtual void setAuthor(const QString& author);
    virtual QString encoding() const;
    virtual void setEncoding(const QString& encoding);
    virtual QDateTime creationDateTime() const;
    virtual void setCreationDateTime(const QDateTime& dateTime);
    virtual QDateTime modificationDateTime() const;
    virtual void setModificationDateTime(const QDateTime& dateTime);
    virtual QString language() const;
    virtual void setLanguage(const QString& language);
    virtual QString auxiliaryText() const;
    virtual void setAuxiliaryText(const QString& text);
    virtual void setFileName(const QString& fileName);
    virtual void setCaption(const QString& caption);
    // Empties the descriptive values and stamps both date-times with now;
    // id, version, caption, encoding and language stay.
    virtual void clear();

    // The JSON description: version, name, notes, title, tags, categories,
    // accessible, priority (as a string), author and language.
    QJsonDocument toJson() const;
    // Applies the keys of the description through the virtual setters, so
    // that a document object announces (and records) each change.
    void fromJson(const QJsonDocument& json);
    static QStringList stringListFromJsonArray(const QJsonArray& array);

    // The quick read of a native file: the attributes of the "Orbel" element
    // among the first four start elements, without parsing the rest. A
    // device that does not open, or a file that is not XML, gives a default
    // record; nothing here fails.
    static DocMetaData fromXmlDevice(QIODevice* device);
    static DocMetaData fromFileData(const QByteArray& data);

private:
    QUuid m_uuid;
    Util::VersionId m_version;
    QString m_fileName;
    QString m_title;
    QString m_notes;
    QStringList m_tags;
    bool m_accessible = false;
    QStringList m_categories;
    int m_priority = 0;
    QString m_author;
    QString m_caption;
    QString m_encoding;
    QDateTime m_creationDateTime;
    QDateTime m_modificationDateTime;
    QString m_language;
    QString m_auxiliaryText;
};

} // namespace Orbel::DocLib

Q_DECLARE_METATYPE(Orbel::DocLib::DocMetaData)
