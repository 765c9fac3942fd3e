// Choosing an image file to show.
#pragma once

#include <QCoreApplication>

class QString;
class QWidget;

namespace Orbel::UIUtil {

class BrowseImage
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::UIUtil::BrowseImage)

public:
    // The platform's open dialog (or the chooser hook of FileDialog) for the
    // common image types; empty when cancelled.
    static QString getImageFileName(QWidget* parent, const QString& directory);
};

} // namespace Orbel::UIUtil
