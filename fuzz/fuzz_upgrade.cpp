// Older native documents: the first byte picks the format version the rest
// claims (one of the chain's "from" versions), the rest goes through the
// version probe and the DOM parse, then through the upgrade chain from that
// version, and what the chain made is read into a fresh document. Every
// claimed version must end at the current one.
#include "core/util/exception.h"
#include "core/util/versionid.h"
#include "format/xmldocimporter.h"
#include "format/xmldocversionreader.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>

#include <cstdio>
#include <cstdlib>

using namespace Orbel;
using Orbel::Persistence::XMLDocImporter;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startDocumentServices();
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
        XMLDocImporter reader;
        Fuzz::importIntoNewDocument(reader, dom.toByteArray(), QStringLiteral("fuzz.vlod"));
    }
    Fuzz::flushDeletes();
    return 0;
}
