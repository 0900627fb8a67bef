// The controller page in headless Chromium against the running phone service (tools/remote_serve), both
// inside the test's own network namespace: node remote_page_test.mjs <remote_serve binary>
// Exit 77 when no Chromium is installed.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

const serveBin = process.argv[2];
const browserPath = process.env.PF_CHROMIUM || "/usr/bin/chromium";
if (!existsSync(browserPath)) process.exit(77);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// The game: its JSON lines are kept, the newest of each kind at hand.
const game = spawn(serveBin, ["<b>JAN</b>"], { stdio: ["pipe", "pipe", "inherit"] });
const state = { pads: null, controllers: [], url: null, screen: null, lastJoy: -1 };
createInterface({ input: game.stdout }).on("line", (line) => {
  let m;
  try { m = JSON.parse(line); } catch { return; }
  if (m.url) { state.url = m.url; state.screen = m.screen; }
  if (m.pads) { state.pads = m.pads; state.lastJoy = m.last_joy_device; }
  if (m.controllers) state.controllers = m.controllers;
});
const command = (c) => game.stdin.write(c + "\n");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(fn, ms = 4000) {
  const end = Date.now() + ms;
  while (Date.now() < end) { if (fn()) return true; await sleep(20); }
  return fn();
}
const pad = (d = 100) => (state.pads && state.pads[String(d)]) || { rt: 0, lt: 0, x: 0, held: [] };

await until(() => state.url, 5000);
const url = state.url.replace("127.0.0.1", "10.77.0.1");
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const landscape = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true };

// Every connection attempt of a page, with its time, so "no retry" and the retry delay can be seen.
function countSockets() {
  const Real = window.WebSocket;
  window.__opens = [];
  window.WebSocket = function (url, protocols) {
    window.__opens.push(Date.now());
    return protocols === undefined ? new Real(url) : new Real(url, protocols);
  };
}
const opens = (page) => page.evaluate(() => window.__opens.slice());

async function openPage(locale = "nl-NL", options = landscape) {
  const context = await browser.newContext({ ...options, locale });
  await context.addInitScript(countSockets);
  const page = await context.newPage();
  await page.goto(url);
  return { context, page };
}
async function connect(page, name) {
  await page.fill("#nm", name);
  await page.click("#go");
  await page.waitForFunction(() => document.getElementById("st_t").textContent === "Verbonden", null, { timeout: 4000 });
  await page.waitForFunction(() => document.getElementById("badge").textContent !== "P?", null, { timeout: 4000 });
}
// Pointer events with their own finger numbers, as two thumbs make them.
async function finger(page, selector, type, id, dx = 0.5) {
  await page.evaluate(({ selector, type, id, dx }) => {
    const el = document.querySelector(selector);
    const r = el.getBoundingClientRect();
    el.dispatchEvent(new PointerEvent(type, { pointerId: id, bubbles: true, cancelable: true, pointerType: "touch",
      clientX: r.left + r.width * dx, clientY: r.top + r.height / 2 }));
  }, { selector, type, id, dx });
}

