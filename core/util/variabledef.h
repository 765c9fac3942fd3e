#pragma once

#include <QByteArray>
#include <QString>

namespace Orbel::Util {

// The declaration of one setting or document variable: its key, the group
// whose change notices carry it, the type of its value, its scope and two
// flags. Every declared setting is written to the settings store unless it
// is transient; the exported flag only decides whether it goes into the
// exported settings text.
class VariableDef
{
public:
    // Value type codes.
    enum Type {
        NoType = 0,
        StringType = 1,
        IntType = 2,
        BoolType = 3,
        TimeType = 4,
        FontType = 5,
        ColorType = 6,
        SizeType = 7,
        RealType = 8,
        StringListType = 9,
        PointType = 10,
        PointFType = 11,
    };

    // Scope codes: a global variable set on a document goes to the program
    // settings; local and document ones stay in the document.
    enum Scope {
        LocalScope = 0,
        DocumentScope = 1,
        GlobalScope = 2,
    };

    // The empty declaration, every "not found" answer: no name, group -1,
    // type 0, scope 1, both flags false.
    VariableDef();
    // The form of every static declaration. A null or empty name leaves the
    // name none.
    VariableDef(const char* name, int group, int type, int scope, bool transient, bool exported);
    // The name is kept as its Latin-1 bytes; an empty text gives an empty
    // (not a missing) name.
    VariableDef(const QString& name, int group, int type, int scope, bool transient, bool exported);
    VariableDef(const VariableDef&) = default;
    VariableDef& operator=(const VariableDef&) = default;
    virtual ~VariableDef();

    // A member of a numbered family: "%1" in the name replaced by the index;
    // everything else copied except exported, which is false.
    VariableDef indexed(int index) const;

    // A null text when the declaration has no name.
    QString name() const;
    bool hasName() const { return !m_name.isNull(); }
    int group() const { return m_group; }
    int type() const { return m_type; }
    int scope() const { return m_scope; }
    bool isTransient() const { return m_transient; }
    bool isExported() const { return m_exported; }
    // No name or no type: what lookups answer when they find nothing.
    bool isEmpty() const { return m_name.isNull() || m_type == NoType; }

private:
    QByteArray m_name;
    int m_group = -1;
    int m_type = NoType;
    int m_scope = DocumentScope;
    bool m_transient = false;
    bool m_exported = false;
};

} // namespace Orbel::Util
