#include "mixer_library.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng::sdl {

#if defined(__EMSCRIPTEN__)

std::shared_ptr<const MixerLibrary> loadMixerLibrary(const std::string&, std::string*) {
  auto lib = std::make_shared<MixerLibrary>();
  lib->init = &Mix_Init;
  lib->quit = &Mix_Quit;
  lib->openAudioDevice = &Mix_OpenAudioDevice;
  lib->closeAudio = &Mix_CloseAudio;
  lib->querySpec = &Mix_QuerySpec;
  lib->allocateChannels = &Mix_AllocateChannels;
  lib->loadWAV = &Mix_LoadWAV;
  lib->freeChunk = &Mix_FreeChunk;
  lib->playChannel = &Mix_PlayChannel;
  lib->haltChannel = &Mix_HaltChannel;
  lib->playing = &Mix_Playing;
  lib->volume = &Mix_Volume;
  lib->setPostMix = &Mix_SetPostMix;
  return lib;
}

#else

namespace {

template <typename F>
bool take(void* handle, const char* name, F& to, std::string* why) {
  to = reinterpret_cast<F>(dlsym(handle, name));
  if (!to && why) *why = std::string("it has no ") + name;
  return to != nullptr;
}

}  // namespace

std::shared_ptr<const MixerLibrary> loadMixerLibrary(const std::string& file, std::string* why) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (why) {
      const char* error = dlerror();
      *why = error ? error : "it cannot be loaded";
    }
    return nullptr;
  }
  auto lib = std::make_shared<MixerLibrary>();
  const bool complete = take(handle, "Mix_Init", lib->init, why) && take(handle, "Mix_Quit", lib->quit, why) &&
                        take(handle, "Mix_OpenAudioDevice", lib->openAudioDevice, why) &&
                        take(handle, "Mix_CloseAudio", lib->closeAudio, why) &&
                        take(handle, "Mix_QuerySpec", lib->querySpec, why) &&
                        take(handle, "Mix_AllocateChannels", lib->allocateChannels, why) &&
                        take(handle, "Mix_LoadWAV", lib->loadWAV, why) &&
                        take(handle, "Mix_FreeChunk", lib->freeChunk, why) &&
                        take(handle, "Mix_PlayChannel", lib->playChannel, why) &&
                        take(handle, "Mix_HaltChannel", lib->haltChannel, why) &&
                        take(handle, "Mix_Playing", lib->playing, why) && take(handle, "Mix_Volume", lib->volume, why) &&
                        take(handle, "Mix_SetPostMix", lib->setPostMix, why);
  if (!complete) {
    // Nothing of it was called: it can go again.
    dlclose(handle);
    return nullptr;
  }
  return lib;
}

#endif

}  // namespace eng::sdl
