// Runs in the game's module before main(): the user's folder in IndexedDB, sound that
// starts on the first touch, and the pause of a hidden tab.
(function () {
  // An address such as index.html?start=4 starts in that scene, as --start 4 does on the desktop.
  var start = new URLSearchParams(location.search).get('start');
  if (start !== null && /^[0-9]{1,3}$/.test(start)) Module['arguments'] = ['--start', start];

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

  // Writes go to the records FS.syncfs keeps for the folder, one file at a time, never by
  // syncing the whole folder: that would put back this tab's copy over another tab's keys.
  function transact(work) {
    IDBFS.getDB(userData, function (error, db) {
      if (error) { err('thimble: the settings could not be stored: ' + error); return; }
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.onerror = function () { err('thimble: the settings could not be stored: ' + transaction.error); };
      work(transaction.objectStore(IDBFS.DB_STORE_NAME), transaction);
    });
  }
  function record(path, contents) {
    var stat = FS.stat(path);
    return { 'timestamp': stat.mtime, 'mode': stat.mode, 'contents': contents || FS.readFile(path) };
  }

  // Reads the stored file and stores what the game makes of it, in one transaction, so
  // another tab's write cannot fall between the read and the write.
  Module['thimbleMerge'] = function (path, id) {
    var done = function () { Module['ccall']('thimble_settings_merge_done', null, ['number'], [id]); };
    transact(function (store, transaction) {
      transaction.oncomplete = transaction.onabort = done;
      store.get(path).onsuccess = function (event) {
        var found = event.target.result;
        var text = found && found['contents'] ? new TextDecoder().decode(found['contents']) : '';
        var status = !found ? 0 : found['contents'] && text.indexOf('\0') < 0 ? 1 : 2;
        var merged = Module['ccall']('thimble_settings_merge', 'string', ['number', 'number', 'string'], [id, status, text]);
        if (merged) store.put(record(path, new TextEncoder().encode(merged)), path);
      };
    });
  };
  Module['thimbleMove'] = function (from, to) {
    transact(function (store) {
      store.put(record(to), to);
      store['delete'](from);
    });
  };
  Module['thimbleRemove'] = function (path) {
    transact(function (store) { store['delete'](path); });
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
