#include "aboutbox.h"

#include "accessible.h"
#include "uistyle.h"
#include "windowplace.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace wg {

namespace {

// A label sized to its text as the box first shows, filling its rectangle
// with the window's green, centred across the design rectangle `design` at
// its top.
void addLine(QWidget *box, const QString &text, const QRect &design, const QColor &textColor,
             int pixelSize)
{
    QLabel *label = labelAt(box, text, 0, design.top(), textColor, pixelSize, {}, false,
                            [centre = design.center().x()](QLabel *sized) {
                                sized->move(centre - (sized->width() - 1) / 2, sized->y());
                            });
    label->setAutoFillBackground(true);
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Never drawn (no title bar), but task bars, window lists and screen
    // readers name the window by it.
    setWindowTitle(QStringLiteral("О программе"));
    // Read as Qt's own about boxes are, an alert: a screen reader reads all
    // its lines as it opens, where Orca reads of a dialog only the lines of
    // three words or more (not the name, nor the version).
    setAccessibleRole("wg::AboutBox", QAccessible::AlertMessage);
    setFixedSize(327, 182);
    // The oval is painted on a transparent window: a mask alone shapes the
    // window on X11 without a compositor only; elsewhere (Wayland, an X11
    // compositor) it only limits where the window takes input.
    setAttribute(Qt::WA_TranslucentBackground);
    setPaletteColor(this, QPalette::Window, color::Green);

    addLine(this, QStringLiteral("Win Gruzon"), QRect(92, 28, 155, 29), color::Lime, 24);
    addLine(this, QStringLiteral("version " WG_VERSION), QRect(124, 52, 98, 20), color::Lime, 16);
    addLine(this, QStringLiteral("Авторы: команда Win Gruzon"), QRect(80, 80, 181, 13), color::Aqua,
            11);
    addLine(this, QStringLiteral("© 2026"), QRect(136, 96, 64, 17), color::Aqua, 11);
    addLine(this, QStringLiteral("Лицензия: MIT"), QRect(108, 112, 120, 13), color::Yellow, 11);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(128, 136, 73, 25);
    ok->setFont(classicFont(11));
    ok->setDefault(true);
    // OK is the cancel button too: Enter and Esc both press it.
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);

    // No title bar, no frame: the window is the ellipse inscribed in it, for
    // input everywhere and for the shape on X11 without a compositor.
    setMask(QRegion(0, 0, width(), height(), QRegion::Ellipse));
    keepPlace(this);
}

void AboutBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window's green oval, the same ellipse as the mask: its corners
    // stay transparent.
    painter.setClipRegion(mask());
    painter.fillRect(rect(), color::Green);
    painter.setClipping(false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // Corners (8, 5) and (318, 176), right and bottom exclusive: a green ring
    // 8 pixels wide on the left, 9 on the right, 5 at the top and 6 at the
    // bottom. A one-pixel pen strokes one pixel right of and below the
    // rectangle it is given.
    painter.drawEllipse(QRect(QPoint(8, 5), QPoint(316, 174)));
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        emit opened();
}

void AboutBox::done(int result)
{
    emit closed();
    QDialog::done(result);
}

} // namespace wg
