#pragma once

#include "model/style/tableset.h"
#include "model/style/stylebase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Orbel::Document {

// The sets in which a document's table ideas are numbered and captioned,
// the number style of their counters and the macros from which captions,
// list entries and in-text references are built. Table ideas refer to a set
// by its index in the list, so the order is part of the document.
class TableStyle : public StyleBase
{
    Q_OBJECT

public:
    enum TableStyleStringId : int {
        InTextDirectMacro = 0,
        InTextIndirectMacro = 1,
        InCaptionMacro = 2,
        InCaptionEmptyMacro = 3,
        InListMacro = 4,
        InTextConcat = 5,
        InTextLastConcat = 6,
    };
    Q_ENUM(TableStyleStringId)
    static constexpr int StringCount = 7;

    explicit TableStyle(QObject* parent = nullptr);
    ~TableStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    void writeXmlChildren(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    bool sameNumberStyles() const { return m_sameNumberStyles; }
    // The effective number style: the stored one while one style holds for
    // all sets, else none (each set then numbers in its own style).
    Util::NumberStyle numberStyle() const;
    QList<TableSet> tableSets() const { return m_tableSets; }
    // A default set outside the list.
    TableSet tableSet(int index) const;
    QStringList styleSetNames() const;
    // Empty outside the set list or 0 to 5.
    QString styleSetString(int set, int index) const;
    QStringList strings() const { return m_strings; }
    // Empty outside 0 to 6.
    QString styleString(int id) const;
    QString defaultTableSetName() const { return m_defaultTableSetName; }

    // Ignored outside the list; emits only when the set differs.
    void setTableSet(int index, const TableSet& set);
    void addTableSet(const TableSet& set);
    bool hasTableSet(const QString& name) const;
    // The index must be valid; emits nothing.
    void removeTableSet(int index);

    void copyFrom(const TableStyle* other);

signals:
    void sameNumberStylesChanged(bool on);
    void numberStyleChanged(int style);
    void tableSetChanged(int index);
    void stringChanged(int id, const QString& text);
    void defaultTableSetNameChanged(const QString& name);

public slots:
    void setSameNumberStyles(bool on);
    // Every set takes it as well, whatever sameNumberStyles says.
    void setNumberStyle(Util::NumberStyle style);
    void setTableSets(const QList<TableSet>& sets);
    // Replaces the set of the same name, emitting even when it is equal;
    // appends a set of a new name.
    void setTableSet(const TableSet& set);
    void setString(TableStyleStringId id, const QString& text);
    void setStrings(const QStringList& strings);
    void setDefaultTableSetName(const QString& name);

private:
    bool readElement(const QDomNode& node);
    // A read style element names a set it holds, or the first.
    void keepDefaultSetNameValid();

    bool m_sameNumberStyles = true;
    Util::NumberStyle m_numberStyle = Util::NumberStyleArabic;
    QList<TableSet> m_tableSets;
    QStringList m_strings;
    QString m_defaultTableSetName;
};

} // namespace Orbel::Document
