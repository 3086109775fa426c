// The web build played by touch in Debian's chromium, headless, at a phone's 360 x 640 portrait
// viewport: answer the privacy form, press PLAY, drag to steer, and read the trace the page
// prints to the console (?args=--trace%20-) to see that the player moved and its ball grew.
// Then the page is reloaded on the same browser profile: the answer was kept in IndexedDB, so
// the game goes straight to the home screen.
//
// Usage: node tests/web/browser-test.js SITE_DIR [--screenshots DIR]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launchChromium } = require('./web-harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const shotsAt = process.argv.indexOf('--screenshots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
const W = 360, H = 640;
// Where the buttons are at 360 x 640 (the layout scales with the screen; see docs/web.md).
const ALLOW = { x: 180, y: 380 };
const PLAY = { x: 180, y: 520 };
const NO_THANKS = { x: 180, y: 415 };  // on the race's offer popup
const PLAYER = 0;  // the player's lane; the bots have the others

const sleep = ms => new Promise(r => setTimeout(r, ms));
function fail(why) { throw new Error(why); }

// The console as trace records, and a way to wait for one.
class Console {
  constructor(page) {
    this.records = [];
    this.waiters = [];
    page.on('console', m => {
      const text = m.text();
      if (!text.startsWith('{"ev":')) return;
      let record;
      try { record = JSON.parse(text); } catch (e) { fail('a trace line in the console is not JSON: ' + text); }
      this.records.push(record);
      this.waiters = this.waiters.filter(w => !w.test(record) || (w.resolve(record), false));
    });
  }
  wait(what, test, seconds) {
    const found = this.records.find(test);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${what} in the trace after ${seconds} s`)), seconds * 1000);
      this.waiters.push({ test, resolve: r => { clearTimeout(timer); resolve(r); } });
    });
  }
  clear() { this.records = []; }
}

function snapshotOf(record) {
  return record.ev === 'snapshot' && record.racers.find(r => r.id === PLAYER);
}

async function main() {
  if (!fs.existsSync(path.join(site, 'kelvora.wasm'))) fail(`${site} has no kelvora.wasm; run make web`);
  const { server, url } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvora-browser-'));
  const browser = await launchChromium(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: W, height: H, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    const trace = new Console(page);
    const cdp = await page.target().createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const tap = async p => { await touch('touchStart', [p]); await sleep(80); await touch('touchEnd', []); };
    const shot = async name => { if (shots) await page.screenshot({ path: path.join(shots, name + '.png') }); };
    const game = url + 'index.html?args=' + encodeURIComponent('--seed 7 --trace - --trace-every 20');

    // First start: the privacy form holds the loading screen until it is answered.
    await page.goto(game, { waitUntil: 'load' });
    await trace.wait('first frames', r => r.ev === 'snapshot' && r.f >= 60, 60);
    if (trace.records.some(r => r.ev === 'ad')) fail('ads were requested before the privacy form was answered');
    await sleep(1500);  // the form slides in
    await shot('privacy');
    await tap(ALLOW);
    await trace.wait('ad request after the answer', r => r.ev === 'ad' && r.action === 'load', 20);
    await trace.wait('home screen', r => r.ev === 'panel' && r.name === 'panelHome' && r.shown, 60);
    await sleep(1500);
    await shot('home');

    // The race: PLAY, then a finger held on the screen and dragged, as a person steers.
    await tap(PLAY);
    const race = await trace.wait('race start', r => r.ev === 'race_start', 30);
    // The race may open with a full-screen ad that stops game time; the finger goes down once it
    // is closed and game time runs, and stays for three seconds of game time, however fast the
    // machine draws.
    const fullScreen = ['rewarded', 'interstitial', 'app_open'];
    const adOpen = () => {
      let open = 0;
      for (const r of trace.records) {
        if (r.ev !== 'ad' || !fullScreen.includes(r.format)) continue;
        if (r.action === 'show') ++open;
        if (r.action === 'closed' && open > 0) --open;
      }
      return open > 0;
    };
    const running = await trace.wait('game time running after the race start, no ad showing',
                                     r => snapshotOf(r) && r.gt > race.gt + 1 && !adOpen(), 60);
    const before = running;
    const start = snapshotOf(before);
    const from = { x: 180, y: 470 };
    await touch('touchStart', [from]);
    const lastGt = () => trace.records[trace.records.length - 1].gt;
    const until = Date.now() + 60000;
    // An offer popup during the race (the speed boost) stops game time until it is answered:
    // when game time stands still, the finger lifts, answers NO THANKS and goes down again.
    let seenGt = lastGt(), seenAt = Date.now(), declined = 0;
    for (let i = 1; lastGt() < before.gt + 3 && Date.now() < until; ++i) {
      await touch('touchMove', [{ x: from.x + 20 * Math.sin(i / 10), y: from.y - Math.min(90, i * 3) }]);
      await sleep(50);
      if (lastGt() !== seenGt) { seenGt = lastGt(); seenAt = Date.now(); continue; }
      if (Date.now() - seenAt > 1500 && declined < 3) {
        ++declined;
        await touch('touchEnd', []);
        await sleep(300);
        await tap(NO_THANKS);
        await sleep(500);
        await touch('touchStart', [from]);
        i = 0;
        seenAt = Date.now();
      }
    }
    await shot('race');
    await touch('touchEnd', []);
    const lastF = trace.records[trace.records.length - 1].f;
    const after = snapshotOf(await trace.wait('player after the drag', r => snapshotOf(r) && r.f > lastF, 20));
    // The ball grows while it rolls and is spent on the bridge: its largest size under the finger.
    const during = trace.records.filter(r => snapshotOf(r) && r.f > before.f).map(r => snapshotOf(r).ball);
    const biggest = Math.max(...during);
    const moved = Math.hypot(after.pos[0] - start.pos[0], after.pos[2] - start.pos[2]);
    if (process.env.KELVORA_TEST_VERBOSE) for (const r of trace.records) console.log(JSON.stringify(snapshotOf(r) ? {f: r.f, gt: r.gt, p: snapshotOf(r)} : r).slice(0, 160));
    console.log(`browser test: player moved ${moved.toFixed(2)} m, ball ${start.ball} -> up to ${biggest}`);
    if (moved < 1) fail(`the player moved only ${moved.toFixed(2)} m under the finger`);
    if (!(biggest > start.ball)) fail(`the ball did not grow (${start.ball}, at most ${biggest})`);

    // The same profile again: the answer is in IndexedDB, so no form; the home screen comes
    // without a touch.
    await sleep(1000);  // the last store writes reach IndexedDB
    trace.clear();
    await page.goto(game, { waitUntil: 'load' });
    try {
      await trace.wait('home screen after reload, without a touch', r => r.ev === 'panel' && r.name === 'panelHome' &&
                       r.shown, 60);
    } finally {
      await shot('reload');
    }
    if (errors.length) fail('the page threw: ' + errors.join('; '));
    console.log('browser test: passed');
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch(e => { console.error('browser test: ' + e.message); process.exit(1); });
