// Workbooks (.xlsx) as the table editor opens them: the bytes as a package,
// its sheet names listed and its first sheet read into a table of 100 rows
// of 26 columns. Every failure must be a clean exception.
#include "core/util/exception.h"
#include "fuzz/fuzzsupport.h"
#include "tables/model/table.h"

#include <QBuffer>
#include <QSize>
#include <QString>
#include <QUuid>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Orbel::TableLib::Table;
    const QByteArray bytes = Orbel::Fuzz::bytesOf(data, size);
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        Table::xlsxSheetNames(&buffer, QStringLiteral("fuzz.xlsx"));
    } catch (const Orbel::Util::Exception&) {
    }
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        Table table(QUuid(), nullptr, QSize(26, 100));
        table.importXlsxSheet(&buffer, QStringLiteral("fuzz.xlsx"), 0);
    } catch (const Orbel::Util::Exception&) {
    }
    return 0;
}
