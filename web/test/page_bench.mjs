// The page's speed in headless Chromium, from localhost: how long until it is usable, how long
// a keystroke takes to redraw the estimate and the 期待値, how long the 期待値 tables take to
// fetch and read, and the WebAssembly machine's games per second (the bare game loop and a
// 期待値 pass) side by side with the same loops built natively (bench/page_bench).
// Usage: node page_bench.mjs --page DIR [--native PATH/page_bench] [--rounds 5]
import { spawnSync } from "node:child_process";
import path from "node:path";
import { LaunchBrowser, OpenPage, Option, ServePage } from "./page_driver.mjs";

const pageDir = path.resolve(Option("page"));
const native = Option("native", "");
const rounds = Number(Option("rounds", "5"));
const kGames = 10_000_000;
const kExpectedRuns = 2000; // as BM_PagePlayExpected

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const summary = (values, digits = 1) =>
  `min ${Math.min(...values).toFixed(digits)} / median ${median(values).toFixed(digits)} / max ${Math.max(...values).toFixed(digits)}`;

// The page's ready mark: from the start of the navigation to the first answers drawn.
const ReadyTime = (page) => page.evaluate(() => performance.getEntriesByName("zoruravuv-ready")[0].startTime);

async function LoadTimes(browser, url) {
  const cold = [];
  const warm = [];
  for (let i = 0; i < rounds; ++i) {
    // A fresh profile context each round: no HTTP cache, no service worker.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844 });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    cold.push(await ReadyTime(page));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    warm.push(await ReadyTime(page));
    await context.close();
  }
  return { cold, warm };
}

// Each keystroke typed into ゲーム数: from its keydown to the end of the page's own input
// handler (the estimate redrawn), and to the next animation frame after it.
async function KeystrokeTimes(page) {
  await page.evaluate(() => {
    const games = document.getElementById("games");
    window.benchKeys = [];
    let down = 0;
    games.addEventListener("keydown", () => { down = performance.now(); }, true);
    // Added after the page's own handler, so it runs when the page has redrawn.
    games.addEventListener("input", () => {
      const start = down;
      const updated = performance.now();
      requestAnimationFrame(() => window.benchKeys.push([updated - start, performance.now() - start]));
    });
  });
  for (const [field, text] of [["big", "24"], ["reg", "14"], ["hazure", "7"]]) {
    await page.click("#" + field, { clickCount: 3 });
    await page.keyboard.type(text);
  }
  let keys = 0;
  for (let i = 0; i < 40; ++i) {
    const text = String(8000 + 137 * i);
    await page.click("#games", { clickCount: 3 });
    await page.keyboard.type(text);
    keys += text.length;
  }
  await page.waitForFunction((count) => window.benchKeys.length >= count, {}, keys);
  return page.evaluate(() => window.benchKeys);
}

// Opening the 期待値 tab the first time: the tables fetched (from the server on a first visit,
// from the service worker's cache later) and read by the core, until the section is drawn.
async function ExpectedLoadTimes(browser, url) {
  const first = [];
  const cached = [];
  const open = async (page) => page.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    new MutationObserver((changes, observer) => {
      if (document.documentElement.dataset.expectedReady === "1") {
        observer.disconnect();
        resolve(performance.now() - start);
      }
    }).observe(document.documentElement, { attributes: true });
    document.getElementById("tab-expected").click();
  }));
  for (let i = 0; i < rounds; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844 });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    first.push(await open(page));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 120000 });
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    cached.push(await open(page));
    await context.close();
  }
  return { first, cached };
}

