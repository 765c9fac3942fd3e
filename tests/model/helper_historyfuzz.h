// Entry for a fuzz target over the stored undo history reader.
#pragma once

#include <QUuid>

#include <cstddef>
#include <cstdint>

namespace Orbel::Test {

// Ids of the document the entry builds, so that seed histories can name it
// and its nodes: the root, two children "a" and "b" of the root, and "c"
// under "a".
inline const QUuid historyFuzzDocumentId{ "{6f0e7a52-1d2c-4b8e-9a3f-0c1d2e3f4a5b}" };
inline const QUuid historyFuzzRootId{ "{00000000-0000-4000-8000-000000000001}" };
inline const QUuid historyFuzzNodeA{ "{00000000-0000-4000-8000-00000000000a}" };
inline const QUuid historyFuzzNodeB{ "{00000000-0000-4000-8000-00000000000b}" };
inline const QUuid historyFuzzNodeC{ "{00000000-0000-4000-8000-00000000000c}" };

// Builds an active document with those ids, reads the bytes as a stored
// undo history into its undo stack (DocumentUndoStack::readHistory), undoes
// every step and redoes them again, twice, and stops the run (a trap) when
// the second round leaves a tree of another size than the first; then
// destroys the document. Inputs over 64 KiB are ignored. Needs a
// Q(Core/Gui)Application; makes the document registry when there is none.
// Returns 0, as LLVMFuzzerTestOneInput does.
int readHistoryFromBytes(const std::uint8_t* data, std::size_t size);

} // namespace Orbel::Test
