// One row of the Embedded Files page: a file or picture that the document
// holds or points to, with what the user may do with it. Each kind answers
// its can-questions and does what they allow; an operation the kind does not
// allow does nothing.
#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTreeWidgetItem>

class QFileInfo;
class QTreeWidget;
class QWidget;

namespace Orbel::Document {
class DocumentObj;
class Node;
}

namespace Orbel::DocMan {

class EmbeddedListViewItem : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    enum Column { TitleColumn, EmbeddedColumn, FileTypeColumn, FileSizeColumn, FileNameColumn, ImageColumn };

    ~EmbeddedListViewItem() override;

    QString title() const { return m_title; }
    bool isEmbedded() const { return m_embedded; }
    QString fileType() const { return m_fileType; }
    int fileSize() const { return m_fileSize; }
    QString fileName() const { return m_fileName; }
    QImage image() const { return m_image; }

    void setEmbedded(bool embedded);
    void setFileSize(int size);
    // Also shows the picture's byte size and dimensions in the size column.
    void setImage(const QImage& image);
    // The same, with the icon iconOf(image) gave: rows that show one picture
    // share the icon instead of each scaling the picture again.
    void setImage(const QImage& image, const QIcon& icon);
    static QIcon iconOf(const QImage& image);
    void setFileName(const QString& name);

    virtual bool canSave() const { return false; }
    virtual void save(QWidget* parent);
    virtual bool canLoad() const { return false; }
    // False: stop (Load All ends there).
    virtual bool load(QWidget* parent, bool quiet);
    virtual bool canReplace() const { return false; }
    virtual void replace(QWidget* parent);
    virtual bool canClip() const { return false; }
    virtual bool canAdjust() const { return false; }
    virtual void clip();
    virtual void adjust();

    // The file a load would read, absolute; empty when it reads none.
    virtual QString fileToLoad() const { return QString(); }

    // The largest file a document takes in; larger ones, folders, devices
    // and pipes are never read.
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
    // Only an existing regular file up to MaxFileSize; false otherwise.
    static bool readFile(const QString& path, QByteArray* bytes);
    // Through the checked picture reader; null for anything unreadable.
    static QImage readImageFile(const QString& path);

protected:
    // Made apart from any tree: added() puts the row, whole, at the end of
    // one, so that filling its cells tells the tree nothing.
    EmbeddedListViewItem(const QString& title, bool embedded, const QString& fileType, int fileSize,
                         const QString& fileName);
    template<typename Row>
    static Row* added(QTreeWidget* tree, Row* row)
    {
        tree->addTopLevelItem(row);
        return row;
    }

    // The document the row's model object belongs to; none once it is gone.
    virtual Document::DocumentObj* document() const = 0;
    // The program's start folder of every prompt of the page.
    static QString startFolder();
    // The start folder and the file name of name.
    static QString proposedPath(const QString& name);
    static bool restrictedDialogs();
    // The shared question loop before any write; true: write to path.
    static bool confirmOverwrite(QWidget* parent, const QString& path);
    static void warnSaveFailed(QWidget* parent, const QString& path);
    // Asks where to save the picture and writes it as the chosen or selected
    // format; the overwrite question is asked about the name written.
    void saveImageAs(QWidget* parent, const QImage& image, const QString& proposedName);
    // A picture the user chooses to replace this one; null when cancelled
    // or unreadable.
    static QImage chooseImageFile(QWidget* parent);
    // Changes that record no operation still make the document ask at close.
    void markDocumentChanged() const;

private:
    QString m_title;
    bool m_embedded = false;
    QString m_fileType;
    int m_fileSize = 0;
    QString m_fileName;
    QImage m_image;
};

} // namespace Orbel::DocMan
