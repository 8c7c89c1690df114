/*
 * Lets the player pick the tile set and switch music and sounds, storing each change as it is
 * made, with nothing to confirm or cancel. The constructor builds and connects the controls first;
 * FormCreate then puts the stored values into them, so a value that differs from a control's
 * initial state runs the same handler as a click. RGSetClick and LoadTiles reach each other
 * through the radio buttons: a newly checked button loads its strip, and loading a strip checks
 * its button, which ends the chain once that button is already checked.
 */
#include "options.h"

#include "audio.h"
#include "help.h"
#include "inifile.h"
#include "report.h"
#include "tileset.h"
#include "uistyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace wg;

namespace {

QFrame *bevel(QWidget *parent, const QRect &rect, QFrame::Shadow shadow)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setGeometry(rect);
    return frame;
}

// Starts from the widget's current palette, so the colours of the other roles stay as they were.
void colour(QWidget *w, QPalette::ColorRole role, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

} // namespace

TFOptions::TFOptions(MediaPlayer *player, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_player(player)
{
    setWindowTitle(QStringLiteral("Настройки игры"));
    setWindowIcon(QIcon(QStringLiteral(":/options_icon.png")));
    setFixedSize(223, 314);
    setAutoFillBackground(true);
    colour(this, QPalette::Window, Qt::black);
    buildControls();
    guarded([this] { FormCreate(); });
}

void TFOptions::buildControls()
{
    // The bevels are created before the controls that lie on them: later siblings stack on top,
    // and a frame made afterwards would take the mouse clicks meant for the controls.
    bevel(this, QRect(8, 8, 209, 209), QFrame::Raised);
    bevel(this, QRect(16, 16, 193, 193), QFrame::Sunken);

    RGSet = new QGroupBox(QStringLiteral("Набор рисунков"), this);
    RGSet->setGeometry(24, 24, 177, 89);
    RGSet->setFont(classicFont(11));
    colour(RGSet, QPalette::WindowText, color::Fuchsia);
    RGSetItems = new QButtonGroup(this);
    auto *column = new QVBoxLayout(RGSet);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(0);
    const QStringList names{QStringLiteral("Стандартный набор"),
                            QStringLiteral("\"Последний пират\""),
                            QStringLiteral("\"Military Style\"")};
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QRadioButton(names[i], RGSet);
        item->setFont(classicFont(11));
        colour(item, QPalette::WindowText, color::Fuchsia);
        // The id is the set's number less one, 0 for set "1" and 2 for set "3"; LoadTiles and
        // RGSetClick convert on that basis.
        RGSetItems->addButton(item, i);
        column->addWidget(item);
    }

    const auto tile = [this](int x, int y, const QString &caption) {
        auto *image = new QLabel(this);
        image->setGeometry(x, y, TileSize, TileSize);
        // The caption starts 24 pixels right of its tile's left edge: a tile at x = 32 has its
        // text at 56.
        placeLabel(this, caption, x + 24, y, color::Red, 13);
        return image;
    };
    ILo = tile(32, 128, QStringLiteral("Место"));
    IBx = tile(112, 128, QStringLiteral("Ящик"));
    IPl = tile(32, 152, QStringLiteral("Игрок"));
    IFl = tile(112, 152, QStringLiteral("Пол"));
    IWl = tile(32, 176, QStringLiteral("Стена"));

    bevel(this, QRect(16, 224, 193, 49), QFrame::Raised);
    bevel(this, QRect(24, 232, 177, 33), QFrame::Sunken);
    const auto checkBox = [this](const QString &text, const QRect &rect) {
        auto *box = new QCheckBox(text, this);
        box->setGeometry(rect);
        box->setFont(classicFont(11));
        colour(box, QPalette::WindowText, color::Aqua);
        // Checked before the signals are connected, so no handler runs here, and FormCreate later
        // triggers one only for a switch that is stored as off.
        box->setChecked(true);
        return box;
    };
    CBMusic = checkBox(QStringLiteral("Музыка"), QRect(40, 240, 73, 17));
    CBZvuk = checkBox(QStringLiteral("Звуки"), QRect(128, 240, 65, 17));

    BtnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    BtnClose->setGeometry(72, 281, 75, 25);
    BtnClose->setFont(classicFont(11));
    colour(BtnClose, QPalette::ButtonText, color::Navy);

    setTabOrder(RGSetItems->button(0), CBMusic);
    setTabOrder(CBMusic, BtnClose);
    setTabOrder(BtnClose, CBZvuk);

    // toggled and idToggled fire for changes made by the program too, as the
    // start-up reading of the settings relies on.
    connect(RGSetItems, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of set toggles two buttons, the old one off and the new one on; only the second
        // names the set to load.
        if (checked)
            guarded([&] { RGSetClick(id); });
    });
    connect(CBMusic, &QCheckBox::toggled, this,
            [this](bool checked) { guarded([&] { CBMusicClick(checked); }); });
    connect(CBZvuk, &QCheckBox::toggled, this,
            [this](bool checked) { guarded([&] { CBZvukClick(checked); }); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TFOptions::FormCreate()
{
    GraphSet =
        IniFile.ReadString(QStringLiteral("Graphics"), QStringLiteral("Set"), QStringLiteral("1"));
    CBMusic->setChecked(IniFile.ReadBool(QStringLiteral("Audio"), QStringLiteral("Music"), true));
    CBZvuk->setChecked(IniFile.ReadBool(QStringLiteral("Audio"), QStringLiteral("Sound"), true));
    // Needs GraphSet, which names the strip. No button is checked yet, so checking the matching
    // one runs RGSetClick, which writes the setting back and loads the strip again.
    LoadTiles();
}

void TFOptions::LoadTiles()
{
    // Set "2" is read from Graphic2.bmp. Reading comes before any image is replaced, so an
    // exception from it leaves the previous tiles in place.
    PicPic =
        readTileStrip(QStringLiteral(".\\graphics\\Graphic") + GraphSet + QStringLiteral(".bmp"));
    tiles = cutTiles(PicPic);
    const std::array<std::pair<QLabel *, Tile>, TileCount> shown{{{IWl, Tile::Wall},
                                                                  {IPl, Tile::Player},
                                                                  {IFl, Tile::Floor},
                                                                  {IBx, Tile::Box},
                                                                  {ILo, Tile::Target}}};
    for (const auto &[label, which] : shown)
        label->setPixmap(QPixmap::fromImage(tiles[int(which)]));

    bool isNumber = false;
    // "3" gives item 2. Text that is not a number, or a number without a button such as "7",
    // leaves the selection alone, though its strip has been loaded above.
    const int item = GraphSet.toInt(&isNumber) - 1;
    if (QAbstractButton *button = isNumber ? RGSetItems->button(item) : nullptr)
        button->setChecked(true); // runs RGSetClick when the selection changes
}

void TFOptions::RGSetClick(int item)
{
    // Set before LoadTiles, which builds the file name from it. The button is already checked by
    // now, so the setChecked there emits nothing.
    GraphSet = QString::number(item + 1);
    IniFile.WriteString(QStringLiteral("Graphics"), QStringLiteral("Set"), GraphSet);
    LoadTiles();
}

void TFOptions::CBMusicClick(bool checked)
{
    // The player is called before the setting is written, so an exception from it leaves the
    // stored value unchanged.
    if (checked) {
        m_player->Open();
        m_player->Play();
    } else {
        m_player->Close();
    }
    IniFile.WriteBool(QStringLiteral("Audio"), QStringLiteral("Music"), checked);
}

void TFOptions::CBZvukClick(bool checked)
{
    IniFile.WriteBool(QStringLiteral("Audio"), QStringLiteral("Sound"), checked);
}

void TFOptions::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close this window: it has no cancel button.
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_F1) {
        guarded([] { helpContext(HelpContext); });
        return;
    }
    // QDialog would also close the window on Esc, which is why that key is filtered out before
    // this call.
    QDialog::keyPressEvent(event);
}
