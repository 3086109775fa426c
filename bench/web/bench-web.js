// The web build measured in headless chromium (docs/performance.md): bytes fetched before the
// home screen, the time from navigation to the first frame and to the home screen, and the race
// frame (time between animation frames while the pilot races) at the given viewport.
//
// Usage: node bench/web/bench-web.js SITE_DIR [WIDTHxHEIGHT ...]   (default 360x640 540x960)
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const site = path.resolve(process.argv[2] || 'build-web/site');
const sizes = process.argv.slice(3).length ? process.argv.slice(3) : ['360x640', '540x960'];
const sleep = ms => new Promise(r => setTimeout(r, ms));

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../../scripts/web/serve.py'), '--port', '0', site],
                         { env: { ...process.env, KELVORA_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', d => { const m = /:(\d+)\//.exec(String(d)); if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` }); });
    server.on('exit', code => reject(new Error('server stopped ' + code)));
  });
}
const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

async function run(url, width, height) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvora-bench-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', args, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const fetched = new Map();
  page.on('requestfinished', r => { const u = new URL(r.url()); if (!fetched.has(u.pathname)) fetched.set(u.pathname, Date.now()); });
  let firstFrame = 0, home = 0, raceStart = 0, raceEnd = 0;
  page.on('console', m => {
    const t = m.text();
    if (!t.startsWith('{"ev":')) return;
    if (!firstFrame) firstFrame = Date.now();
    if (!home && t.includes('"name":"panelHome","shown":true')) home = Date.now();
    if (!raceStart && t.includes('"ev":"race_start"')) raceStart = Date.now();
    if (raceStart && !raceEnd && t.includes('"ev":"end"')) raceEnd = Date.now();
  });
  // The pilot answers the form and plays, as a person's hand would; the consent form's wait is
  // part of a first start, so the times are taken with the pilot's prompt answers.
  const t0 = Date.now();
  await page.goto(url + 'index.html?args=' + encodeURIComponent('--autoplay --seed 7 --trace -'), { waitUntil: 'load' });
  while (!raceStart && Date.now() - t0 < 120000) await sleep(100);
  // Animation-frame intervals from inside the page over 10 s of the race.
  const intervals = await page.evaluate(() => new Promise(resolve => {
    const out = []; let last = 0; const end = performance.now() + 10000;
    function tick(t) { if (last) out.push(t - last); last = t; if (t < end) requestAnimationFrame(tick); else resolve(out); }
    requestAnimationFrame(tick);
  }));
  let raw = 0, gz = 0;
  const beforeHome = [...fetched].filter(([, at]) => at <= home).map(([p]) => p);
  for (const p of beforeHome) {
    const file = path.join(site, p === '/' ? 'index.html' : decodeURIComponent(p));
    if (!fs.existsSync(file)) continue;
    const data = fs.readFileSync(file);
    raw += data.length; gz += zlib.gzipSync(data, { level: 9 }).length;
  }
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  return { width, height, files: beforeHome, raw, gz, firstFrame: firstFrame - t0, home: home - t0,
           p50: pct(intervals, 0.5), p99: pct(intervals, 0.99), frames: intervals.length };
}

(async () => {
  const { server, url } = await serve();
  try {
    for (const size of sizes) {
      const [w, h] = size.split('x').map(Number);
      const r = await run(url, w, h);
      console.log(JSON.stringify(r));
    }
  } finally { server.kill(); }
})().catch(e => { console.error(e); process.exit(1); });
