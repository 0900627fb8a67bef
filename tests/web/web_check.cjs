// The browser build in headless Chromium, served on 127.0.0.1 from this process: the first frame, the keys
// from the splash into a quick game, a match seen on a screenshot, the stored player name after a reload,
// the frame time of a match, and on an 844x390 touch screen the touch controls with the gas pedal moving
// the player's car. Screenshots of the menu and a match at both sizes go to the output folder.
//
// Usage: node web_check.cjs <site folder> <output folder>
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || '');
const out = path.resolve(process.argv[3] || '.');
const NAME = 'WEBTEST';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

// Only the site's own files, by plain name: nothing outside the folder is ever read.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(req.url.split('?')[0]).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (name.includes('..') || path.dirname(file) !== site || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A loaded machine can make Chromium miss a capture ("Unable to capture screenshot"): a few more tries.
async function shot(page, options = {}) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await page.screenshot(options);
    } catch (e) {
      if (attempt >= 3 || !/capture screenshot/.test(String(e.message))) throw e;
      await page.waitForTimeout(500);
    }
  }
}

async function probe(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._pf_web_probe())));
}

async function wait_for(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const state = await probe(page);
    if (test(state)) return state;
    await page.waitForTimeout(100);
  }
  throw new Error('timed out waiting for ' + what + ' (now ' + JSON.stringify(await probe(page)) + ')');
}

function on_screen(page, name, seconds = 10) {
  return wait_for(page, 'screen ' + name, s => s.screen === name, seconds);
}

async function press(page, key, screen) {
  await page.keyboard.press(key);
  if (screen) return on_screen(page, screen);
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.plofrandError || window.plofrandFrames >= 1, null, { timeout: 90000 });
  const error = await page.evaluate(() => window.plofrandError);
  if (error) throw new Error('the page says: ' + error);
}

// Share of the screenshot's pixels that pass a colour test, counted by the page's own 2D canvas.
async function pixel_share(page, png, test) {
  return page.evaluate(async ([b64, test_src]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const f = new Function('r', 'g', 'b', 'return ' + test_src);
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (f(d[i], d[i + 1], d[i + 2])) n++;
    return n / (d.length / 4);
  }, [png.toString('base64'), test]);
}

// From the splash to a running quick game with the keyboard; the name is typed when asked.
async function into_match(page, typed_name, before_name = async () => {}) {
  await on_screen(page, 'splash', 30);
  await page.waitForTimeout(600);
  await press(page, 'Space', 'name_entry');
  await before_name();
  if (typed_name) {
    await page.keyboard.type(typed_name, { delay: 60 });
    await press(page, 'Enter', 'main_menu');
  } else {
    await press(page, 'Escape', 'main_menu');
  }
  await page.waitForTimeout(800);
  const menu = await shot(page);
  const size = page.viewportSize();
  const corner = await shot(page, { clip: { x: 0, y: 0, width: Math.round(size.width * 0.33),
                                                 height: Math.round(size.height * 0.16) } });
  const cyan = await pixel_share(page, corner, 'r < 110 && g > 190 && b > 210');
  check(cyan < 0.05, `main menu: the top-left corner is ${(cyan * 100).toFixed(0)}% cyan, no energy bar`);
  await press(page, 'Enter', 'tutorial');
  await press(page, 'Escape', 'mode_select');
  await press(page, 'Enter', 'car_select');
  await press(page, 'Enter', 'table_select');
  await press(page, 'Enter', 'arena');
  // The countdown, then the cars are free.
  await page.waitForTimeout(4500);
  return menu;
}

