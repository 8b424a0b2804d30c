// Decoding sounds the way the game does: through SDL_mixer, opened at 44100 Hz,
// 16-bit, stereo, on SDL's dummy audio driver so no sound card is needed.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ws::soundtest {

// Two channels of decoded audio, one float per sample in [-1, 1).
struct Decoded {
    std::vector<float> left, right;
    std::size_t frames() const { return left.size(); }
    double peak() const;
    std::vector<std::vector<float>> channels() const { return {left, right}; }
};

// Copies the samples of a chunk that Mix_LoadWAV* returned, then frees it.
// nullopt when loading failed (a null chunk).
std::optional<Decoded> decodeChunk(Mix_Chunk* chunk);
std::optional<Decoded> decodeFile(const std::filesystem::path& path);
std::optional<Decoded> decodeMemory(const std::vector<std::uint8_t>& bytes);

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

}  // namespace ws::soundtest
