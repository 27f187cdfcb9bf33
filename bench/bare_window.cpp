// The start-up baseline: a Qt Widgets program that shows an empty main window of the program's
// default size (850 x 550) and ends once that window has been painted, the way Rivadivir --quit-after-show does.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zaehlix"));
    window.setCentralWidget(new QLabel(QStringLiteral("Ablesedaten")));
    window.statusBar()->showMessage(QStringLiteral("Keine Daten vorhanden"));
    window.resize(850, 550);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
