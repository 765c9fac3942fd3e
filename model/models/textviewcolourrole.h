// The colours the item models of ideas show their rows in.
#pragma once

#include <QVariant>

namespace Orbel::Document {

class DocumentSettings;

// For the background and foreground roles, the text view style's background
// and text colour; nothing for other roles or without settings or a style.
QVariant textViewColourRole(const DocumentSettings* settings, int role);

} // namespace Orbel::Document
