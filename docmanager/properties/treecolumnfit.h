// Column widths of a large tree as resizeColumnToContents gives them when
// the header measures every row, without laying out the text of every row:
// a cheap estimate of each row's width from its characters' advances picks
// the rows that can be the widest, and only those are measured by the view.
#pragma once

class QTreeView;

namespace Orbel::DocMan {

// Every row shown counts: the header is set to measure all rows, so that
// the view's own resizeColumnToContents agrees. For trees whose rows show a
// text or a number and nothing else (no icons, check boxes, fonts or sizes
// of their own), which is all the estimate looks at.
void fitColumnToContents(QTreeView* tree, int column);
void fitColumnsToContents(QTreeView* tree);

} // namespace Orbel::DocMan
