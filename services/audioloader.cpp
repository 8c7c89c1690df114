// The game's backend: loaded from the module beside the program on the first
// sound, never unloaded (SDL's audio thread runs its code until exit).

#include "audiobackend.h"

#include <QCoreApplication>
#include <QLibrary>

namespace wg {

AudioBackend *openAudioBackend(QString &error)
{
    // An absolute name, so the library search path plays no part.
    QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" WG_AUDIO_MODULE));
    using Entry = AudioBackend *(*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve(WG_AUDIO_MODULE_ENTRY));
    if (!entry) {
        error = module.errorString();
        return nullptr;
    }
    return entry();
}

} // namespace wg
