/*
 * Turns moments of the game into calls on one shared media player and the sound effects. The
 * switches are read from the settings at each moment, except in musicSwitched(), which goes by its
 * argument. The player keeps its file name between calls, and musicSwitched() relies on that.
 */
#include "musicdirector.h"

#include "audio.h"
#include "datafiles.h"
#include "moves.h"
#include "settings.h"
#include "tunes.h"

namespace wg {

MusicDirector::MusicDirector(const Settings &settings, MediaPlayer &music, SoundEffects &sounds,
                             QObject *parent)
    : QObject(parent), m_settings(settings), m_music(music), m_sounds(sounds)
{}

void MusicDirector::openTitleTune()
{
    m_music.close();
    m_music.setFileName(tunes::titleFile());
    m_music.open();
    // Tested only after the open, so a title tune that fails to open throws even with music off.
    if (m_settings.isMusicOn())
        m_music.play();
}

void MusicDirector::titleShown()
{
    openTitleTune();
}

void MusicDirector::levelLeft()
{
    openTitleTune();
}

void MusicDirector::levelStarted(const QString &tuneFile)
{
    m_music.close();
    if (!m_settings.isMusicOn())
        return;
    m_music.setFileName(tuneFile);
    m_music.open();
    m_music.play();
}

void MusicDirector::levelSolved()
{
    m_music.close();
    playEffect(datafiles::solvedSound());
}

void MusicDirector::musicSwitched(bool on)
{
    if (!on) {
        m_music.close();
        return;
    }
    m_music.open(); // the tune the player holds, from its start
    m_music.play();
}

void MusicDirector::playMoveSound(const MoveOutcome &outcome)
{
    // Any result but Stepped gives the push sound, so pass only moves that counted.
    playEffect(outcome.result == MoveResult::Stepped ? datafiles::stepSound()
                                                     : datafiles::pushSound());
}

void MusicDirector::playEffect(const QString &name)
{
    if (m_settings.areSoundsOn())
        m_sounds.play(name);
}

} // namespace wg
