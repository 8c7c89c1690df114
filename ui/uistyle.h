#pragma once

// The look the windows share: bold "MS Sans Serif" (or the system's sans
// serif where that font is missing) at pixel sizes, colored labels and
// bevels at the design positions, which are pixels at 96 dpi.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>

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

inline QFont classicFont(int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Liberation Sans has the narrow metrics the design sizes were made for.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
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

// A label at (x, y) in its parent, in `textColor`; sized to its text unless
// a size is given. A label with a size and `wrap` breaks its text into lines.
inline QLabel *labelAt(QWidget *parent, const QString &text, int x, int y, const QColor &textColor,
                       int pixelSize = 11, QSize size = {}, bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    label->setFont(classicFont(pixelSize));
    setPaletteColor(label, QPalette::WindowText, textColor);
    label->setWordWrap(wrap);
    if (size.isValid())
        label->setGeometry(QRect(QPoint(x, y), size));
    else {
        label->move(x, y);
        label->adjustSize();
    }
    return label;
}

} // namespace wg
