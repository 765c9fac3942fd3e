#pragma once

#include "core/global/alignmentenum.h"

#include <QColor>
#include <QFont>

class QDomNode;
class QXmlStreamWriter;

namespace Orbel::TableLib {

// The table-wide defaults that new cells copy and that views draw with.
// On their own the setters only store; the table overrides them with its
// undoable setters.
class TableProperties
{
public:
    // The application font, black on white, left and vertically centred,
    // a border 1 wide in light grey, a cell padding of 4.
    TableProperties();
    TableProperties(const TableProperties&) = default;
    TableProperties& operator=(const TableProperties&) = default;
    virtual ~TableProperties();

    virtual void setDefaultFont(const QFont& font);
    virtual void setDefaultColor(const QColor& color);
    virtual void setDefaultBackgroundColor(const QColor& color);
    virtual void setDefaultAlignment(UIUtil::AlignmentEnum::Alignment alignment);
    virtual void setBorderLineWidth(int width);
    virtual void setCellPadding(int padding);
    virtual void setBorderColor(const QColor& color);

    QFont defaultFont() const { return m_defaultFont; }
    QColor defaultColor() const { return m_defaultColor; }
    QColor defaultBackgroundColor() const { return m_defaultBackgroundColor; }
    UIUtil::AlignmentEnum::Alignment defaultAlignment() const { return m_defaultAlignment; }
    int borderLineWidth() const { return m_borderLineWidth; }
    int cellPadding() const { return m_cellPadding; }
    QColor borderColor() const { return m_borderColor; }

    // The property attributes of an element; each present attribute goes
    // through the virtual setter, absent ones leave the value.
    void readProperties(const QDomNode& node);
    void writeProperties(QXmlStreamWriter* writer) const;

protected:
    // The plain stores, which the table's direct setters call.
    void storeDefaultFont(const QFont& font) { m_defaultFont = font; }
    void storeDefaultColor(const QColor& color) { m_defaultColor = color; }
    void storeDefaultBackgroundColor(const QColor& color) { m_defaultBackgroundColor = color; }
    void storeDefaultAlignment(int alignment) { m_defaultAlignment = alignment; }
    void storeBorderLineWidth(int width) { m_borderLineWidth = width; }
    void storeCellPadding(int padding) { m_cellPadding = padding; }
    void storeBorderColor(const QColor& color) { m_borderColor = color; }

private:
    QFont m_defaultFont;
    QColor m_defaultColor;
    QColor m_defaultBackgroundColor;
    UIUtil::AlignmentEnum::Alignment m_defaultAlignment;
    int m_borderLineWidth = 1;
    int m_cellPadding = 4;
    QColor m_borderColor;
};

} // namespace Orbel::TableLib
