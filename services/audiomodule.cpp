// The loadable module's entry point: the game loads the backend from here.

#include "audiobackend.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT wg::AudioBackend *wingruzonAudioBackend()
{
    return wg::makeSdlAudioBackend();
}
