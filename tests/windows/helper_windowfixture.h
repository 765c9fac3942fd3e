// A document window set-up as the program makes it: options over a
// temporary store, icons, features, the document and window registries,
// the container factory with the real window commands, view manager and
// operation manager, and small test views in place of the idea-map and
// text views.
#pragma once

#include "app/base/manager.h"
#include "model/document/doc.h"
#include "app/opman/undoview.h"
#include "windows/docviewframe.h"
#include "windows/viewmanager.h"

#include <QStringList>

#include <memory>

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::Test {

class ProgramOptionsFixture;

// A view frame over a document; it answers the image and text queries only
// when told to.
class TestViewFrame : public DocWindowMan::DocViewFrame, public OpMan::UndoView, public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    TestViewFrame(QWidget* parent, const char* name, QObject* container, DocLib::Doc* document, bool framed,
                  bool managed);
    ~TestViewFrame() override;

    OrbelUtil::OperationStack* operationStack() const override;
    void undoViewHook() override {}
    void repairDocument(bool) override {}
    void clearUndoHistory() override {}
    bool undoesItself() const override { return false; }
    void undoInView() override {}

    void closeEditors() override {}
    void disconnectDocument() override {}
    bool acceptsInput() const override { return true; }
    QAbstractScrollArea* scrollArea() const override { return nullptr; }
    QString viewName() const override { return objectName(); }
    QPixmap viewPixmap() const override { return QPixmap(); }
    bool allowsSplitChange() const override { return true; }
    double setScaleFactor(double factor) override { return factor; }

    QImage image(const QSize&) override { return m_image; }
    bool hasImage() const override { return !m_image.isNull(); }
    QString exportText() override { return m_text; }
    bool hasExportText() const override { return !m_text.isEmpty(); }
    void onWindowCreated() override { ++windowCreatedCount; }
    void onWindowClosing() override { ++windowClosingCount; }

    void setImage(const QImage& image) { m_image = image; }
    void setExportText(const QString& text) { m_text = text; }
    void setDocument(DocLib::Doc* document) { m_document = document; }

    int windowCreatedCount = 0;
    int windowClosingCount = 0;

private:
    QPointer<DocLib::Doc> m_document;
    QImage m_image;
    QString m_text;
};

// Stands in for the view managers: a manager that registers itself as the
// creator of one view key in pass 0.
class TestViewManager : public OrbelBase::Manager, public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    TestViewManager(int slot, const QString& key, OrbelBase::Container* container);
    ~TestViewManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override {}
    void start() override {}
    void attachWindow(QObject*) override {}
    void setMainWindow(QObject*) override {}
    void destroyActions() override {}
    void logStarting() override {}
    QString name() const override { return QStringLiteral("TestViewManager") + m_key; }
    void doUpdateButtons() override {}

    DocWindowMan::DocViewFrame* createFrame(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                            QObject* container, DocLib::Doc* const& document, int layer) override;

private:
    QString m_key;
};

// Services and registrations for a test; everything goes again in the
// destructor.
class WindowFixture
{
public:
    // Which test views get a creator.
    explicit WindowFixture(bool mapView = true, bool textView = true);
    ~WindowFixture();

    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    ProgramOptionsFixture& options() const { return *m_options; }
    // A new document with its default nodes, owned by nobody until a
    // window shows it.
    static Document::DocumentObj* newDocument();

private:
    std::unique_ptr<ProgramOptionsFixture> m_options;
};

} // namespace Orbel::Test
