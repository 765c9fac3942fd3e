// The importer factory: which importer types exist, how to make one, what
// each is called and which suffixes it reads, and which type a file or a
// stream is by its content.
//
// Types are registered with their maker and content tests. The native
// readers of this library (types 1 to 4) are registered from the start; the
// foreign-format importers register theirs from their own library at
// start-up, before any file is read. Detection walks fixed orders over the
// types that are both asked for and registered, so a type that is not
// registered is never found.
#pragma once

#include "format/docimporter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

namespace Orbel::Persistence {

using ImporterMaker = std::function<std::unique_ptr<DocImporter>()>;
// Content tests; they answer false for input they cannot open and never throw.
using ImporterFileTest = std::function<bool(const QString& fileName)>;
using ImporterDeviceTest = std::function<bool(QIODevice* device)>;

// Registers (or replaces) the maker and tests of a type; a type outside 1 to
// 23, 14 and a type without maker are refused (false). A type without a test
// is never detected for that kind of input.
bool registerImporterType(int type, ImporterMaker make, ImporterFileTest fileTest, ImporterDeviceTest deviceTest);
bool isImporterTypeRegistered(int type);

// A new importer of the type, or none for a number that is no registered
// type. Types 2 and 4 are the native readers in template mode. An importer
// whose Import answered false completes (and deletes) itself: release it.
std::unique_ptr<DocImporter> createImporter(int type);

// From a temporary importer of the type; empty for no type.
QString importerDisplayName(int type);
QStringList importerExtensions(int type, bool documents, bool templates);
QStringList importerFilePatterns(int type, bool documents, bool templates);
// The patterns joined by single blanks ("*.html *.htm"), for file dialogs.
QString importerFilterText(int type, bool documents, bool templates);

// The type of a named file by its content, or 0. The candidates' order and
// repeats do not matter: the tests run in the factory's fixed order. Only a
// regular file is tested (a folder, a FIFO or a device gives 0 without being
// opened).
int importerTypeForFile(const QList<int>& candidates, const QString& fileName);
// The type of the data on a device, or 0 (also for no device). The zipped
// native form is always probed, candidate or not. The device is rewound
// after every test.
int importerTypeForDevice(const QList<int>& candidates, QIODevice* device);

} // namespace Orbel::Persistence
