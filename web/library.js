// Functions of emscripten's own JavaScript library that SDL's audio calls
// from the page (emscripten's packaged SDL adds the same); this entry only
// brings them into the build.
mergeInto(LibraryManager.library, {
  ws_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ws_sdl_audio_deps: function () {},
});
