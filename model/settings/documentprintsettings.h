#pragma once

#include "model/settings/printsettings.h"

#include <QString>

class QDomNode;
class QXmlStreamWriter;

namespace Orbel::Util {
class VersionId;
}

namespace Orbel::Document {

// The page set-up of one document: it holds the values, marks itself dirty
// on every change, and writes and reads them as the "PrintSettings" element
// of the document's settings, also as text for the undo history.
class DocumentPrintSettings : public UIUtil::PrintSettings
{
    Q_OBJECT

public:
    explicit DocumentPrintSettings(QObject* parent = nullptr);
    ~DocumentPrintSettings() override;

    // The values are plain members: nothing to prepare.
    void initialize() override;
    double marginRight() const override { return m_marginRight; }
    double marginLeft() const override { return m_marginLeft; }
    double marginTop() const override { return m_marginTop; }
    double marginBottom() const override { return m_marginBottom; }
    // Centimetres and inches converted; any other unit passed unchanged.
    QMarginsF margins() const override;
    UIUtil::UnitsEnums::UnitMeasure printUnitMeasure() const override { return m_printUnitMeasure; }
    QPageSize::PageSizeId paperSize() const override { return m_paperSize; }
    UIUtil::PrinterEnums::PageOrientation pageOrientation() const override { return m_pageOrientation; }

    // Each stores a changed value, emits its signal and marks the settings
    // dirty; a margin that is not a number is always stored.
    void setMarginRight(double margin) override;
    void setMarginLeft(double margin) override;
    void setMarginTop(double margin) override;
    void setMarginBottom(double margin) override;
    void setPrintUnitMeasure(UIUtil::UnitsEnums::UnitMeasure unit) override;
    void setPaperSize(QPageSize::PageSizeId size) override;
    void setPageOrientation(UIUtil::PrinterEnums::PageOrientation orientation) override;

    // Reads the "PrintSettings" elements among the node's direct children.
    virtual void readDom(const QDomNode& node);
    virtual void writeXml(QXmlStreamWriter* writer) const;
    // A "printsettings" element (any letter case) of major version 1.
    virtual bool acceptsNode(const QDomNode& node) const;
    virtual void writeAttributes(QXmlStreamWriter* writer) const;
    virtual void writeContent(QXmlStreamWriter* writer) const;
    // Reads one "PrintSettings" element; other nodes are left alone.
    virtual bool readElement(const QDomNode& node);
    virtual QString elementName() const;
    virtual Util::VersionId settingsVersion() const;

    // An XML document holding the element.
    QString toXmlString() const;
    // Text that does not parse changes nothing.
    void fromXmlString(const QString& xml);

    // The stored form of a paper size: the name Qt gives it with no
    // translation loaded, so that files read the same in every language.
    static QString paperSizeName(QPageSize::PageSizeId size);
    // QPageSize::Custom for a name of no size.
    static QPageSize::PageSizeId paperSizeFromName(const QString& name);

    // The map scene's size the orientation was last chosen for, so that a
    // later page set-up choice stays while the map keeps its size. Held in
    // memory only: never written, read or copied, and no change marks the
    // settings dirty.
    bool isSceneSizeKnown() const { return m_sceneSizeKnown; }
    double sceneWidth() const { return m_sceneWidth; }
    double sceneHeight() const { return m_sceneHeight; }
    // Remembers the size and sets the flag.
    void setSceneSize(double width, double height);
    // Forgets the size and clears the flag.
    void clearSceneSize();

private:
    bool assignMargin(double& field, double margin);

    double m_marginRight = 2.0;
    double m_marginLeft = 2.0;
    double m_marginTop = 2.0;
    double m_marginBottom = 2.0;
    UIUtil::UnitsEnums::UnitMeasure m_printUnitMeasure = UIUtil::UnitsEnums::Centimetre;
    QPageSize::PageSizeId m_paperSize = QPageSize::A4;
    UIUtil::PrinterEnums::PageOrientation m_pageOrientation = UIUtil::PrinterEnums::Portrait;
    bool m_sceneSizeKnown = false;
    double m_sceneWidth = 0.0;
    double m_sceneHeight = 0.0;
};

} // namespace Orbel::Document
