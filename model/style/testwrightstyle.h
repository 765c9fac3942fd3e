#pragma once

#include "model/style/stylebase.h"

namespace Orbel::Document {

// The total time of the Testwright mode. It changes only by reading and is
// saved and read back with the document.
class TestwrightStyle : public StyleBase
{
    Q_OBJECT

public:
    explicit TestwrightStyle(QObject* parent = nullptr);
    ~TestwrightStyle() override;

    void writeXmlAttributes(QXmlStreamWriter* writer) const override;
    bool readDom(const QDomNode& node) override;
    QString elementName() const override;
    Util::VersionId styleVersion() const override;

    int totalTime() const { return m_totalTime; }

signals:
    void testwrightTotalTimeChanged(int totalTime);

private:
    bool readElement(const QDomNode& node);

    int m_totalTime = 0;
};

} // namespace Orbel::Document
