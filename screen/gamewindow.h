#pragma once

#include "board.h"
#include "boardview.h"
#include "clockformat.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QToolButton;
class QFrame;

namespace wg {
class MediaPlayer;
class SoundEffects;
} // namespace wg

// The window in which a level is played, opened modally from the title
// window. It shows the board, the move count and the clock; every key press
// comes to it, since none of its controls takes the keyboard focus.
class TFGame : public QDialog {
    Q_OBJECT

public:
    // What the game window uses of the windows around it.
    struct Links {
        QWidget *titleWindow = nullptr;        // hidden while a level is played
        wg::MediaPlayer *player = nullptr;     // the title window's music player
        wg::SoundEffects *sounds = nullptr;    // step, push and solved sounds
        const wg::TileImages *tiles = nullptr; // the options window's tile images
        std::function<bool()> musicOn;         // the options window's "Музыка" box
        std::function<bool()> soundOn;         // the options window's "Звуки" box
        std::function<int()> levelNo;          // the level chosen in the title window
        std::function<QString()> tuneName;     // "waterloo" or "europe"
    };

    /* every pointer and function in links is set and outlives the window */
    explicit TFGame(Links links, QWidget *parent = nullptr);

    // The directory the game's data is found in, saved by the title window at
    // start and made current again after every repaint of the board.
    QString StartDir;

    // The program-wide puzzle: the level being played or the last one played.
    const wg::Puzzle &puzzle() const { return m_puzzle; }
    int moveNo() const { return MoveNo; }

    // Moves with a direction code, as the arrow keys and buttons do.
    void Move(int direction);

    QLabel *LHod = nullptr;
    QLabel *LTime = nullptr;
    QToolButton *SBU = nullptr;
    QToolButton *SBL = nullptr;
    QToolButton *SBD = nullptr;
    QToolButton *SBR = nullptr;
    QToolButton *SBPereigr = nullptr;
    QToolButton *SBMinim = nullptr;
    wg::BoardView *PBoxL = nullptr;
    QTimer Timer1;

    // The program's start value of the level clock, in days; 0 before the first level.
    static double StartTime;

    // How the clock shows elapsed time: the system locale's long time format, read once.
    static const wg::ClockFormat &clockFormat();

    static constexpr int HelpContext = 40;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void FormActivate();
    void FormClose();
    void SBPereigrClick();
    void SBMinimClick();
    void Timer1Timer();
    void playSound(const QString &name);

    Links m_links;
    wg::Puzzle m_puzzle;
    qint32 MoveNo = 1;
};
