// A second floor for bench/startup.sh: the least window that shows text, one
// menu and one label, so the start-up figure can be read against what any
// text costs (fontconfig, the font list, the fonts themselves).

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Text Qt window"));
    window.menuBar()->addMenu(QStringLiteral("&Игра"))->addAction(QStringLiteral("&Выход"));
    window.setCentralWidget(new QLabel(QStringLiteral("Нажмите любую кнопку")));
    window.show();
    return app.exec();
}
