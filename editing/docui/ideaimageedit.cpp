/*
 * Edits an image idea: title, caption, image set and picture, with zoom and, for an animation,
 * frame control. Still pictures and movie frames both end in m_picture, the unscaled source that
 * renderPicture scales by m_zoomFactor into the label. The QMovie is never started: m_frameTimer
 * steps it, and the timer and the frame box both go through showWrappedFrame and showFrame.
 * Signals of the idea refill the widgets, and finished edits are written back by the matching
 * slots. Movie, buffer and bytes depend on each other and are taken down in that order by
 * releaseMovie.
 */
#include "editing/docui/ideaimageedit.h"

#include "app/base/container.h"
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "editing/docui/ideabibrefedit.h"
#include "editing/docui/ideaviewsupport.h"
#include "media/images/imageutils.h"
#include "model/idea/ideanode.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"

#include <QBuffer>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QScrollArea>
#include <QSize>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace Orbel::DocUI {

using Document::IdeaNode;

namespace {

// Frames without a delay of their own play at this pace.
constexpr int defaultFrameInterval = 33;

// The reader opens the buffer itself, since it is passed in closed. Data that no image handler
// recognises gives an invalid size, which acceptablePictureSize turns down.
QSize readerSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.size();
}

// The size of the first frame, as the reader finds it. Asked of the whole
// data, a GIF reader walks every frame for it, and the movie walks them all
// again to count them: the start of the data, which holds the first frame's
// size in every format, is asked first.
QSize firstFrameSize(const QByteArray& bytes)
{
    constexpr qsizetype headBytes = 64 * 1024;
    if (bytes.size() > headBytes) {
        // fromRawData wraps the bytes without a copy, which holds because the reader and its
        // buffer are gone when readerSize returns. Data of 65536 bytes or less skips this step,
        // and a head that yields no size falls back to the whole data.
        const QSize size = readerSize(QByteArray::fromRawData(bytes.constData(), headBytes));
        if (size.isValid())
            return size;
    }
    return readerSize(bytes);
}

} // namespace

