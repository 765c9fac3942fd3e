// Cells dropped or pasted from outside: the first byte picks the table's own
// form or HTML, the rest is the data. The drop test and the drop at B2 of a
// 100 x 26 table must neither crash nor throw, and a refused drop must leave
// the table as it was.
#include "fuzz/fuzzsupport.h"
#include "tables/io/tableclipboard.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QMimeData>
#include <QSize>
#include <QString>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orbel::TableLib;
    if (size == 0)
        return 0;
    const char* type = (data[0] & 1) ? HtmlMimeType : NativeTableMimeType;
    QMimeData mime;
    mime.setData(QString::fromLatin1(type), Orbel::Fuzz::bytesOf(data + 1, size - 1));

    Table table(QUuid(), nullptr, QSize(26, 100));
    table.createCell(0, 0)->setValueFromText(QStringLiteral("=B2+1"));
    table.createCell(3, 3)->setLocked(true);
    const QString before = table.toXmlString();
    const QModelIndex target = table.index(1, 1);
    const bool allowed = table.canDropMimeData(&mime, Qt::CopyAction, 1, 1, target);
    const bool dropped = table.dropMimeData(&mime, Qt::CopyAction, -1, -1, target);
    if (dropped != allowed) {
        std::fprintf(stderr, "the drop test said %d, the drop did %d\n", int(allowed), int(dropped));
        std::abort();
    }
    if (!dropped && table.toXmlString() != before) {
        std::fprintf(stderr, "a refused drop changed the table\n");
        std::abort();
    }
    return 0;
}
