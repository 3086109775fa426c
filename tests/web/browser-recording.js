// A run in the browser taken out and replayed natively: Debian's chromium, headless, plays a level
// by the autoplay pilot with `--record - --trace -`; when the run ends the page offers the
// recording for download. The recording is taken from that link and replayed by the native game
// in a window, whose trace must be the browser's, byte for byte.
//
// Usage: node tests/web/browser-recording.js SITE_DIR NATIVE_KELVORA [--screenshots DIR]
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launchChromium } = require('./web-harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const native = path.resolve(process.argv[3] || 'build/app/kelvora');
const shotsAt = process.argv.indexOf('--screenshots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
function fail(why) { throw new Error(why); }

async function main() {
  if (!fs.existsSync(path.join(site, 'kelvora.wasm'))) fail(`${site} has no kelvora.wasm; run make web`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvora-recording-'));
  const { server, url } = await serve(site);
  const browser = await launchChromium(path.join(work, 'profile'));
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    const trace = [];
    let offered;
    const offer = new Promise(resolve => { offered = resolve; });
    page.on('console', m => {
      const text = m.text();
      if (text.startsWith('{"ev":')) trace.push(text);
      if (text.startsWith('kelvora: the recording')) offered();
    });
    const game = url + 'index.html?args=' +
                 encodeURIComponent('--autoplay --levels 1 --seed 5 --trace-every 30 --record - --trace -');
    await page.goto(game, { waitUntil: 'load' });
    let timer;
    await Promise.race([offer, new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('no recording offered within 300 s')), 300000);
    })]);
    clearTimeout(timer);
    if (shots) await page.screenshot({ path: path.join(shots, 'recording-offered.png') });
    const link = await page.$eval('#recording', a => ({ shown: !a.hidden && a.offsetWidth > 0, href: a.href,
                                                       file: a.download }));
    if (!link.shown || !link.href.startsWith('blob:')) fail('the page does not offer the recording: ' + JSON.stringify(link));
    const recording = await page.evaluate(async href => (await fetch(href)).text(), link.href);
    if (errors.length) fail('the page threw: ' + errors.join('; '));
    if (!/"kelvora_input":1/.test(recording.split('\n')[0])) fail('the offered file does not start with a recording header');
    if (!/\{"f":\d+,"end":true\}\n$/.test(recording)) fail('the offered recording does not end with its end line');
    if (!trace.some(r => r.startsWith('{"ev":"end"'))) fail('the browser run decided no level');
    fs.writeFileSync(path.join(work, link.file), recording);
    const browserTrace = trace.join('\n') + '\n';
    fs.writeFileSync(path.join(work, 'browser.jsonl'), browserTrace);

    // The native game replays the downloaded file in a window, as it was made (make test runs
    // under a virtual display).
    const replayed = path.join(work, 'native.jsonl');
    const run = spawnSync(native, ['--trace-every', '30', '--replay', path.join(work, link.file),
                                   '--data-dir', path.join(work, 'data'), '--trace', replayed],
                          { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' });
    if (run.status !== 0) fail('the native replay failed: ' + run.stderr);
    const nativeTrace = fs.readFileSync(replayed, 'utf8');
    if (nativeTrace !== browserTrace) {
      const a = browserTrace.split('\n'), b = nativeTrace.split('\n');
      let i = 0;
      while (i < a.length && a[i] === b[i]) ++i;
      fail(`the native replay's trace parts from the browser's at line ${i + 1}:\n  browser ${a[i]}\n  native  ${b[i]}`);
    }
    console.log(`browser recording: ${recording.split('\n').length - 1} lines, replayed natively with the ` +
                `browser's trace (${browserTrace.split('\n').length - 1} records)`);
    fs.rmSync(work, { recursive: true, force: true });
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch(e => { console.error('browser recording: ' + e.message); process.exit(1); });