try {
  const { page } = await openPage();
  await connect(page, " jan ");
  check(await page.textContent("#badge") === "P1", "badge P1 after the welcome");
  check(await page.textContent("#line") === "JAN  · <b>JAN</b>'S SCHERM", "name line with the screen name as text, markup shown literally");
  check(await until(() => state.controllers.some((c) => c.name === "JAN" && c.kind === "web")), "phone listed as JAN (web)");

  command("drive");
  await page.waitForSelector("#drive.on", { timeout: 2000 });
  check(true, "mode drive shows the driving panel");
  await finger(page, "#g", "pointerdown", 1);
  check(await until(() => pad().rt === 1), "gas: right trigger 1.0 on device 100");
  check(await until(() => state.lastJoy === 100), "last_joy_device follows the phone");
  await finger(page, "#g", "pointerdown", 2);
  await finger(page, "#g", "pointerup", 1);
  await sleep(200);
  check(pad().rt === 1, "two fingers on gas: one lifted, still held");
  await finger(page, "#g", "pointerup", 2);
  check(await until(() => pad().rt === 0), "second lift releases gas");

  await finger(page, "#steer", "pointerdown", 5, 0.98);
  check(await until(() => pad().x > 0.99), "steering finger at the right end steers 1");
  await finger(page, "#steer", "pointermove", 5, 0.5);
  check(await until(() => Math.abs(pad().x) < 0.02), "steering back to the middle");
  await finger(page, "#steer", "pointermove", 5, 0.02);
  check(await until(() => pad().x < -0.99), "left end steers -1");
  await finger(page, "#steer", "pointerup", 5);
  check(await until(() => pad().x === 0), "lift sends 0 at once");

  await finger(page, "#g", "pointerdown", 3);
  await until(() => pad().rt === 1);
  await page.click("#swap");
  check(await until(() => pad().rt === 0), "swap while gas is held releases it");
  check(await page.isVisible("#menu.on"), "swap shows the menu panel");
  await finger(page, "#g", "pointerup", 3);

  await finger(page, "#a", "pointerdown", 4);
  check(await until(() => pad().held.includes(0)), "A held on device 100");
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  check(await until(() => !pad().held.includes(0)), "hidden page releases everything");
  command("menu");

  // The same id in a second tab takes the slot; the first is told why and stays away.
  const attemptsBefore = (await opens(page)).length;
  const second = await page.context().newPage();
  await second.goto(url);
  await connect(second, "jan");
  await sleep(1600);
  check(await page.textContent("#st_t") === "Geen verbinding", "replaced tab shows no connection");
  check(state.controllers.length === 1, "replaced tab does not come back");
  check((await opens(page)).length === attemptsBefore, "replaced tab makes no new connection in 1.6 s");

  const en = await openPage("en-GB");
  check(await en.page.textContent('[data-b="rev"] [data-t]') === "REVERSE" && await en.page.textContent("#go") === "CONNECT",
        "en-GB shows English texts");
  check(await en.page.textContent('[data-b="turbo"] span:last-child') === "TURBO", "TURBO stays TURBO");
  const be = await openPage("nl-BE");
  check(await be.page.textContent("#go") === "VERBINDEN", "nl-BE shows Dutch texts");
  const upright = await openPage("nl-NL", { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  check(await upright.page.isVisible("#turn"), "portrait notice when upright");

  const emoji = await openPage();
  await emoji.page.fill("#nm", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀");
  await emoji.page.click("#go");
  await emoji.page.waitForFunction(() => document.getElementById("st_t").textContent === "Verbonden", null, { timeout: 4000 });
  const typed = await emoji.page.inputValue("#nm");
  check(Array.from(typed).length === 12, "emoji name cut to 12 code points");
  check(await until(() => state.controllers.some((c) => Array.from(c.name).length === 12 && c.name.startsWith("😀"))),
        "the screen holds the 12-character emoji name");

  // A reload keeps the controller id and with it the slot.
  const slotBefore = await emoji.page.textContent("#badge");
  await emoji.page.reload();
  await connect(emoji.page, "zoe");
  check(await emoji.page.textContent("#badge") === slotBefore, "reload keeps the slot " + slotBefore);

  // Fill every slot; the ninth page is told it is full and does not try again.
  const crowd = [];
  while (state.controllers.length < 8 && crowd.length < 8) {
    const p = await openPage();
    await connect(p.page, "p" + crowd.length);
    crowd.push(p);
    await until(() => state.controllers.length >= 2 + crowd.length || state.controllers.length === 8, 2000);
  }
  const ninth = await openPage();
  await ninth.page.fill("#nm", "negen");
  await ninth.page.click("#go");
  await ninth.page.waitForFunction(() => document.getElementById("st_t").textContent === "Vol: max 8 controllers", null, { timeout: 4000 });
  await sleep(1500);
  check(await ninth.page.textContent("#st_t") === "Vol: max 8 controllers", "ninth page: full");
  check((await opens(ninth.page)).length === 1, "ninth page: one connection in 1.5 s, no retry");
  for (const p of crowd) await p.context.close();
  await until(() => state.controllers.length <= 2, 3000);

  const stoppedAt = await emoji.page.evaluate(() => Date.now());
  command("stop");
  await sleep(300);
  check(await emoji.page.textContent("#st_t") !== "Verbonden", "stopped service: page without connection");
  await sleep(3000);
  const retries = (await opens(emoji.page)).filter((t) => t > stoppedAt);
  const gaps = retries.slice(1).map((t, i) => t - retries[i]);
  check(retries.length >= 3 && retries[0] - stoppedAt < 1600 && gaps.every((g) => g >= 950 && g < 1600),
        "stopped service: the page retries about every 1000 ms, gaps " + JSON.stringify(gaps) + " ms");
  command("start");
  check(await until(() => state.controllers.length >= 2, 4000), "after start the pages come back by themselves");
  const slots = state.controllers.map((c) => c.slot).sort();
  check(JSON.stringify(slots) === "[0,1]", "the stop forgot the reservations: the lowest free slots " + JSON.stringify(slots));
} catch (e) {
  console.log("FAIL " + (e && e.stack || e));
  failures++;
} finally {
  await browser.close();
  command("quit");
}
console.log(failures ? `${failures} failed` : "all passed");
process.exit(failures ? 1 : 0);
