// Zipped documents as the program opens them: the file test, then the whole
// read of arbitrary bytes (the archive, the manifest, the parts, the merge
// and the native read of the merged text) into a fresh document. A document
// already open must come out of every read as it was. A seed is a small
// archive; libFuzzer's mutations keep most of its structure.
#include "core/util/exception.h"
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Orbel;
using Orbel::Document::DocumentObj;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::UIUtil::XMLSplitMerge;

namespace {

DocumentObj* openDocument = nullptr;

void flushDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int childCount(const DocumentObj* doc)
{
    return doc->documentNode() ? int(doc->documentNode()->childNodes().size()) : -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    openDocument = new DocumentObj();
    openDocument->createDefaultNodes();
    openDocument->setTitle(QStringLiteral("open"));
    openDocument->setState(Document::Node::Active);
    openDocument->setClean();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const int openChildren = childCount(openDocument);
    {
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocXImporter::canImportDevice(&buffer);
    }
    {
        auto doc = std::make_unique<DocumentObj>();
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocXImporter importer;
        DocumentObj* target = doc.get();
        try {
            importer.Import(&buffer, QStringLiteral("fuzz.vlodx"), target, false);
        } catch (const Util::Exception&) {
            // A damaged file is a reported error; the caller drops the document.
        }
    }
    {
        // The same bytes as the main part of a part set: the merge alone.
        XMLSplitMerge::DocumentPartMap parts;
        parts.insert(QStringLiteral("document.xml"),
                     { QStringLiteral("document.xml"), QStringLiteral("application/xml"), QStringLiteral("utf-8"),
                       bytes });
        QDomDocument merged;
        XMLSplitMerge::merge(parts, merged, nullptr);
    }
    flushDeletes();
    if (openDocument->title() != QLatin1String("open") || openDocument->isDirty()
        || childCount(openDocument) != openChildren) {
        std::fprintf(stderr, "reading a file changed another open document\n");
        std::abort();
    }
    return 0;
}