// Positions matter as well as texts: isAutofit tests for index 0, zoomBy moves to index 1 to leave
// Autofit, and syncZoomList writes percentages without an entry over the last one. setZoomFactor
// treats a text without a percent sign as Autofit.
QStringList IdeaImageEdit::zoomEntries()
{
    return { QStringLiteral("Autofit"), QStringLiteral("25%"),  QStringLiteral("50%"),  QStringLiteral("75%"),
             QStringLiteral("100%"),    QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%") };
}

// An unknown size is -1 by -1 and fails the first test. The area is multiplied in 64 bits because
// two large sides, such as 50000 by 50000 = 2500000000, do not fit an int.
bool IdeaImageEdit::acceptablePictureSize(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= UIUtil::maxImageSide
           && size.height() <= UIUtil::maxImageSide
           && qint64(size.width()) * size.height() <= UIUtil::maxImagePixels;
}

IdeaImageEdit::IdeaImageEdit(OrbelBase::Container* container, IdeaNode* idea, QWidget* parent, bool embedded,
                             bool showInfoFrame, bool withReferenceTab, int layer)
    : QWidget(parent)
    , EditMan::EditView(container)
    , DocUIWidget(container, idea, layer)
    , m_embedded(embedded)
    , m_showInfoFrame(showInfoFrame)
    , m_withReferenceTab(withReferenceTab)
    , m_titleWindow(parent)
{
    m_ui.setupUi(this);
    if (embedded) {
        m_ui.titleTL->hide();
        m_ui.titleLE->hide();
    } else {
        setFocusProxy(m_ui.titleLE);
    }
    if (!showInfoFrame)
        m_ui.frameWithInfo->hide();
    m_ui.tabWidget->setTabIcon(m_ui.tabWidget->indexOf(m_ui.imageTab), docUIIcon(QStringLiteral("image")));
    m_ui.tabWidget->setTabIcon(m_ui.tabWidget->indexOf(m_ui.referenceTab), docUIIcon(QStringLiteral("bibref")));
    if (!withReferenceTab)
        m_ui.tabWidget->removeTab(m_ui.tabWidget->indexOf(m_ui.referenceTab));
    if (idea)
        m_ui.titleLE->setText(idea->title());
    EditMan::EditView::registerFocusWidget(this, this, true);
    if (withReferenceTab) {
        m_referenceEditor = new IdeaBibRefEdit(container, idea, m_ui.frameWithRefData, false, layer);
        m_ui.horizontalLayout_2->addWidget(m_referenceEditor);
    }
    if (embedded)
        m_ui.tabWidget->tabBar()->hide();
    if (m_titleWindow && idea)
        m_titleWindow->setWindowTitle(idea->title());
    // The set list and then the other fields are filled before the widgets are connected below, so
    // loading the idea writes nothing back to it and the frame box moves no frame.
    fillSetList(m_ui.imageSetCB, imageSetNames(), idea ? idea->imageSet() : -1);
    m_frameTimer.setInterval(defaultFrameInterval);
    onIdeaNodeContentsChanged();

    m_ui.zoomInTB->setIcon(docUIIcon(QStringLiteral("zoomin")));
    m_ui.zoomOutTB->setIcon(docUIIcon(QStringLiteral("zoomout")));
    m_ui.startStopTB->setIcon(docUIIcon(QStringLiteral("play")));
    m_ui.saveAsTB->setIcon(docUIIcon(QStringLiteral("save")));
    m_ui.browseTB->setIcon(docUIIcon(QStringLiteral("open")));
    m_ui.copyTB->setIcon(docUIIcon(QStringLiteral("copy")));
    m_ui.pasteTB->setIcon(docUIIcon(QStringLiteral("paste")));
    for (const QString& entry : zoomEntries())
        m_ui.zoomPercentCB->addItem(entry, entry);
    m_ui.zoomPercentCB->setCurrentIndex(0);

    // The activated signal comes from the user's choice alone, so the setCurrentIndex calls in
    // syncZoomList and zoomBy do not loop back into setZoomFactor.
    connect(m_ui.zoomPercentCB, &QComboBox::activated, this, &IdeaImageEdit::onZoomFactorActivated);
    connect(m_ui.titleLE, &QLineEdit::editingFinished, this, &IdeaImageEdit::onTitleEditingFinished);
    connect(m_ui.imageSetCB, &QComboBox::currentIndexChanged, this, &IdeaImageEdit::onImageSetIndexChanged);
    connect(m_ui.captionLE, &QLineEdit::editingFinished, this, &IdeaImageEdit::onCaptionEditingFinished);
    connect(m_ui.saveAsTB, &QToolButton::clicked, this, &IdeaImageEdit::onSaveAsClicked);
    connect(m_ui.copyTB, &QToolButton::clicked, this, &IdeaImageEdit::onCopyClicked);
    connect(m_ui.browseTB, &QToolButton::clicked, this, &IdeaImageEdit::onBrowseClicked);
    connect(m_ui.pasteTB, &QToolButton::clicked, this, &IdeaImageEdit::onPasteClicked);
    connect(m_ui.zoomInTB, &QToolButton::clicked, this, &IdeaImageEdit::onZoomInClicked);
    connect(m_ui.zoomOutTB, &QToolButton::clicked, this, &IdeaImageEdit::onZoomOutClicked);
    if (idea) {
        connect(idea, &Document::Node::titleChanged, this, &IdeaImageEdit::onIdeaNodeTitleChanged);
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this, &IdeaImageEdit::onIdeaNodeContentsChanged);
        connect(idea, &Document::DrawableNode::isLockedChanged, this, &IdeaImageEdit::onIdeaNodeIsLockedChanged);
        connect(idea, &IdeaNode::captionChanged, this, &IdeaImageEdit::onIdeaNodeCaptionChanged);
        connect(idea, &IdeaNode::imageChanged, this, &IdeaImageEdit::onIdeaNodeImageChanged);
        connect(idea, &IdeaNode::imageSetChanged, this, &IdeaImageEdit::onIdeaNodeImageSetChanged);
        connect(idea, &IdeaNode::imageNoChanged, this, &IdeaImageEdit::onIdeaNodeImageNoChanged);
        connect(idea, &IdeaNode::movieChanged, this, &IdeaImageEdit::onIdeaNodeMovieChanged);
    }
    // Unlike activated, valueChanged also follows a setValue in code, so code here that only
    // mirrors the frame number blocks the box's signals. The unblocked path from
    // QMovie::frameChanged ends in showFrame, which returns for the frame already current.
    connect(m_ui.frameNoSB, &QSpinBox::valueChanged, this, &IdeaImageEdit::onUserFrameNoChanged);
    connect(m_ui.startStopTB, &QToolButton::clicked, this, &IdeaImageEdit::onStartStopClicked);
    connect(&m_frameTimer, &QTimer::timeout, this, &IdeaImageEdit::nextFrame);
    if (embedded) {
        m_ui.zoomInTB->hide();
        m_ui.zoomOutTB->hide();
        m_ui.zoomPercentCB->hide();
    }
    m_ui.imageTL->installEventFilter(this);
    if (Document::DocumentSettings* settings = idea ? idea->documentSettings() : nullptr)
        connect(settings, &Document::DocumentSettings::imageStyleChanged, this,
                &IdeaImageEdit::onDocumentSettingsImageStyleChanged);
    applyTextFieldFont(m_ui.titleLE);
    if (idea)
        m_ui.captionLE->setText(idea->caption());
}

