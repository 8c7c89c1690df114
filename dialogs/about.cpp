/*
 * Shows a frameless about box cut to an oval, with labels and an OK button over a painted white
 * ellipse. The title window is hidden once the box is shown and comes back in done(), through
 * which reject() passes for both OK and Esc.
 */
#include "about.h"

#include "report.h"
#include "uistyle.h"

#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

using namespace wg;

TFAbout::TFAbout(QWidget *titleWindow, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_titleWindow(titleWindow)
{
    setFixedSize(327, 182);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color::Green);
    // The green set here is what the window and its labels fill themselves with.
    setPalette(pal);

    const auto label = [this](const QString &text, int x, int y, QSize size, const QColor &c,
                              int px) {
        QLabel *l = placeLabel(this, text, x, y, c, px, size);
        l->setAutoFillBackground(true); // each label fills its rectangle with the window's green
        return l;
    };
    label(QStringLiteral("Win Gruzon"), 92, 28, QSize(155, 29), color::Lime, 24);
    label(QStringLiteral("version 1.1a"), 124, 52, QSize(98, 20), color::Lime, 16);
    label(QStringLiteral("Авторы: команда Win Gruzon"), 80, 80, QSize(181, 13), color::Aqua, 11);
    label(QStringLiteral("© 2026"), 136, 96, QSize(64, 17), color::Aqua, 11);
    label(QStringLiteral("Лицензия: MIT"), 108, 112, QSize(120, 13), color::Yellow, 11);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(128, 136, 73, 25);
    Button1->setFont(classicFont(11));
    Button1->setDefault(true);
    // OK is the cancel button too: Enter and Esc both press it.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    guarded([this] { FormCreate(); });
}

void TFAbout::FormCreate()
{
    // Relies on the constructor having fixed the size first: the ellipse is inscribed in the 327
    // by 182 window, and what lies outside it is not part of the window.
    setMask(QRegion(0, 0, width(), height(), QRegion::Ellipse));
}

void TFAbout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // Corners (8, 5) and (318, 176), right and bottom exclusive.
    painter.drawEllipse(QRect(QPoint(8, 5), QPoint(317, 175)));
}

void TFAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; only a show made by the program hides the title window.
    if (!event->spontaneous())
        m_titleWindow->hide();
}

void TFAbout::done(int result)
{
    // Shown before QDialog::done hides this box, so there is no moment with neither window on
    // screen.
    m_titleWindow->show();
    QDialog::done(result);
}
