/*
 * Holds the settings for exporting a document as a website and uploading it, as a QObject whose
 * values can be watched. Each setting has a getter that returns the stored member, a public slot
 * to set it and a signal that carries a value of the same type. Loading and saving go through the
 * overrides of the base class, which read a DOM node and write to an XML stream. Flags and numbers
 * start at the values given beside the members, and strings start empty.
 */
#pragma once

#include "model/style/stylebase.h"

#include <QString>

namespace Orbel::Document {

// Exporting the document as a website and uploading the result. The upload
// password is held for the session only: it is never written into the
// document (see writeXmlAttributes).
class WebExportStyle : public StyleBase
{
    Q_OBJECT

public:
    explicit WebExportStyle(QObject* parent = nullptr);
    ~WebExportStyle() override;

    // QXmlStreamWriter takes attributes only directly after a start element, so the caller must
    // have opened the element and written no text or child yet. Being const, the method cannot
    // call the setters, so saving does not disturb listeners.
    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    QString headerText() const { return m_headerText; }
    QString footerText() const { return m_footerText; }
    bool enableHeader() const { return m_enableHeader; }
    bool enableFooter() const { return m_enableFooter; }
    bool copyImages() const { return m_copyImages; }
    bool copyFiles() const { return m_copyFiles; }
    bool generateXML() const { return m_generateXML; }
    // Kept apart from generateXML(): the level holds a value, 2 at first, even while the flag is
    // false, so test the flag too.
    int generateXMLMaxLevel() const { return m_generateXMLMaxLevel; }
    bool addLinks() const { return m_addLinks; }
    bool includeIdeaTitle() const { return m_includeIdeaTitle; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    int imageQuality() const { return m_imageQuality; }
    bool openWindow() const { return m_openWindow; }
    bool frames() const { return m_frames; }
    bool ASCIIFileNames() const { return m_ASCIIFileNames; }
    // A plain int like uploadMech(), so the type itself sets no limit on the values; both start at
    // 0.
    int uploadFormat() const { return m_uploadFormat; }
    int uploadMech() const { return m_uploadMech; }
    QString uploadLocalFolder() const { return m_uploadLocalFolder; }
    QString uploadHost() const { return m_uploadHost; }
    int uploadPort() const { return m_uploadPort; }
    QString uploadUsername() const { return m_uploadUsername; }
    QString uploadPassword() const { return m_uploadPassword; }
    QString uploadFtpFolder() const { return m_uploadFtpFolder; }
    bool uploadRemember() const { return m_uploadRemember; }

    // QObject forbids copy construction and assignment, so settings pass from one style to another
    // through this method. The source is const and stays as it is.
    void copyFrom(const WebExportStyle* other);

signals:
    // Signal and slot types match for each setting, so two objects can be connected directly. When
    // they are linked both ways, a setter that emitted for an unchanged value would loop between
    // them.
    void headerTextChanged(const QString& value);
    void footerTextChanged(const QString& value);
    void enableHeaderChanged(bool value);
    void enableFooterChanged(bool value);
    void copyImagesChanged(bool value);
    void copyFilesChanged(bool value);
    void generateXMLChanged(bool value);
    void generateXMLMaxLevelChanged(int value);
    void addLinksChanged(bool value);
    void includeIdeaTitleChanged(bool value);
    void imageWidthChanged(int value);
    void imageHeightChanged(int value);
    void imageQualityChanged(int value);
    void openWindowChanged(bool value);
    void framesChanged(bool value);
    void ASCIIFileNamesChanged(bool value);
    void uploadFormatChanged(int value);
    void uploadMechChanged(int value);
    void uploadLocalFolderChanged(const QString& value);
    void uploadHostChanged(const QString& value);
    void uploadPortChanged(int value);
    void uploadUsernameChanged(const QString& value);
    void uploadPasswordChanged(const QString& value);
    void uploadFtpFolderChanged(const QString& value);
    void uploadRememberChanged(bool value);

public slots:
    void setHeaderText(const QString& value);
    void setFooterText(const QString& value);
    void setEnableHeader(bool value);
    void setEnableFooter(bool value);
    void setCopyImages(bool value);
    void setCopyFiles(bool value);
    void setGenerateXML(bool value);
    void setGenerateXMLMaxLevel(int value);
    void setAddLinks(bool value);
    void setIncludeIdeaTitle(bool value);
    void setImageWidth(int value);
    void setImageHeight(int value);
    void setImageQuality(int value);
    void setOpenWindow(bool value);
    void setFrames(bool value);
    void setASCIIFileNames(bool value);
    void setUploadFormat(int value);
    void setUploadMech(int value);
    void setUploadLocalFolder(const QString& value);
    void setUploadHost(const QString& value);
    void setUploadPort(int value);
    void setUploadUsername(const QString& value);
    void setUploadPassword(const QString& value);
    void setUploadFtpFolder(const QString& value);
    void setUploadRemember(bool value);

private:
    // Private and not virtual, so a subclass changes how nodes are read by overriding readDom()
    // instead.
    bool readElement(const QDomNode& node);

    QString m_headerText;
    QString m_footerText;
    // Separate from the texts, so a header or footer text can be stored while its flag is off.
    bool m_enableHeader = false;
    bool m_enableFooter = false;
    bool m_copyImages = true;
    bool m_copyFiles = true;
    bool m_generateXML = false;
    int m_generateXMLMaxLevel = 2;
    bool m_addLinks = false;
    bool m_includeIdeaTitle = true;
    int m_imageWidth = 800;
    int m_imageHeight = 600;
    int m_imageQuality = 50;
    bool m_openWindow = true;
    bool m_frames = true;
    bool m_ASCIIFileNames = false;
    int m_uploadFormat = 0;
    int m_uploadMech = 0;
    QString m_uploadLocalFolder;
    QString m_uploadHost;
    // 21 is the standard FTP control port.
    int m_uploadPort = 21;
    QString m_uploadUsername;
    QString m_uploadPassword;
    QString m_uploadFtpFolder;
    bool m_uploadRemember = false;
};

} // namespace Orbel::Document