IdeaImageEdit::~IdeaImageEdit()
{
    // The fields lose the focus while the editor goes: nothing is written
    // then.
    m_ui.titleLE->disconnect(this);
    m_ui.captionLE->disconnect(this);
    m_frameTimer.stop();
    // The movie and the buffer are children of this widget and would otherwise be deleted by the
    // QObject base, after the member holding their bytes is already gone.
    releaseMovie();
}

QMovie* IdeaImageEdit::movie() const
{
    return m_movie.data();
}

IdeaBibRefEdit* IdeaImageEdit::referenceEditor() const
{
    return m_referenceEditor.data();
}

bool IdeaImageEdit::isAutofit() const
{
    return m_ui.zoomPercentCB->currentIndex() == 0;
}

QStringList IdeaImageEdit::imageSetNames() const
{
    IdeaNode* bound = idea();
    Document::DocumentSettings* settings = bound ? bound->documentSettings() : nullptr;
    Document::ImageStyle* style = settings ? settings->imageStyle() : nullptr;
    return style ? style->styleSetNames() : QStringList();
}

void IdeaImageEdit::setSafe()
{
    if (m_referenceEditor)
        m_referenceEditor->setSafe();
}

void IdeaImageEdit::refresh()
{
    onIdeaNodeContentsChanged();
}

// ---------------------------------------------------------------- the idea

void IdeaImageEdit::onIdeaNodeContentsChanged()
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    m_ui.titleLE->setText(bound->title());
    if (m_titleWindow)
        m_titleWindow->setWindowTitle(bound->title());
    // The picture goes before the movie: taking a picture releases the current movie and hides the
    // frame controls, and an accepted animation then builds its movie and shows them again. In the
    // other order a new animation would be dropped at once.
    onIdeaNodeImageChanged(bound->id(), bound->image());
    m_ui.captionLE->setText(bound->caption());
    selectSetEntry(m_ui.imageSetCB, bound->imageSet());
    m_ui.imageNoTL->setText(QString::number(bound->imageNo(m_layer)));
    onIdeaNodeMovieChanged(bound->id(), bound->movie());
}

void IdeaImageEdit::onIdeaNodeIsLockedChanged(const QUuid&, bool) {}

void IdeaImageEdit::onIdeaNodeTitleChanged(const QUuid&, const QString& title)
{
    m_ui.titleLE->setText(title);
    if (m_titleWindow)
        m_titleWindow->setWindowTitle(title);
}

