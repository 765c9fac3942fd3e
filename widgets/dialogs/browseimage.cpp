/*
 * Asks FileDialog for an existing image file, with the folder restriction off and a fixed filter
 * of image types.
 */
#include "widgets/dialogs/browseimage.h"

#include "widgets/dialogs/filedialog.h"

#include <QString>

namespace Orbel::UIUtil {

QString BrowseImage::getImageFileName(QWidget* parent, const QString& directory)
{
    return FileDialog::getOpenFileName(false, parent, tr("Browse Image"), directory,
                                       tr("Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp)"));
}

} // namespace Orbel::UIUtil
