// The icon database built on SVG layer files of the resource root: colour
// icons drawn as they are, "mono" and "monodark" icons recoloured per mode
// with the theme colours.
#pragma once

#include "media/icons/icondatabase.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

namespace Orbel::IconDB {

class SVGIconDatabase : public IconDatabase
{
public:
    // Makes the instance once; later calls return it unchanged. The code is
    // an icon size code (0 tiny ... 4 huge; any other gives 32 px).
    static IconDatabase* create(int iconSizeCode);

    // ":/" and the first layer file of the icon; empty without an instance or
    // for an unknown icon.
    static QString baseLayerFile(const QString& iconName);

    // Every row of the icon table in table order: icon name and layer list
    // (one to three file names joined by ","). Needs no instance.
    static QList<QPair<QString, QString>> iconTable();
    // The non-empty file names of a layer list, in layer order.
    static QStringList layerFiles(const QString& layerList);
    // Rows whose files are deliberately absent; they draw nothing.
    static bool isExemptRow(const QString& iconName);

    // The SVG text with every "#800080" colour value (any letter case, not
    // part of a longer hexadecimal run) replaced by colorRgbName ("#rrggbb").
    static QByteArray recolorSvg(const QByteArray& svg, const QString& colorRgbName);

    QIcon icon(const QString& name) override;
    QPixmap pixmap(const QString& name, int side) override;
    QPixmap pixmap(const QString& name) override;
    QPixmap rasterPixmap(const QString& name) override;
    QPixmap rasterPixmap(const QString& name, int side) override;
    int iconSize() override;
    QIcon overlaidIcon(const QString& baseName, const QString& overlayName, int side) override;
    ~SVGIconDatabase() override;

private:
    explicit SVGIconDatabase(int iconSizeCode);

    // The cached icon, built on first use; null for an unknown name.
    const QIcon* cachedIcon(const QString& name);
    QIcon* buildIcon(const QString& name) const;

    QHash<QString, QString> m_iconTable;
    QHash<QString, QIcon*> m_iconCache;
    int m_defaultSide;
    int m_iconSize;
};

} // namespace Orbel::IconDB
