// Whatever the native reader accepts, the text view shows: the bytes read as
// a native document, shown in an offscreen editable text view, every block
// given its parts and travelled through, then the order built again. No
// input may crash the view, give an idea two blocks or list a block twice.
#include "core/util/exception.h"
#include "format/xmldocimporter.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"

#include <QBuffer>
#include <QSet>

#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

void requireOneBlockPerIdea(TView::TextEditImpl& view)
{
    QSet<QUuid> ideas;
    QSet<TView::IdeaEditor*> listed;
    for (TView::IdeaEditor* editor : view.orderedEditors()) {
        if (!editor || listed.contains(editor) || ideas.contains(editor->ideaId()))
            std::abort();
        listed.insert(editor);
        ideas.insert(editor->ideaId());
    }
    QSet<QUuid> made;
    for (TView::IdeaEditor* editor : view.editors()) {
        if (made.contains(editor->ideaId()))
            std::abort();
        made.insert(editor->ideaId());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startWindowServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    // The view holds the document and takes it with it.
    auto document = std::make_unique<Document::DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Persistence::XMLDocImporter importer;
    bool read = false;
    Document::DocumentObj* target = document.get();
    try {
        read = importer.Import(&buffer, QStringLiteral("fuzz.vlod"), target, false);
    } catch (const Util::Exception&) {
        read = false;
    }
    if (read) {
        document->setState(Document::Node::Active);
        TView::TextEditImpl view(nullptr, "tview", Qt::WindowFlags(), nullptr, document.release());
        view.resize(1280, 800);
        requireOneBlockPerIdea(view);
        const QList<TView::IdeaEditor*> ordered = view.orderedEditors();
        for (TView::IdeaEditor* editor : ordered) {
            editor->ensureParts();
            view.handleNextIdeaEditor(editor->ideaId(), 2);
            view.handlePreviousIdeaEditor(editor->ideaId(), 1);
            editor->find(QStringLiteral("e"), 4, false);
        }
        view.rebuildEditorList();
        requireOneBlockPerIdea(view);
        view.onDocPtrChanged(view.doc(), view.doc());
        requireOneBlockPerIdea(view);
    }
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
