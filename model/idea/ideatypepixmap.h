// The icon of an idea kind, kept beside the kind table of core because it
// needs the program's icon database.
#pragma once

#include <QPixmap>

namespace Orbel::Document::IdeaNodeTypes {

// A size x size picture of the kind's icon; size 0 is the icon database's
// default size (32 without a database). The first picture of each kind is
// cached for the life of the process and scaled for every later size. Without
// an icon the kind's abbreviation is drawn in a white circle; a value that is
// no kind gives the circle without a label, which is not cached.
QPixmap ideaTypePixmap(int kind, int size = 0);

} // namespace Orbel::Document::IdeaNodeTypes
