/*
 * Stores a changed metadata value first and then announces it with a Qt signal; an equal value
 * returns early and emits nothing. Version changes take a longer path: while a
 * VersionAnnouncementHold covers the document on the calling thread, they are only marked, and the
 * release of the last hold emits one pair of signals for them all. setDirty() and setClean() work
 * with a remembered clean version instead of a flag. The key lock and the user lock are separate
 * states, and neither setter looks at the other.
 */
#include "model/document/docmetaobject.h"

#include "model/document/versionannouncementhold.h"

#include <QMetaMethod>

namespace Orbel::DocLib {

DocMetaObject::DocMetaObject(QObject* parent)
    : QObject(parent)
    , m_cleanVersion(QStringLiteral("0.0.0"))
{
}

DocMetaObject::~DocMetaObject() = default;

QString DocMetaObject::versionText(const Util::VersionId& version)
{
    // Always three numbers, however many the version was read from.
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
}

void DocMetaObject::setVersion(const Util::VersionId& version)
{
    // This test has to come before the base setter, which overwrites the value it compares with.
    if (version == this->version())
        return;
    DocMetaData::setVersion(version);
    // The new version is already stored, so version() is right during a hold; only the signals
    // wait.
    if (VersionAnnouncementHold::holdsChangeOf(this))
        return;
    // Every applied operation raises the version: the text is only made for
    // someone who listens.
    if (isSignalConnected(QMetaMethod::fromSignal(&DocMetaObject::versionChanged)))
        emit versionChanged(versionText(this->version()));
    // Sent with each announced version change, even when the answer is the same as before.
    emit dirtyChanged(isDirty());
}

namespace {

struct HeldDocument
{
    // Serves only as an address to compare with; the document is not reached through it.
    const DocMetaObject* document = nullptr;
    // Nested holds on one document share this entry and count here.
    int holds = 0;
    bool changed = false;
};

// The documents held on this thread; rarely more than one.
thread_local QList<HeldDocument> heldDocuments;

// The returned pointer goes stale once the list gains or loses an entry, so it must be used before
// that.
HeldDocument* heldEntryOf(const DocMetaObject* document)
{
    for (HeldDocument& entry : heldDocuments) {
        if (entry.document == document)
            return &entry;
    }
    return nullptr;
}

} // namespace

VersionAnnouncementHold::VersionAnnouncementHold(DocMetaObject* document)
    : m_document(document)
    , m_key(document)
{
    if (!document)
        return;
    if (HeldDocument* entry = heldEntryOf(document))
        ++entry->holds;
    else
        heldDocuments.append({ document, 1, false });
}

VersionAnnouncementHold::~VersionAnnouncementHold()
{
    // The lookup goes by the plain address in m_key, so the entry is found and removed even when
    // m_document no longer yields a document.
    HeldDocument* entry = m_key ? heldEntryOf(m_key) : nullptr;
    // With two nested holds the inner release takes the count from 2 to 1 and returns; the outer
    // one reaches 0 and goes on.
    if (!entry || --entry->holds > 0)
        return;
    // Copied out first, because the removal below invalidates entry.
    const bool changed = entry->changed;
    const DocMetaObject* key = m_key;
    // The entry goes before the signals do. Otherwise a slot that sets the version again would
    // only mark this finished hold, and its change would never be announced.
    heldDocuments.removeIf([key](const HeldDocument& held) { return held.document == key; });
    DocMetaObject* document = m_document.data();
    if (!changed || !document)
        return;
    // One announcement stands for all the held changes, and it is sent even if the version went
    // from 1.0.0 to 1.1.0 and back.
    emit document->versionChanged(DocMetaObject::versionText(document->version()));
    emit document->dirtyChanged(document->isDirty());
}

bool VersionAnnouncementHold::holdsChangeOf(const DocMetaObject* document)
{
    // Runs on each version change, so the usual case of no holds at all skips the search.
    HeldDocument* entry = heldDocuments.isEmpty() ? nullptr : heldEntryOf(document);
    if (!entry)
        return false;
    entry->changed = true;
    return true;
}

bool DocMetaObject::isEmpty() const
{
    return DocMetaData::isEmpty();
}

void DocMetaObject::setUuid(const QUuid& uuid)
{
    if (uuid == this->uuid())
        return;
    DocMetaData::setUuid(uuid);
    emit uuidChanged(this->uuid());
}

void DocMetaObject::setTitle(const QString& title)
{
    if (title == this->title())
        return;
    DocMetaData::setTitle(title);
    emit titleChanged(this->title());
}

void DocMetaObject::setNotes(const QString& notes)
{
    if (notes == this->notes())
        return;
    DocMetaData::setNotes(notes);
    emit notesChanged(this->notes());
}

void DocMetaObject::setTags(const QStringList& tags)
{
    // The order counts in this comparison: the same tags in another order are a change and are
    // announced.
    if (tags == this->tags())
        return;
    DocMetaData::setTags(tags);
    emit tagsChanged(this->tags());
}

void DocMetaObject::setCategories(const QStringList& categories)
{
    if (categories == this->categories())
        return;
    DocMetaData::setCategories(categories);
    emit categoriesChanged(this->categories());
}

bool DocMetaObject::isAccessible() const
{
    return m_accessible;
}

void DocMetaObject::setIsAccessible(bool accessible)
{
    if (accessible == m_accessible)
        return;
    m_accessible = accessible;
    emit isAccessibleChanged(m_accessible);
}

void DocMetaObject::setPriority(int priority)
{
    if (priority == this->priority())
        return;
    DocMetaData::setPriority(priority);
    emit priorityChanged(this->priority());
}

void DocMetaObject::setAuthor(const QString& author)
{
    if (author == this->author())
        return;
    DocMetaData::setAuthor(author);
    emit authorChanged(this->author());
}

void DocMetaObject::setEncoding(const QString& encoding)
{
    if (encoding == this->encoding())
        return;
    DocMetaData::setEncoding(encoding);
    emit encodingChanged(this->encoding());
}

void DocMetaObject::setModificationDateTime(const QDateTime& dateTime)
{
    // QDateTime compares moments, so the same instant given in another time zone is no change.
    if (dateTime == modificationDateTime())
        return;
    DocMetaData::setModificationDateTime(dateTime);
    emit modificationDateTimeChanged(modificationDateTime());
}

void DocMetaObject::setLanguage(const QString& language)
{
    if (language == this->language())
        return;
    DocMetaData::setLanguage(language);
    emit languageChanged(this->language());
}

void DocMetaObject::setFileName(const QString& fileName)
{
    if (fileName == this->fileName())
        return;
    DocMetaData::setFileName(fileName);
    emit fileNameChanged(this->fileName());
}

void DocMetaObject::setCaption(const QString& caption)
{
    if (caption == this->caption())
        return;
    DocMetaData::setCaption(caption);
    emit captionChanged(this->caption());
}

bool DocMetaObject::lockWithKey(const QString& key)
{
    // Locks do not nest: a second lock fails even with the key that already holds the document.
    if (!m_key.isNull())
        return false;
    // A null key would leave the document looking unlocked.
    m_key = key.isNull() ? QLatin1String("") : key;
    emit isLockedChanged(true);
    return true;
}

bool DocMetaObject::unlockWithKey(const QString& key)
{
    if (key.isNull() || key != m_key)
        return false;
    // It has to be a null string, since lockWithKey() takes any other value, even an empty one,
    // for a held lock.
    m_key = QString();
    emit isLockedChanged(false);
    return true;
}

void DocMetaObject::setIsExample(bool example)
{
    if (example == m_isExample)
        return;
    m_isExample = example;
    emit isExampleChanged(m_isExample);
}

void DocMetaObject::setDontSaveOnClosed(bool dontSave)
{
    if (dontSave == m_dontSaveOnClosed)
        return;
    m_dontSaveOnClosed = dontSave;
    emit dontSaveOnClosedChanged(m_dontSaveOnClosed);
}

bool DocMetaObject::isUserLocked() const
{
    return m_isUserLocked;
}

void DocMetaObject::setIsUserLocked(bool locked)
{
    if (locked == m_isUserLocked)
        return;
    // Leaves m_key alone, so a document can be locked by the user and by a key at once.
    m_isUserLocked = locked;
    emit isUserLockedChanged(m_isUserLocked);
}

void DocMetaObject::setIsTemplate(bool isTemplate)
{
    if (isTemplate == m_isTemplate)
        return;
    m_isTemplate = isTemplate;
    emit isTemplateChanged(m_isTemplate);
}

void DocMetaObject::setDirty()
{
    // Only a version equal to the clean one needs raising; a clean 1.4.2 becomes 2.0.0. Any other
    // version already differs from the saved state and stays.
    if (version() == m_cleanVersion) {
        Util::VersionId raised = version();
        raised.setMajor(raised.major() + 1);
        raised.setMinor(0);
        raised.setPatch(0);
        setVersion(raised);
    }
    // After a raise outside a hold this is the second dirtyChanged, so listeners have to accept
    // repeats. During a hold it still goes out at once.
    emit dirtyChanged(true);
}

void DocMetaObject::setClean()
{
    // Moves the mark, not the version: with 2.3.0 as the clean version, a later setDirty() at
    // 2.3.0 raises it to 3.0.0.
    m_cleanVersion = version();
    emit dirtyChanged(false);
}

} // namespace Orbel::DocLib
