// The titles of the text elements of a document file (the spelling checker's
// word list): the bytes are written to a file and read back through
// readTextElementTitles, which must never crash.
#include "fuzz/fuzzsupport.h"
#include "windows/ribbon/texttitles.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> s_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication();
    s_folder = std::make_unique<QTemporaryDir>();
    if (!s_folder->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = s_folder->filePath(QStringLiteral("document.vlod"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    const QByteArray bytes = Orbel::Fuzz::bytesOf(data, size);
    if (file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    const QStringList titles = Orbel::RibbonLib::readTextElementTitles(path);
    // A file of n bytes holds fewer than n elements.
    if (titles.size() > bytes.size())
        std::abort();
    return 0;
}
