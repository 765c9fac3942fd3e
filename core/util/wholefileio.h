#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reading and writing that never throws: failures answer empty
// bytes or false. The save functions create the target's folder when needed
// and replace the file only when everything was written (the old content
// stays otherwise).
namespace Orbel::Util {

// At most maxBytes from the start (-1 for all); empty when the file cannot be read.
QByteArray readFileBytes(const QString& path, qint64 maxBytes = -1);
// Whether the file starts with the signature of an OLE compound file (the
// container of old Word, Excel and PowerPoint files); false when it cannot
// be read.
bool isOleCompoundFile(const QString& path);
// The same test on bytes already read.
bool hasOleCompoundSignature(const QByteArray& data);
bool saveByteArrayInFile(const QString& path, const QByteArray& data);
// Writes the text in UTF-8, after the byte-order mark EF BB BF when asked.
// encodingName is accepted for the callers' sake and not used.
bool saveStringInFile(const QString& path, const QString& text, const QString& encodingName,
                      bool writeByteOrderMark);

} // namespace Orbel::Util
