// What dropped or pasted data offers the map: the clipboard content record
// reads every finding of a QMimeData at once (HTML fragments with embedded
// or linked pictures, addresses, picture bytes through the checked reader,
// SVG and SVGX, built-in shape ids).
//
// The first input byte picks the format the rest is offered under, so the
// mutations reach each reader; with bit 0x40 set the rest is also a file
// that the record loads as a pasted file.
#include "fuzz/fuzzsupport.h"
#include "mapview/view/clipboardcontent.h"
#include "media/images/imageioplugins.h"

#include <QApplication>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

using namespace Orbel;

namespace {

void makeApplication(int& argc, char** argv)
{
    new QApplication(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication(&makeApplication);
    UIUtil::registerImageIOPlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QStringList formats{ QStringLiteral("image/png"),     QStringLiteral("image/jpeg"),
                                      QStringLiteral("image/svg"),     QStringLiteral("image/svgx"),
                                      QStringLiteral("text/html"),     QStringLiteral("text/uri-list"),
                                      QStringLiteral("builtinshape"),  QStringLiteral("text/plain"),
                                      QStringLiteral("text/csv"),
                                      QStringLiteral("application/x-qt-windows-mime;value=\"Csv\"") };
    const QByteArray bytes = Fuzz::bytesOf(data + 1, size - 1);
    QMimeData mime;
    mime.setData(formats.at(data[0] % formats.size()), QByteArray(bytes.constData(), bytes.size()));
    if (data[0] & 0x80)
        mime.setText(QString::fromUtf8(bytes.left(64)));
    MMView::ClipboardContent content(&mime);
    (void)content.isEmpty();
    if (data[0] & 0x40) {
        if (const QString path = Fuzz::writeInputFile(QStringLiteral("pasted"), bytes); !path.isEmpty()) {
            QMimeData named;
            named.setUrls({ QUrl::fromLocalFile(path) });
            MMView::ClipboardContent loaded(&named);
            (void)loaded.loadFileOrUrl();
        }
    }
    return 0;
}
