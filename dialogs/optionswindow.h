#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;

namespace wg {

class MusicDirector;
class Settings;
class TileSet;

// The options dialog: the tile set, music and sounds. It edits the settings
// and follows their changes; choosing a set loads its tiles, switching music
// on or off starts or stops the title tune at once.
class OptionsWindow : public QDialog {
    Q_OBJECT

public:
    /* every reference outlives the window */
    OptionsWindow(Settings &settings, TileSet &tiles, MusicDirector &music,
                  QWidget *parent = nullptr);

    // Shows the settings and tiles as start-up has read and cut them (start-up
    // reads them without signals): the switches, the tiles, and the set as
    // chosen only when its strip has loaded.
    void showSettings();

    static constexpr int HelpContext = 50;

public slots:
    // Each throws Failure as the settings' setters do: connect them with
    // connectGuarded().
    /* 0 <= index < number of tile sets */
    void chooseTileSet(int index);
    void setMusicOn(bool on);
    void setSoundsOn(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void showTiles();
    void showTileSet(const QString &set);
    void showSwitches();

    Settings &m_settings;
    TileSet &m_tiles;
    MusicDirector &m_music;

    QButtonGroup *m_tileSetButtons = nullptr; // ids: rows of the tile set table
    QList<QLabel *> m_tilePreviews;           // in the order of the Tile enum
    QCheckBox *m_musicBox = nullptr;
    QCheckBox *m_soundsBox = nullptr;
};

} // namespace wg
