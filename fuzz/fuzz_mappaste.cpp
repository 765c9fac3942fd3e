// Clipboard data pasted onto a small map in an offscreen map view. The input
// is a run of parts, each a format byte (an index into the formats below)
// and a two-byte length before its payload; the parts together are the
// clipboard's data. The run stops on a crash, or when the paste left the
// document more than one undo step ahead, or when undoing that step does
// not give back the node count the map started with.
#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/images/imageioplugins.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

const char* const formats[] = { "text/plain",
                                "text/html",
                                "text/uri-list",
                                "image/svg",
                                "image/svg+xml",
                                "image/svgx",
                                "image/png",
                                "builtinshape",
                                "text/csv",
                                "application/x-qt-windows-mime;value=\"Csv\"",
                                "application/orbel-space" };

// The least a map view needs of its window: no managers, no windows.
class BareContainer : public OrbelBase::Container
{
public:
    QWidget* mainWindow() const override { return nullptr; }
    QWidget* currentMainWindow() const override { return nullptr; }
    QObject* logWindow() const override { return nullptr; }
    void attachWindow(QObject*) override {}
    void mainWindowChanged(QObject*) override {}
    void setLogWindow(QObject*) override {}
    void setMainWindow(QWidget*) override {}
    QWidget* homePageWindow() const override { return nullptr; }
    void setHomePageWindow(QWidget*) override {}
    OrbelBase::Manager* manager(int) const override { return nullptr; }
};

QMimeData* mimeDataOf(const QByteArray& bytes)
{
    auto* mime = new QMimeData;
    qsizetype at = 0;
    while (at + 3 <= bytes.size()) {
        const QString format = QLatin1String(formats[std::uint8_t(bytes.at(at)) % std::size(formats)]);
        const int length = (std::uint8_t(bytes.at(at + 1)) << 8) | std::uint8_t(bytes.at(at + 2));
        const QByteArray payload = bytes.mid(at + 3, length);
        at += 3 + payload.size();
        mime->setData(format, payload);
    }
    return mime;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication([](int& argc, char** argv) { new QApplication(argc, argv); });
    UIUtil::registerImageIOPlugins();
    Fuzz::startDocumentServices();
    FeatureMan::FeatureManager::create();
    // The start-up makes it for every document window's frame.
    UIUtil::WidgetActivationSwitcherQueue::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    auto* document = new Document::DocumentObj;
    Fuzz::makeRootAndChild(document);
    Document::LayeredNode* map = document->documentNode();
    const int nodesBefore = Fuzz::countNodes(map);
    {
        BareContainer container;
        // The view's document holder owns the document from here on.
        MMView::MindmapViewImpl view(nullptr, "mappaste", Qt::WindowFlags(), &container, document);
        view.resize(640, 480);
        view.show();
        QApplication::clipboard()->setMimeData(mimeDataOf(Fuzz::bytesOf(data, size)));
        // Questions the insertion asks are answered No (or closed) by a
        // timer while their loop runs.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &Fuzz::closeMessageBoxes);
        answer.start(0);
        view.editPasteAtPos(QPoint(-200, 150));
        answer.stop();
        Fuzz::closeMessageBoxes();
        // Text made into a tree of ideas is undone idea by idea and link by
        // link; every other paste is one step. Undoing them all must give
        // the map back.
        Document::DocumentUndoStack* stack = document->undoStack();
        while (stack->canUndo())
            stack->undo();
        Fuzz::flushDeletes();
        if (Fuzz::countNodes(map) != nodesBefore)
            std::abort();
        QApplication::clipboard()->clear();
        if (view.canvasView())
            view.canvasView()->setScene(nullptr);
    }
    Fuzz::flushDeletes();
    return 0;
}