void IdeaImageEdit::onIdeaNodeCaptionChanged(const QUuid&, const QString& caption)
{
    m_ui.captionLE->setText(caption);
}

void IdeaImageEdit::onIdeaNodeImageChanged(const QUuid&, const QImage& image)
{
    const QPixmap picture = QPixmap::fromImage(image);
    // A null image leaves the shown picture, the movie and the controls as they are.
    if (picture.isNull())
        return;
    m_picture = picture;
    releaseMovie();
    m_ui.frameNoSB->hide();
    m_ui.startStopTB->hide();
    m_ui.imgSzTL->setText(tr("Image Information:"));
    if (isAutofit())
        autoZoom();
    renderPicture(true);
    m_ui.imageSizeTL->setText(QStringLiteral("%1 %2 (%3)")
                                  .arg(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()),
                                       UIUtil::ImageUtils::imageFormatText(image),
                                       UIUtil::ImageUtils::imageSizeText(image)));
}

void IdeaImageEdit::onIdeaNodeImageSetChanged(const QUuid&, int set)
{
    selectSetEntry(m_ui.imageSetCB, set);
}

void IdeaImageEdit::onIdeaNodeImageNoChanged(const QUuid&, int layer, int number)
{
    // Image numbers are kept per layer; a change in another layer does not concern this label.
    if (layer == m_layer)
        m_ui.imageNoTL->setText(QString::number(number));
}

// Builds and checks the new movie before the old one is released, so data that is empty, too large
// or has a single frame returns early and leaves the current display as it is.
void IdeaImageEdit::onIdeaNodeMovieChanged(const QUuid&, const QByteArray& bytes)
{
    // Animations come from files and other programs: a size limit, a frame
    // size limit checked from the header, and no frames kept in memory.
    if (bytes.isEmpty() || bytes.size() > maxPictureBytes)
        return;
    if (!acceptablePictureSize(firstFrameSize(bytes)))
        return;
    // The movie that will play is the one asked whether there is more than
    // one frame: its reader walks the data once for the count and keeps it.
    auto movieBytes = std::make_unique<QByteArray>(bytes);
    // The buffer reads through a pointer to the byte array without owning it. The array lives on
    // the heap so that its address stays the same when m_movieBytes takes it over, and the
    // declaration order makes an early return destroy movie, buffer and bytes in that order.
    auto buffer = std::make_unique<QBuffer>(movieBytes.get());
    buffer->open(QIODevice::ReadOnly);
    // The format read from the data's start and given to the movie: asked
    // of the movie later, a GIF reader would decode ahead into the next
    // frame to answer.
    const QByteArray format = QImageReader::imageFormat(buffer.get());
    auto movie = std::make_unique<QMovie>(buffer.get(), format);
    movie->setCacheMode(QMovie::CacheNone);
    if (movie->frameCount() <= 1)
        return;
    releaseMovie();
    m_movieBytes = std::move(movieBytes);
    buffer->setParent(this);
    m_buffer = buffer.release();
    movie->setParent(this);
    m_movie = movie.release();
    connect(m_movie, &QMovie::updated, this, &IdeaImageEdit::onMovieUpdated);
    connect(m_movie, &QMovie::frameChanged, m_ui.frameNoSB, &QSpinBox::setValue);
    connect(m_movie, &QMovie::error, this, &IdeaImageEdit::onMovieError);
    m_ui.frameNoSB->show();
    m_ui.startStopTB->show();
    m_ui.imgSzTL->setText(tr("Animation Information:"));
    // The signals are connected by now, so this jump draws the first frame through onMovieUpdated.
    m_movie->jumpToFrame(0);
    // The delay is read after the jump, when the first frame has been loaded, and sets one pace
    // for the whole animation: 100 gives every frame 100 ms, 0 gives the default of 33 ms.
    const int delay = m_movie->nextFrameDelay();
    m_frameTimer.setInterval(delay >= 1 ? delay : defaultFrameInterval);
    {
        const QSignalBlocker blocker(m_ui.frameNoSB);
        // The range goes past the last frame so that a step up can wrap: with 10 frames, numbered
        // 0 to 9, the maximum is 11, and stepping from 9 to 10 shows frame 0. Signals are blocked
        // because a new maximum can clamp the value, which would then move the movie.
        m_ui.frameNoSB->setMaximum(m_movie->frameCount() + 1);
    }
    m_ui.imageSizeTL->setText(QStringLiteral("%1 %2 (%3)")
                                  .arg(UIUtil::animationFrameSizeText(m_movie), UIUtil::animationFormat(m_movie),
                                       UIUtil::animationInfoText(m_movie)));
}

