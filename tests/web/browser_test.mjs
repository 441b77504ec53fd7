// The web build played the way a phone player plays it, in a real browser: Debian's chromium,
// headless on its software rasteriser, a phone's screen (390x844 CSS pixels at 3 device pixels
// each, touch). It loads the page from a server of its own, sees the main menu (the screenshot
// is kept), touches START, wins Level 1 with touch swipes aimed at the enemy (the outcome read
// from the analytics lines in the console), touches CLAIM, reloads the page and checks that the
// next round starts Level 2, with no error in the console on the way. It prints the first
// frame's time and the median frame of the round.
//
//   node browser_test.mjs            (from scripts/test; see the variables below)
//
// FB_WEB_DIST       the page's folder (default: build-web/dist of this checkout)
// FB_WEB_ARTEFACTS  where the screenshots and the frame record go (default: build-web/test-artefacts)
// CHROMIUM          the browser (default: chromium on PATH)
// FB_NODE_MODULES   the folder holding puppeteer-core (scripts/test installs it outside the checkout)
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const dist = path.resolve(process.env.FB_WEB_DIST || path.join(root, "build-web/dist"));
const artefacts = path.resolve(process.env.FB_WEB_ARTEFACTS || path.join(root, "build-web/test-artefacts"));
const require = createRequire(path.join(process.env.FB_NODE_MODULES || path.join(here, "node_modules"), "noop.js"));
const puppeteer = require("puppeteer-core");

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const ROUND_SECONDS = 150;  // Level 1 takes the aimed probe player about 13 s
const SWIPE_CSS = 60;       // a swipe's length in CSS pixels
// Swipes at the nearest enemy at a rhythm, free sword or not: the probe's "rhythm" player,
// who wins Level 1 every time.
const RHYTHM_MS = 700;
const MAX_ROUNDS = 4;

const started = Date.now();
function log(text) { console.log(`web test [${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`); }
function fail(text) { throw new Error(text); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim(); } catch {}
  }
  fail("no chromium on PATH (set CHROMIUM to the browser's path)");
}

// A static server for the page's folder on a free port of the loopback.
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
function serve(folder) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.resolve(folder, rel);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The pixels of a PNG (8-bit RGB or RGBA, as the browser writes them).
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) fail("unexpected PNG format");
      channels = { 2: 3, 6: 4 }[body[9]] || fail("unexpected PNG colour type");
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + x] = (src[x] + pred) & 255;
    }
  }
  return { width, height, channels, px };
}

// The number of distinct colours of a picture, counted on a sparse grid: a blank or
// single-colour screen has one or two.
function colourCount({ width, height, channels, px }) {
  const colours = new Set();
  for (let y = 0; y < height; y += 7)
    for (let x = 0; x < width; x += 7) {
      const i = (y * width + x) * channels;
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    }
  return colours.size;
}

// The share of near-black pixels (on a sparse grid) in the band from `top` to `bottom`
// (fractions of the height). The menu's middle is the lit arena; a 3D picture that never
// reaches the screen leaves it black under the buttons.
function darkShare({ width, height, channels, px }, top, bottom) {
  let dark = 0, all = 0;
  for (let y = Math.floor(height * top); y < height * bottom; y += 5)
    for (let x = 0; x < width; x += 5, ++all) {
      const i = (y * width + x) * channels;
      if (px[i] + px[i + 1] + px[i + 2] < 60) ++dark;
    }
  return dark / Math.max(all, 1);
}

// The swipe that sends the player's sword at `target`, as the game's probe players aim: the
// target in the player's own frame, its sideways offset across and its forward offset up.
function aimAt([p, q], target) {
  const d = [target[0] - p[0], target[1] - p[1], target[2] - p[2]];
  // The inverse rotation (the conjugate) applied to d: v + 2w(u x v) + 2u x (u x v), u = -q.xyz.
  const u = [-q[0], -q[1], -q[2]], w = q[3];
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const t = cross(u, d).map((x) => 2 * x), ut = cross(u, t);
  const local = [d[0] + w * t[0] + ut[0], d[1] + w * t[1] + ut[1], d[2] + w * t[2] + ut[2]];
  const len = Math.hypot(local[0], local[2]);
  return len > 1e-4 ? [local[0] / len, -local[2] / len] : [0, -1];
}

