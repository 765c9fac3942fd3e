/*
 * Keeps the descriptive values of a document as a plain record that can be copied. The text, list
 * and date setters share a helper that assigns only on a difference, while the id, the accessible
 * flag and the priority are assigned outright. The setters are virtual and clear() goes through
 * them, so a derived class that overrides them takes part in a reset.
 */
#include "model/document/docmetadata.h"

#include <QFileInfo>

namespace Orbel::DocLib {

namespace {

// Stores value in field when it differs.
template <typename T>
void storeChanged(T& field, const T& value)
{
    // Equality is that of the type: a null and an empty QString compare equal, so storing one over
    // the other leaves the field as it was.
    if (!(field == value))
        field = value;
}

} // namespace

DocMetaData::DocMetaData()
    : m_uuid(QUuid::createUuid())
    , m_version(QStringLiteral("0.0.0"))
{
    // Signals and variants carry the record by this name.
    static const int metaTypeId = qRegisterMetaType<DocMetaData>("Orbel::DocLib::DocMetaData");
    // The static runs the registration once, when the first record is default-constructed. Copying
    // a record or building one from JSON does not run it.
    Q_UNUSED(metaTypeId);
}

DocMetaData::~DocMetaData() = default;

void DocMetaData::setVersion(const Util::VersionId& version)
{
    if (version != m_version)
        m_version = version;
}

bool DocMetaData::isEmpty() const
{
    // So 0.0.7 still counts as empty, while 0.1.0 does not.
    return m_version.major() == 0 && m_version.minor() == 0;
}

void DocMetaData::setUuid(const QUuid& uuid)
{
    m_uuid = uuid;
}

QString DocMetaData::fileName() const
{
    return m_fileName;
}

QString DocMetaData::filePath() const
{
    // Works on the text alone, without looking at the disk: "/a/b.x" gives "/a", and a bare "b.x"
    // gives ".".
    return QFileInfo(m_fileName).path();
}

QString DocMetaData::caption() const
{
    return m_caption;
}

QString DocMetaData::title() const
{
    return m_title;
}

void DocMetaData::setTitle(const QString& title)
{
    storeChanged(m_title, title);
}

QString DocMetaData::notes() const
{
    return m_notes;
}

void DocMetaData::setNotes(const QString& notes)
{
    storeChanged(m_notes, notes);
}

QStringList DocMetaData::tags() const
{
    return m_tags;
}

void DocMetaData::setTags(const QStringList& tags)
{
    storeChanged(m_tags, tags);
}

QStringList DocMetaData::categories() const
{
    return m_categories;
}

void DocMetaData::setCategories(const QStringList& categories)
{
    storeChanged(m_categories, categories);
}

bool DocMetaData::isAccessible() const
{
    return m_accessible;
}

void DocMetaData::setIsAccessible(bool accessible)
{
    m_accessible = accessible;
}

int DocMetaData::priority() const
{
    return m_priority;
}

void DocMetaData::setPriority(int priority)
{
    m_priority = priority;
}

QString DocMetaData::author() const
{
    return m_author;
}

void DocMetaData::setAuthor(const QString& author)
{
    storeChanged(m_author, author);
}

QString DocMetaData::encoding() const
{
    return m_encoding;
}

void DocMetaData::setEncoding(const QString& encoding)
{
    storeChanged(m_encoding, encoding);
}

QDateTime DocMetaData::creationDateTime() const
{
    return m_creationDateTime;
}

void DocMetaData::setCreationDateTime(const QDateTime& dateTime)
{
    storeChanged(m_creationDateTime, dateTime);
}

QDateTime DocMetaData::modificationDateTime() const
{
    return m_modificationDateTime;
}

void DocMetaData::setModificationDateTime(const QDateTime& dateTime)
{
    storeChanged(m_modificationDateTime, dateTime);
}

QString DocMetaData::language() const
{
    return m_language;
}

void DocMetaData::setLanguage(const QString& language)
{
    storeChanged(m_language, language);
}

QString DocMetaData::auxiliaryText() const
{
    return m_auxiliaryText;
}

void DocMetaData::setAuxiliaryText(const QString& text)
{
    storeChanged(m_auxiliaryText, text);
}

void DocMetaData::setFileName(const QString& fileName)
{
    storeChanged(m_fileName, fileName);
}

void DocMetaData::setCaption(const QString& caption)
{
    storeChanged(m_caption, caption);
}

void DocMetaData::clear()
{
    // These are virtual calls: on a DocMetaObject a file name or title that was set is announced
    // as changed, and one that was already empty stays silent.
    setFileName(QString());
    setAuthor(QString());
    setTitle(QString());
    setNotes(QString());
    setTags(QStringList());
    setCategories(QStringList());
    setIsAccessible(false);
    setPriority(0);
    // One reading of the clock serves both calls, so the two times come out equal; two readings
    // could differ by milliseconds.
    const QDateTime now = QDateTime::currentDateTime();
    setCreationDateTime(now);
    setModificationDateTime(now);
    setAuxiliaryText(QString());
}

} // namespace Orbel::DocLib
