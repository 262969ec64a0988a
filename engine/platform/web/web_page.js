// Runs before the game starts (emcc --pre-js): the data folder lives in IndexedDB. It is mounted
// and read back before main(), so the game finds its save file, preferences and device id as it
// left them.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lumigrid-data');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (some private windows) the game still runs; it just forgets on reload.
    if (err) console.warn('Lumigrid: saved data could not be read back (' + err + '); playing without it');
    removeRunDependency('lumigrid-data');
  });
});

// Copies the data folder to IndexedDB. One copy at a time: a write made while a copy is in flight
// is copied right after it, so the stored files always come from one whole, finished write.
var lumigridFlushState = { busy: false, again: false };
function lumigridFlushData() {
  var s = lumigridFlushState;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  FS.syncfs(false, function (err) {
    s.busy = false;
    if (err) console.warn('Lumigrid: saving to IndexedDB failed (' + err + ')');
    if (Module['onDataFlushed']) Module['onDataFlushed'](!err);
    if (s.again) { s.again = false; lumigridFlushData(); }
  });
}
