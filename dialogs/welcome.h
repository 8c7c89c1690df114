#pragma once

#include <QWidget>

class TFWellcome : public QWidget {
    Q_OBJECT

public:
    explicit TFWellcome(QWidget *parent = nullptr);

private:
    void FormCreate();
};
