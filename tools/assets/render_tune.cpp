// Plays a MIDI tune through SDL2_mixer, the way the game plays it, on SDL's
// "disk" audio driver at full speed, and writes what it heard as a WAV file,
// so that a tune can be measured (length, loudness, clipping) without a
// sound card.
//
//   render_tune SOUNDFONT TUNE.mid OUT.wav

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;

std::mutex samplesLock;
std::vector<int16_t> samples;
std::atomic<bool> finished{false};

void collect(void *, Uint8 *stream, int len)
{
    // The driver runs ahead of the main thread; what it mixes after the tune
    // has ended is not part of the tune.
    if (finished)
        return;
    std::lock_guard<std::mutex> hold(samplesLock);
    const auto *s = reinterpret_cast<const int16_t *>(stream);
    samples.insert(samples.end(), s, s + len / 2);
}

void put32(FILE *f, uint32_t v)
{
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(FILE *f, uint16_t v)
{
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOUNDFONT TUNE.mid OUT.wav\n", argv[0]);
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_MID);
    Mix_SetSoundFonts(argv[1]);
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, Channels, 1024) != 0) {
        std::fprintf(stderr, "Mix_OpenAudio: %s\n", Mix_GetError());
        return 1;
    }
    Mix_Music *music = Mix_LoadMUS(argv[2]);
    if (!music) {
        std::fprintf(stderr, "Mix_LoadMUS: %s\n", Mix_GetError());
        return 1;
    }
    Mix_SetPostMix(collect, nullptr);
    Mix_HookMusicFinished([] { finished = true; });
    Mix_PlayMusic(music, 0);
    const size_t limit = size_t(Rate) * Channels * 600; // ten minutes
    while (!finished) {
        SDL_Delay(5);
        std::lock_guard<std::mutex> hold(samplesLock);
        if (samples.size() > limit)
            break;
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();

    FILE *f = std::fopen(argv[3], "wb");
    if (!f)
        return 1;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, Channels);
    put32(f, Rate);
    put32(f, Rate * Channels * 2);
    put16(f, Channels * 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
    std::printf("%s: %.2f s\n", argv[2], double(samples.size()) / Channels / Rate);
    return finished ? 0 : 1;
}
