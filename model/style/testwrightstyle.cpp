/*
 * Saves and reads the one number this style adds to StyleBase, as an attribute of its element, and
 * signals it on reading only when it differs.
 */
#include "model/style/testwrightstyle.h"

#include "core/uiutil/valuetext.h"

#include <QDomElement>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace Orbel::Document {

TestwrightStyle::TestwrightStyle(QObject* parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
{
}

TestwrightStyle::~TestwrightStyle() = default;

QString TestwrightStyle::elementName() const
{
    return QStringLiteral("TestwrightStyle");
}

Util::VersionId TestwrightStyle::styleVersion() const
{
    return Util::VersionId("1.0");
}

void TestwrightStyle::writeXmlAttributes(QXmlStreamWriter* writer) const
{
    StyleBase::writeXmlAttributes(writer);
    writer->writeAttribute(QStringLiteral("totaltime"), UIUtil::intToString(m_totalTime));
}

bool TestwrightStyle::readDom(const QDomNode& node)
{
    return readSubtree(node, [this](const QDomNode& current) { return readElement(current); });
}

bool TestwrightStyle::readElement(const QDomNode& node)
{
    const QDomElement element = elementNamed(node, elementName());
    // A node that does not yield this style's element is no error: the total time stays as it is
    // and the result is still true.
    if (element.isNull())
        return true;
    // The qualified call matters: a plain readDom() would come back here without end.
    StyleBase::readDom(element);
    if (assignIfChanged(m_totalTime, UIUtil::stringToInt(element.attribute(QStringLiteral("totaltime")))))
        emit testwrightTotalTimeChanged(m_totalTime);
    return true;
}

} // namespace Orbel::Document
