// The page's speed in headless Chromium, from localhost: how long until it is usable, how long
// a keystroke takes to redraw the estimate, and the WebAssembly machine's games per second side
// by side with the same game loop built natively (bench/page_bench).
// Usage: node page_bench.mjs --page DIR [--native PATH/page_bench] [--rounds 5]
import { spawnSync } from "node:child_process";
import path from "node:path";
import { LaunchBrowser, OpenPage, Option, ServePage } from "./page_driver.mjs";

const pageDir = path.resolve(Option("page"));
const native = Option("native", "");
const rounds = Number(Option("rounds", "5"));
const kGames = 10_000_000;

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

async function WasmGamesPerSecond(page) {
  return page.evaluate((games) => {
    const start = performance.now();
    const played = window.zoruravuvCore.playGames(6, games, 1);
    const seconds = (performance.now() - start) / 1000;
    return played.normalGames / seconds;
  }, kGames);
}

function NativeGamesPerSecond() {
  const run = spawnSync(native, ["--benchmark_format=json", "--benchmark_filter=BM_PagePlayGames"], { encoding: "utf8" });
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
} finally {
  await browser.close();
  await server.close();
}
