// The memory floor of our stack with its music, for bench/startup.sh: an
// empty window that plays the title tune through the game's media player
// (SDL2_mixer, FluidSynth and the General MIDI soundfont), run in the data
// folder.

#include "audio.h"
#include "datafiles.h"
#include "tunes.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Music Qt window"));
    window.resize(400, 300);
    window.show();
    wg::AudioSystem audio(QStringLiteral(WG_AUDIO_MODULE));
    wg::MediaPlayer music(audio);
    music.setFileName(wg::tunes::titleFile());
    QTimer::singleShot(0, [&music] {
        try {
            music.open();
            music.play();
        } catch (...) {
            std::fprintf(stderr, "music_window: the title tune cannot be played\n");
            QCoreApplication::exit(1);
        }
    });
    return app.exec();
}
