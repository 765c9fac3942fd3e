#pragma once

class QXmlStreamWriter;

namespace Orbel::Document {

class Node;

// The native node writer lives in the format library, above the model. The
// model writes nodes (the node clipboard) through this hook, which the format
// library registers at start-up.
//
// A writer puts the node and its subtree into the stream as the native format
// writes them, with the values of the one layer (no per-layer lists); it
// throws Util::Exception when the model cannot be read, leaving elements open.
using NodeWriter = void (*)(QXmlStreamWriter* stream, Node* node, int layer);

// Replaces the registered writer; none unregisters it.
void setNodeWriter(NodeWriter writer);
// None until one is registered.
NodeWriter nodeWriter();

} // namespace Orbel::Document