// Each keystroke typed into the 期待値's games box: from its keydown to the section redrawn, and
// to the next frame. The 設定判別 holds counts, so the weighted figure and its curve are worked out
// at every key; the curve is drawn again when the rule changes (timed separately).
async function ExpectedKeystrokeTimes(page) {
  await TypeInto(page, "games", "8000");
  await TypeInto(page, "big", "24");
  await TypeInto(page, "reg", "14");
  await page.click("#tab-expected");
  await page.waitForFunction(() => document.documentElement.dataset.expectedReady === "1", { timeout: 120000 });
  await page.evaluate(() => {
    const games = document.getElementById("ev-games");
    window.benchKeys = [];
    let down = 0;
    games.addEventListener("keydown", () => { down = performance.now(); }, true);
    games.addEventListener("input", () => {
      const start = down;
      const updated = performance.now();
      requestAnimationFrame(() => window.benchKeys.push([updated - start, performance.now() - start]));
    });
  });
  let keys = 0;
  for (let i = 0; i < 40; ++i) {
    const text = String((37 * i) % 1921);
    await TypeInto(page, "ev-games", text);
    keys += text.length;
  }
  await page.waitForFunction((count) => window.benchKeys.length >= count, {}, keys);
  const typed = await page.evaluate(() => window.benchKeys);
  // A click on a ヤメ時: the section and the curve drawn anew.
  const redraws = await page.evaluate(async () => {
    const times = [];
    for (let i = 0; i < 20; ++i) {
      const button = document.querySelectorAll("#ev-quit button")[i % 4];
      const start = performance.now();
      button.click();
      times.push(performance.now() - start);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    return times;
  });
  return { typed, redraws };
}

async function TypeInto(page, id, text) {
  await page.click("#" + id, { clickCount: 3 });
  await page.keyboard.type(text);
}

async function WasmGamesPerSecond(page) {
  return page.evaluate((games) => {
    const start = performance.now();
    const played = window.zoruravuvCore.playGames(6, games, 1);
    const seconds = (performance.now() - start) / 1000;
    return played.normalGames / seconds;
  }, kGames);
}

// The 期待値 pass: runs of 8,000 games at setting 1, counted by their Play数 as the native
// benchmark counts them.
async function WasmExpectedGamesPerSecond(page) {
  return page.evaluate((runs) => {
    const start = performance.now();
    const played = window.zoruravuvCore.playExpected(1, 8000, runs, 1);
    const seconds = (performance.now() - start) / 1000;
    return (played.runs * 8000) / seconds;
  }, kExpectedRuns);
}

function NativeGamesPerSecond(benchmark = "BM_PagePlayGames") {
  const run = spawnSync(native, ["--benchmark_format=json", `--benchmark_filter=${benchmark}`], { encoding: "utf8" });
  if (run.status !== 0)
    throw new Error(`${native} failed: ${run.stderr}`);
  return JSON.parse(run.stdout).benchmarks[0]["games/s"];
}

const server = await ServePage(pageDir);
const browser = await LaunchBrowser();
try {
  const { cold, warm } = await LoadTimes(browser, server.url);
  console.log(`usable after loading (ms), first visit: ${summary(cold)}`);
  console.log(`usable after loading (ms), from the service worker: ${summary(warm)}`);

  const page = await OpenPage(browser, server.url);
  const keys = await KeystrokeTimes(page);
  console.log(`keystroke to estimate redrawn (ms), ${keys.length} keys: ${summary(keys.map((k) => k[0]), 2)}`);
  console.log(`keystroke to the next frame (ms): ${summary(keys.map((k) => k[1]), 2)}`);

  const { first: tablesFirst, cached: tablesCached } = await ExpectedLoadTimes(browser, server.url);
  console.log(`期待値 tab opened to its tables read and drawn (ms), first visit: ${summary(tablesFirst)}`);
  console.log(`the same, from the service worker: ${summary(tablesCached)}`);
  const { typed, redraws } = await ExpectedKeystrokeTimes(page);
  console.log(`keystroke to 期待値 redrawn (ms), ${typed.length} keys: ${summary(typed.map((k) => k[0]), 2)}`);
  console.log(`keystroke to the next frame (ms): ${summary(typed.map((k) => k[1]), 2)}`);
  console.log(`ヤメ時 clicked to section and curve redrawn (ms): ${summary(redraws, 2)}`);

  // The first call runs in the browser's baseline code; the optimized code serves the calls
  // after it (no on-stack replacement for WebAssembly), which are the ones compared.
  const first = await WasmGamesPerSecond(page);
  console.log(`WebAssembly games/s (M), first call: ${(first / 1e6).toFixed(1)}`);
  const wasm = [];
  const nativeRates = [];
  for (let i = 0; i < rounds; ++i) {
    wasm.push(await WasmGamesPerSecond(page));
    if (native)
      nativeRates.push(NativeGamesPerSecond());
  }
  const millions = (values) => summary(values.map((v) => v / 1e6), 1);
  console.log(`WebAssembly games/s (M), ${kGames} games at setting 6: ${millions(wasm)}`);
  if (native) {
    console.log(`native games/s (M), the same loop: ${millions(nativeRates)}`);
    // On a shared machine the best of each says most about the code, the medians about a
    // typical moment.
    const best = Math.max(...nativeRates) / Math.max(...wasm);
    console.log(`native / WebAssembly: best ${best.toFixed(2)}, medians ${(median(nativeRates) / median(wasm)).toFixed(2)}`);
  }

  // The 期待値 pass, after one call that runs in the baseline code.
  await WasmExpectedGamesPerSecond(page);
  const wasmExpected = [];
  const nativeExpected = [];
  for (let i = 0; i < rounds; ++i) {
    wasmExpected.push(await WasmExpectedGamesPerSecond(page));
    if (native)
      nativeExpected.push(NativeGamesPerSecond("BM_PagePlayExpected"));
  }
  console.log(`WebAssembly 期待値 pass, Play数 games/s (M), ${kExpectedRuns} runs of 8,000 at setting 1: ${millions(wasmExpected)}`);
  if (native) {
    console.log(`native 期待値 pass, one thread (M): ${millions(nativeExpected)}`);
    const best = Math.max(...nativeExpected) / Math.max(...wasmExpected);
    console.log(`native / WebAssembly: best ${best.toFixed(2)}, medians ${(median(nativeExpected) / median(wasmExpected)).toFixed(2)}`);
  }
} finally {
  await browser.close();
  await server.close();
}
