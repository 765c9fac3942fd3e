/*
 * Maps importer numbers to a maker and two content tests, and detects the type of a file or device
 * by running those tests in fixed orders. The map starts with the native readers, and
 * registerImporterType() adds to it or replaces entries. Lookups go through registrationOf(), and
 * the name, suffix and pattern queries each ask a temporary importer.
 */
#include "format/importerfactory.h"

#include "format/xmldocimporter.h"
#include "format/xmldocximporter.h"

#include <QFileInfo>
#include <QIODevice>
#include <QMap>

namespace Orbel::Persistence {

namespace {

struct Registration
{
    ImporterMaker make;
    ImporterFileTest fileTest;
    ImporterDeviceTest deviceTest;
};

// One reader class serves both a document number and a template number; only the flag differs.
// Importer must therefore have an isTemplate member.
template <typename Importer>
std::unique_ptr<DocImporter> makeNative(bool asTemplate)
{
    auto importer = std::make_unique<Importer>();
    importer->isTemplate = asTemplate;
    return importer;
}

QMap<int, Registration> nativeRegistrations()
{
    QMap<int, Registration> registrations;
    registrations.insert(DocImporter::XMLDoc, { [] { return makeNative<XMLDocImporter>(false); },
                                                &XMLDocImporter::canImportFile, &XMLDocImporter::canImportDevice });
    // The template numbers share the tests of their document numbers, so content does not tell the
    // two apart. Detection answers 1 or 3, and 2 and 4 are left out of the orders below.
    registrations.insert(DocImporter::XMLDocTemplate, { [] { return makeNative<XMLDocImporter>(true); },
                                                        &XMLDocImporter::canImportFile,
                                                        &XMLDocImporter::canImportDevice });
    registrations.insert(DocImporter::XMLDocX, { [] { return makeNative<XMLDocXImporter>(false); },
                                                 &XMLDocXImporter::canImportFile,
                                                 &XMLDocXImporter::canImportDevice });
    registrations.insert(DocImporter::XMLDocXTemplate, { [] { return makeNative<XMLDocXImporter>(true); },
                                                         &XMLDocXImporter::canImportFile,
                                                         &XMLDocXImporter::canImportDevice });
    return registrations;
}

// Registered at start-up on the GUI thread before any reader runs; read-only
// afterwards, so readers on other threads may look types up.
QMap<int, Registration>& registry()
{
    static QMap<int, Registration> registrations = nativeRegistrations();
    return registrations;
}

// The result points into the map, so use it at once and do not hold it across a registration. Null
// means the type is unknown.
const Registration* registrationOf(int type)
{
    const auto& registrations = registry();
    const auto found = registrations.constFind(type);
    return found == registrations.cend() ? nullptr : &found.value();
}

// The first accepting test wins, so moving a number changes the answer for content that several
// tests accept. A newly supported type must also be entered here to be detected. Types 10, 22 and
// 23 stand only in the file order, so they are not detected on a device.
constexpr int fileOrder[] = { 21, 20, 9, 12, 11, 13, 23, 3, 1, 10, 5, 8, 7, 16, 18, 17, 6, 19, 22 };
constexpr int deviceOrderBeforeZipped[] = { 17, 21, 20, 9, 12, 11, 13, 1 };
constexpr int deviceOrderAfterZipped[] = { 5, 8, 7, 16, 18, 6, 19 };

void rewind(QIODevice* device)
{
    // Seeking needs an open, random-access device. It goes to position 0, not to where the caller
    // had left the device, so the data has to begin there.
    if (device->isOpen() && !device->isSequential())
        device->seek(0);
}

bool deviceTestAccepts(int type, QIODevice* device)
{
    const Registration* registration = registrationOf(type);
    if (!registration || !registration->deviceTest)
        return false;
    // The device is rewound whether or not the test accepted, so that the next test, or the reader
    // chosen in the end, starts at the first byte.
    const bool accepted = registration->deviceTest(device);
    rewind(device);
    return accepted;
}

} // namespace

bool registerImporterType(int type, ImporterMaker make, ImporterFileTest fileTest, ImporterDeviceTest deviceTest)
{
    // Only the maker is required. Either test may be empty, which is why the detection code checks
    // it before calling: an empty std::function would throw.
    if (type < DocImporter::XMLDoc || type > DocImporter::WakeletJson || type == DocImporter::NoImporter || !make)
        return false;
    registry().insert(type, { std::move(make), std::move(fileTest), std::move(deviceTest) });
    return true;
}

bool isImporterTypeRegistered(int type)
{
    return registrationOf(type) != nullptr;
}

std::unique_ptr<DocImporter> createImporter(int type)
{
    const Registration* registration = registrationOf(type);
    // A maker may itself return none, so callers have to check the result even for a registered
    // type.
    return registration ? registration->make() : nullptr;
}

QString importerDisplayName(int type)
{
    const auto importer = createImporter(type);
    return importer ? importer->displayName() : QString();
}

QStringList importerExtensions(int type, bool documents, bool templates)
{
    const auto importer = createImporter(type);
    return importer ? importer->extensions(documents, templates) : QStringList();
}

QStringList importerFilePatterns(int type, bool documents, bool templates)
{
    const auto importer = createImporter(type);
    return importer ? importer->extensionPatterns(documents, templates) : QStringList();
}

QString importerFilterText(int type, bool documents, bool templates)
{
    // An unknown type gives an empty list, which joins to an empty text.
    return importerFilePatterns(type, documents, templates).join(QLatin1Char(' '));
}

int importerTypeForFile(const QList<int>& candidates, const QString& fileName)
{
    // A FIFO or a device would block in open(); a folder never holds a document.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return 0;
    // The loop runs over the fixed order and uses the candidates only as a filter. With candidates
    // 22 and 5, type 5 is tested first, and 22, last in the order, gets only what 5 refused.
    for (const int type : fileOrder) {
        if (!candidates.contains(type))
            continue;
        const Registration* registration = registrationOf(type);
        if (registration && registration->fileTest && registration->fileTest(fileName))
            return type;
    }
    return 0;
}

int importerTypeForDevice(const QList<int>& candidates, QIODevice* device)
{
    if (!device)
        return 0;
    for (const int type : deviceOrderBeforeZipped) {
        if (candidates.contains(type) && deviceTestAccepts(type, device))
            return type;
    }
    // The zipped form is recognised whether or not it was asked for, but
    // always by its content: a stream that is no zip archive is never handed
    // to the zipped reader.
    if (deviceTestAccepts(DocImporter::XMLDocX, device))
        return DocImporter::XMLDocX;
    // Reached only when the zipped test has refused the data. With 6 as the sole candidate, a
    // zipped document still gives 3, and the test of type 6 runs only for other content.
    for (const int type : deviceOrderAfterZipped) {
        if (candidates.contains(type) && deviceTestAccepts(type, device))
            return type;
    }
    return 0;
}

} // namespace Orbel::Persistence
