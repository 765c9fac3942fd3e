/*
 * Holds the options for exporting a document to the web: page header and footer, what is copied or
 * generated, image size and quality, and the upload target with its login. Setters store a value
 * and emit a signal if it changed; loading and copying use those same setters, so listeners need
 * no separate path for them. Writing and reading work on one flat set of attributes whose names
 * must agree on both sides. The upload password is the exception: it passes between objects
 * through copyFrom() but leaves no trace in the written XML.
 */
#include "model/style/webexportstyle.h"

#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

using namespace Orbel::UIUtil;

// The user name starts as "anonymous", the customary login name for public FTP servers.
WebExportStyle::WebExportStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_uploadUsername(QStringLiteral("anonymous"))
{
}

WebExportStyle::~WebExportStyle() = default;

QString WebExportStyle::elementName() const
{
    // readElement() looks for an element of this name, so after a change here elements saved under
    // the old name would be passed over without an error.
    return QStringLiteral("WebExportStyle");
}

Util::VersionId WebExportStyle::styleVersion() const
{
    return Util::VersionId("1.0");
}

// The signal depends on assignIfChanged() reporting a change, so setting the same value again is
// silent. Two objects connected to each other in both directions therefore settle instead of
// calling each other endlessly. The other setters follow the same pattern.
void WebExportStyle::setHeaderText(const QString& value)
{
    if (assignIfChanged(m_headerText, value))
        emit headerTextChanged(value);
}

void WebExportStyle::setFooterText(const QString& value)
{
    if (assignIfChanged(m_footerText, value))
        emit footerTextChanged(value);
}

void WebExportStyle::setEnableHeader(bool value)
{
    if (assignIfChanged(m_enableHeader, value))
        emit enableHeaderChanged(value);
}

void WebExportStyle::setEnableFooter(bool value)
{
    if (assignIfChanged(m_enableFooter, value))
        emit enableFooterChanged(value);
}

void WebExportStyle::setCopyImages(bool value)
{
    if (assignIfChanged(m_copyImages, value))
        emit copyImagesChanged(value);
}

void WebExportStyle::setCopyFiles(bool value)
{
    if (assignIfChanged(m_copyFiles, value))
        emit copyFilesChanged(value);
}

void WebExportStyle::setGenerateXML(bool value)
{
    if (assignIfChanged(m_generateXML, value))
        emit generateXMLChanged(value);
}

// The whole-number setters take the value as it comes, here as for image size, quality and port.
// Code that needs a certain range has to check it before the call or when using the value.
void WebExportStyle::setGenerateXMLMaxLevel(int value)
{
    if (assignIfChanged(m_generateXMLMaxLevel, value))
        emit generateXMLMaxLevelChanged(value);
}

void WebExportStyle::setAddLinks(bool value)
{
    if (assignIfChanged(m_addLinks, value))
        emit addLinksChanged(value);
}

void WebExportStyle::setIncludeIdeaTitle(bool value)
{
    if (assignIfChanged(m_includeIdeaTitle, value))
        emit includeIdeaTitleChanged(value);
}

void WebExportStyle::setImageWidth(int value)
{
    if (assignIfChanged(m_imageWidth, value))
        emit imageWidthChanged(value);
}

void WebExportStyle::setImageHeight(int value)
{
    if (assignIfChanged(m_imageHeight, value))
        emit imageHeightChanged(value);
}

void WebExportStyle::setImageQuality(int value)
{
    if (assignIfChanged(m_imageQuality, value))
        emit imageQualityChanged(value);
}

void WebExportStyle::setOpenWindow(bool value)
{
    if (assignIfChanged(m_openWindow, value))
        emit openWindowChanged(value);
}

void WebExportStyle::setFrames(bool value)
{
    if (assignIfChanged(m_frames, value))
        emit framesChanged(value);
}

void WebExportStyle::setASCIIFileNames(bool value)
{
    if (assignIfChanged(m_ASCIIFileNames, value))
        emit ASCIIFileNamesChanged(value);
}

// Format and mechanism are kept as plain numbers and written as such, so the numbers are part of
// the file format: giving one a new meaning changes how existing documents are read.
void WebExportStyle::setUploadFormat(int value)
{
    if (assignIfChanged(m_uploadFormat, value))
        emit uploadFormatChanged(value);
}

