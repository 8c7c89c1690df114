#pragma once

#include <QDialog>

class TFAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFAbout(QWidget *parent = nullptr);

private:
    void FormCreate();
};