function nearest(from, targets) {
  const flat = (t) => Math.hypot(t[0] - from[0], t[2] - from[2]);
  return targets.reduce((best, t) => (flat(t) < flat(best) ? t : best));
}

// The level index of a level_start line: its "level" field skips 1 (index 0 is sent as 0,
// index n > 0 as n + 1).
function levelIndex(event) {
  const l = event.fields?.level;
  return l > 0 ? l - 1 : l;
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

async function main() {
  fs.mkdirSync(artefacts, { recursive: true });
  if (!fs.existsSync(path.join(dist, "index.html"))) fail(`${dist} has no page (build it with bash scripts/web --no-serve)`);
  const server = await serve(dist);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "frostblade-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
                "--autoplay-policy=user-gesture-required"];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
  const errors = [], events = [], windowLines = [];
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 Mobile Safari/537.36" });
    page.on("console", (m) => {
      const text = m.text();
      // The program logs through the console too: a shader that WebGL 2 refuses is an error.
      // So is a call WebGL rejects (chromium reports those as warnings, and the call draws nothing).
      if (m.type() === "error" || /renderer: a shader (does not compile|program does not link)/.test(text) ||
          /\bGL_INVALID_[A-Z_]+\b/.test(text)) errors.push(text);
      if (/\bwindow \d+x\d+ points, drawable\b/.test(text)) windowLines.push(text);
      if (text.startsWith("{")) {
        try { const j = JSON.parse(text); if (j.event) events.push(j); } catch {}
      }
    });
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()}`));

    const loadPage = async (what) => {
      const t0 = Date.now();
      await page.waitForFunction(() => window.Module && Module.fbFirstFrameMs && Module.fbFirstFrameMs() > 0,
                                 { timeout: 60000, polling: 100 });
      const firstFrame = await page.evaluate(() => Module.fbFirstFrameMs());
      log(`${what}: first frame ${firstFrame.toFixed(0)} ms after the page began loading (waited ${Date.now() - t0} ms)`);
      return firstFrame;
    };
    const uiRect = (name) => page.evaluate((n) => {
      const p = Module.ccall("fb_page_ui_rect", "number", ["string"], [n]);
      return p ? Array.from(Module.HEAPF32.subarray(p >> 2, (p >> 2) + 4)) : null;
    }, name);
    // [position, rotation] of each entity tagged `tag`: [x, y, z], [qx, qy, qz, qw].
    const poses = (tag) => page.evaluate((t) => {
      const p = Module.ccall("fb_page_tagged_poses", "number", ["string"], [t]) >> 2, h = Module.HEAPF32;
      const out = [];
      for (let i = 0; i < h[p]; ++i) {
        const o = p + 1 + 7 * i;
        out.push([[h[o], h[o + 1], h[o + 2]], [h[o + 3], h[o + 4], h[o + 5], h[o + 6]]]);
      }
      return out;
    }, tag);
    const waitFor = async (what, test, seconds) => {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
        const v = await test();
        if (v) return v;
      }
      fail(`timed out after ${seconds} s waiting for ${what}`);
    };
    const tapButton = async (name) => {
      const r = await waitFor(`the ${name} on screen`, () => uiRect(name), 30);
      await sleep(300);  // let a button that scales in settle
      const [x, y, w, h] = (await uiRect(name)) || r;
      await page.touchscreen.tap(x + w / 2, y + h / 2);
      log(`touched ${name} at (${(x + w / 2).toFixed(0)}, ${(y + h / 2).toFixed(0)})`);
    };
    // A swipe from the screen's middle along `dir` (y up), each step in a frame of its own as a
    // finger moves: down, a move half way, the end, the release.
    const afterFrames = async (n) => {
      const target = (await page.evaluate(() => Module.fbFramesDone())) + n;
      while ((await page.evaluate(() => Module.fbFramesDone())) < target) await sleep(8);
    };
    const swipe = async (dir) => {
      const cx = PHONE.width / 2, cy = PHONE.height / 2;
      await page.touchscreen.touchStart(cx, cy);
      for (const f of [0.5, 1]) {
        await afterFrames(1);
        await page.touchscreen.touchMove(cx + SWIPE_CSS * f * dir[0], cy - SWIPE_CSS * f * dir[1]);
      }
      await afterFrames(1);
      await page.touchscreen.touchEnd();
    };
    const eventNamed = (name, from) => events.slice(from).find((e) => e.event === name);

    // The main menu, fresh storage.
    await page.goto(url + "?seed=5");
    const firstFrame = await loadPage("first load");
    await waitFor("the main menu", () => uiRect("StartButton"), 30);
    await sleep(500);
    const menuShot = path.join(artefacts, "main_menu.png");
    const shot = await page.screenshot({ path: menuShot });
    const menuPicture = decodePng(Buffer.from(shot));
    const colours = colourCount(menuPicture), dark = darkShare(menuPicture, 0.3, 0.7);
    log(`main menu seen (${menuShot}, ${colours} colours on a sparse grid, ` +
        `${(100 * dark).toFixed(0)} % of its middle near black)`);
    if (colours < 20) fail(`the main menu's screenshot is blank (${colours} colours)`);
    if (dark > 0.5) fail(`the main menu shows no arena: ${(100 * dark).toFixed(0)} % of its middle is near black`);

    // Sound must run once the player has touched the screen (phones keep it closed until then;
    // headless chromium may open it earlier, so only the state after the touch is checked).
    const soundState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
    const soundBefore = await soundState();
    if (soundBefore === "none") fail("the page opened no sound");

    // Level 1, won with touch swipes aimed from the player at the nearest enemy. The probe's
    // player wins it every time at the game's 120 frames a second; the page runs at a tenth of
    // that on a software rasteriser, so a lost round is played again, up to MAX_ROUNDS.
    let start1 = null, outcome = null, frames = [], swipes = 0, round = 0;
    while (!(outcome && outcome.event === "level_complete")) {
      if (++round > MAX_ROUNDS) fail(`Level 1 was lost ${MAX_ROUNDS} times: ${JSON.stringify(outcome)}`);
      if (outcome) {
        log(`round ${round - 1} lost after ${swipes} swipes: ${JSON.stringify(outcome.fields)}; again`);
        // A lost round's panel has CLAIM, or CONTINUE when its total is below zero.
        await tapButton(await waitFor("the result panel's button", async () =>
          ((await uiRect("ClaimButton")) && "ClaimButton") || ((await uiRect("AcceptButton")) && "AcceptButton"), 30));
        await waitFor("the main menu after a lost round", () => uiRect("StartButton"), 30);
      }
      const before = events.length;
      await tapButton("StartButton");
      if (round === 1) {
        await waitFor("sound after the first touch", async () => (await soundState()) === "running", 5);
        log(`sound: ${soundBefore} before the first touch, running after it`);
      }
      // The round becomes active (level_start) with the first swipe.
      await waitFor("the round's screen", async () => !(await uiRect("StartButton")), 20);
      await page.evaluate(() => { Module.fbTakeFrames(); Module.fbRecordFrames = true; });
      swipes = 0;
      outcome = null;
      const end = Date.now() + ROUND_SECONDS * 1000;
      while (!outcome && Date.now() < end) {
        const swipeAt = Date.now();
        const [player] = await poses("Player");
        const enemies = await poses("EnemyRagdoll");
        if (player && enemies.length) {
          await swipe(aimAt(player, nearest(player[0], enemies.map((e) => e[0]))));
          ++swipes;
        }
        for (; Date.now() - swipeAt < RHYTHM_MS && !outcome; await sleep(50))
          outcome = eventNamed("level_complete", before) || eventNamed("fail", before);
        outcome = eventNamed("level_complete", before) || eventNamed("fail", before);
      }
      frames = await page.evaluate(() => { Module.fbRecordFrames = false; return Module.fbTakeFrames(); });
      if (!outcome) fail(`Level 1 did not end within ${ROUND_SECONDS} s (${swipes} swipes)`);
      start1 = eventNamed("level_start", before) || eventNamed("restart", before) || fail("the round sent no level_start line");
      if (levelIndex(start1) !== 0) fail(`the first round was not Level 1: ${JSON.stringify(start1)}`);
    }
    log(`Level 1 won in round ${round} with ${swipes} touch swipes: ${JSON.stringify(outcome.fields)}`);
    const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
    const work = frames.map((f) => f[1]);
    fs.writeFileSync(path.join(artefacts, "round_frames.json"), JSON.stringify({ intervals, work }));
    log(`round frames: ${frames.length}; median frame ${median(intervals).toFixed(2)} ms between animation frames, ` +
        `median work ${median(work).toFixed(2)} ms a frame`);

    // CLAIM, then the progress must be in the browser's storage before the page goes.
    await tapButton("ClaimButton");
    await waitFor("the main menu after CLAIM", () => uiRect("StartButton"), 30);
    await waitFor("the saves copied to the browser's storage", () => page.evaluate(() => Module.fbStorageIdle()), 10);
    await page.screenshot({ path: path.join(artefacts, "after_claim.png") });

    // Reloaded, the next round is Level 2.
    events.length = 0;
    await page.reload();
    await loadPage("after the reload");
    await tapButton("StartButton");
    await waitFor("the second round's screen", async () => !(await uiRect("StartButton")), 20);
    await swipe([0, 1]);
    const start2 = await waitFor("the second round's level_start line", () => eventNamed("level_start", 0), 20);
    await sleep(500);
    await page.screenshot({ path: path.join(artefacts, "level_2.png") });
    if (levelIndex(start2) !== levelIndex(start1) + 1)
      fail(`after the reload the round started ${JSON.stringify(start2.fields)}, not the level after ${JSON.stringify(start1.fields)}`);
    log(`after the reload the next round started the next level: ${JSON.stringify(start2.fields)}`);

    // The save file: downloaded through the page's EXPORT SAVE, then read back through its
    // IMPORT SAVE's file picker, after which the page starts again with the same progress.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "frostblade-downloads-"));
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.evaluate(() => document.getElementById("saves").click());
    await page.evaluate(() => document.getElementById("exportSave").click());
    const saveFile = path.join(downloads, "frostblade-save.json");
    await waitFor("the downloaded save file", () => fs.existsSync(saveFile) && fs.statSync(saveFile).size > 0, 10);
    const save = JSON.parse(fs.readFileSync(saveFile, "utf8"));
    fs.copyFileSync(saveFile, path.join(artefacts, "frostblade-save.json"));
    if (save.format !== "frostblade-save") fail(`the exported file is no save: ${JSON.stringify(save).slice(0, 200)}`);
    log(`EXPORT SAVE downloaded ${Object.keys(save.values || {}).length} stored values`);
    const [picker] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }),
                                        page.evaluate(() => document.getElementById("importSave").click())]);
    const reloaded = page.waitForNavigation({ timeout: 30000 });
    await picker.accept([saveFile]);
    await reloaded;
    await loadPage("after IMPORT SAVE");
    fs.rmSync(downloads, { recursive: true, force: true });

    // The program must see the device that draws, not the browser's generic name: on this
    // software rasteriser it smooths by the filter, as the desktop does on one.
    if (!windowLines.length || !windowLines.every((l) => /SwiftShader/.test(l)))
      fail(`the program did not recognise the software rasteriser: ${JSON.stringify(windowLines)}`);

    if (errors.length) fail(`the console showed errors:\n  ${errors.join("\n  ")}`);
    log(`passed in ${((Date.now() - started) / 1000).toFixed(1)} s; first frame ${firstFrame.toFixed(0)} ms; ` +
        `median frame ${median(intervals).toFixed(2)} ms (work ${median(work).toFixed(2)} ms)`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`web test FAILED: ${e.message}`);
  process.exit(1);
});
