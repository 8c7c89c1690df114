#pragma once

// The look the windows share: bold "MS Sans Serif" (or the system's sans
// serif where that font is missing) at pixel sizes, colored labels and
// bevels at the design positions, which are pixels at 96 dpi.

#include "showhook.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace wg {

namespace color {
inline const QColor Navy{0x00, 0x00, 0x80};
inline const QColor Purple{0x80, 0x00, 0x80};
inline const QColor Red{0xff, 0x00, 0x00};
inline const QColor Aqua{0x00, 0xff, 0xff};
inline const QColor Lime{0x00, 0xff, 0x00};
inline const QColor Fuchsia{0xff, 0x00, 0xff};
inline const QColor Yellow{0xff, 0xff, 0x00};
inline const QColor Green{0x00, 0x80, 0x00};
} // namespace color

// The faces of the classic look that this system has, best first: asking
// for a missing one sends every font lookup through the font configuration's
// substitutes (the title window on screen 3.6 ms sooner without them).
// Empty where none is here: the style hint then picks the system's sans serif.
inline const QStringList &classicFamilies()
{
    static const QStringList present = [] {
        QStringList families;
        // Liberation Sans has the narrow metrics the design sizes were made for.
        // A face is asked for its styles alone: the list of every family would
        // have the font configuration describe them all.
        for (const char *family : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}) {
            if (!QFontDatabase::styles(QLatin1String(family)).isEmpty())
                families << QLatin1String(family);
        }
        return families;
    }();
    return present;
}

inline QFont classicFont(int pixelSize, bool bold = true)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (!classicFamilies().isEmpty())
        font.setFamilies(classicFamilies());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Sets `role` in `widget`'s own palette to `c`: a label's text, a window's
// background.
inline void setPaletteColor(QWidget *widget, QPalette::ColorRole role, const QColor &c)
{
    QPalette pal = widget->palette();
    pal.setColor(role, c);
    widget->setPalette(pal);
}

// A bevel at `rect` in `parent`: a frame of `style` (a QFrame shape and
// shadow), behind the parent's other children.
inline QFrame *bevel(QWidget *parent, const QRect &rect, int style)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(style);
    frame->setGeometry(rect);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->lower();
    return frame;
}

// A label at (x, y) in its parent, in `textColor`; with a size, that size,
// else sized to its text as it first shows, and then handed to `placed`. A
// label with a size and `wrap` breaks its text into lines.
inline QLabel *labelAt(QWidget *parent, const QString &text, int x, int y, const QColor &textColor,
                       int pixelSize = 11, QSize size = {}, bool wrap = false,
                       std::function<void(QLabel *)> placed = {})
{
    auto *label = new QLabel(text, parent);
    label->setFont(classicFont(pixelSize));
    setPaletteColor(label, QPalette::WindowText, textColor);
    label->setWordWrap(wrap);
    if (size.isValid())
        label->setGeometry(QRect(QPoint(x, y), size));
    else {
        label->move(x, y);
        // The title window on screen 3 to 5 ms sooner (the hidden windows' labels).
        new AtFirstShowing(label, [label, placed = std::move(placed)] {
            label->adjustSize();
            if (placed)
                placed(label);
        });
    }
    return label;
}

// Adds OK or Cancel to `box` as a plain button with Qt's own text for it, in
// the system's language: a standard button has the style look up a picture
// for it in the icon theme, which cost the first box shown 5 ms of CPU.
inline QPushButton *addPlainButton(QMessageBox &box, QMessageBox::StandardButton which)
{
    const bool ok = which == QMessageBox::Ok;
    return box.addButton(QCoreApplication::translate("QPlatformTheme", ok ? "OK" : "Cancel"),
                         ok ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
}

} // namespace wg
