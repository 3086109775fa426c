// Under Node.js the game sees the host's environment (HOME, XDG_DATA_HOME, KELVORA_ASSETS,
// SDL_AUDIODRIVER), as the desktop executable does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
// SDL asks the browser's navigator for the preferred languages; Node.js 20 has none. An empty
// one makes the game read the language from the environment (LANG), as on the desktop.
if (typeof navigator === 'undefined') globalThis.navigator = { languages: [] };
