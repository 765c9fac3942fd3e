#pragma once

class QByteArray;
class QImage;
class QMovie;
class QString;

namespace Orbel::UIUtil {

// Questions about animated images (GIF and the like) for image ideas, the
// image editor and the drop and paste code. A format name is an image format
// as Qt's readers know it ("gif"); empty lets the reader guess.

// The first frame of the animation in the bytes; a null image when they hold
// none.
QImage firstFrameOfAnimation(const QByteArray& bytes, const QString& format);
// Whether the bytes hold an image of more than one frame.
bool isAnimatedImageData(const QByteArray& bytes, const QString& format);
// Whether the file holds a readable image of more than one frame.
bool isAnimatedImageFile(const QString& fileName);

// The movie's format name; empty for no movie.
QString animationFormat(const QMovie* movie);
// The size of the movie's current frame, as "640x480"; empty for no movie.
QString animationFrameSizeText(const QMovie* movie);
// "12 frames, 10 fps", or "12 frames" when the movie gives no frame delay;
// empty for no movie.
QString animationInfoText(const QMovie* movie);

} // namespace Orbel::UIUtil
