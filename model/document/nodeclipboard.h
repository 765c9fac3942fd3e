#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

class QMimeData;

namespace Orbel::Document {

class Node;

// The node clipboard: ideas, links and their shapes travel between documents
// and views (copy, drag and drop) as a small UTF-8 XML document whose root
// element "Nodes" holds each node's element as the native format writes it
// for one layer.

// The largest node data read, in bytes (a text: in characters). The same as
// the zipped form allows a document part; the node count and nesting of the
// data meet the native reader's limits too.
inline constexpr qsizetype MaxNodesDataSize = qsizetype(256) * 1024 * 1024;

// "application/orbel-space".
QString nodesMimeType();

// Whether the data may be node data: it carries the node format, or else a
// text that is well-formed XML whose root element is "Nodes". A text of any
// other XML (a copied SVG or web page) is not node data.
bool canReadNodesFromMimeData(const QMimeData* data);

// Stores the nodes, each once in list order, with the values of the layer
// under the node format. False, with the data left as it was, without data,
// for an empty list, without a registered node writer (nodewriterhook.h) or
// when writing a node fails.
bool writeNodesToMimeData(QMimeData* data, const QList<Node*>& nodes, int layer);

// Reads the node data into target as new children with new ids; the node
// format wins over a text. The id map, when asked for, receives each id of
// the data with the id the node got. Afterwards target's whole subtree is in
// the state given. False, and nothing read, without data or target, for data
// that is no node data, too large or does not parse completely; false when
// the reading fails (an id given twice), in which case what was read before
// the failure stays, as with a native file.
bool readNodesFromMimeData(const QMimeData* data, Node* target, QMap<QUuid, QUuid>* idMap, int state);

} // namespace Orbel::Document
