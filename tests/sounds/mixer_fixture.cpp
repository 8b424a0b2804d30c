/*
 * Has SDL_mixer load a sound from a path or from bytes in memory and turns it into left and right
 * float samples. Both routes end in decodeChunk, which reads the buffer as interleaved 16-bit
 * stereo, so the device must be open in that format first; the suite's set-up opens it and stops
 * if the driver settled on another.
 */
#include "mixer_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ws::soundtest {

double Decoded::peak() const {
    double p = 0.0;
    for (float v : left) p = std::max(p, static_cast<double>(std::fabs(v)));
    for (float v : right) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

std::optional<Decoded> decodeChunk(Mix_Chunk* chunk) {
    if (chunk == nullptr) return std::nullopt;
    Decoded d;
    const std::size_t frames = chunk->alen / (2 * sizeof(std::int16_t));
    d.left.resize(frames);
    d.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t lr[2];
        std::memcpy(lr, chunk->abuf + i * sizeof(lr), sizeof(lr));
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
        d.left[i] = static_cast<float>(lr[0] / 32768.0);
        d.right[i] = static_cast<float>(lr[1] / 32768.0);
    }
    Mix_FreeChunk(chunk);
    return d;
}

std::optional<Decoded> decodeFile(const std::filesystem::path& path) {
    return decodeChunk(Mix_LoadWAV(path.string().c_str()));
}

std::optional<Decoded> decodeMemory(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL_mixer close rw. SDL reads the bytes in place, so they must stay alive until
    // the load returns.
    return decodeChunk(Mix_LoadWAV_RW(rw, 1));
}

void MixerTest::SetUpTestSuite() {
    // No sound card on a build machine; the dummy driver still decodes.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
    ASSERT_EQ(freq, 44100);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
}

void MixerTest::TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

}  // namespace ws::soundtest
