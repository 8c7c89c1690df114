#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The oval about box: a green ellipse-shaped window with no title bar, a
// white ellipse inside it, the name, the version and the credits.
class TFAbout : public QDialog {
    Q_OBJECT

public:
    /* titleWindow outlives the window; it is hidden while the box shows */
    explicit TFAbout(QWidget *titleWindow, QWidget *parent = nullptr);

    QPushButton *Button1 = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormCreate();

    QWidget *m_titleWindow;
};
