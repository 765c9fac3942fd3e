// Makes the editor window of each idea kind and remembers, for the run of
// the program, where each window stood, how large it was, its title and its
// editor state per document window and idea, so that a window opened again
// comes back as it was closed.
#pragma once

#include "core/util/singleton.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <utility>

class QWidget;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::DocUI {

class DocUISubWindowWidget;

class DocUIFactory : public QObject, public Util::Singleton
{
    Q_OBJECT

public:
    struct SubWindowRecord
    {
        QString title;
        QPoint offset;
        QSize size;
        QVariant state;
    };
    // (document window id, idea id)
    using Key = std::pair<QUuid, QUuid>;

    static DocUIFactory* create();
    static DocUIFactory* Instance();
    static bool hasInstance();

    // The window of the idea's kind, hidden, restored from what was
    // remembered or given its initial size; none for a kind that has no
    // window (yet).
    static DocUISubWindowWidget* createSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                 Document::IdeaNode* idea, UIUtil::ResourceContainer* resources,
                                                 int layer, const QString& title);
    static DocUISubWindowWidget* createIdeaTextEditSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                             Document::IdeaNode* idea,
                                                             UIUtil::ResourceContainer* resources, int layer,
                                                             const QString& title);

    // A table idea's window opens at the table editor's initial size.
    static DocUISubWindowWidget* createIdeaTableEditSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                              Document::IdeaNode* idea,
                                                              UIUtil::ResourceContainer* resources, int layer,
                                                              const QString& title);

    static DocUISubWindowWidget* createHyperlinkIdeaEditSubWindow(OrbelBase::Container* container,
                                                                  QWidget* docWindow, Document::IdeaNode* idea,
                                                                  UIUtil::ResourceContainer* resources, int layer,
                                                                  const QString& title);
    // The hyperlink editor embedded in the text view: no title field.
    static QWidget* createHyperlinkIdeaEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                            QWidget* parent);

    // The windows and text view bodies of the reference, image, list,
    // bibliography and contents ideas.
    static DocUISubWindowWidget* createIdeaTOCViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                            Document::IdeaNode* idea,
                                                            UIUtil::ResourceContainer* resources, int layer,
                                                            const QString& title);
    static DocUISubWindowWidget* createIdeaBibViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                            Document::IdeaNode* idea,
                                                            UIUtil::ResourceContainer* resources, int layer,
                                                            const QString& title);
    static DocUISubWindowWidget* createIdeaBibRefEditSubWindow(OrbelBase::Container* container,
                                                               QWidget* docWindow, Document::IdeaNode* idea,
                                                               UIUtil::ResourceContainer* resources, int layer,
                                                               const QString& title);
    static DocUISubWindowWidget* createIdeaLOTViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                            Document::IdeaNode* idea,
                                                            UIUtil::ResourceContainer* resources, int layer,
                                                            const QString& title);
    static DocUISubWindowWidget* createIdeaImageEditSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                              Document::IdeaNode* idea,
                                                              UIUtil::ResourceContainer* resources, int layer,
                                                              const QString& title);
    static DocUISubWindowWidget* createIdeaLOIViewSubWindow(OrbelBase::Container* container, QWidget* docWindow,
                                                            Document::IdeaNode* idea,
                                                            UIUtil::ResourceContainer* resources, int layer,
                                                            const QString& title);
    // The embedded views: no title row (the text view shows titles), no
    // spell checking; the image editor fitted to the width.
    static QWidget* createIdeaTOCView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                                      int layer);
    static QWidget* createIdeaBibView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                                      int layer);
    static QWidget* createIdeaBibRefEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                         QWidget* parent, int layer);
    static QWidget* createIdeaLOTView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                                      int layer);
    static QWidget* createIdeaImageEdit(OrbelBase::Container* container, Document::IdeaNode* idea,
                                        QWidget* parent, int layer);
    static QWidget* createIdeaLOIView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent,
                                      int layer);

    // Applies the remembered layout; false when there is none (or no owner
    // window or idea).
    static bool restoreSubWindow(DocUISubWindowWidget* window);
    // Remembers the closing window's layout and state.
    static void rememberSubWindow(DocUISubWindowWidget* window);

    // The remembered record, for tests and tools; none when missing.
    const SubWindowRecord* record(const Key& key) const;

private:
    DocUIFactory();
    // Restores the new window or gives it the initial size grown to its
    // size hint.
    static void placeNewWindow(DocUISubWindowWidget* window, const QSize& initialSize);

    QMap<Key, SubWindowRecord> m_records;
};

} // namespace Orbel::DocUI
