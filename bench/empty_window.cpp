// The floor of our stack for bench/startup.sh: a Qt Widgets program that
// shows one empty window and waits, as the game's title window does.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt window"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
