// Functions of emscripten's own JavaScript library that SDL's audio calls
// from the page (emscripten's packaged SDL adds the same); this entry only
// brings them into the build.
mergeInto(LibraryManager.library, {
  ws_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ws_sdl_audio_deps: function () {},

  // The page's folders of the user's files (/keep, in the browser's
  // IndexedDB, read in before the game started: page.js) are written out
  // after each change; one that comes while a write is under way is
  // written after it.
  ws_keep_user_files__deps: ['$FS'],
  ws_keep_user_files: function () {
    if (Module.wsKeeping) {
      Module.wsKeepAgain = true;
      return;
    }
    Module.wsKeeping = true;
    const done = (err) => {
      if (err) console.warn('page: the settings and photos could not be kept:', String(err));
      if (Module.wsKeepAgain) {
        Module.wsKeepAgain = false;
        FS.syncfs(false, done);
        return;
      }
      Module.wsKeeping = false;
      console.log('page: kept');
    };
    FS.syncfs(false, done);
  },
  // A photo handed to the browser as a download (of the page's own bytes:
  // nothing leaves the device).
  ws_download_file__deps: ['$FS'],
  ws_download_file: function (path, name) {
    const bytes = FS.readFile(UTF8ToString(path));
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  },

  // The screens' data packages, which the page fetches ahead (page.js): a
  // screen may be shown once its package and every one before it are in
  // the game's files. A screen of no package (the menu's files come with
  // the game) is always here.
  ws_screen_files_here: function (screen) {
    const packages = Module.wsPackages;
    return !packages || packages.here(UTF8ToString(screen)) ? 1 : 0;
  },
  // How many packages have arrived; -1 once all have (a page without
  // packages has them all).
  ws_screen_packages_arrived: function () {
    const packages = Module.wsPackages;
    if (!packages) return -1;
    const order = packages.list().order;
    return order.every((name) => packages.arrived.has(name)) ? -1 : packages.arrived.size;
  },
  // The game waits for a screen: the page shows its loading bar over the
  // game until the screen's packages are in, and fetches them first.
  ws_screen_files_wanted: function (screen) {
    if (Module.wsPackages) Module.wsPackages.want(UTF8ToString(screen));
  },
});
