/*
 * Fills the table of SDL_mixer calls, from the functions linked into the browser's build or by
 * looking each one up by name in a library opened at run time. The desktop's loader returns a full
 * table or null, never a partly filled one.
 */
#include "mixer_library.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng::sdl {

#if defined(__EMSCRIPTEN__)

std::shared_ptr<const MixerLibrary> loadMixerLibrary(const std::string&, std::string*) {
  auto lib = std::make_shared<MixerLibrary>();
#define WS_MIXER_TAKE(member, call) lib->member = &call;
  WS_MIXER_CALLS(WS_MIXER_TAKE)
#undef WS_MIXER_TAKE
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
  // RTLD_NOW makes an unresolved function fail here rather than at its first call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (why) {
      const char* error = dlerror();
      *why = error ? error : "it cannot be loaded";
    }
    return nullptr;
  }
  auto lib = std::make_shared<MixerLibrary>();
  bool complete = true;
// The && stops at the first lookup that fails, so *why names that call.
#define WS_MIXER_TAKE(member, call) complete = complete && take(handle, #call, lib->member, why);
  WS_MIXER_CALLS(WS_MIXER_TAKE)
#undef WS_MIXER_TAKE
  if (!complete) {
    // Nothing of it was called: it can go again.
    dlclose(handle);
    return nullptr;
  }
  return lib;
}

#endif

}  // namespace eng::sdl
