// The page in Debian's chromium, headless, on a phone-sized screen with touch: loads
// without a console error, starts a run from a tapped Start, merges two units dragged
// with a finger, ticks the phone's vibration on the purchase and the merge, keeps the
// board across a closed and reopened page, stops game time while hidden, keeps a
// purchase when the page is closed at once, stays still once Vibration is switched off
// in the pause window, even after a relaunch; its manifest names
// its icons, it plays offline after one load, and a new build replaces the cache whole. Usage: node browser-test.mjs SITE_FOLDER [SCREENSHOT.png]
import { chromium } from "../node_modules/playwright-core/index.mjs";
import { stampSite } from "../stamp-site.mjs";
import { serveFolder } from "./serve-folder.mjs";

import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// A copy of the site, which the update test rebuilds.
const built = path.resolve(process.argv[2] ?? "build/web");
const site = fs.mkdtempSync(path.join(os.tmpdir(), "deckhands-site-"));
fs.cpSync(built, site, { recursive: true });
const screenshot = process.argv[3];
// A tall phone (9:19.5), as most are now.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const CHROMIUM_ARGS = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--use-gl=angle"];
// Software GL on two busy cores is slow: generous, as these only bound a hang.
const WAIT = { timeout: 90000, polling: 100 };

const server = await serveFolder(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "deckhands-browser-"));
const browser = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", args: CHROMIUM_ARGS, ...PHONE });
// Headless chromium has no motor: every page records its pulses (navigator.vibrate) instead.
await browser.addInitScript(() => {
    window.pulses = [];
    navigator.vibrate = (pattern) => window.pulses.push(pattern) > 0;
});
const pulses = (page) => page.evaluate(() => window.pulses);

const failures = [];
const consoleErrors = [];

async function check(name, body) {
    try {
        await body();
        console.log(`ok   ${name}`);
    } catch (error) {
        failures.push(name);
        console.log(`FAIL ${name}\n     ${String(error.stack ?? error).split("\n").join("\n     ")}`);
    }
}

function expect(condition, text) {
    if (!condition)
        throw new Error(text);
}

async function openGame() {
    const page = await browser.newPage();
    page.on("console", (m) => {
        if (m.type() === "error")
            consoleErrors.push(`${m.text()} (${m.location().url})`);
    });
    page.on("pageerror", (e) => consoleErrors.push(String(e)));
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").style.display === "none", null, WAIT);
    return page;
}

const state = (page) => page.evaluate(() => window.deckhands.state());

async function waitFor(page, test, arg) {
    await page.waitForFunction(test, arg, WAIT);
    return state(page);
}

// A point the game gave, in CSS pixels of the canvas, on the page.
async function onPage(page, point) {
    const box = await page.locator("#canvas").boundingBox();
    return { x: box.x + point[0], y: box.y + point[1] };
}

async function tapButton(page, name) {
    await page.waitForFunction((n) => Array.isArray(window.deckhands.buttonPoint(n)), name, WAIT);
    const at = await onPage(page, await page.evaluate((n) => window.deckhands.buttonPoint(n), name));
    await page.touchscreen.tap(at.x, at.y);
}

const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));

// A finger pressed, slid over a few frames and lifted, as the system delivers it.
async function touchDrag(page, from, to) {
    const cdp = await browser.newCDPSession(page);
    const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
    await nextFrame(page);
    const steps = 8;
    for (let i = 1; i <= steps; ++i) {
        const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(at) });
        await nextFrame(page);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await nextFrame(page);
    await cdp.detach();
}

const units = (s) => s.boat.cells.filter((c) => c.unit).map((c) => ({ cell: c.index, ...c.unit }));

let page = await openGame();
let boardBeforeClose = null;
let copiesAtMerge = 0;

await check("the page loads and draws with no console error", async () => {
    const s = await state(page);
    expect(s && s.boat && s.boat.cells.length > 0, "the state hook shows no board");
    expect(consoleErrors.length === 0, "console errors: " + consoleErrors.join(" | "));
});

await check("a touch tap on Start starts a run", async () => {
    await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    await tapButton(page, "StartButton");
    const s = await waitFor(page, () => window.deckhands.state().phase === "run");
    expect(s.island.units.length > 0, "the run has no units ashore");
});

