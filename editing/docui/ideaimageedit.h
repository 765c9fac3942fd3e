// The editor of an image idea: its still or animated picture with zoom and
// playback, replaced from a file or the clipboard, saved and copied; its
// title, caption and image set; and, on a second tab, the reference of the
// picture. In the idea's own window it shows everything; embedded in the
// text view it shows the picture fitted to the width and the caption row.
#pragma once

#include "app/editman/editview.h"
#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideaimageeditbase.h"

#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QBuffer;
class QMovie;

namespace Orbel::DocUI {

class IdeaBibRefEdit;

class IdeaImageEdit : public QWidget, public EditMan::EditView, public DocUIWidget
{
    Q_OBJECT

public:
    // The largest picture file or animation the editor reads.
    static constexpr qint64 maxPictureBytes = qint64(64) * 1024 * 1024;
    // The zoom list's entries; the first fits the picture.
    static QStringList zoomEntries();

    IdeaImageEdit(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool embedded,
                  bool showInfoFrame, bool withReferenceTab, int layer);
    ~IdeaImageEdit() override;

    virtual void setSafe();
    virtual bool canInsertImage(const QMimeData* data) const;
    virtual void refresh();

    const Ui::IdeaImageEditBase& form() const { return m_ui; }
    IdeaBibRefEdit* referenceEditor() const;
    double zoomFactor() const { return m_zoomFactor; }
    bool isAutofit() const;
    QMovie* movie() const;
    bool isPlaying() const { return m_frameTimer.isActive(); }
    int frameInterval() const { return m_frameTimer.interval(); }
    // The picture shown, unscaled.
    QPixmap currentPicture() const { return m_picture; }

    // Whether a picture of that size may be decoded and shown.
    static bool acceptablePictureSize(const QSize& size);

    // --- Edit view ---
    bool canCopy() const override { return true; }
    void editCopy() override;
    bool canPaste() const override;
    void editPaste(const QMimeData* data) override;
    void editPasteAtPos(const QMimeData*) override {}
    bool canCut() const override { return false; }
    bool canDelete() const override { return false; }
    bool canSelectAll() const override { return false; }
    bool hasSelection() const override { return false; }
    bool isImageView() const override { return true; }
    void editSaveImage() override;
    void editOpenImage() override;
    void editZoomImageIn() override;
    void editZoomImageOut() override;
    void editZoomImageToFit() override;
    void setImageZoom(const QString& percent) override;
    double imageZoomFactor() const override { return m_zoomFactor; }
    bool canFormatText() const override { return false; }

signals:
    void zoomChanged();
    void imageChanged();

public slots:
    void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid& id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeCaptionChanged(const QUuid& id, const QString& caption);
    void onIdeaNodeImageChanged(const QUuid& id, const QImage& image);
    void onIdeaNodeImageSetChanged(const QUuid& id, int set);
    void onIdeaNodeImageNoChanged(const QUuid& id, int layer, int number);
    void onIdeaNodeMovieChanged(const QUuid& id, const QByteArray& bytes);
    void onTitleEditingFinished();
    void onCaptionEditingFinished();
    void onDocumentSettingsImageStyleChanged();
    void onImageSetIndexChanged(int index);
    void onLayoutChanged();
    void onSaveAsClicked();
    void onCopyClicked();
    void onPasteClicked();
    void onBrowseClicked();
    void onZoomInClicked();
    void onZoomOutClicked();
    void setZoomFactor(const QString& text);
    void onZoomFactorActivated(int index);
    void autoZoom();
    void onMovieUpdated(const QRect& rect);
    void onUserFrameNoChanged(int frame);
    void onStartStopClicked();
    void onMovieError(QImageReader::ImageReaderError error);
    void startMovie();
    void pauseMovie();
    void nextFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void renderPicture(bool fit);
    void syncZoomList();
    void zoomBy(double factor);
    void releaseMovie();
    // Shows frame n, reading forward from the first frame when it is not
    // the next one (the movie keeps no frames).
    void showFrame(int frame);
    // Shows the frame, numbers outside the animation wrapping round.
    void showWrappedFrame(int frame);
    void togglePlayback();
    QStringList imageSetNames() const;
    // Saving (ideaimageedit_files.cpp).
    void saveAnimation();
    void saveStill();
    void reportSaveFailure(const QString& fileName, bool animation);
    void setIdeaImageChecked(const QImage& image);

    Ui::IdeaImageEditBase m_ui;
    QPixmap m_picture;
    bool m_embedded = false;
    bool m_showInfoFrame = true;
    bool m_withReferenceTab = false;
    QPointer<QWidget> m_titleWindow;
    QPointer<IdeaBibRefEdit> m_referenceEditor;
    double m_zoomFactor = 1.0;
    std::unique_ptr<QByteArray> m_movieBytes;
    QPointer<QBuffer> m_buffer;
    QPointer<QMovie> m_movie;
    QTimer m_frameTimer;
};

} // namespace Orbel::DocUI
