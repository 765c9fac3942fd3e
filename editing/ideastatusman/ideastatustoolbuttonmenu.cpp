#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"

#include "media/icons/markerdatabaseimpl.h"
#include "model/style/ideamapstyle.h"

namespace Orbel::IdeaStatusMan {

namespace {

// The marker picture of the name as given or in lower case; none when the
// database has neither.
QPixmap markerPicture(const QString& name)
{
    if (!IconDB::MarkerDatabaseImpl::hasInstance())
        return {};
    IconDB::MarkerDatabase* markers = IconDB::MarkerDatabaseImpl::Instance();
    if (markers->contains(name))
        return markers->pixmap(name);
    if (markers->contains(name.toLower()))
        return markers->pixmap(name.toLower());
    return {};
}

} // namespace

IdeaStatusToolButtonMenu::IdeaStatusToolButtonMenu(QWidget* parent, Document::IdeaMapStyle* style)
    : PixmapVectorToolButtonMenu(parent, QString(), 0)
{
    setIdeaMapStyle(style);
}

IdeaStatusToolButtonMenu::~IdeaStatusToolButtonMenu() = default;

void IdeaStatusToolButtonMenu::setIdeaMapStyle(Document::IdeaMapStyle* style)
{
    if (!style)
        return;
    // One connection, to the style shown now.
    if (style != m_style.data()) {
        disconnect(m_styleConnection);
        m_styleConnection = connect(style, &Document::IdeaMapStyle::ideaStatusMarkerChanged, this,
                                    &IdeaStatusToolButtonMenu::handleIdeaStatusMarkerChanged);
        m_style = style;
    }
    const QStringList texts = style->ideaStatusMarkerTextList();
    const QStringList names = style->ideaStatusMarkerFileNameList();
    const qsizetype count = std::min(texts.size(), names.size());
    QList<QPair<QPixmap, QString>> entries;
    entries.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        QPixmap picture = markerPicture(names.at(index));
        // An entry's position is its marker number, so a marker whose
        // picture is missing keeps its place with the unknown marker's.
        if (picture.isNull())
            picture = markerPicture(QStringLiteral("Question"));
        entries.append({picture, texts.at(index)});
    }
    setPixmapVector(entries);
    setChecked(false);
}

void IdeaStatusToolButtonMenu::clearIdeaMapStyle()
{
    setPixmapVector({});
}

void IdeaStatusToolButtonMenu::handleIdeaStatusMarkerChanged(int, const QString&, const QString&) {}

} // namespace Orbel::IdeaStatusMan
