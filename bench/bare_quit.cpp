// The baseline of a reminder run with nothing due: a Qt Widgets program that starts and ends at
// once, without showing anything.

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
