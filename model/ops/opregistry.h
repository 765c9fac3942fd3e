#pragma once

#include <QString>

#include <memory>

namespace Orbel::Document {

class DocumentOp;

// Makes a blank operation of one class, to be filled by readDom.
using OpCreator = std::unique_ptr<DocumentOp> (*)();

// Registers one operation class under its element name (kept lower-cased)
// and its type id. Registering a name or id again logs a warning and
// replaces the earlier entry. Returns true.
bool registerOpCreator(const QString& elementName, int typeId, OpCreator creator);

// Registers each class by the ElementName and TypeId it declares (see
// TypedNodeOp), with its blank constructor as the creator.
template <typename... Ops>
void registerOps()
{
    (registerOpCreator(QString::fromLatin1(Ops::ElementName), Ops::TypeId,
                       []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Ops>(); }),
     ...);
}

// A blank operation of the class registered under the lower-case element
// name, or none. The name is looked up as given.
std::unique_ptr<DocumentOp> createOpByName(const QString& name);
// A blank operation of the class registered under the type id, or none.
std::unique_ptr<DocumentOp> createOpById(int typeId);

} // namespace Orbel::Document
