// A live table for tests of table ideas: the table is its text, and every
// default a table idea sets is recorded. Its HTML is one cell holding the
// escaped text, its words are the text's blank-separated parts, and it is
// empty while the text is. Register it with TestTable::registerFactory() and
// unregister with setTableFactory({}).
#pragma once

#include "model/tableinterface.h"

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Test {

class TestTable : public Orbel::Document::TableInterface
{
public:
    TestTable(const QUuid& id, QObject* parent, const QSize& size)
        : TableInterface(parent)
        , id(id)
        , size(size)
    {
    }

    QString toXmlString() const override { return text; }
    void readFromXmlString(const QString& xml) override
    {
        text = xml;
        readTexts.append(xml);
        // Like a table that reports a load as one completed change.
        if (reportReads) {
            emit contentsChanged();
            emit tableChanged(QStringLiteral("read table"));
        }
    }
    QString toHtml() const override
    {
        return QStringLiteral("<table><tr><td>%1</td></tr></table>").arg(text.toHtmlEscaped());
    }
    bool isEmpty() const override { return text.isEmpty(); }
    int wordCount() const override { return int(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : size.width();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : size.height();
    }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    void setDefaultFont(const QFont& font) override { defaultFont = font; }
    void setDefaultColor(const QColor& color) override { defaultTextColor = color; }
    void setDefaultBackgroundColor(const QColor& color) override { defaultBackgroundColor = color; }

    // An edit made inside the table, reported the way a real table reports
    // a completed change: grouped and named.
    void edit(const QString& newText, const QString& operationText)
    {
        emit beginMacroSignal(operationText);
        text = newText;
        emit contentsChanged();
        emit tableChanged(operationText);
        emit endMacroSignal();
    }

    static void registerFactory()
    {
        Orbel::Document::setTableFactory([](const QUuid& id, QObject* parent, const QSize& size) {
            return new TestTable(id, parent, size);
        });
    }

    QUuid id;
    QSize size;
    QString text;
    // Whether reading a text reports it as a change (off: a silent load).
    bool reportReads = false;
    // Every text read, in order.
    QStringList readTexts;
    QFont defaultFont;
    QColor defaultTextColor;
    QColor defaultBackgroundColor;
};

} // namespace Orbel::Test