void IdeaImageEdit::onTitleEditingFinished()
{
    if (IdeaNode* bound = idea(); bound && !m_embedded)
        bound->setTitle(m_ui.titleLE->text());
}

void IdeaImageEdit::onCaptionEditingFinished()
{
    if (IdeaNode* bound = idea())
        bound->setCaption(m_ui.captionLE->text());
}

void IdeaImageEdit::onDocumentSettingsImageStyleChanged()
{
    if (IdeaNode* bound = idea())
        fillSetList(m_ui.imageSetCB, imageSetNames(), bound->imageSet());
}

void IdeaImageEdit::onImageSetIndexChanged(int index)
{
    // A list without a selection reports index -1, which is not written. The set number is the
    // entry's data, not its position.
    if (IdeaNode* bound = idea(); bound && index >= 0)
        bound->setImageSet(m_ui.imageSetCB->itemData(index).toInt());
}

// ---------------------------------------------------------------- zoom

void IdeaImageEdit::renderPicture(bool fit)
{
    if (m_picture.width() == 0 || m_picture.height() == 0)
        return;
    // Only the embedded editor fits here, by width alone and never above full size: a viewport 400
    // wide gives a picture 1000 wide the factor 0.4, one 1200 wide gives 1.0. Otherwise the
    // argument has no effect and the current factor is used.
    if (m_embedded && fit) {
        const int available = m_ui.imageSA->viewport()->width();
        m_zoomFactor = available < m_picture.width() ? double(available) / m_picture.width() : 1.0;
        emit zoomChanged();
    }
    // Fractions are cut off, so a strong reduction can reach zero: 3 pixels at 0.25 become 0, and
    // the label is cleared.
    const QSize target(int(m_picture.width() * m_zoomFactor), int(m_picture.height() * m_zoomFactor));
    if (target.isEmpty()) {
        m_ui.imageTL->clear();
        return;
    }
    // Scaled from the full-size source each time, so repeated zooming does not add up losses.
    m_ui.imageTL->setPixmap(m_picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // In the text view the picture takes the height it needs, no more: the
    // text view scrolls, the picture never.
    if (m_embedded)
        m_ui.imageSA->setFixedHeight(target.height());
}

void IdeaImageEdit::autoZoom()
{
    // Nothing to fit: an idea without a picture keeps its zoom.
    if (m_picture.width() == 0 || m_picture.height() == 0)
        return;
    if (m_ui.imageSA->width() == 0 || m_ui.imageSA->height() == 0)
        return;
    // The label grows with the picture it shows, so the fit takes the
    // smaller of the label and the visible part of the scroll area: a
    // picture once shown large would otherwise never fit again.
    const QWidget* viewport = m_ui.imageSA->viewport();
    const QScrollBar* vertical = m_ui.imageSA->verticalScrollBar();
    const QScrollBar* horizontal = m_ui.imageSA->horizontalScrollBar();
    // The label's size still includes the room of visible scroll bars, while the viewport's
    // already leaves it out.
    const int v = vertical->isVisible() ? vertical->width() : 0;
    const int h = horizontal->isVisible() ? horizontal->height() : 0;
    const int width = std::min(m_ui.imageTL->width() - v, viewport->width());
    const int height = std::min(m_ui.imageTL->height() - h, viewport->height());
    const double rw = double(width) / m_picture.width();
    const double rh = double(height) / m_picture.height();
    // The smaller ratio keeps the whole picture in view: 1600 by 900 in 800 by 600 gives 0.5 and
    // about 0.67, so 0.5 is taken. Nothing caps the ratio at 1, so small pictures are enlarged.
    // The lower bound catches a label smaller than the scroll bar, where the room would be
    // negative.
    m_zoomFactor = std::max(0.0, std::min(rw, rh));
    // Passing false matters when embedded: the width fit would replace the factor just computed.
    renderPicture(false);
    syncZoomList();
    emit zoomChanged();
}

void IdeaImageEdit::syncZoomList()
{
    // Under Autofit the list keeps that choice, whatever factor the fit arrived at.
    if (isAutofit())
        return;
    const QString text = QString::number(int(m_zoomFactor * 100)) + QLatin1Char('%');
    QComboBox* list = m_ui.zoomPercentCB;
    const int found = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        if (found != list->currentIndex())
            list->setCurrentIndex(found);
        return;
    }
    // No entry has this percentage, so the last one takes its text: a factor of 0.55 looks for
    // 55%, finds none and renames the last entry.
    const int last = list->count() - 1;
    list->setItemText(last, text);
    list->setCurrentIndex(last);
}

