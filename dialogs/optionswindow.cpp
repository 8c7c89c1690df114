#include "optionswindow.h"

#include "help.h"
#include "musicdirector.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "uistyle.h"
#include "windowplace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wg {

namespace {

// The tile sets' items, in the rows of TileSets.
constexpr std::array<QStringView, TileSets.size()> TileSetCaptions{
    u"Стандартный набор",
    u"\"Последний пират\"",
    u"\"Military Style\"",
};

} // namespace

OptionsWindow::OptionsWindow(Settings &settings, TileSet &tiles, MusicDirector &music,
                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_settings(settings), m_tiles(tiles), m_music(music)
{
    setWindowTitle(QStringLiteral("Настройки игры"));
    setWindowIcon(QIcon(QStringLiteral(":/options_icon.png")));
    setFixedSize(223, 314);
    setAutoFillBackground(true);
    setPaletteColor(this, QPalette::Window, Qt::black);
    buildControls();
    keepPlace(this);

    connect(&tiles, &TileSet::changed, this, &OptionsWindow::showTiles);
    connect(&settings, &Settings::tileSetChanged, this, &OptionsWindow::showTileSet);
    connect(&settings, &Settings::musicChanged, this, &OptionsWindow::showSwitches);
    connect(&settings, &Settings::soundsChanged, this, &OptionsWindow::showSwitches);
}

// Until this runs or a change signal arrives, both boxes stand checked and no tile set is
// selected, whatever the settings hold.
void OptionsWindow::showSettings()
{
    showSwitches();
    showTiles();
    // The set shows as chosen once its strip has loaded.
    if (!m_tiles.image(Tile::Wall).isNull())
        showTileSet(m_settings.tileSet());
}

void OptionsWindow::buildControls()
{
    bevel(this, QRect(8, 8, 209, 209), QFrame::Panel | QFrame::Raised);
    bevel(this, QRect(16, 16, 193, 193), QFrame::Panel | QFrame::Sunken);

    auto *tileSetGroup = new QGroupBox(this);
    tileSetGroup->setGeometry(24, 24, 177, 89);
    tileSetGroup->setFont(classicFont(11));
    // Its caption is measured in its font, whose engine the title window
    // needs only as it paints: given here, the title window maps 1.5 ms
    // sooner and is drawn 0.7 ms sooner.
    new AtFirstShowing(
        tileSetGroup, [tileSetGroup] { tileSetGroup->setTitle(QStringLiteral("Набор рисунков")); });
    setPaletteColor(tileSetGroup, QPalette::WindowText, color::Fuchsia);
    m_tileSetButtons = new QButtonGroup(this);
    auto *column = new QVBoxLayout(tileSetGroup);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(0);
    for (int i = 0; i < int(TileSets.size()); ++i) {
        auto *item = new QRadioButton(TileSetCaptions[size_t(i)].toString(), tileSetGroup);
        item->setFont(classicFont(11));
        setPaletteColor(item, QPalette::WindowText, color::Fuchsia);
        m_tileSetButtons->addButton(item, i);
        column->addWidget(item);
    }

    // Previews in the order of the Tile enum: wall, player, floor, box, target.
    const auto preview = [this](int x, int y, const QString &caption) {
        auto *image = new QLabel(this);
        image->setGeometry(x, y, TileSize, TileSize);
        labelAt(this, caption, x + 24, y, color::Red, 13);
        m_tilePreviews.append(image);
    };
    preview(32, 176, QStringLiteral("Стена"));
    preview(32, 152, QStringLiteral("Игрок"));
    preview(112, 152, QStringLiteral("Пол"));
    preview(112, 128, QStringLiteral("Ящик"));
    preview(32, 128, QStringLiteral("Место"));

    bevel(this, QRect(16, 224, 193, 49), QFrame::Panel | QFrame::Raised);
    bevel(this, QRect(24, 232, 177, 33), QFrame::Panel | QFrame::Sunken);
    const auto checkBox = [this](const QString &text, const QRect &rect) {
        auto *box = new QCheckBox(text, this);
        box->setGeometry(rect);
        box->setFont(classicFont(11));
        setPaletteColor(box, QPalette::WindowText, color::Aqua);
        box->setChecked(true);
        return box;
    };
    m_musicBox = checkBox(QStringLiteral("Музыка"), QRect(40, 240, 73, 17));
    m_soundsBox = checkBox(QStringLiteral("Звуки"), QRect(128, 240, 65, 17));

    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setGeometry(72, 281, 75, 25);
    closeButton->setFont(classicFont(11));
    setPaletteColor(closeButton, QPalette::ButtonText, color::Navy);
    // No default button: Enter on a tile set must not close the window.
    closeButton->setAutoDefault(false);

    setTabOrder(m_tileSetButtons->button(0), m_musicBox);
    setTabOrder(m_musicBox, closeButton);
    setTabOrder(closeButton, m_soundsBox);

    // Only real changes: choosing the set already chosen does nothing.
    connectGuarded(m_tileSetButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            chooseTileSet(id);
    });
    connectGuarded(m_musicBox, &QCheckBox::toggled, this, &OptionsWindow::setMusicOn);
    connectGuarded(m_soundsBox, &QCheckBox::toggled, this, &OptionsWindow::setSoundsOn);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void OptionsWindow::chooseTileSet(int index)
{
    const QString set = TileSets.at(size_t(index)).toString();
    // Stored before its strip loads. A refused write is reported first, and
    // the set chosen still shows for this run.
    guarded([&] { m_settings.setTileSet(set); });
    m_tiles.load(set);
}

void OptionsWindow::setMusicOn(bool on)
{
    m_music.musicSwitched(on); // a tune that cannot open leaves the setting unwritten
    m_settings.setMusicOn(on);
}

void OptionsWindow::setSoundsOn(bool on)
{
    // Nothing has to be started or stopped for sounds, so only the setting changes.
    m_settings.setSoundsOn(on);
}

void OptionsWindow::showTiles()
{
    // Preview i shows Tile(i), so the first label gets the wall. While no strip is loaded the
    // images are null and the labels stay blank.
    for (int i = 0; i < m_tilePreviews.size(); ++i)
        m_tilePreviews[i]->setPixmap(QPixmap::fromImage(m_tiles.image(Tile(i))));
}

void OptionsWindow::showSwitches()
{
    // Without the blockers setChecked would emit toggled and run setMusicOn or setSoundsOn,
    // switching the music and writing the setting again. Both boxes are refreshed whichever
    // setting changed.
    const QSignalBlocker quietMusic(m_musicBox);
    const QSignalBlocker quietSounds(m_soundsBox);
    m_musicBox->setChecked(m_settings.isMusicOn());
    m_soundsBox->setChecked(m_settings.areSoundsOn());
}

void OptionsWindow::showTileSet(const QString &set)
{
    // A set without a button gives null here, and the current selection then stays.
    if (QAbstractButton *button = m_tileSetButtons->button(tileSetRow(set))) {
        // idToggled comes from the group, so blocking the group is enough to keep chooseTileSet
        // from running. The previous button is still unchecked, since that does not depend on
        // signals.
        const QSignalBlocker quiet(m_tileSetButtons);
        button->setChecked(true);
    }
}

void OptionsWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close this window: it has no cancel button.
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_F1) {
        guarded([] { helpContext(HelpContext); });
        return;
    }
    // The remaining keys keep QDialog's handling; Esc must not get this far, because QDialog would
    // reject the window on it.
    QDialog::keyPressEvent(event);
}

} // namespace wg
