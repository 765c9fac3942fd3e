#pragma once

#include "core/util/versionid.h"

#include <QDateTime>
#include <QString>
#include <QUndoCommand>
#include <QUuid>

class QDomNode;
class QXmlStreamWriter;

namespace Orbel::Document {

class DocumentObj;
class DocumentOpActor;

// One undoable change of a document. It finds its document again by id,
// never by pointer; every redo raises the document's version by the
// operation's kind and stamps the modification time, every undo puts both
// back. It writes itself as one XML element named after its class and
// reads itself back from one.
class DocumentOp : public QUndoCommand
{
public:
    // The kinds of change, by which part of the version a redo raises.
    enum KindFlag : int {
        NoVersionChange = 0,
        MajorChange = 0x1000,
        MinorChange = 0x2000,
        PatchChange = 0x4000,
    };

    // Takes id, version and modification time of the document; without one
    // a null id, 0.0.0 and the current time. With a parent the operation is
    // made as its last child (see StampBatch).
    DocumentOp(DocumentObj* document, const QString& text, QUndoCommand* parent = nullptr);
    // A blank operation: null id, 0.0.0, null time, no text.
    DocumentOp();
    ~DocumentOp() override;

    void undo() override;
    void redo() override;
    // The type id, so that only operations of one class are offered merges.
    int id() const override;
    // Absorbs a NodeNopOp and nothing else.
    bool mergeWith(const QUndoCommand* other) override;

    virtual void doRedo(DocumentObj* document) = 0;
    virtual void doUndo(DocumentObj* document) = 0;
    virtual int typeId() const = 0;
    // The class name without namespace.
    virtual QString elementName() const = 0;
    virtual QString defaultText() const = 0;
    virtual void accept(DocumentOpActor* actor) = 0;
    virtual int kindFlags() const = 0;
    void writeXml(QXmlStreamWriter* writer) const;
    // Reads the element, or the first descendant element that carries
    // "docid"; false when a required attribute is missing.
    virtual bool readDom(const QDomNode& node);
    // Parses the text and reads its document element.
    bool readXml(const QString& text);
    virtual void writeAttributes(QXmlStreamWriter* writer) const;
    virtual void writeContent(QXmlStreamWriter* writer) const;

    QUuid documentId() const { return m_documentId; }
    void setDocumentId(const QUuid& id);
    Util::VersionId versionId() const { return m_version; }
    QDateTime time() const { return m_time; }

    // The open document of that id, or none with a warning.
    DocumentObj* findDocument() const;

    // The version a redo makes of the given one.
    static Util::VersionId raisedVersion(const Util::VersionId& version, int kindFlags);

    // Stamps operations whose change their maker applied itself (made into
    // an open step as children, see UndoStack::composedStep) as their redo
    // would have: each keeps the version and time it found for undo and
    // raises them. The document is handed the result once, when the batch
    // ends, instead of at each of thousands; any operation redone or undone
    // meanwhile on the batch's thread (a listener's push) has it handed over
    // first, so it finds the document as if each had been stamped at once.
    class StampBatch
    {
    public:
        explicit StampBatch(DocumentObj* document);
        ~StampBatch();
        StampBatch(const StampBatch&) = delete;
        StampBatch& operator=(const StampBatch&) = delete;

        // What the operation's redo does to the document, kept back.
        void stamp(DocumentOp* op);
        // Hands what is kept back to the document.
        void flush();
        // Every living batch flushes.
        static void flushAll();

    private:
        DocumentObj* m_document;
        Util::VersionId m_version;
        QDateTime m_time;
        // The clock's reading m_time was made from, while it was made from
        // one.
        qint64 m_timeMSecs = 0;
        bool m_timeFromClock = false;
        bool m_pending = false;
        StampBatch* m_outer;
    };

protected:
    // For an operation made into an open step whose StampBatch stamps it
    // straight away: only the document's id is taken, as the stamp sets the
    // version and time.
    DocumentOp(const QUuid& documentId, const QString& text, QUndoCommand* parent);

private:
    QUuid m_documentId;
    Util::VersionId m_version;
    QDateTime m_time;
};

} // namespace Orbel::Document