void IdeaImageEdit::setZoomFactor(const QString& text)
{
    if (!text.contains(QLatin1Char('%'))) {
        const QWidget* viewport = m_ui.imageSA->viewport();
        m_ui.imageTL->setMaximumSize(viewport->width(), viewport->height());
        autoZoom();
        return;
    }
    QString number = text;
    number.remove(QLatin1Char('%'));
    // A percentage after a fit may be larger than the fitted label: the
    // picture then scrolls instead of being cut.
    m_ui.imageTL->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // 75% becomes 0.75. Text that is not a whole number converts to 0, and renderPicture then
    // clears the label.
    m_zoomFactor = number.toInt() / 100.0;
    renderPicture(false);
    syncZoomList();
    emit zoomChanged();
}

void IdeaImageEdit::onZoomFactorActivated(int index)
{
    setZoomFactor(m_ui.zoomPercentCB->itemData(index).toString());
}

void IdeaImageEdit::zoomBy(double factor)
{
    // Steps multiply and do not cancel out: from 1.0, one step in and one step out give 0.99.
    m_zoomFactor *= factor;
    m_ui.imageTL->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    renderPicture(false);
    syncZoomList();
    emit zoomChanged();
    // While Autofit is selected, the syncZoomList call above returns at once. Index 1 leaves
    // Autofit, and the second call then selects the entry for the real factor; otherwise the next
    // resize would fit the picture again and lose the step.
    m_ui.zoomPercentCB->setCurrentIndex(1);
    syncZoomList();
}

void IdeaImageEdit::onZoomInClicked()
{
    zoomBy(1.1);
}

void IdeaImageEdit::onZoomOutClicked()
{
    zoomBy(0.9);
}

void IdeaImageEdit::onLayoutChanged()
{
    if (isAutofit())
        autoZoom();
    renderPicture(false);
}

// ---------------------------------------------------------------- playback

void IdeaImageEdit::releaseMovie()
{
    pauseMovie();
    // The movie reads from the buffer and the buffer from the bytes, so they go in that order. The
    // pointers turn null with their objects, so a second call finds nothing to delete.
    delete m_movie.data();
    delete m_buffer.data();
    m_movieBytes.reset();
}

void IdeaImageEdit::onMovieUpdated(const QRect&)
{
    if (!m_movie)
        return;
    // The frame replaces the source picture and is drawn with the current factor, so the zoom
    // carries over from frame to frame.
    m_picture = m_movie->currentPixmap();
    if (!m_picture.isNull())
        renderPicture(false);
}

