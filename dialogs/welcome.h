#pragma once

#include "audio.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QMenu;
class QMenuBar;
class QAction;
class QSessionManager;
class TFGame;
class TFOptions;
class TFAbout;

// The main window: a title screen that a key press or a click on its
// background turns into the level chooser, for the rest of the run. It owns
// the music player and the menu; closing it ends the program, after the
// player confirms.
class TFWellcome : public QMainWindow {
    Q_OBJECT

public:
    explicit TFWellcome(QWidget *parent = nullptr);

    // The windows it opens; set once they exist.
    void setWindows(TFGame *game, TFOptions *options, TFAbout *about);

    wg::MediaPlayer MP; // plays every tune of the program
    qint32 LevelNo = 0; // the level last clicked, 1..28; 0 before
    QString TuneName;   // "waterloo" (odd levels) or "europe" (even); empty before

    static constexpr int LevelCount = 28;
    static constexpr int HelpContext = 10;

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *LN1 = nullptr;
    QLabel *LN2 = nullptr;
    std::array<QLabel *, LevelCount> Labels{}; // Label1 ... Label28
    QMenuBar *MainMenu1 = nullptr;
    QMenu *NGame = nullptr;
    QMenu *NHelp = nullptr;
    QAction *NSvernut = nullptr;
    QAction *NOptions = nullptr;
    QAction *NExit = nullptr;
    QAction *NHelpHelp = nullptr;
    QAction *NHlpKont = nullptr;
    QAction *NHowWinHlp = nullptr;
    QAction *NAbout = nullptr;

    void ShowLevels();
    void Label1Click(int tag);

    // Asks the exit question; true when the player confirms.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void FormCreate();
    void FormActivate();
    void commitData(QSessionManager &manager);

    TFGame *m_game = nullptr;
    TFOptions *m_options = nullptr;
    TFAbout *m_about = nullptr;
    QWidget *m_client = nullptr;
    bool m_activated = false;
    bool m_asking = false;
    bool m_confirmedExit = false;
};
