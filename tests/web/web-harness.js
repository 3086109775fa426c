// What every browser test of the web build starts with: the built site served on 127.0.0.1 at a
// free port, and Debian's chromium, headless, drawing WebGL 2 on SwiftShader.
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

// Serves SITE with the project's own static server; resolves to { server, url } once it listens.
function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../scripts/web/serve.py'), '--port', '0', site],
                         { env: { ...process.env, KELVORA_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', d => {
      const m = /http:\/\/([\d.]+):(\d+)\//.exec(String(d));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[2]}/` });
    });
    server.on('exit', code => reject(new Error('the web server stopped with status ' + code)));
  });
}

// Starts chromium on the browser profile in PROFILE_DIR (kept between launches of one test).
function launchChromium(profileDir) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', args, userDataDir: profileDir });
}

module.exports = { serve, launchChromium };
