// The page's side of the game in a browser: the canvas, the start, the data folder kept in
// IndexedDB, the voices of each language (and the word dictionary of Chinese and Japanese) fetched
// when it is chosen, sound once a child has touched the screen, and the service worker that lets
// the game start without a network.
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

  // Packages fetched once the game runs: another language's voices (English comes with the game),
  // and for Chinese and Japanese ICU's word dictionary of them, which the game is told of when it
  // is in place. A package's loader holds a dependency of the runtime per file and one named after
  // its data file, let go once every file is in.
  var packages = { 'voices-English': { state: 'loaded' } };
  function watchPackages() {
    var remove = Module.removeRunDependency;
    Module.removeRunDependency = function (id) {
      var file = /^datafile_.*?([^\/]+)\.data$/.exec(id);
      var p = file && packages[file[1]];
      var arrived = p && p.state === 'loading';
      if (arrived) p.state = 'loaded';
      remove(id);
      if (!arrived) return;
      console.log('page: ' + p.what + ' ready in ' + Math.round(performance.now() - p.started) + ' ms');
      if (p.arrived) p.arrived();
    };
  }
  function stillLoading() {
    return Object.keys(packages).some(function (f) { return packages[f].state === 'loading'; });
  }
  function dependenciesLeft(left) {
    if (left === 0 && !stillLoading()) wait.classList.remove('shown');
  }
  function fetchPackage(file, what, arrived) {
    if (packages[file]) return;
    packages[file] = { state: 'loading', what: what, arrived: arrived, started: performance.now() };
    wait.classList.add('shown');
    var script = document.createElement('script');
    script.src = file + '.js';
    script.onerror = function () {
      delete packages[file];  // asked again at the next choice
      if (!stillLoading()) wait.classList.remove('shown');
      console.warn('page: the ' + what + ' could not be fetched');
    };
    document.body.appendChild(script);
  }
  function chooseLanguage(name, wordDictionary) {
    fetchPackage('voices-' + name, 'voices of ' + name);
    if (wordDictionary) {
      fetchPackage('words-cj', 'word dictionary', function () { Module._peekfind_word_dictionary_arrived(); });
    }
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
      watchPackages();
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
