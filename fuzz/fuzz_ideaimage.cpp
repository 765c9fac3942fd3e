// Bytes as an image idea's picture or animation, shown, played and zoomed
// in an offscreen image editor. The first byte picks how: bit 0 stores the
// rest as the idea's animation data (else it is decoded as a still
// picture through the checked reader), bit 1 embeds the editor, bits 2 to 4
// pick the zoom steps, bits 5 to 7 how many frames are played. The run
// stops on a crash, on a picture over the size limits reaching the idea or
// the screen, or on a movie that keeps frames.
#include "core/uiutil/binarytext.h"
#include "editing/docui/ideaimageedit.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"

#include <QLabel>
#include <QMovie>
#include <QSpinBox>

#include <cstdlib>
#include <memory>

using namespace Orbel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startMapServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const int choice = std::uint8_t(bytes.at(0));
    const QByteArray picture = bytes.mid(1);

    auto document = std::make_unique<Document::DocumentObj>();
    Document::IdeaNode* idea = Fuzz::makeRootAndChild(document.get());
    idea->setIdeaType(128);
    if (choice & 1)
        idea->setMovie(picture);
    else
        idea->setImage(UIUtil::imageFromBytes(picture, QString()));
    {
        DocUI::IdeaImageEdit editor(nullptr, idea, nullptr, choice & 2, true, false, 0);
        editor.resize(320, 240);
        editor.show();
        const char* const zooms[] = { "Autofit", "25%", "200%", "x%", "0%", "100%", "Autofit", "150%" };
        editor.setZoomFactor(QString::fromLatin1(zooms[(choice >> 2) & 7]));
        editor.onZoomInClicked();
        editor.onZoomOutClicked();
        editor.resize(200, 500);
        for (int frame = 0; frame < ((choice >> 5) & 7) * 3; ++frame)
            editor.nextFrame();
        if (editor.movie()) {
            if (editor.movie()->cacheMode() != QMovie::CacheNone)
                std::abort();
            editor.form().frameNoSB->setValue(-1);
        }
        if (!editor.currentPicture().isNull() && !DocUI::IdeaImageEdit::acceptablePictureSize(editor.currentPicture().size()))
            std::abort();
    }
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
