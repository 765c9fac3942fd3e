#pragma once

#include "model/ops/drawablenodeop.h"
#include "model/ops/typednodeop.h"

#include <QString>
#include <QTime>

namespace Orbel::Document {

class IdeaNode;

// One change of a text idea's body as typed into its live document: a pair
// of diff-match-patch patches (before to after, after to before) and the
// text cursor before and after the change. With both patches empty it only
// records where the cursor was (a cursor operation). Consecutive changes
// made in one place within a few seconds merge into one undo step.
//
// Applying it hands the patch to the live document, which leaves the text as
// it was when the patch does not fit; the operation then throws
// Util::Exception, so that the undo or redo fails visibly instead of leaving
// a text that is neither before nor after.
class TextNodeTextPatchOp : public TypedNodeOp<TextNodeTextPatchOp, DrawableNodeOp>
{
public:
    static constexpr int TypeId = 243;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TextNodeTextPatchOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change text");
    static constexpr auto Handler = &DocumentOpActor::handleTextNodeTextPatchOp;

    // Changes further apart than this (counted from the first change of a
    // step) start a new step.
    static constexpr int MergeWindowSeconds = 5;

    // A cursor value of -1 is unset.
    TextNodeTextPatchOp(IdeaNode* idea, const QString& redoPatch, const QString& undoPatch, int positionBefore,
                        int anchorBefore, int positionAfter, int anchorAfter, bool alreadyApplied);
    // A blank operation, with its menu text and no creation time.
    TextNodeTextPatchOp();
    ~TextNodeTextPatchOp() override;

    // this is the older operation, other the one just pushed and applied;
    // true when other was absorbed.
    bool mergeWith(const QUndoCommand* other) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void redoValue(DrawableNode* node) override;
    void undoValue(DrawableNode* node) override;

    QString redoPatch() const { return m_redoPatch; }
    QString undoPatch() const { return m_undoPatch; }
    int positionBefore() const { return m_positionBefore; }
    int anchorBefore() const { return m_anchorBefore; }
    int positionAfter() const { return m_positionAfter; }
    int anchorAfter() const { return m_anchorAfter; }
    // The time of day the operation was made; invalid for one read back.
    QTime creationTime() const { return m_creationTime; }
    bool isCursorOperation() const { return m_redoPatch.isEmpty() && m_undoPatch.isEmpty(); }

    // Where new operations take their creation time; none restores the
    // wall clock. Tests set a clock of their own.
    using Clock = QTime (*)();
    static void setClock(Clock clock);
    // The time of day by that clock.
    static QTime clockTime();
    // A change recorded later than it was made counts from when it was made.
    void setCreationTime(const QTime& time) { m_creationTime = time; }
    // Whether a change starting from the body's HTML would merge into this
    // step at the time given: the step keeps that HTML as its end (the very
    // text, not a copy) and its merge window is still open.
    bool mergesChangeFrom(const QString& bodyHtml, const QTime& at) const;

    // The body's HTML before and after the change, as the idea that records
    // the change has them at hand. The step that typing merges into next
    // keeps them, so that the merge makes its patches from the two texts
    // instead of writing out the body and applying both patches to it again.
    // Only that step keeps them (and the change just made, until it is
    // pushed): a long body's copy stays no longer than the next step.
    void setBodyHtml(const QString& before, const QString& after);

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    void apply(DrawableNode* node, bool forward);
    bool mergeStep(const QUndoCommand* command);
    bool mergePatches(const TextNodeTextPatchOp& other);
    // Keeps the body's HTML (see setBodyHtml), or drops it.
    void keepBodyHtml(QString before, QString after);
    void dropBodyHtml();

    QString m_redoPatch;
    QString m_undoPatch;
    int m_positionBefore = -1;
    int m_anchorBefore = -1;
    int m_positionAfter = -1;
    int m_anchorAfter = -1;
    QTime m_creationTime;
    QString m_bodyBefore;
    QString m_bodyAfter;
};

} // namespace Orbel::Document