await check("a touch drag merges two units, and the purchase and the merge each tick", async () => {
    // The run pays for a second woodcutter; the two of level 0 merge into one of level 1.
    await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    await tapButton(page, "BuyUnit1");
    let s = await waitFor(page, () => window.deckhands.state().boat.cells.filter((c) => c.unit).length === 2);
    const [a, b] = units(s);
    expect(a.id === b.id && a.level === b.level, `two unlike units: ${JSON.stringify(units(s))}`);
    const points = await page.evaluate(([f, t]) => window.deckhands.dragPoints(f, t), [a.cell, b.cell]);
    expect(Array.isArray(points), `no drag from cell ${a.cell} to ${b.cell}: ${points}`);
    copiesAtMerge = (await state(page)).saves.started;
    await touchDrag(page, await onPage(page, points.slice(0, 2)), await onPage(page, points.slice(2)));
    s = await waitFor(page, () => window.deckhands.state().boat.cells.filter((c) => c.unit).length === 1);
    const merged = units(s)[0];
    expect(merged.cell === b.cell && merged.level === a.level + 1, `not merged: ${JSON.stringify(units(s))}`);
    const felt = await pulses(page);
    expect(JSON.stringify(felt) === "[15,15]", `pulses: ${JSON.stringify(felt)}`);
});

await check("a closed and reopened page keeps the board", async () => {
    // The merge is saved a moment after it; the copy of that save must have finished.
    await waitFor(page, (n) => { const s = window.deckhands.state().saves; return s.started > n && !s.busy; },
        copiesAtMerge);
    boardBeforeClose = units(await state(page));
    await page.close();
    page = await openGame();
    const s = await waitFor(page, () => window.deckhands.state().boat.cells.some((c) => c.unit));
    expect(JSON.stringify(units(s)) === JSON.stringify(boardBeforeClose),
        `board ${JSON.stringify(units(s))}, was ${JSON.stringify(boardBeforeClose)}`);
    if (screenshot) {
        await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
        await page.waitForTimeout(1000);
        await page.screenshot({ path: screenshot });
    }
});

// Headless chromium keeps every page visible, so the page is told it is hidden as the
// browser tells it (visibilitychange with document.hidden); animation frames go on
// meanwhile, so this shows that the game itself holds its time, not the browser.
async function setHidden(page, hidden) {
    await page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
}

await check("a hidden page stops game time, saves, and asks for a tap to resume", async () => {
    await waitFor(page, () => window.deckhands.state().gameTime > 1);
    const copiesBefore = (await state(page)).saves.started;
    await setHidden(page, true);
    const hiddenAt = await state(page);
    expect(hiddenAt.hidden, "the game did not see the page hidden");
    expect(hiddenAt.saves.started > copiesBefore, "hiding the page copied nothing to the browser's storage");
    await page.waitForTimeout(1500);
    const later = await state(page);
    expect(later.gameTime === hiddenAt.gameTime, `game time went on from ${hiddenAt.gameTime} to ${later.gameTime}`);
    await setHidden(page, false);
    const back = await waitFor(page, () => window.deckhands.state().awaitingResume);
    await page.waitForTimeout(500);
    expect((await state(page)).gameTime === hiddenAt.gameTime, "game time went on before the tap");
    const box = await page.locator("#canvas").boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await waitFor(page, (t) => window.deckhands.state().gameTime > t, hiddenAt.gameTime);
    expect(back.hidden === false, "the game still sees the page hidden");
});

await check("a page closed right after a purchase keeps it", async () => {
    // A second run pays for another woodcutter; the page goes the moment it is bought.
    await tapButton(page, "StartButton");
    await waitFor(page, () => window.deckhands.state().phase === "run");
    await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    const before = units(await state(page)).length;
    await tapButton(page, "BuyUnit1");
    const bought = await waitFor(page, (n) => window.deckhands.state().boat.cells.filter((c) => c.unit).length > n,
        before);
    await page.close();
    page = await openGame();
    const s = await waitFor(page, () => window.deckhands.state().boat.cells.some((c) => c.unit));
    expect(JSON.stringify(units(s)) === JSON.stringify(units(bought)),
        `board ${JSON.stringify(units(s))}, was ${JSON.stringify(units(bought))}`);
    expect(s.balance === bought.balance, `balance ${s.balance}, was ${bought.balance}`);
});

// A run, and the merge phase again: a cleared island is left through its window.
async function runAndReturn(page) {
    await tapButton(page, "StartButton");
    await waitFor(page, () => window.deckhands.state().phase === "run");
    const s = await waitFor(page, () => {
        const now = window.deckhands.state();
        return now.mergePhaseOpen || now.phase === "complete";
    });
    if (s.phase === "complete") {
        await tapButton(page, "CompleteButton");
        await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    }
}

