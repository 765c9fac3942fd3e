#pragma once

#include <QString>

namespace Orbel::DocMan {

// An autosave file of a document that was never saved, found at start-up in
// the user's documents folder.
struct UnnamedAutoSaveEntry
{
    // Relative to the user's documents folder.
    QString fileName;
    // Set once a window shows the restored document.
    bool restored = false;
};

} // namespace Orbel::DocMan
