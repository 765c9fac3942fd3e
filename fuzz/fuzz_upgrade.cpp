// Older native documents: the first byte picks the format version the rest
// claims (one of the chain's "from" versions), the rest goes through the
// version probe and the DOM parse, then through the upgrade chain from that
// version, and what the chain made is read into a fresh document. Every
// claimed version must end at the current one.
#include "core/util/exception.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "format/xmldocversionreader.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Orbel;
using Orbel::Document::DocumentObj;
using Orbel::Persistence::XMLDocImporter;

namespace {

void flushDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QList<XMLDocImporter::UpgradeRow>& chain = XMLDocImporter::upgradeChain();
    const XMLDocImporter::UpgradeRow& claimed = chain.at(qsizetype(data[0] % chain.size()));
    const QByteArray bytes = Fuzz::bytesOf(data + 1, size - 1);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        Persistence::XMLDocVersionReader probe;
        probe.read(&buffer);
    } catch (const Util::Exception&) {
        return 0;
    }

    QDomDocument dom;
    if (!dom.setContent(bytes, false))
        return 0;
    QDomElement root = dom.documentElement();
    const bool hadVersion = !root.attribute(QStringLiteral("version")).isEmpty();

    XMLDocImporter importer;
    const Util::VersionId reached = importer.upgradeDom(dom, Util::VersionId(claimed.from),
                                                        QStringLiteral("fuzz.vlod"), chain);
    if (reached != Util::VersionId("1.19")) {
        std::fprintf(stderr, "the chain from %s ended at %s\n", claimed.from, qPrintable(reached.toString()));
        std::abort();
    }
    if (root.tagName() == QLatin1String("Orbel") && hadVersion
        && root.attribute(QStringLiteral("version")) != QLatin1String("1.19")) {
        std::fprintf(stderr, "the chain left the root at version %s\n",
                     qPrintable(root.attribute(QStringLiteral("version"))));
        std::abort();
    }

    // What the steps wrote must read like any file of today.
    {
        auto doc = std::make_unique<DocumentObj>();
        QBuffer upgraded;
        upgraded.setData(dom.toByteArray());
        XMLDocImporter reader;
        DocumentObj* target = doc.get();
        try {
            reader.Import(&upgraded, QStringLiteral("fuzz.vlod"), target, false);
        } catch (const Util::Exception&) {
            // A damaged file is a reported error; the caller drops the document.
        }
    }
    flushDeletes();
    return 0;
}
