// The backend built into the program, for tests and tools: they run from the
// build tree, away from the module, and a test wants no loading in the way.

#include "audiobackend.h"

namespace wg {

AudioBackend *openAudioBackend(QString &)
{
    return makeSdlAudioBackend();
}

} // namespace wg
