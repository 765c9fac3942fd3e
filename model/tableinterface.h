#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>

class QColor;
class QFont;
class QSize;
class QUuid;

namespace Orbel::Document {

// What a table idea asks of its live table. The tables library lives above
// the model: its table is this model (an item model of the grid) and it
// registers a factory at start-up (setTableFactory). Without a factory no
// live table is made and a table idea keeps its stored text.
//
// The row and column counts are the item model's own (rowCount() and
// columnCount() with the default parent).
class TableInterface : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TableInterface(QObject* parent = nullptr);
    ~TableInterface() override;

    // The table in its "SpreadSheet" XML form.
    virtual QString toXmlString() const = 0;
    // Replaces the table by the one the text describes; what the text does
    // not describe readably is the table's own concern.
    virtual void readFromXmlString(const QString& xml) = 0;
    // The table as HTML, for the text view and exports.
    virtual QString toHtml() const = 0;
    // True when the table has no cells and no row or column records.
    virtual bool isEmpty() const = 0;
    // The words in the table's cells.
    virtual int wordCount() const = 0;

    // The defaults that cells without their own values take; each is an
    // undoable change of the table when the value differs.
    virtual void setDefaultFont(const QFont& font) = 0;
    virtual void setDefaultColor(const QColor& color) = 0;
    virtual void setDefaultBackgroundColor(const QColor& color) = 0;

signals:
    void contentsChanged();
    void decorationChanged();
    void wordCountChanged();
    // The table groups its own edits; the idea mirrors the groups.
    void beginMacroSignal(const QString& text);
    void endMacroSignal();
    // One completed change, named by its operation text.
    void tableChanged(const QString& text);
    // The kind of a change: 1 contents, 2 decoration, 3 read from XML.
    void tableChanged(int kind);
};

// Makes a live table with the id, parent (its owner) and size (columns by
// rows).
using TableFactory = std::function<TableInterface*(const QUuid& id, QObject* parent, const QSize& size)>;

// Replaces the registered factory; an empty one unregisters.
void setTableFactory(TableFactory factory);
bool hasTableFactory();
// A new table owned by parent, or none without a factory.
TableInterface* createTable(const QUuid& id, QObject* parent, const QSize& size);

} // namespace Orbel::Document
