#pragma once

#include "model/style/captionset.h"

#include <QMetaType>
#include <QString>

namespace Orbel::Document {

// Image ideas are numbered and captioned in image sets (Figure, Diagram,
// Photo ...), listed in the list of images.
class ImageSet : public CaptionSet
{
public:
    using CaptionSet::CaptionSet;

    // "ImageSet"
    QString elementName() const override;
};

} // namespace Orbel::Document

Q_DECLARE_METATYPE(Orbel::Document::ImageSet)