void WebExportStyle::setUploadMech(int value)
{
    if (assignIfChanged(m_uploadMech, value))
        emit uploadMechChanged(value);
}

void WebExportStyle::setUploadLocalFolder(const QString& value)
{
    if (assignIfChanged(m_uploadLocalFolder, value))
        emit uploadLocalFolderChanged(value);
}

void WebExportStyle::setUploadHost(const QString& value)
{
    if (assignIfChanged(m_uploadHost, value))
        emit uploadHostChanged(value);
}

void WebExportStyle::setUploadPort(int value)
{
    if (assignIfChanged(m_uploadPort, value))
        emit uploadPortChanged(value);
}

void WebExportStyle::setUploadUsername(const QString& value)
{
    if (assignIfChanged(m_uploadUsername, value))
        emit uploadUsernameChanged(value);
}

// The value lives in this object and in objects filled by copyFrom(). After a save and reload into
// the same object it is still there, because the empty attribute that was written does not
// overwrite it; a newly created style loaded from that XML does not receive it.
void WebExportStyle::setUploadPassword(const QString& value)
{
    if (assignIfChanged(m_uploadPassword, value))
        emit uploadPasswordChanged(value);
}

void WebExportStyle::setUploadFtpFolder(const QString& value)
{
    if (assignIfChanged(m_uploadFtpFolder, value))
        emit uploadFtpFolderChanged(value);
}

// Only stores the choice. It has no influence on writeXmlAttributes(), which writes the password
// attribute empty whether this is on or off.
void WebExportStyle::setUploadRemember(bool value)
{
    if (assignIfChanged(m_uploadRemember, value))
        emit uploadRememberChanged(value);
}

// With a null source nothing changes. Otherwise the base part comes first and then each option
// through its setter, so slots can run while later options still hold their old values. A new
// option needs a line here as well as in writing and reading.
void WebExportStyle::copyFrom(const WebExportStyle* other)
{
    if (!other)
        return;
    StyleBase::copyFrom(other);
    setHeaderText(other->m_headerText);
    setFooterText(other->m_footerText);
    setEnableHeader(other->m_enableHeader);
    setEnableFooter(other->m_enableFooter);
    setCopyImages(other->m_copyImages);
    setCopyFiles(other->m_copyFiles);
    setGenerateXML(other->m_generateXML);
    setGenerateXMLMaxLevel(other->m_generateXMLMaxLevel);
    setAddLinks(other->m_addLinks);
    setIncludeIdeaTitle(other->m_includeIdeaTitle);
    setImageWidth(other->m_imageWidth);
    setImageHeight(other->m_imageHeight);
    setImageQuality(other->m_imageQuality);
    setOpenWindow(other->m_openWindow);
    setFrames(other->m_frames);
    setASCIIFileNames(other->m_ASCIIFileNames);
    setUploadFormat(other->m_uploadFormat);
    setUploadMech(other->m_uploadMech);
    setUploadLocalFolder(other->m_uploadLocalFolder);
    setUploadHost(other->m_uploadHost);
    setUploadPort(other->m_uploadPort);
    setUploadUsername(other->m_uploadUsername);
    // Copied in memory even though it is never written, so a working copy of the style can still
    // be used to upload.
    setUploadPassword(other->m_uploadPassword);
    setUploadFtpFolder(other->m_uploadFtpFolder);
    setUploadRemember(other->m_uploadRemember);
}

