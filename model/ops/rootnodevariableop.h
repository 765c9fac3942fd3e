#pragma once

#include "model/ops/nodeop.h"

#include <QString>
#include <QVariant>

namespace Orbel::Document {

class RootNode;

// The body shared by the operations on a document variable of a root node:
// the variable's name, the name its change signals announce and a value,
// written as "val1", "val2" and "val3" (the value's stream form as a byte
// list). They act only on a root node.
//
// Reading fails when an attribute is missing, when the value is not of the
// type the variable's declaration promises, or when the variable has no
// declaration; an operation that was not read completely does nothing. An
// operation read from a file never writes the program settings store.
class RootNodeVariableOp : public NodeOp
{
public:
    RootNodeVariableOp(RootNode* node, const QString& text, const QString& name, const QString& notifyName,
                       const QVariant& value);
    // A blank operation, which does nothing until it has been read.
    RootNodeVariableOp();
    ~RootNodeVariableOp() override;

    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QString name() const { return m_name; }
    QString notifyName() const { return m_notifyName; }
    QVariant value() const { return m_value; }
    // Read from XML rather than made by a root.
    bool isFromFile() const { return m_fromFile; }

protected:
    virtual void redoOnRoot(RootNode* root) = 0;
    virtual void undoOnRoot(RootNode* root) = 0;

    QString m_name;
    QString m_notifyName;
    QVariant m_value;

private:
    bool m_fromFile = false;
    bool m_usable = true;
};

} // namespace Orbel::Document