// A match as drawn: the wooden table top fills much of the view, and the energy bar's cyan cells fill
// much of the top-left corner, where a menu has at most the thin lines of the logo.
async function check_match_drawn(page, png, label) {
  const wood = await pixel_share(page, png, 'r > 170 && g > 90 && g < 175 && b < 120 && r - b > 80');
  check(wood > 0.15, `${label}: the table top covers ${(wood * 100).toFixed(0)}% of the view`);
  const size = page.viewportSize();
  const corner = await shot(page, { clip: { x: 0, y: 0, width: Math.round(size.width * 0.33),
                                                 height: Math.round(size.height * 0.16) } });
  const cyan = await pixel_share(page, corner, 'r < 110 && g > 190 && b > 210');
  check(cyan > 0.07, `${label}: the energy bar fills ${(cyan * 100).toFixed(0)}% of the top-left corner`);
}

async function frame_times(page, seconds) {
  return page.evaluate(async secs => {
    // Between frames: the whole frame as the page sees it. Inside one: the game's own work on the page's
    // thread (its update and the GL calls it issues), the rest being the browser's drawing.
    const work = [];
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    const post = Module.postMainLoop;
    Module.postMainLoop = () => { work.push(performance.now() - t0); post(); };
    const gaps = [];
    let last = performance.now();
    const end = last + secs * 1000;
    await new Promise(done => {
      function tick(now) {
        gaps.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick); else done();
      }
      requestAnimationFrame(tick);
    });
    Module.preMainLoop = undefined;
    Module.postMainLoop = post;
    gaps.sort((a, b) => a - b);
    const mean = v => v.reduce((a, b) => a + b, 0) / Math.max(1, v.length);
    return { frames: gaps.length, mean_ms: mean(gaps), median_ms: gaps[gaps.length >> 1],
             p95_ms: gaps[Math.floor(gaps.length * 0.95)], game_work_ms: mean(work) };
  }, seconds);
}

async function desktop(browser, url) {
  const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await ctx.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  page.on('console', m => { if (m.type() !== 'log') console.log('page ' + m.type() + ': ' + m.text()); });
  // At 4 MB/s the downloads take a few seconds: the bar must be seen part of the way.
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
  const bar = [];
  const sampling = (async () => {
    for (let i = 0; i < 300 && !(await page.evaluate(() => window.plofrandStarted).catch(() => false)); i++) {
      bar.push(await page.evaluate(() => parseFloat(document.getElementById('fill').style.width) || 0)
                         .catch(() => 0));
      await page.waitForTimeout(100);
    }
  })();
  await open(page, url);
  await sampling;
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  check(bar.some(w => w > 5 && w < 95), `the loading bar moves while the data loads (${bar.length} looks)`);
  check(true, '1280x720: first frame drawn');
  console.log('WebGL2 renderer: ' + await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none';
  }));
  const menu = await into_match(page, NAME);
  fs.writeFileSync(path.join(out, 'menu-1280x720.png'), menu);
  const match = await shot(page, { path: path.join(out, 'match-1280x720.png') });
  await check_match_drawn(page, match, '1280x720 match');
  const t = await frame_times(page, 6);
  console.log(`frame time of a match at 1280x720: mean ${t.mean_ms.toFixed(1)} ms, median ` +
              `${t.median_ms.toFixed(1)} ms, p95 ${t.p95_ms.toFixed(1)} ms over ${t.frames} frames; the game's own work ${t.game_work_ms.toFixed(1)} ms a frame`);
  fs.writeFileSync(path.join(out, 'frame_time.json'), JSON.stringify(t, null, 1) + '\n');

  // The saves of the name and the match reach IndexedDB a moment later; a reload must find them.
  await page.waitForTimeout(1500);
  await open(page, url);
  const stored = await page.evaluate(() => {
    try { return FS.readdir('/persist').filter(f => f.endsWith('.cfg'))
                 .map(f => FS.readFile('/persist/' + f, { encoding: 'utf8' })).join('\n'); }
    catch (e) { return ''; }
  });
  check(stored.includes('"' + NAME + '"'), 'after a reload the stored files still hold the player name ' + NAME);
  await on_screen(page, 'splash', 30);
  await page.waitForTimeout(600);
  await page.keyboard.press('Space');
  const next = await wait_for(page, 'the screen after the splash', s => s.screen !== 'splash', 10);
  check(next.screen === 'main_menu', `after a reload the splash leads to ${next.screen}, not the name entry`);
  await ctx.close();
}

