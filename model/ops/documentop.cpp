#include "model/ops/documentop.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/ops/currenttime.h"
#include "model/ops/nodenopop.h"
#include "model/ops/readnestingguard.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QDomNodeList>
#include <QXmlStreamWriter>

#include <limits>

namespace Orbel::Document {

namespace {

// "0.0.0" read once: an arrangement makes thousands of operations.
const Util::VersionId& blankVersion()
{
    static const Util::VersionId version(QStringLiteral("0.0.0"));
    return version;
}

} // namespace

DocumentOp::DocumentOp(DocumentObj* document, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , m_version(blankVersion())
{
    if (document) {
        m_documentId = document->uuid();
        m_version = document->version();
        m_time = document->modificationDateTime();
    } else {
        m_time = currentLocalDateTime();
    }
}

DocumentOp::DocumentOp()
    : m_version(blankVersion())
{
}

DocumentOp::DocumentOp(const QUuid& documentId, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent)
    , m_documentId(documentId)
    , m_version(blankVersion())
{
}

DocumentOp::~DocumentOp() = default;

namespace {

// A file may store the largest number a part can hold; it stays there rather
// than wrapping round to a negative version.
int nextPart(int part)
{
    return part < std::numeric_limits<int>::max() ? part + 1 : part;
}

} // namespace

Util::VersionId DocumentOp::raisedVersion(const Util::VersionId& version, int kindFlags)
{
    Util::VersionId raised = version;
    if (kindFlags & MajorChange) {
        raised.setMajor(nextPart(version.major()));
        raised.setMinor(0);
        raised.setPatch(0);
    } else if (kindFlags & MinorChange) {
        raised.setMinor(nextPart(version.minor()));
        raised.setPatch(0);
    } else if (kindFlags & PatchChange) {
        raised.setPatch(nextPart(version.patch()));
    }
    return raised;
}

void DocumentOp::redo()
{
    StampBatch::flushAll();
    DocumentObj* document = findDocument();
    doRedo(document);
    if (!document)
        return;
    m_version = document->version();
    document->setVersion(raisedVersion(m_version, kindFlags()));
    m_time = document->modificationDateTime();
    document->setModificationDateTime(currentLocalDateTime());
}

namespace {

// The innermost living StampBatch of the thread.
thread_local DocumentOp::StampBatch* innermostStampBatch = nullptr;

} // namespace

DocumentOp::StampBatch::StampBatch(DocumentObj* document)
    : m_document(document)
    , m_outer(innermostStampBatch)
{
    innermostStampBatch = this;
}

DocumentOp::StampBatch::~StampBatch()
{
    flush();
    innermostStampBatch = m_outer;
}

void DocumentOp::StampBatch::stamp(DocumentOp* op)
{
    if (!m_pending) {
        // Whatever an outer batch keeps back comes first.
        flushAll();
        m_version = m_document->version();
        m_time = m_document->modificationDateTime();
        m_timeFromClock = false;
        m_pending = true;
    }
    op->m_version = m_version;
    op->m_time = m_time;
    m_version = raisedVersion(m_version, op->kindFlags());
    // One reading per operation, as each redo makes; the time is made anew
    // only when the clock moved on.
    const qint64 now = currentClockMSecs();
    if (!m_timeFromClock || now != m_timeMSecs) {
        m_time = localDateTimeAt(now);
        m_timeMSecs = now;
        m_timeFromClock = true;
    }
}

void DocumentOp::StampBatch::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_document->setVersion(m_version);
    m_document->setModificationDateTime(m_time);
}

void DocumentOp::StampBatch::flushAll()
{
    for (StampBatch* batch = innermostStampBatch; batch; batch = batch->m_outer)
        batch->flush();
}

void DocumentOp::undo()
{
    StampBatch::flushAll();
    DocumentObj* document = findDocument();
    doUndo(document);
    if (!document)
        return;
    document->setVersion(m_version);
    document->setModificationDateTime(m_time);
}

int DocumentOp::id() const
{
    return typeId();
}

bool DocumentOp::mergeWith(const QUndoCommand* other)
{
    // The stack offers every operation pushed after one of its own class,
    // thousands in a row in a command over many items: the type id rules
    // them out before a failing cast walks the class tree.
    return other && other->id() == NodeNopOp::TypeId && dynamic_cast<const NodeNopOp*>(other) != nullptr;
}

void DocumentOp::setDocumentId(const QUuid& id)
{
    m_documentId = id;
}

DocumentObj* DocumentOp::findDocument() const
{
    // A null id belongs to an operation made without a document, which is
    // applied directly; there is nothing to look for.
    if (m_documentId.isNull())
        return nullptr;
    DocLib::Doc* doc = nullptr;
    if (DocLib::DocRegistrySingleton::hasInstance())
        doc = DocLib::DocRegistrySingleton::Instance()->findDoc(m_documentId);
    DocumentObj* document = DocumentObj::toDocumentObj(doc);
    if (!document)
        qCWarning(lcModel, "undo/redo fatal error: failed to find document");
    return document;
}

void DocumentOp::writeXml(QXmlStreamWriter* writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(elementName());
    writeAttributes(writer);
    writeContent(writer);
    writer->writeEndElement();
}

void DocumentOp::writeAttributes(QXmlStreamWriter* writer) const
{
    writer->writeAttribute(QStringLiteral("docid"), UIUtil::toString(m_documentId));
    writer->writeAttribute(QStringLiteral("docversion"), QStringLiteral("%1.%2.%3")
                                                             .arg(m_version.major())
                                                             .arg(m_version.minor())
                                                             .arg(m_version.patch()));
    writer->writeAttribute(QStringLiteral("docdatetime"), UIUtil::dateTimeToString(m_time));
}

void DocumentOp::writeContent(QXmlStreamWriter*) const
{
}

bool DocumentOp::readDom(const QDomNode& node)
{
    const QDomElement element = node.toElement();
    if (!element.isNull() && element.hasAttribute(QStringLiteral("docid"))) {
        m_documentId = UIUtil::stringToUuid(element.attribute(QStringLiteral("docid")));
        if (element.hasAttribute(QStringLiteral("docversion")))
            m_version = Util::VersionId(element.attribute(QStringLiteral("docversion")));
        if (element.hasAttribute(QStringLiteral("docdatetime")))
            m_time = UIUtil::stringToDateTime(element.attribute(QStringLiteral("docdatetime")));
        return true;
    }
    // Without "docid" the operation reads itself from the first descendant
    // element that has one.
    const ReadNestingGuard nesting;
    if (nesting.tooDeep()) {
        qCWarning(lcModel, "DocumentOp::readDom() skipped content nested deeper than %d levels",
                  ReadNestingGuard::MaxDepth);
        return false;
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (readDom(child))
            return true;
    }
    return false;
}

bool DocumentOp::readXml(const QString& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return false;
    return readDom(document);
}

} // namespace Orbel::Document
