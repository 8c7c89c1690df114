#pragma once

#include <QDialog>

namespace wg {

// The oval about box: a green ellipse-shaped window with no title bar, a
// white ellipse inside it, the name, the version and the credits. Enter and
// Esc both close it.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

signals:
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

} // namespace wg
