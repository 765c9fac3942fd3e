// The least a Qt Widgets program does before its first window is viewable.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BareWindow"));
    QLabel window(QStringLiteral("One widget"));
    window.resize(640, 512);
    window.show();
    return QApplication::exec();
}
