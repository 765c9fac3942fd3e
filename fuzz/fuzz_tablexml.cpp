// The "SpreadSheet" form of tables, as documents, the clipboard and the
// table editor's files hold it: read into a table, written, and read into a
// new table and written again, which must give the same text. (A formula
// drawing random numbers is evaluated anew by each read: its text is only
// read, not compared.)
#include "fuzz/fuzzsupport.h"
#include "tables/model/table.h"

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
    using Orbel::TableLib::Table;
    const QString text = QString::fromUtf8(Orbel::Fuzz::bytesOf(data, size));
    Table table(QUuid(), nullptr, QSize(26, 100));
    table.readFromXmlString(text);
    const QString first = table.toXmlString();

    Table again(QUuid(), nullptr, QSize(26, 100));
    again.readFromXmlString(first);
    const QString second = again.toXmlString();
    if (second != first && !first.contains(QLatin1String("RNDM"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", qUtf8Printable(first), qUtf8Printable(second));
        std::abort();
    }
    return 0;
}
