// Records what a table says, signal by signal, as short texts in the order
// the signals come: "cellChanged(B3,6)", "dataChanged(B3,[6])",
// "tableChanged(Cell B3 font change)" ...
#pragma once

#include "tables/model/table.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

class TableRecorder : public QObject
{
    Q_OBJECT

public:
    explicit TableRecorder(Orbel::TableLib::Table* table);

    QStringList events;
    // The texts of tableChanged(QString) alone.
    QStringList descriptions() const;
    void clear() { events.clear(); }
};

} // namespace Orbel::Test
