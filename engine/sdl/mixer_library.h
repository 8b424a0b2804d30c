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

struct MixerLibrary {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_LoadWAV) loadWAV = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_SetPostMix) setPostMix = nullptr;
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
