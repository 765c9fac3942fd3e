// Binary data stored as text in documents and settings: z64 (a qCompress
// stream in Base64) and its capped inflate, the byte list, and values stored
// as a QDataStream form in a byte list. The inflate and the value stream get
// the raw input as well, since mutating Base64 or base-36 text rarely makes a
// stream that reads any further than its first bytes.
#include "core/uiutil/binarytext.h"
#include "core/uiutil/inflate.h"
#include "fuzz/fuzzsupport.h"

#include <QString>
#include <QVariant>

using namespace Orbel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Stored values may be images, fonts or pixmaps.
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const QString text = QString::fromLatin1(bytes);

    (void)UIUtil::uncompressPayload(bytes);
    (void)UIUtil::compressedBase64ToByteArray(text);
    (void)UIUtil::stringToByteArray(text);
    (void)UIUtil::stringToVariant(text, QMetaType::fromType<QStringList>());
    // Any type but the refused ones, as the settings store reads a stored
    // value of its own choosing; the stored type id is the input's first bytes.
    (void)UIUtil::stringToVariant(UIUtil::byteArrayToString(bytes));
    return 0;
}
