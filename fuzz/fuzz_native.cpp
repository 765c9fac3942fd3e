// Native documents as the program opens them: the version probe and the
// whole read of arbitrary bytes into a fresh document (DOM, document
// properties and settings, node tree, centring, repair), and the quick
// readers of the previews and the file test. A document already open must
// come out of every failed or successful read as it was.
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPicture>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Orbel;
using Orbel::Document::DocumentObj;
using Orbel::Persistence::XMLDocImporter;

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
        XMLDocImporter::canImportDevice(&buffer);
        buffer.seek(0);
        // Both previews: the picture is only kept, never played, here.
        const QImage image = XMLDocImporter::readPreviewImage(&buffer);
        buffer.seek(0);
        const QPicture picture = XMLDocImporter::readPreviewPicture(&buffer);
        Q_UNUSED(image)
        Q_UNUSED(picture)
    }
    for (const bool renewIds : { false, true }) {
        auto doc = std::make_unique<DocumentObj>();
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocImporter importer;
        importer.renewIds = renewIds;
        DocumentObj* target = doc.get();
        try {
            importer.Import(&buffer, QStringLiteral("fuzz.vlod"), target, false);
        } catch (const Util::Exception&) {
            // A damaged file is a reported error; the caller drops the document.
        }
    }
    flushDeletes();
    if (openDocument->title() != QLatin1String("open") || openDocument->isDirty()
        || childCount(openDocument) != openChildren) {
        std::fprintf(stderr, "reading a file changed another open document\n");
        std::abort();
    }
    return 0;
}