void IdeaImageEdit::showFrame(int frame)
{
    if (!m_movie || frame == m_movie->currentFrameNumber())
        return;
    // The usual step of playback: one read forward with signals on, so updated draws the frame and
    // frameChanged moves the box.
    if (frame == m_movie->currentFrameNumber() + 1) {
        m_movie->jumpToNextFrame();
        return;
    }
    // Without kept frames the movie reads forward only: start again from
    // the first frame and draw only the one asked for.
    {
        const QSignalBlocker blocker(m_movie.data());
        m_movie->jumpToFrame(0);
        // A frame a damaged animation cannot give makes a looping movie
        // start over: the walk ends where the frames stop coming forward.
        while (m_movie->currentFrameNumber() < frame - 1) {
            const int reached = m_movie->currentFrameNumber();
            if (!m_movie->jumpToNextFrame() || m_movie->currentFrameNumber() <= reached)
                break;
        }
    }
    // Going from frame 7 to frame 3, the walk passes 0, 1 and 2 unseen and the step below draws 3.
    // Frame 0 was reached with the movie's signals blocked, so it has to be drawn by hand.
    if (frame == 0)
        onMovieUpdated(QRect());
    else
        m_movie->jumpToNextFrame();
    const QSignalBlocker blocker(m_ui.frameNoSB);
    // Takes the number from the movie, since a walk that ended early leaves it on another frame
    // than the one asked for.
    m_ui.frameNoSB->setValue(m_movie->currentFrameNumber());
}

void IdeaImageEdit::showWrappedFrame(int frame)
{
    if (!m_movie)
        return;
    // Before the first frame is the last, after the last the first.
    const int count = m_movie->frameCount();
    // With 10 frames, -1 becomes 9 and 10 becomes 0.
    if (frame < 0)
        frame = count - 1;
    if (frame >= count)
        frame = 0;
    {
        // Without the blocker, writing the wrapped number back would call this method again
        // through valueChanged.
        const QSignalBlocker blocker(m_ui.frameNoSB);
        m_ui.frameNoSB->setValue(frame);
    }
    showFrame(frame);
}

void IdeaImageEdit::nextFrame()
{
    // Passing the last frame wraps to 0, so playback repeats until it is paused, whatever loop
    // count the animation carries.
    if (m_movie)
        showWrappedFrame(m_movie->currentFrameNumber() + 1);
}

void IdeaImageEdit::onUserFrameNoChanged(int frame)
{
    showWrappedFrame(frame);
}

void IdeaImageEdit::startMovie()
{
    if (!m_movie || !m_movie->isValid())
        return;
    m_frameTimer.start();
    m_ui.startStopTB->setIcon(docUIIcon(QStringLiteral("pause")));
}

void IdeaImageEdit::pauseMovie()
{
    m_frameTimer.stop();
    m_ui.startStopTB->setIcon(docUIIcon(QStringLiteral("play")));
}

void IdeaImageEdit::togglePlayback()
{
    if (!m_movie)
        return;
    if (m_frameTimer.isActive())
        pauseMovie();
    else
        startMovie();
}

void IdeaImageEdit::onStartStopClicked()
{
    togglePlayback();
}

void IdeaImageEdit::onMovieError(QImageReader::ImageReaderError) {}

// ---------------------------------------------------------------- events

bool IdeaImageEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.imageTL && event->type() == QEvent::MouseButtonRelease) {
        // The release is consumed even without a movie, where togglePlayback does nothing.
        togglePlayback();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IdeaImageEdit::showEvent(QShowEvent* event)
{
    if (isAutofit())
        autoZoom();
    // When embedded, this width fit comes last and decides the factor; otherwise it draws again
    // with the factor already set.
    renderPicture(true);
    QWidget::showEvent(event);
}

void IdeaImageEdit::resizeEvent(QResizeEvent* event)
{
    if (m_embedded)
        renderPicture(true);
    else if (isAutofit())
        autoZoom();
    QWidget::resizeEvent(event);
}

void IdeaImageEdit::hideEvent(QHideEvent* event)
{
    // Stops the timer while nothing can be seen; showing the editor again does not resume
    // playback.
    pauseMovie();
    QWidget::hideEvent(event);
}

void IdeaImageEdit::closeEvent(QCloseEvent* event)
{
    // Reaches the reference editor, if there is one. Title and caption are not written here but by
    // their own editingFinished slots.
    setSafe();
    QWidget::closeEvent(event);
}

} // namespace Orbel::DocUI
