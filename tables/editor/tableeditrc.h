#pragma once

#include "tables/editor/tableedit.h"
#include "tables/model/tablecursor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QContextMenuEvent;
class QImage;

namespace Orbel::UIUtil {
class AnchorTag;
class ImgTag;
class ResourceContainer;
} // namespace Orbel::UIUtil

namespace Orbel::TableEditUI {

// The table editor for tables that live inside a document: it stores images
// in the document's resources, refuses pastes that carry links or pictures,
// edits notes and declares the click signals for anchors, hyperlinks,
// images and notes inside cells. Most of its hooks do nothing here; the idea
// editor fills them in.
class TableEditRC : public TableEdit
{
    Q_OBJECT

public:
    // The image store belongs to the document and must outlive the editor.
    TableEditRC(Orbel::Document::IdeaNode* node, QWidget* parent, Orbel::UIUtil::ResourceContainer* imageStore,
                bool noAutoResize = false);
    ~TableEditRC() override;

    bool canInsertFromMimeData(const QMimeData* data) override;
    bool canPaste() override;
    bool canInsertFromMimeDataAt(const QMimeData* data, const Orbel::TableLib::CellCoords& cell) override;
    void insertFromMimeDataAt(const QMimeData* data, const Orbel::TableLib::CellCoords& cell) override;

    // The text of the image tag at a position; the positions' meaning is
    // the subclass's.
    virtual QString imageTagAt(int x, int y);
    // The note text of the tag at the position; empty when it is no note.
    virtual QString noteAt(int x, int y);
    virtual QString anchorToolTip(const QString& href);
    // Stores the image under a name no other image of the store has.
    virtual void insertImage(const QImage& image, const Orbel::TableLib::TableCursor& cursor, const QString& title);
    virtual void insertImage(const QImage& image);
    virtual void insertImageAtCursor(const QImage& image);
    virtual void insertHyperlinks(const QList<QUrl>& urls);
    virtual void insertHyperlinks(const QStringList& texts);
    virtual void insertHyperlink(const QUrl& url, const Orbel::TableLib::TableCursor& cursor);
    virtual void insertHyperlink(const QUrl& url);
    virtual void insertHyperlinkAtCursor(const QUrl& url);
    virtual void insertNote(const Orbel::TableLib::TableCursor& cursor);
    virtual void insertNote();
    virtual void insertNoteAtCursor();
    virtual void insertNote(const QString& text, const Orbel::TableLib::TableCursor& cursor);
    virtual void insertNote(const QString& text);
    virtual void insertNoteAtCursor(const QString& text);
    // A resource of the store by QTextDocument's resource type.
    virtual QVariant loadResource(int type, const QUrl& name);
    virtual bool hasDocument();
    virtual void setDocumentBackgroundColor(const QColor& color);
    virtual Orbel::UIUtil::ImgTag editImgTag(const Orbel::UIUtil::ImgTag& tag);
    virtual Orbel::UIUtil::AnchorTag editAnchorTag(const Orbel::UIUtil::AnchorTag& tag);
    // Asks for the note's new text; the text passed in when cancelled.
    virtual QString editNote(const QString& text);
    virtual bool canEditImages();
    virtual bool canEditHyperlinks();
    virtual bool canEditNotes();

    // The note text of a tag whose src is "Note.<text>.png"; empty for any
    // other src.
    static QString noteOfImageTag(const QString& tagText);
    // The name an image is stored under: the title, else the image's own
    // "title" text, else "image"; a name that is not a plain name (a path,
    // control characters) becomes "image". Numbered " (n)" until the store
    // has no image of that name.
    static QString uniqueImageName(const Orbel::UIUtil::ResourceContainer& store, const QImage& image,
                                   const QString& title);

    Orbel::UIUtil::ResourceContainer* imageStore() const { return m_imageStore; }

    // The record of the last click on rich content, which the dispatch
    // slots read.
    void setClickRecord(const Orbel::TableLib::TableCursor& cursor, const QString& anchor, const QString& image,
                        const QString& note);
    void setClickPending(bool pending) { m_clickPending = pending; }
    bool isClickPending() const { return m_clickPending; }
    void setEditImagesOnDoubleClick(bool on) { m_editImagesOnDoubleClick = on; }
    void setEditHyperlinksOnDoubleClick(bool on) { m_editHyperlinksOnDoubleClick = on; }
    void setEditNotesOnDoubleClick(bool on) { m_editNotesOnDoubleClick = on; }

signals:
    void anchorClicked(const Orbel::TableLib::TableCursor& cursor, const QString& href);
    void anchorDoubleClicked(const Orbel::TableLib::TableCursor& cursor, const QString& href);
    void anchorClicked(const QString& href);
    void anchorDoubleClicked(const QString& href);
    void hyperlinkClicked(const Orbel::TableLib::TableCursor& cursor, const QString& href);
    void hyperlinkDoubleClicked(const Orbel::TableLib::TableCursor& cursor, const QString& href);
    void hyperlinkClicked(const QString& href);
    void hyperlinkDoubleClicked(const QString& href);
    void imageClicked(const Orbel::TableLib::TableCursor& cursor, const QString& src);
    void imageClicked(const QString& src);
    void imageDoubleClicked(const Orbel::TableLib::TableCursor& cursor, const QString& src);
    void imageDoubleClicked(const QString& src);
    void noteClicked(const Orbel::TableLib::TableCursor& cursor, const QString& note);
    void noteClicked(const QString& note);
    void noteDoubleClicked(const Orbel::TableLib::TableCursor& cursor, const QString& note);
    void noteDoubleClicked(const QString& note);
    void clicked(const Orbel::TableLib::TableCursor& cursor);
    void doubleClicked(const Orbel::TableLib::TableCursor& cursor);
    void insertNoteClicked();
    void changeBackgroundColorClicked();
    // For the idea editor window; not emitted here.
    void wordCountChanged(int count);

public slots:
    void editPaste() override;
    void emitClicked();
    void emitDoubleClicked();
    void emitAnchorClicked();
    void emitAnchorDoubleClicked();
    void handleAnchorDoubleClicked();
    void emitImageClicked();
    void handleImageDoubleClicked();
    void editImageClicked();
    void editHyperlinkClicked();
    void deleteHyperlinkClicked();
    void emitNoteClicked();
    void editNoteClicked();
    void handleNoteDoubleClicked();
    void handleInsertNoteClicked();
    void updateToolTips();
    void handleChangeBackgroundColorClicked();
    void updateWordCount();

protected:
    // The editor's own menus are those of the cells and headers.
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The note dialog; tests answer it in place of a person.
    virtual bool askNoteText(const QString& start, QString* text);

private:
    Orbel::UIUtil::ResourceContainer* m_imageStore = nullptr;
    bool m_clickPending = false;
    Orbel::TableLib::TableCursor m_clickCursor;
    QString m_clickedAnchor;
    QString m_clickedImage;
    QString m_clickedNote;
    bool m_editImagesOnDoubleClick = true;
    bool m_editHyperlinksOnDoubleClick = true;
    bool m_editNotesOnDoubleClick = false;
};

} // namespace Orbel::TableEditUI
