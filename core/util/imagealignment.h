#pragma once

#include <QString>

namespace Orbel::Util {

// How a layer's background image is placed; the keys are stored in documents.
enum ImageAlignment : int {
    ImageNotAligned = 0, // "notaligned"
    ImageCentered = 1,   // "centered"
    ImageStretched = 2,  // "stretched"
    ImageTiled = 3,      // "tiled"
};

// The empty text for any other code.
QString imageAlignmentToString(int code);
// Exact, case-sensitive; -1 for any other text.
int stringToImageAlignment(const QString& key);

} // namespace Orbel::Util
