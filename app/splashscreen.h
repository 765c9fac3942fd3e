// A classic splash screen that shows log messages under a header line, for
// callers that want one (the start-up itself uses the log window in its
// picture mode), and the process-wide pointer through which other code
// reaches the splash screen while one exists.
#pragma once

#include <QColor>
#include <QSplashScreen>
#include <QString>

namespace Orbel::UIUtil {

class SplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit SplashScreen(const QPixmap& pixmap = QPixmap(), Qt::WindowFlags flags = Qt::WindowFlags());
    ~SplashScreen() override;

    QString headerLine() const { return m_headerLine; }
    void setHeaderLine(const QString& line) { m_headerLine = line; }
    QString messagePrefix() const { return m_messagePrefix; }
    void setMessagePrefix(const QString& prefix) { m_messagePrefix = prefix; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }

signals:
    void clicked();

public slots:
    // Both show "<header>\n<prefix><text>" at the bottom left in the text
    // colour; the flags are not used.
    void showLogMessage(int flags, const QString& text);
    void showLogMessage(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_headerLine;
    QString m_messagePrefix;
    QColor m_textColor = Qt::black;
};

// The stored splash screen; none unless a caller stored one. It is not
// owned here and is forgotten when it is destroyed.
SplashScreen* splashScreen();
void setSplashScreen(SplashScreen* screen);
// Hides the stored splash screen, when there is one.
void hideSplashScreen();

} // namespace Orbel::UIUtil
