#pragma once

#include <QDialog>

// The window in which a level is played, opened modally from the title window.
class TFGame : public QDialog {
    Q_OBJECT

public:
    explicit TFGame(QWidget *parent = nullptr);

private:
    void FormCreate();
};
