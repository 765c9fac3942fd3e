#pragma once

#include "widgets/controls/pixmapvectortoolbuttonmenu.h"

#include <QMetaObject>
#include <QPointer>

namespace Orbel::Document {
class IdeaMapStyle;
}

namespace Orbel::IdeaStatusMan {

// A split button over the status-marker pictures and texts of an idea map
// style; an entry's position is its marker number.
class IdeaStatusToolButtonMenu : public OrbelWidgets::PixmapVectorToolButtonMenu
{
    Q_OBJECT

public:
    IdeaStatusToolButtonMenu(QWidget* parent, Document::IdeaMapStyle* style);
    ~IdeaStatusToolButtonMenu() override;

    // Rebuilds the entries from the style's markers; nothing without one.
    void setIdeaMapStyle(Document::IdeaMapStyle* style);
    // No entries: neither the face nor the menu reaches clicked(int) until
    // the next style.
    void clearIdeaMapStyle();

public slots:
    void handleIdeaStatusMarkerChanged(int index, const QString& text, const QString& fileName);

private:
    QPointer<Document::IdeaMapStyle> m_style;
    QMetaObject::Connection m_styleConnection;
};

} // namespace Orbel::IdeaStatusMan
