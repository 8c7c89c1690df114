#pragma once

#include "boardview.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace wg {
class MediaPlayer;
}

// The options dialog: the tile set, music and sound. Its tile images and its
// "Музыка" box are the program's live copies of those settings: the board
// draws from the images, the title and game windows read the box.
class TFOptions : public QDialog {
    Q_OBJECT

public:
    /* player outlives the window */
    explicit TFOptions(wg::MediaPlayer *player, QWidget *parent = nullptr);

    QString GraphSet;     // "1", "2" or "3" once read from the settings; empty before
    wg::TileImages tiles; // wall, player, floor, box, target; empty until a strip loads
    QImage PicPic;        // the whole strip last loaded

    QGroupBox *RGSet = nullptr;
    QButtonGroup *RGSetItems = nullptr; // ids 0..2 for sets 1..3
    QLabel *IWl = nullptr;
    QLabel *IPl = nullptr;
    QLabel *IFl = nullptr;
    QLabel *IBx = nullptr;
    QLabel *ILo = nullptr;
    QCheckBox *CBMusic = nullptr;
    QCheckBox *CBZvuk = nullptr;
    QPushButton *BtnClose = nullptr;

    static constexpr int HelpContext = 50;

    void LoadTiles();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void RGSetClick(int item);
    void CBMusicClick(bool checked);
    void CBZvukClick(bool checked);

    wg::MediaPlayer *m_player;
};
