// The page's side of the game in a browser: the canvas, the start, the data folder kept in
// IndexedDB, the voices of each language fetched when it is chosen, sound once a child has touched
// the screen, and the service worker that lets the game start without a network.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var wait = document.getElementById('wait');
  var DATA = '/save';

  // Only these of the game's options may come from the address (tests and trials use them); the
  // data and content folders are the page's own.
  var FROM_ADDRESS = ['--level', '--autoplay', '--autoplay-finds', '--autoplay-levels', '--autoplay-print-taps',
    '--seconds', '--seed', '--fixed-dt', '--lang', '--quiet', '--draw-all', '--screenshot'];
  function argumentsFromAddress() {
    var args = [];
    var given = new URLSearchParams(location.search).get('args');
    if (!given) return args;
    var words = given.split(' ').filter(function (w) { return w.length > 0; });
    for (var i = 0; i < words.length; i++) {
      if (words[i].indexOf('--') !== 0) continue;
      var word = words[i];
      var name = word.split('=')[0];
      if (FROM_ADDRESS.indexOf(name) < 0) { console.warn('page: option ' + name + ' is not taken from the address'); continue; }
      var value = word.indexOf('=') < 0 && i + 1 < words.length && words[i + 1].indexOf('--') !== 0 ? words[++i] : null;
      var optionValue = value !== null ? value : word.slice(name.length + 1);
      // A screenshot is a picture of the memory's own: never a file of the data folder (a link must
      // not be able to write over a child's progress).
      if (name === '--screenshot' && !/^\/(tmp\/)?[A-Za-z0-9_-]+\.png@[0-9.]+$/.test(optionValue)) {
        console.warn('page: screenshot ' + optionValue + ' is not a picture name at / or /tmp; left out');
        continue;
      }
      args.push(word);
      if (value !== null) args.push(value);
    }
    return args;
  }

  // The data folder lives in IndexedDB: read in before the game starts, written back after each
  // save (one copy at a time; a save during a copy is copied again right after).
  var syncing = false, again = false;
  function syncToStorage() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('page: saving to the browser\'s storage failed: ' + err);
      else console.log('page: data folder kept in the browser\'s storage');
      if (again) { again = false; syncToStorage(); }
    });
  }

  // Voices: English comes with the game; another language's arrive as their own package.
  var voices = { English: 'loaded' }, started = {};
  // A package's loader holds one of the runtime's dependencies until its files are in place.
  function dependenciesLeft(left) {
    if (left !== 0) return;
    Object.keys(voices).forEach(function (name) {
      if (voices[name] !== 'loading') return;
      voices[name] = 'loaded';
      console.log('page: voices of ' + name + ' ready in ' + Math.round(performance.now() - started[name]) + ' ms');
    });
    wait.classList.remove('shown');
  }
  function chooseLanguage(name) {
    if (voices[name]) return;
    voices[name] = 'loading';
    wait.classList.add('shown');
    var script = document.createElement('script');
    script.src = 'voices-' + name + '.js';
    script.onerror = function () {
      voices[name] = undefined;  // asked again at the next choice
      wait.classList.remove('shown');
      console.warn('page: the voices of ' + name + ' could not be fetched');
    };
    started[name] = performance.now();
    document.body.appendChild(script);
  }

  // Browsers start sound only after a gesture; a touch counts when it ends, not when it starts.
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
  // Nothing of the page's own answers a long press or a second finger.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  // A closed or hidden tab keeps what the last save wrote.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) syncToStorage();
  });

  var size = Math.max(1, Math.round(window.innerWidth)) + 'x' + Math.max(1, Math.round(window.innerHeight));
  window.Module = {
    canvas: canvas,
    arguments: ['--content', '/content', '--data-dir', DATA, '--window', size].concat(argumentsFromAddress()),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      Module.addRunDependency('data-folder');
      FS.syncfs(true, function (err) {
        if (err) console.warn('page: the browser\'s storage could not be read: ' + err + '; the game starts afresh');
        Module.removeRunDependency('data-folder');
      });
    }],
    monitorRunDependencies: dependenciesLeft,
    onRuntimeInitialized: function () { window.peekfindStarted = performance.now(); },
    peekfindHost: {
      filesChanged: syncToStorage,
      languageChosen: chooseLanguage,
      // Counted from the start of the page's loading.
      firstFrame: function () { console.log('page: first frame at ' + Math.round(performance.now()) + ' ms'); },
    },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('page: no offline play: ' + e);
    });
  }
})();
