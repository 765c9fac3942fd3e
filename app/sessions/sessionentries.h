// The stored form of a session: the documents that were open, with the
// files to read them from and the geometry of their windows, in the user
// settings store under "Sessions/<id>". The store is a text file another
// program may have edited, so reading it caps the counts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Orbel::SessionMan {

struct SessionWindowEntry
{
    // Base64 of QWidget::saveGeometry.
    QString geometry;
    bool isActive = false;
};

struct SessionDocumentEntry
{
    QString fileName;
    // Empty for a document that was shown in no window.
    QString realFileName;
    bool autoSave = false;
    QList<SessionWindowEntry> windows;
};

struct SessionEntries
{
    QString desktopGeometry;
    QList<SessionDocumentEntry> documents;
};

// Read at most this many document groups, and window groups of each.
constexpr int MaxSessionDocuments = 256;
constexpr int MaxSessionWindows = 16;

// The ids stored; empty without a store.
QStringList storedSessionIds();
// False when the id is not stored (compared case-sensitively) or names no
// single group.
bool readSessionEntries(const QString& id, SessionEntries& entries);
// Replaces whatever the id held: a write never leaves documents of an
// earlier one behind.
void writeSessionEntries(const QString& id, const SessionEntries& entries);
void removeSession(const QString& id);
// Whether a stored session reads the file as a document's autosave copy;
// such a file must outlive the program that wrote it.
bool sessionNamesAutoSaveFile(const QString& path);

} // namespace Orbel::SessionMan
