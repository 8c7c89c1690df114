// Plays a MIDI tune through the game's own media player, on SDL's "disk"
// audio driver at full speed, and writes what it heard as a WAV file, so that
// a tune can be measured (length, loudness, clipping) without a sound card.
//
//   render_tune SOUNDFONT TUNE.mid OUT.wav

#include "audio.h"
#include "failure.h"

#include <QString>
#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex samplesLock;
std::vector<int16_t> samples;
bool started = false; // audio thread only
std::atomic<bool> finished{false};

// SDL_mixer's post-mix hook, on the audio thread: keeps the buffers from the
// first one mixed while the tune plays up to and including the one in which
// it ended. The driver runs ahead of the main thread at full speed, so what
// it mixes before and after is not part of the tune.
void collect(void *player, Uint8 *stream, int len)
{
    const bool playing = static_cast<const wg::MediaPlayer *>(player)->isPlaying();
    if (finished || (!started && !playing))
        return;
    started = true;
    std::lock_guard<std::mutex> hold(samplesLock);
    const auto *s = reinterpret_cast<const int16_t *>(stream);
    samples.insert(samples.end(), s, s + len / 2);
    if (!playing)
        finished = true;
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
    setenv("SDL_SOUNDFONTS", argv[1], 1);

    wg::AudioSystem audio(QStringLiteral(WG_AUDIO_MODULE));
    wg::MediaPlayer player(audio);
    player.setFileName(QString::fromLocal8Bit(argv[2]));
    try {
        player.open();
    } catch (const wg::Failure &failure) {
        std::fprintf(stderr, "Open: %s\n", qPrintable(failure.text()));
        return 1;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);

    Mix_SetPostMix(collect, &player);
    player.play();
    const size_t limit = size_t(rate) * channels * 600; // ten minutes
    while (!finished) {
        SDL_Delay(5);
        std::lock_guard<std::mutex> hold(samplesLock);
        if (samples.size() > limit)
            break;
    }
    Mix_SetPostMix(nullptr, nullptr);
    player.close();

    FILE *f = std::fopen(argv[3], "wb");
    if (!f)
        return 1;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, uint16_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * channels * 2));
    put16(f, uint16_t(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
    std::printf("%s: %.2f s\n", argv[2], double(samples.size()) / channels / rate);
    return finished ? 0 : 1;
}
