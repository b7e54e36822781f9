// Runs in the game's module before main(): the user's folder in IndexedDB, sound that
// starts on the first touch, and the pause of a hidden tab.
(function () {
  // Read back before main() runs, so the settings store opens what the last visit stored.
  // The folder's name is the one WebPlatform::userDataFolder gives the game.
  var userData = '/userdata';
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(userData);
    FS.mount(IDBFS, {}, userData);
    addRunDependency('userdata');
    FS.syncfs(true, function (error) {
      if (error) err('thimble: the stored settings could not be read back: ' + error);
      removeRunDependency('userdata');
    });
  });

  // Writes the folder to IndexedDB; a call while a write is running queues one more.
  var flushing = false, again = false;
  Module['thimbleFlush'] = function flush() {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      if (error) err('thimble: the settings could not be stored: ' + error);
      flushing = false;
      if (again) { again = false; flush(); }
    });
  };

  // Browsers keep an audio context silent until the page is touched; a touch counts once
  // the finger lifts, so touchend and pointerup as well as the presses.
  function wakeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wakeSound, true);
  });

  document.addEventListener('visibilitychange', function () {
    if (Module['calledRun']) Module['ccall']('thimble_set_hidden', null, ['number'], [document.hidden ? 1 : 0]);
  });
})();
