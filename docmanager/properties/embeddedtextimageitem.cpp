/*
 * Finds the picture behind one img tag of an idea's text and can turn a linked file into one the
 * document holds. The src is looked up first among the blobs of the resources node, then on disk,
 * and m_linkedFile remembers that the disk supplied it. Loading stores the file as a blob and
 * rewrites the tag in the text to the blob's name. While a DecodeOnce scope is open, rows share
 * one unlocked, file-wide table of pictures, icons and blob names, so they must be made on one
 * thread.
 */
#include "docmanager/properties/embeddedtextimageitem.h"

#include "core/uiutil/binarytext.h"
#include "media/icons/icondatabase.h"
#include "media/markup/htmltagfinders.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "shapes/shapeimage.h"
#include "widgets/dialogs/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <optional>

namespace Orbel::DocMan {

namespace {

// A held picture as its rows show it: decoded, and its icon once made.
struct Decoded
{
    // A null result is kept too, so bytes that cannot be decoded are tried once per scope.
    QImage image;
    std::optional<QIcon> icon;
};

// What the rows made inside the open DecodeOnce scope found: the held
// pictures decoded, and the blobs of one resources node by name (the first
// of a name, as a search finds it).
struct DecodedPictures
{
    // Keyed by bare address and not refreshed: blobs must neither go nor change while the scope is
    // open.
    QHash<const Document::BlobNode*, Decoded> pictures;
    const Document::Node* resources = nullptr;
    QHash<QString, Document::Node*> blobs;
};
DecodedPictures* decodedPictures = nullptr;

// The answer points into the hash and holds until the next insertion; null means that no scope is
// open and the caller must decode for itself.
Decoded* decoded(const Document::BlobNode* blob)
{
    if (!decodedPictures)
        return nullptr;
    auto known = decodedPictures->pictures.find(blob);
    if (known == decodedPictures->pictures.end())
        known = decodedPictures->pictures.insert(blob, { UIUtil::imageFromBytes(blob->blob(), QString()), {} });
    return &*known;
}

QList<Document::Node*> blobsOf(const Document::Node* resources)
{
    return resources->childNodesOfType(Document::Node::BlobNodeType);
}

} // namespace

EmbeddedTextImageItem::DecodeOnce::DecodeOnce()
{
    Q_ASSERT(!decodedPictures);
    decodedPictures = new DecodedPictures();
}

EmbeddedTextImageItem::DecodeOnce::~DecodeOnce()
{
    delete decodedPictures;
    // Back to null, so that later lookups read the resources and their current bytes directly.
    decodedPictures = nullptr;
}

EmbeddedTextImageItem* EmbeddedTextImageItem::create(QTreeWidget* tree, Document::IdeaNode* idea, int index,
                                                     Document::Node* resources)
{
    if (!tree || !idea)
        return nullptr;
    return added(tree, new EmbeddedTextImageItem(idea, index, resources));
}

// The index counts from 0, the shown number from 1: index 2 of an idea titled Trip reads "Trip
// (Image #3)".
EmbeddedTextImageItem::EmbeddedTextImageItem(Document::IdeaNode* idea, int index,
                                             Document::Node* resources)
    // Both filled at once: a title's own "%2" is text, not a place for the
    // number.
    : EmbeddedListViewItem(tr("%1 (Image #%2)").arg(idea->title(), QString::number(index + 1)), true,
                           tr("Text Image"), 0, QString())
    , m_idea(idea)
    , m_index(index)
    , m_resources(resources)
{
    // Must come first: the two calls below take the src from m_tag.
    readImgTag();
    resolveImage(m_tag.src());
    setFileName(m_tag.src());
}

EmbeddedTextImageItem::~EmbeddedTextImageItem() = default;

Document::DocumentObj* EmbeddedTextImageItem::document() const
{
    return m_idea ? m_idea->document() : nullptr;
}

void EmbeddedTextImageItem::readImgTag()
{
    if (!m_idea)
        return;
    const QString html = m_idea->text();
    const QList<UIUtil::ImgTag> tags = UIUtil::findImgTags(html);
    const QStringList texts = UIUtil::findImgTagTexts(html);
    // The index is checked against both lists, as each is read at it. Out of range, the tag and
    // text read earlier stay.
    if (m_index < 0 || m_index >= tags.size() || m_index >= texts.size())
        return;
    m_tag = tags.at(m_index);
    m_tagText = texts.at(m_index);
}

Document::Node* EmbeddedTextImageItem::blobNamed(const QString& name) const
{
    if (!m_resources || name.isEmpty())
        return nullptr;
    if (decodedPictures) {
        // Rows made together look up their names in one table.
        if (decodedPictures->resources != m_resources) {
            // The table serves one resources node at a time; a row with another node has it
            // rebuilt.
            decodedPictures->resources = m_resources;
            decodedPictures->blobs.clear();
            for (Document::Node* child : blobsOf(m_resources)) {
                const QString title = child->title();
                if (!decodedPictures->blobs.contains(title))
                    decodedPictures->blobs.insert(title, child);
            }
        }
        return decodedPictures->blobs.value(name);
    }
    for (Document::Node* child : blobsOf(m_resources)) {
        if (child->title() == name)
            return child;
    }
    return nullptr;
}

QString EmbeddedTextImageItem::linkedPath(const QString& src) const
{
    if (src.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(src))
        return src;
    const Document::DocumentObj* doc = document();
    // A document without a file name has no folder for a relative src to start from.
    if (!doc || doc->fileName().isEmpty())
        return QString();
    // With the document at /maps/plan.doc, the src "img/a.png" gives /maps/img/a.png.
    return QFileInfo(doc->fileName()).absolutePath() + QLatin1Char('/') + src;
}

QImage EmbeddedTextImageItem::resolveImage(const QString& src)
{
    // Cleared first, so that only the disk branch below leaves it true.
    m_linkedFile = false;
    // A blob titled like the src wins over a file of that name; one that does not decode falls
    // through to the disk.
    if (auto* blob = qobject_cast<Document::BlobNode*>(blobNamed(src))) {
        Decoded* known = decoded(blob);
        const QImage image = known ? known->image : UIUtil::imageFromBytes(blob->blob(), QString());
        if (!image.isNull()) {
            setEmbedded(true);
            if (known) {
                // The first row to show the picture makes the icon, later ones reuse it.
                if (!known->icon)
                    known->icon = iconOf(image);
                setImage(image, *known->icon);
            } else {
                setImage(image);
            }
            return image;
        }
    }
    const QString path = linkedPath(src);
    const QImage image = path.isEmpty() ? QImage() : readImageFile(path);
    if (!image.isNull()) {
        m_linkedFile = true;
        setEmbedded(false);
        setImage(image);
        return image;
    }
    // Neither held nor found: a broken-picture sign stands in.
    QImage placeholder(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so they are cleared before painting. Without an
    // icon database the placeholder stays transparent.
    placeholder.fill(Qt::transparent);
    if (IconDB::IconDatabase::hasInstance()) {
        IconDB::IconDatabase* icons = IconDB::IconDatabase::Instance();
        QPainter painter(&placeholder);
        painter.drawPixmap(0, 0, icons->pixmap(QStringLiteral("linktoimage"), 48));
        painter.drawPixmap(QRect(0, 0, 24, 24), icons->pixmap(QStringLiteral("delete"), 24));
    }
    setImage(placeholder);
    setEmbedded(false);
    // Null although a placeholder is shown, so that save() does not write the placeholder out as
    // the picture.
    return QImage();
}

bool EmbeddedTextImageItem::canSave() const
{
    return bool(m_idea);
}

void EmbeddedTextImageItem::save(QWidget* parent)
{
    if (!canSave())
        return;
    // Looked up again instead of taken from image(), which may be the placeholder; this also
    // brings the row up to date.
    const QImage image = resolveImage(m_tag.src());
    if (!image.isNull())
        saveImageAs(parent, image, m_tag.src());
}

bool EmbeddedTextImageItem::canLoad() const
{
    return m_idea && m_linkedFile && !isEmbedded();
}

QString EmbeddedTextImageItem::fileToLoad() const
{
    return canLoad() ? QFileInfo(linkedPath(m_tag.src())).absoluteFilePath() : QString();
}

bool EmbeddedTextImageItem::load(QWidget* parent, bool quiet)
{
    if (!canLoad())
        return true;
    // The text may have been edited since the row was made, and the replacement below needs the
    // tag as it is written now.
    readImgTag();
    const QString src = m_tag.src();
    const QString path = linkedPath(src);
    const QImage image = readImageFile(path);
    if (image.isNull()) {
        const QString title = tr("Failed to load image");
        const QString text = tr("Failed to load image %1").arg(path.toHtmlEscaped());
        if (!quiet) {
            UIUtil::MsgBox::warning(parent, title, text, QMessageBox::Ok);
            return true;
        }
        // Only Abort answers false and so ends Load All; the single load above goes on after its
        // warning.
        return UIUtil::MsgBox::warning(parent, title, text, QMessageBox::Abort | QMessageBox::Ignore,
                                       QMessageBox::Ignore)
               != QMessageBox::Abort;
    }
    QByteArray bytes;
    UIUtil::imageToByteArray(image, QStringLiteral("PNG"), &bytes);
    if (bytes.isEmpty() || !m_idea)
        return false;
    // Only the last suffix is dropped: "pics/trip.day1.jpg" asks for "trip.day1". The blob holds
    // PNG bytes whatever format the file had.
    const QString name =
        Document::addBlobToResources(m_idea, QFileInfo(src).completeBaseName(), QStringLiteral("png"), bytes);
    // The name handed back, not the one asked for, goes into the tag. An empty one stops here,
    // before the row or the text is changed.
    if (name.isEmpty() || !m_idea)
        return false;
    setImage(image);
    setEmbedded(true);
    m_linkedFile = false;
    m_tag.setSrc(name);
    const QString newTagText = m_tag.toString();
    QString html = m_idea->text();
    // Replaces each occurrence, so a tag written identically elsewhere in this text points to the
    // blob as well.
    html.replace(m_tagText, newTagText);
    m_idea->setText(html);
    m_tagText = newTagText;
    setFileName(name);
    return true;
}

bool EmbeddedTextImageItem::canClip() const
{
    return m_idea && isEmbedded();
}

void EmbeddedTextImageItem::clip()
{
    if (!canClip())
        return;
    // canClip() goes by what the row last found; the blob itself is looked up afresh and may no
    // longer be there.
    auto* blob = qobject_cast<Document::BlobNode*>(blobNamed(m_tag.src()));
    if (!blob)
        return;
    const QImage image = UIUtil::imageFromBytes(blob->blob(), QString());
    if (image.isNull())
        return;
    // The blob itself is changed, so other tags naming it get the masked picture when they are
    // next resolved.
    blob->setBlobFromImage(ShapeLib::ShapeImage::withBackgroundMasked(image), m_tag.src());
    // Resolving again makes the row show the new picture and its size.
    resolveImage(m_tag.src());
}

} // namespace Orbel::DocMan