async function touch(browser, url) {
  const ctx = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true,
                                         isMobile: true, deviceScaleFactor: 1 });
  const page = await ctx.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  const warnings = [];
  page.on('console', m => warnings.push(m.text()));
  await open(page, url);
  // The browser refuses every storage write from here on: skipping the name saves, and that save must
  // be told like a failed save on the desktop.
  const refuse = () => page.evaluate(() => {
    FS.syncfs = (populate, done) => setTimeout(() => done(new Error('QuotaExceededError')), 0);
  });
  const menu = await into_match(page, null, refuse);
  fs.writeFileSync(path.join(out, 'menu-844x390.png'), menu);
  check(warnings.some(w => /progress\.cfg not saved: the browser's storage did not take it/.test(w)),
        'a refused storage write is told as a failed save');
  const state = await probe(page);
  check(Array.isArray(state.gas), '844x390 touch: the touch controls are on in the match');
  if (!state.gas || !state.player) return ctx.close();
  const match_shot = await shot(page, { path: path.join(out, 'match-844x390.png') });
  await check_match_drawn(page, match_shot, '844x390 match');
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const [x, y] = [state.gas[0] / ratio, state.gas[1] / ratio];
  const pedal = await pixel_share(page, await shot(page, { clip: { x: x - 20, y: y - 20, width: 40, height: 40 } }),
                                  'r > 200 && g > 150 && b < 90');
  check(pedal > 0.3, `844x390 touch: the yellow gas pedal is drawn at (${x.toFixed(0)}, ${y.toFixed(0)})`);
  const cdp = await ctx.newCDPSession(page);
  const before = state.player;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await page.waitForTimeout(1500);
  const during = (await probe(page)).player || before;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const moved = Math.hypot(during[0] - before[0], during[2] - before[2]);
  check(moved > 0.5, `844x390 touch: holding the gas pedal moved the player's car ${moved.toFixed(2)} m`);
  await ctx.close();
}

// A browser without WebGL2 gets a plain message and never loads the program.
async function no_webgl2(launch, url) {
  const browser = await launch(['--disable-3d-apis']);
  const page = await browser.newPage({ viewport: { width: 844, height: 390 } });
  const asked = [];
  page.on('request', r => asked.push(r.url()));
  await page.goto(url);
  const text = await page.waitForFunction(() => window.plofrandError, null, { timeout: 15000 })
                         .then(h => h.jsonValue());
  await shot(page, { path: path.join(out, 'no-webgl2-844x390.png') });
  check(/needs WebGL2/.test(text), 'without WebGL2 the page says: ' + text.split('.')[0]);
  check(!asked.some(u => /plofrand\.(js|wasm|data)$/.test(u)), 'without WebGL2 nothing of the game is loaded');
  await browser.close();
}

(async () => {
  if (!fs.existsSync(path.join(site, 'plofrand.wasm'))) {
    console.error('no browser build in ' + site);
    process.exit(2);
  }
  fs.mkdirSync(out, { recursive: true });
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Mesa's llvmpipe through ANGLE's EGL back end, the software GL the desktop figures come from;
  // WEB_CHECK_ANGLE=swiftshader takes Chromium's own.
  const angle = process.env.WEB_CHECK_ANGLE || 'gl-egl';
  const args = ['--use-gl=angle', '--use-angle=' + angle, '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const launch = extra => chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                            args: args.concat(extra) });
  const browser = await launch([]);
  try {
    await desktop(browser, url);
    await touch(browser, url);
    await no_webgl2(launch, url);
  } catch (e) {
    check(false, String(e.message || e));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `${failures} check(s) failed` : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})();