await check("with Vibration off in the pause window, a purchase and a merge stay still, after a relaunch too",
    async () => {
    await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    await tapButton(page, "PauseButton");
    const copiesBefore = (await state(page)).saves.started;
    await tapButton(page, "VibrationButton");
    // The switch is flushed at once; the page goes only once the browser's copy of it is done.
    await waitFor(page, (n) => { const s = window.deckhands.state().saves; return s.started > n && !s.busy; },
        copiesBefore);
    await tapButton(page, "ResumeButton");
    await page.close();
    page = await openGame();
    await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
    await runAndReturn(page);
    const newWoodcutters = (s) => units(s).filter((u) => u.id === "1" && u.level === 0);
    let s = await state(page);
    do {
        const count = units(s).length;
        await tapButton(page, "BuyUnit1");
        s = await waitFor(page, (n) => window.deckhands.state().boat.cells.filter((c) => c.unit).length > n, count);
    } while (newWoodcutters(s).length < 2);
    const [a, b] = newWoodcutters(s);
    const points = await page.evaluate(([f, t]) => window.deckhands.dragPoints(f, t), [a.cell, b.cell]);
    await touchDrag(page, await onPage(page, points.slice(0, 2)), await onPage(page, points.slice(2)));
    await waitFor(page, (n) => window.deckhands.state().boat.cells.filter((c) => c.unit).length === n,
        units(s).length - 1);
    const felt = await pulses(page);
    expect(felt.length === 0, `pulses: ${JSON.stringify(felt)}`);
});

await check("the manifest parses and names icons that exist", async () => {
    const manifest = await (await page.request.get(url + "manifest.webmanifest")).json();
    expect(manifest.name && manifest.short_name && manifest.display === "standalone" &&
        manifest.orientation === "portrait", `manifest: ${JSON.stringify(manifest)}`);
    expect(manifest.icons.some((i) => i.purpose === "maskable"), "no maskable icon");
    for (const icon of manifest.icons) {
        const response = await page.request.get(url + icon.src);
        expect(response.ok() && response.headers()["content-type"] === "image/png", `icon ${icon.src} missing`);
        const png = await response.body();
        const side = png.readUInt32BE(16);
        expect(icon.sizes === `${side}x${png.readUInt32BE(20)}`, `icon ${icon.src} is ${side} wide, not ${icon.sizes}`);
    }
});

const cacheNames = (p) => p.evaluate(() => caches.keys());

await check("after one online load the page loads and plays with the network cut", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, WAIT);
    await browser.setOffline(true);
    try {
        await page.reload();
        await page.waitForFunction(() => document.getElementById("status").style.display === "none", null, WAIT);
        const s = await waitFor(page, () => window.deckhands.state().mergePhaseOpen);
        expect(s.boat.cells.some((c) => c.unit), "offline, the board is gone");
        await tapButton(page, "StartButton");
        await waitFor(page, () => window.deckhands.state().phase === "run");
    } finally {
        await browser.setOffline(false);
    }
});

await check("a new build replaces the cache whole and keeps the saves", async () => {
    const before = await cacheNames(page);
    expect(before.length === 1, `caches before: ${before}`);
    const board = units(await state(page));
    fs.appendFileSync(path.join(site, "index.html"), "<!-- rebuilt -->\n");
    const build = stampSite(site);
    // The new build installs beside the old one, and takes over once no old page is open.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), null, WAIT);
    await page.close();
    page = await openGame();
    await page.waitForFunction((b) => caches.keys().then((k) => k.length === 1 && k[0] === "deckhands-" + b), build, WAIT);
    const cached = await page.evaluate((b) => caches.open("deckhands-" + b).then((c) => c.match("index.html"))
        .then((r) => r.text()), build);
    expect(cached.includes("<!-- rebuilt -->"), "the new cache holds the old page");
    const s = await waitFor(page, () => window.deckhands.state().boat.cells.some((c) => c.unit));
    expect(JSON.stringify(units(s)) === JSON.stringify(board), `board ${JSON.stringify(units(s))}, was ${JSON.stringify(board)}`);
});

await check("no console error during play", async () => {
    expect(consoleErrors.length === 0, "console errors: " + consoleErrors.join(" | "));
});

await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
fs.rmSync(site, { recursive: true, force: true });
if (failures.length) {
    console.log(`browser test: ${failures.length} failed`);
    process.exit(1);
}
console.log("browser test: all passed");
