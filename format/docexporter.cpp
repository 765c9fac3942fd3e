/*
 * Keeps one table from exporter number to a function that makes the writer, and holds the base
 * class's default answers. Access goes through registerType(), isTypeRegistered() and create(),
 * which check the number before the table is indexed. The static queries make a short-lived writer
 * with an empty folder and ask its virtual methods, so a type's needs are stated only in its
 * writer class.
 */
#include "format/docexporter.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "format/xmldocxexporter.h"
#include "format/xmlstreamdocexporter.h"

#include <QLoggingCategory>

#include <array>

namespace Orbel::Persistence {

namespace {

Q_LOGGING_CATEGORY(lcExporter, "orbel.format")

bool validType(int type)
{
    // The number is used directly as a table index, so this test has to precede each access. 12,
    // 14 and 36 pass; 0, 13 and 37 are refused.
    return type >= 1 && type <= DocExporter::lastExporterType && type != 13;
}

// The templates and the 16-bit form follow the feature while it is known.
bool trueUnicodeEnabled()
{
    // The instance is tested first, so without a feature manager the answer is false and
    // isEnabled() is not called.
    return FeatureMan::FeatureManager::hasInstance()
        && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::TrueUnicodeXML);
}

DocExporter::Maker nativeMaker(bool trueUnicode, bool templateFile, bool blank)
{
    return [trueUnicode, templateFile, blank](const QString&) -> std::unique_ptr<DocExporter> {
        auto writer = std::make_unique<XMLStreamDocExporter>();
        // The feature is asked when the writer is made, not when the table is built, so a change
        // of the feature reaches the next writer. Type 1 passes false here and ignores the
        // feature.
        writer->trueUnicode = trueUnicode && trueUnicodeEnabled();
        writer->templateFile = templateFile;
        writer->structureOnly = blank;
        return writer;
    };
}

DocExporter::Maker zippedMaker(bool templateFile)
{
    return [templateFile](const QString&) -> std::unique_ptr<DocExporter> {
        auto writer = std::make_unique<XMLDocXExporter>();
        writer->templateFile = templateFile;
        return writer;
    };
}

using MakerTable = std::array<DocExporter::Maker, DocExporter::lastExporterType + 1>;

MakerTable& makers()
{
    // Built on first use, so a registration that runs early still finds the native makers in place
    // and can replace them. Slots not filled here hold an empty maker, which isTypeRegistered()
    // reports as not registered.
    static MakerTable table = [] {
        MakerTable made;
        made[DocExporter::NativeXML] = nativeMaker(false, false, false);
        made[DocExporter::NativeXMLUnicode] = nativeMaker(true, false, false);
        made[DocExporter::NativeXMLTemplate] = nativeMaker(true, true, false);
        made[DocExporter::NativeXMLBlankTemplate] = nativeMaker(true, true, true);
        made[DocExporter::ZippedNative] = zippedMaker(false);
        made[DocExporter::ZippedNativeTemplate] = zippedMaker(true);
        return made;
    }();
    return table;
}

template<typename Ask>
bool askType(int type, Ask ask)
{
    // Tested before create(), which would log the unknown number; a mere query stays silent.
    if (!DocExporter::isTypeRegistered(type))
        return false;
    const std::unique_ptr<DocExporter> writer = DocExporter::create(type, QString());
    // A maker may return none, and that counts as a no as well.
    return writer && ask(*writer);
}

} // namespace

bool DocExporter::registerType(int type, Maker make)
{
    if (!validType(type))
        return false;
    makers()[static_cast<size_t>(type)] = std::move(make);
    return true;
}

bool DocExporter::isTypeRegistered(int type)
{
    return validType(type) && bool(makers()[static_cast<size_t>(type)]);
}

std::unique_ptr<DocExporter> DocExporter::create(int type, const QString& directory)
{
    if (!isTypeRegistered(type)) {
        qCInfo(lcExporter) << "No writer for exporter type" << type;
        return nullptr;
    }
    return makers()[static_cast<size_t>(type)](directory);
}

bool DocExporter::typeNeedsMapImage(int type)
{
    return askType(type, [](const DocExporter& writer) { return writer.needsMapImage(); });
}

QSize DocExporter::typeMapImageBound(int type)
{
    QSize bound;
    // askType() carries only a bool, so the size comes out through the captured reference. Without
    // a writer the lambda does not run and bound keeps its default of -1 by -1, which Qt counts as
    // empty.
    askType(type, [&bound](const DocExporter& writer) {
        bound = writer.mapImageBound();
        return true;
    });
    return bound;
}

bool DocExporter::typeNeedsMapPicture(int type)
{
    return askType(type, [](const DocExporter& writer) { return writer.needsMapPicture(); });
}

bool DocExporter::typeNeedsExportMapPicture(int type)
{
    return askType(type, [](const DocExporter& writer) { return writer.needsExportMapPicture(); });
}

bool DocExporter::typeNeedsImageMap(int type)
{
    return askType(type, [](const DocExporter& writer) { return writer.needsImageMap(); });
}

DocExporter::DocExporter(const QString& directory)
    : directory(directory)
{
}

DocExporter::~DocExporter() = default;

bool DocExporter::needsMapImage() const
{
    return false;
}

QSize DocExporter::mapImageBound() const
{
    return QSize();
}

bool DocExporter::needsMapPicture() const
{
    return false;
}

bool DocExporter::needsExportMapPicture() const
{
    return false;
}

bool DocExporter::needsImageMap() const
{
    return false;
}

} // namespace Orbel::Persistence
