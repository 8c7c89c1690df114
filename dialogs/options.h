#pragma once

#include <QDialog>

class TFOptions : public QDialog {
    Q_OBJECT

public:
    explicit TFOptions(QWidget *parent = nullptr);

private:
    void FormCreate();
};
