#include "gamewindow.h"

#include "report.h"

TFGame::TFGame(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Игра"));
    wg::guarded([this] { FormCreate(); });
}

void TFGame::FormCreate() {}
