#pragma once
// SDL_mixer's calls, as the sound uses them: one table, filled by loading
// the library when the sound is opened. On the desktop the library (with
// the decoders and synthesizers it brings: fluidsynth, glib, modplug and
// more) is not linked to the game, whose start-up would otherwise load and
// relocate them all before the first frame; the browser's build links it
// and takes the calls as they are.

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace eng::sdl {

// Each call the sound makes, once: the table's member and SDL_mixer's own
// name for it.
#define WS_MIXER_CALLS(X)                   \
  X(init, Mix_Init)                         \
  X(quit, Mix_Quit)                         \
  X(openAudioDevice, Mix_OpenAudioDevice)   \
  X(closeAudio, Mix_CloseAudio)             \
  X(querySpec, Mix_QuerySpec)               \
  X(allocateChannels, Mix_AllocateChannels) \
  X(loadWAV, Mix_LoadWAV)                   \
  X(freeChunk, Mix_FreeChunk)               \
  X(playChannel, Mix_PlayChannel)           \
  X(haltChannel, Mix_HaltChannel)           \
  X(playing, Mix_Playing)                   \
  X(volume, Mix_Volume)                     \
  X(setPostMix, Mix_SetPostMix)

struct MixerLibrary {
#define WS_MIXER_MEMBER(member, call) decltype(&call) member = nullptr;
  WS_MIXER_CALLS(WS_MIXER_MEMBER)
#undef WS_MIXER_MEMBER
};

// The file the desktop loads (the library's name as the system installs it).
inline constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

// The library's calls, or null with the reason in *why: the file cannot be
// loaded, or it lacks one of the calls. Once loaded it stays loaded to the
// end of the program (its threads and its own libraries' allocations would
// not survive it being unloaded); loading it again only counts it again.
// The browser's build ignores the file.
std::shared_ptr<const MixerLibrary> loadMixerLibrary(const std::string& file, std::string* why);

}  // namespace eng::sdl
