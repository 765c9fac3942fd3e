#pragma once

#include "model/ops/typednodeop.h"

#include <QString>
#include <QTime>

namespace Orbel::Document {

class IdeaNode;

// One completed edit made inside a table idea's live table, recorded as the
// whole table text after and before it. It is pushed already applied; redo
// and undo load the one text or the other into the live table (made when
// needed), which the idea's stored text then follows, and never change what
// the operation holds. An empty text is not loaded. Like every
// operation it absorbs only a following no-op: a later edit keeps its own
// step and texts, so redoing this step never jumps over the later one. XML:
// "redopatch" and "undopatch", the texts as they are.
class TableNodeTablePatchOp : public TypedNodeOp<TableNodeTablePatchOp>
{
public:
    static constexpr int TypeId = 403;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TableNodeTablePatchOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change table");
    static constexpr auto Handler = &DocumentOpActor::handleTableNodeTablePatchOp;

    // The creation time is the clock's now.
    TableNodeTablePatchOp(IdeaNode* idea, const QString& text, bool alreadyApplied, const QString& redoText,
                          const QString& undoText);
    // A blank operation, with its menu text and an invalid time.
    TableNodeTablePatchOp();
    ~TableNodeTablePatchOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QString redoText() const { return m_redoText; }
    QString undoText() const { return m_undoText; }
    QTime creationTime() const { return m_time; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    QString m_redoText;
    QString m_undoText;
    QTime m_time;
};

} // namespace Orbel::Document
