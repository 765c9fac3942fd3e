/*
 * Saves sessions in the user settings as nested groups, Sessions/<id>/document<n>/window<n>, and
 * reads them back into plain structs. The functions work on one shared QSettings object whose
 * current group is part of its state, so each beginGroup() needs its endGroup() before the
 * function returns; a missed one would shift the keys of later users. Without a store, reads find
 * nothing and writes do nothing.
 */
#include "app/sessions/sessionentries.h"

#include "core/uiutil/valuetext.h"
#include "core/util/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace Orbel::SessionMan {

namespace {

const QString SessionsGroup = QStringLiteral("Sessions");

// An id is one group name: nothing that QSettings would read as a path.
bool isGroupName(const QString& id)
{
    // With a slash, "a/b" would mean group b inside group a. An empty id must be refused too:
    // remove() with an empty key clears the whole current group, which here is every session.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('\\'));
}

QSettings* userStore()
{
    return Util::Settings::hasInstance() ? Util::Settings::userSettings() : nullptr;
}

QString comparablePath(const QString& path)
{
    // Makes paths comparable as text: relative ones become absolute and "x/../b.txt" becomes
    // "b.txt" in the same folder. Symbolic links are not resolved and letter case is kept.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList storedSessionIds()
{
    QSettings* store = userStore();
    if (!store)
        return {};
    store->beginGroup(SessionsGroup);
    const QStringList ids = store->childGroups();
    store->endGroup();
    return ids;
}

bool readSessionEntries(const QString& id, SessionEntries& entries)
{
    // Cleared before any check, so the caller gets empty entries, not old ones, when the result is
    // false.
    entries = SessionEntries();
    QSettings* store = userStore();
    if (!store || !isGroupName(id) || !store->childGroups().contains(SessionsGroup))
        return false;
    store->beginGroup(SessionsGroup);
    // Looks the id up in the group list because that comparison is exact, while QSettings itself
    // may ignore case on some platforms.
    const bool stored = store->childGroups().contains(id);
    if (stored) {
        store->beginGroup(id);
        entries.desktopGeometry = store->value(QStringLiteral("desktopgeometry")).toString();
        // Every child group counts as a document, whatever its name. A list shorter than the cap
        // is returned whole.
        const QStringList documents = store->childGroups().mid(0, MaxSessionDocuments);
        for (const QString& documentGroup : documents) {
            store->beginGroup(documentGroup);
            SessionDocumentEntry document;
            document.fileName = store->value(QStringLiteral("filename")).toString();
            document.realFileName = store->value(QStringLiteral("realfilename")).toString();
            document.autoSave = UIUtil::stringToBool(store->value(QStringLiteral("autosave")).toString());
            const QStringList windows = store->childGroups().mid(0, MaxSessionWindows);
            for (const QString& windowGroup : windows) {
                store->beginGroup(windowGroup);
                SessionWindowEntry window;
                window.geometry = store->value(QStringLiteral("geometry")).toString();
                window.isActive = UIUtil::stringToBool(store->value(QStringLiteral("isactive")).toString());
                document.windows.append(window);
                store->endGroup();
            }
            entries.documents.append(document);
            store->endGroup();
        }
        store->endGroup();
    }
    // Closes the outer group on both paths, whether or not the id was found.
    store->endGroup();
    return stored;
}

void writeSessionEntries(const QString& id, const SessionEntries& entries)
{
    QSettings* store = userStore();
    if (!store || !isGroupName(id))
        return;
    store->beginGroup(SessionsGroup);
    // Without this, saving one document over a session of three would leave document2 and
    // document3 to be read back.
    store->remove(id);
    store->beginGroup(id);
    store->setValue(QStringLiteral("desktopgeometry"), entries.desktopGeometry);
    for (qsizetype n = 0; n < entries.documents.size(); ++n) {
        const SessionDocumentEntry& document = entries.documents.at(n);
        store->beginGroup(QStringLiteral("document%1").arg(n + 1));
        store->setValue(QStringLiteral("filename"), document.fileName);
        // A document without windows gets its file name alone; it reads back with an empty real
        // file name.
        if (!document.windows.isEmpty()) {
            store->setValue(QStringLiteral("realfilename"), document.realFileName);
            store->setValue(QStringLiteral("autosave"), UIUtil::boolToString(document.autoSave));
        }
        for (qsizetype m = 0; m < document.windows.size(); ++m) {
            const SessionWindowEntry& window = document.windows.at(m);
            store->beginGroup(QStringLiteral("window%1").arg(m + 1));
            store->setValue(QStringLiteral("geometry"), window.geometry);
            if (window.isActive)
                store->setValue(QStringLiteral("isactive"), UIUtil::boolToString(true));
            store->endGroup();
        }
        store->endGroup();
    }
    store->endGroup();
    store->endGroup();
    // Writes the change out now instead of waiting for the event loop to do it.
    store->sync();
}

void removeSession(const QString& id)
{
    QSettings* store = userStore();
    if (!store || !isGroupName(id))
        return;
    store->beginGroup(SessionsGroup);
    store->remove(id);
    store->endGroup();
    store->sync();
}

bool sessionNamesAutoSaveFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString wanted = comparablePath(path);
    const QStringList ids = storedSessionIds();
    for (const QString& id : ids) {
        SessionEntries entries;
        if (!readSessionEntries(id, entries))
            continue;
        for (const SessionDocumentEntry& document : std::as_const(entries.documents)) {
            // The cheap tests come first, so a path is built only for an autosaved document that
            // has a real file name.
            if (document.autoSave && !document.realFileName.isEmpty()
                && comparablePath(document.realFileName) == wanted)
                return true;
        }
    }
    return false;
}

} // namespace Orbel::SessionMan
