#pragma once

#include <QObject>
#include <QString>

namespace wg {

class MediaPlayer;
class Settings;
class SoundEffects;
struct MoveOutcome;

// When music starts and stops and which effect sounds: the level's flow and
// the windows say what happened, this decides what the media player and the
// effects do; which tune each moment plays is chosen in tunes.h. Every
// moment that plays a tune starts with a close of the player, so a tune always
// starts from its beginning. Music plays only while it is switched on in the
// settings; effects only while sounds are on.
//
// The moments that open a tune throw Failure as MediaPlayer::open does; the
// caller reports it and skips what its moment says (levelflow.h).
class MusicDirector : public QObject {
    Q_OBJECT

public:
    /* every reference outlives the director */
    MusicDirector(const Settings &settings, MediaPlayer &music, SoundEffects &sounds,
                  QObject *parent = nullptr);

    // The title window's first activation, and the game window's closing:
    // the title tune is opened always and played when music is on.
    void titleShown();
    void levelLeft();
    // A level starts or restarts: its tune (a file name as the game writes it)
    // is opened and played only when music is on.
    void levelStarted(const QString &tuneFile);
    // The last box is on its target: silence, then the solved sound.
    void levelSolved();
    // Music switched in the options: on opens the tune the player already
    // holds and plays it, off closes it. Called before the new value is stored.
    void musicSwitched(bool on);
    // A counted move: the step or push sound. Never throws.
    void playMoveSound(const MoveOutcome &outcome);

private:
    void openTitleTune();
    void playEffect(const QString &name);

    const Settings &m_settings;
    MediaPlayer &m_music;
    SoundEffects &m_sounds;
};

} // namespace wg
