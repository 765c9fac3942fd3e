// A step of an undo stack that its maker holds back while the user goes on
// typing into the change the step on top already records, so that a
// keystroke does not pay for writing the change down.
//
// Only a change that would merge into the step on top may be held back:
// count, index and the undo and redo texts stay as they are. The maker keeps
// the change and pushes it when the step is made, which happens before
// anything reads or changes the stack (push, undo, redo, macros, clear,
// command(), reading a history, the operation manager marking the stack
// busy for an undo or redo, the stack turning inactive or not recording),
// when make() is called (a document about to be written calls it), and once
// the stack has been left alone for idleMs. One step at a time per stack:
// holding back another makes the one before first. A maker that is gone
// leaves nothing to make.
#pragma once

#include <functional>

class QObject;
class QUndoCommand;

namespace Orbel::OpMan {

class UndoStack;

namespace DeferredStep {

constexpr int idleMs = 750;

// Holds back the maker's step, or renews it: make replaces the one given
// before, and the idle time starts again.
void defer(UndoStack* stack, QObject* maker, std::function<void()> make);
// Makes the step held back, if any.
void make(UndoStack* stack);
bool isHeld(const UndoStack* stack);
bool isHeldBy(const UndoStack* stack, const QObject* maker);
// The command at the index as it stands, the held step not made first (for
// the stack's own questions and for the maker deciding whether to hold
// back).
const QUndoCommand* commandAsItStands(const UndoStack* stack, int index);
// True while commandAsItStands() reads.
bool readingAsItStands();

} // namespace DeferredStep

} // namespace Orbel::OpMan