// The upload password is written as the empty text: a document is shared
// and its undo history keeps this element as text, so a secret must not
// reach either.
void WebExportStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    // The qualified call runs the base version for the attributes that StyleBase handles; without
    // the qualifier the method would call itself without end. The writer must be inside a freshly
    // opened element, since attributes cannot follow content.
    StyleBase::writeXmlAttributes(writer);
    // Wraps the names in QLatin1String, so attribute names passed here have to stay plain Latin-1
    // literals.
    const auto write = [writer](const char* name, const QString& value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("headertext", m_headerText);
    write("footertext", m_footerText);
    write("enableheader", boolToString(m_enableHeader));
    write("enablefooter", boolToString(m_enableFooter));
    write("copyimages", boolToString(m_copyImages));
    write("copyfiles", boolToString(m_copyFiles));
    write("generatexml", boolToString(m_generateXML));
    write("generatexmlmaxlevel", intToString(m_generateXMLMaxLevel));
    write("addlinks", boolToString(m_addLinks));
    write("includeideatitle", boolToString(m_includeIdeaTitle));
    write("imagewidth", intToString(m_imageWidth));
    write("imageheight", intToString(m_imageHeight));
    write("imagequality", intToString(m_imageQuality));
    write("openwindow", boolToString(m_openWindow));
    write("frames", boolToString(m_frames));
    write("asciifilenames", boolToString(m_ASCIIFileNames));
    write("uploadformat", intToString(m_uploadFormat));
    write("uploadmech", intToString(m_uploadMech));
    // readElement() asks for exactly this spelling. Changing it on one side only would make the
    // folder load as the empty text.
    write("uploadocalfolder", m_uploadLocalFolder);
    write("uploadhost", m_uploadHost);
    write("uploadport", intToString(m_uploadPort));
    write("uploadusername", m_uploadUsername);
    // Never stored: the document and its undo history stay free of it.
    write("uploadpassword", QString());
    write("uploadftpfolder", m_uploadFtpFolder);
    write("uploadremember", boolToString(m_uploadRemember));
}

bool WebExportStyle::readDom(const QDomNode& node)
{
    // readSubtree() gets the per-node work as a callback; the choice of which element belongs to
    // this style is made in readElement().
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

// Every attribute is read, a missing one as the empty text ("uploadocalfolder"
// is spelt as the files have it).
bool WebExportStyle::readElement(const QDomNode& node)
{
    // elementNamed() gives a null element when the node is not the one wanted. That counts as
    // success, so other nodes do not make the reading fail.
    const QDomElement element = elementNamed(node, elementName());
    if (element.isNull())
        return true;
    // Qualified for the same reason as in writing: an unqualified readDom() would come straight
    // back to this class.
    StyleBase::readDom(element);
    // QDomElement::attribute() returns the empty text for a missing attribute, so absent and empty
    // cannot be told apart below.
    const auto text = [&element](const char* name) { return element.attribute(QLatin1String(name)); };
    setHeaderText(text("headertext"));
    setFooterText(text("footertext"));
    setEnableHeader(stringToBool(text("enableheader")));
    setEnableFooter(stringToBool(text("enablefooter")));
    setCopyImages(stringToBool(text("copyimages")));
    setCopyFiles(stringToBool(text("copyfiles")));
    setGenerateXML(stringToBool(text("generatexml")));
    setGenerateXMLMaxLevel(stringToInt(text("generatexmlmaxlevel")));
    setAddLinks(stringToBool(text("addlinks")));
    setIncludeIdeaTitle(stringToBool(text("includeideatitle")));
    // No attribute is tested for presence. If "imagewidth" is missing, the result of converting
    // the empty text replaces the current width, and the default is not kept.
    setImageWidth(stringToInt(text("imagewidth")));
    setImageHeight(stringToInt(text("imageheight")));
    setImageQuality(stringToInt(text("imagequality")));
    setOpenWindow(stringToBool(text("openwindow")));
    setFrames(stringToBool(text("frames")));
    setASCIIFileNames(stringToBool(text("asciifilenames")));
    setUploadFormat(stringToInt(text("uploadformat")));
    setUploadMech(stringToInt(text("uploadmech")));
    setUploadLocalFolder(text("uploadocalfolder"));
    setUploadHost(text("uploadhost"));
    setUploadPort(stringToInt(text("uploadport")));
    setUploadUsername(text("uploadusername"));
    // Older documents carried the password; an empty one leaves the value
    // held for this session.
    if (!text("uploadpassword").isEmpty())
        setUploadPassword(text("uploadpassword"));
    setUploadFtpFolder(text("uploadftpfolder"));
    setUploadRemember(stringToBool(text("uploadremember")));
    // Both exits return true: missing or odd attribute values are converted as they are and never
    // reported as a failure.
    return true;
}

} // namespace Orbel::Document
