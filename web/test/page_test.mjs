// The phone page in headless Chromium against the command-line tool of the same build: the
// posterior and its refusals as `estimate --tables` gives them, the 解析値 and zones as
// `exact --tables` gives them, the WebAssembly machine's runs as `run` plays them; no request
// to another host and no script error; installable; a reload with the network cut still works.
// Screenshots at phone sizes go to --out for looking at.
// Usage: node page_test.mjs --page DIR --tool PATH/zoruravuv-sim --out DIR
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { LaunchBrowser, OpenPage, Option, ServePage } from "./page_driver.mjs";

const pageDir = path.resolve(Option("page"));
const tool = path.resolve(Option("tool"));
const outDir = path.resolve(Option("out"));
fs.mkdirSync(outDir, { recursive: true });

let passed = 0;
let failed = 0;
const failures = [];
function Check(condition, what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    failures.push(what);
    console.log("FAILED: " + what);
  }
}

function RunTool(args) {
  const run = spawnSync(tool, args, { encoding: "utf8" });
  if (run.error)
    throw run.error;
  return { status: run.status, out: run.stdout, err: run.stderr.replace(/\n$/, "") };
}

// The rows of the TSV section `[name]` of the tool's output: header names to values.
function TsvSection(text, name) {
  const lines = text.split("\n");
  const start = lines.indexOf(`[${name}]`);
  if (start < 0)
    throw new Error(`no [${name}] in the tool's output`);
  const header = lines[start + 1].split("\t");
  const rows = [];
  for (let i = start + 2; i < lines.length && lines[i] !== ""; ++i) {
    const cells = lines[i].split("\t");
    rows.push(Object.fromEntries(header.map((h, j) => [h, cells[j]])));
  }
  return rows;
}

// The tool prints 10 significant digits (an empty cell for a figure that is not defined): the
// page's full value must round to what it printed.
function SameFigure(pageValue, toolText) {
  if (toolText === "")
    return Number.isNaN(pageValue);
  const tool = Number(toolText);
  return Math.abs(pageValue - tool) <= 1e-9 * Math.abs(tool) + 1e-300;
}

const kEstimateFields = ["games", "big", "reg", "hazure", "prior"];
const kEstimateCases = [
  { games: "8000", big: "24", reg: "14", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "8000", big: "24", reg: "14", hazure: "7", prior: "1,1,1,1,1,1" },
  { games: "8000", big: "14", reg: "24", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "8000", big: "24", reg: "14", hazure: "", prior: "4,4,3,2,1,1" },
  { games: "3000", big: "12", reg: "9", hazure: "25", prior: "50,25,12,7,4,2" },
  { games: "0", big: "0", reg: "0", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "1", big: "1", reg: "0", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "20000", big: "30", reg: "20", hazure: "", prior: "10,10,15,20,20,25" },
  { games: "150000", big: "420", reg: "240", hazure: "380", prior: "1,1,1,1,1,1" },
  { games: "60000", big: "150", reg: "100", hazure: "", prior: "1,0,0,0,0,0" },
  // Refused, each with the tool's message.
  { games: "abc", big: "1", reg: "1", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "", big: "1", reg: "1", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "2147483648", big: "1", reg: "1", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "100", big: "-1", reg: "1", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "100", big: "1", reg: "1.5", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "10", big: "6", reg: "5", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "5000", big: "0", reg: "0", hazure: "", prior: "1,1,1,1,1,1" },
  { games: "100", big: "1", reg: "1", hazure: "99", prior: "1,1,1,1,1,1" },
  { games: "100", big: "1", reg: "1", hazure: "-3", prior: "1,1,1,1,1,1" },
  { games: "100", big: "1", reg: "1", hazure: "", prior: "1,2,3" },
  { games: "100", big: "1", reg: "1", hazure: "", prior: "0,0,0,0,0,0" },
  { games: "100", big: "1", reg: "1", hazure: "", prior: "1,1,-1,1,1,1" },
];

function ToolArgs(c) {
  const args = ["estimate", "--games", c.games, "--big", c.big, "--reg", c.reg, "--prior", c.prior, "--tables"];
  if (c.hazure !== "")
    args.push("--hazure", c.hazure);
  return args;
}

// Types the case into the page's boxes as a user would: each box selected and typed over.
async function TypeCase(page, c) {
  for (const field of kEstimateFields) {
    await page.click("#" + field, { clickCount: 3 });
    await page.keyboard.press("Backspace");
    if (c[field] !== "")
      await page.keyboard.type(c[field]);
  }
}

function ReadEstimate(page) {
  return page.evaluate(() => {
    const value = (node) => (node.dataset.value === undefined ? null : Number(node.dataset.value));
    const message = document.getElementById("estimate-message");
    return {
      message: message.hidden ? null : message.textContent,
      probability: [...document.querySelectorAll("#posterior .bar-row")].map(value),
      texts: [...document.querySelectorAll("#posterior .bar-text")].map((n) => n.textContent),
      marked: document.querySelectorAll("#posterior .bar-row.best").length,
      high4: value(document.getElementById("high4")),
      high5: value(document.getElementById("high5")),
      expectedPayout: value(document.getElementById("expected-payout")),
    };
  });
}

async function CheckEstimates(page) {
  for (const c of kEstimateCases) {
    const name = "estimate " + JSON.stringify(c);
    await TypeCase(page, c);
    const shown = await ReadEstimate(page);
    const run = RunTool(ToolArgs(c));
    if (run.status !== 0) {
      Check(run.status === 2, name + ": the tool refuses with status 2");
      Check(shown.message === run.err, `${name}: message "${shown.message}", the tool's "${run.err}"`);
      Check(shown.probability.every((p) => p === null) && shown.high4 === null
        && shown.expectedPayout === null && shown.marked === 0, name + ": no figure shown for a refused input");
      continue;
    }
    Check(shown.message === null, `${name}: refused with "${shown.message}"`);
    const rows = TsvSection(run.out, "設定判別");
    const figure = (key) => rows.find((r) => r.setting === key).probability;
    for (let s = 1; s <= 6; ++s)
      Check(SameFigure(shown.probability[s - 1], figure(String(s))),
        `${name}: 設定${s} ${shown.probability[s - 1]}, the tool's ${figure(String(s))}`);
    Check(SameFigure(shown.high4, figure("high4")), `${name}: 設定4以上 ${shown.high4}`);
    Check(SameFigure(shown.high5, figure("high5")), `${name}: 設定5以上 ${shown.high5}`);
    Check(SameFigure(shown.expectedPayout, figure("expected_payout")),
      `${name}: 期待機械割 ${shown.expectedPayout}`);
    // The texts beside the bars are the tool's ("設定1          5.24%").
    const lines = run.out.split("\n");
    for (let s = 1; s <= 6; ++s) {
      const line = lines.find((l) => l.startsWith(`設定${s} `));
      Check(line !== undefined && line.trim().endsWith(" " + shown.texts[s - 1]),
        `${name}: 設定${s} shown as ${shown.texts[s - 1]}, the tool's "${line}"`);
    }
  }
}

// The preset box fills the weights; a preset's result equals the tool's with its weights.
async function CheckPresets(page) {
  const options = await page.$$eval("#prior-preset option", (nodes) => nodes.map((n) => [n.value, n.textContent]));
  Check(options.length >= 2 && options.at(-1)[1] === "自分で入力", "the presets end with 自分で入力");
  await TypeCase(page, { games: "4000", big: "15", reg: "8", hazure: "", prior: "1,1,1,1,1,1" });
  for (const [value, name] of options.slice(0, -1)) {
    await page.select("#prior-preset", value);
    const weights = await page.$eval("#prior", (n) => n.value);
    const shown = await ReadEstimate(page);
    const rows = TsvSection(RunTool(ToolArgs({ games: "4000", big: "15", reg: "8", hazure: "", prior: weights })).out, "設定判別");
    Check(SameFigure(shown.high4, rows.find((r) => r.setting === "high4").probability),
      `preset ${name} (${weights}): 設定4以上 ${shown.high4}`);
  }
  await page.click("#prior", { clickCount: 3 });
  await page.keyboard.type("3,3,3,1,1,1");
  Check(await page.$eval("#prior-preset", (n) => n.value) === "custom", "typed weights select 自分で入力");
}

async function CheckExact(page) {
  await page.click("#tab-exact");
  const run = RunTool(["exact", "--tables"]);
  Check(run.status === 0, "exact --tables runs");
  const figures = TsvSection(run.out, "解析値");
  const fields = {
    payout: "payout", bigGames: "big", regGames: "reg", bonusGames: "bonus",
    chainRate: "chain_rate", medalsPer1000: "medals_per_1000", bigMedals: "big_medals", regMedals: "reg_medals",
  };
  const cells = await page.$$eval("#exact-table td, #medals-table td", (nodes) => nodes.map((n) => ({
    setting: n.parentElement.dataset.setting, field: n.dataset.field, value: Number(n.dataset.value), text: n.textContent,
  })));
  Check(cells.length === 6 * 8, `the 解析値 tables hold ${cells.length} figures`);
  for (const cell of cells) {
    const row = figures.find((r) => r.setting === cell.setting);
    Check(row !== undefined && SameFigure(cell.value, row[fields[cell.field]]),
      `解析値 設定${cell.setting} ${cell.field}: ${cell.value}, the tool's ${row && row[fields[cell.field]]}`);
  }
  // The player's table as the tool prints it: the same texts in the same order per setting.
  const toolLines = run.out.split("\n").slice(2, 8).map((l) => l.trim().split(/\s+/));
  const pageRows = await page.$$eval("#exact-table tbody tr", (rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
  Check(JSON.stringify(pageRows) === JSON.stringify(toolLines),
    `解析値 texts ${JSON.stringify(pageRows)}, the tool's ${JSON.stringify(toolLines)}`);

  const zones = TsvSection(run.out, "ゾーン解析");
  for (let s = 1; s <= 6; ++s) {
    await page.click(`#zone-settings button[data-setting="${s}"]`);
    const shown = await page.evaluate(() => {
      const slider = document.getElementById("zone-g");
      const read = (id) => Number(document.getElementById(id).dataset.value);
      const values = [];
      for (let g = 1; g <= Number(slider.max); ++g) {
        slider.value = String(g);
        slider.dispatchEvent(new Event("input"));
        values.push([read("zone-after-reached"), read("zone-after-hazard"), read("zone-reset-reached"), read("zone-reset-hazard")]);
      }
      return values;
    });
    const after = zones.filter((r) => r.setting === String(s) && r.from === "bonus");
    const reset = zones.filter((r) => r.setting === String(s) && r.from === "reset");
    Check(shown.length === after.length && shown.length === reset.length,
      `設定${s}: the page's zone reaches ${shown.length} games, the tool's ${after.length}`);
    let wrong = 0;
    let first = "";
    for (let g = 0; g < Math.min(shown.length, after.length); ++g) {
      const expected = [after[g].reached, after[g].hazard, reset[g].reached, reset[g].hazard];
      for (let k = 0; k < 4; ++k) {
        if (!SameFigure(shown[g][k], expected[k])) {
          ++wrong;
          first ||= `g ${g + 1} column ${k}: ${shown[g][k]}, the tool's ${expected[k]}`;
        }
      }
    }
    Check(wrong === 0, `設定${s}: ${wrong} zone figures differ from the tool's (${first})`);
  }
}

// The WebAssembly machine plays the tool's runs: 収支 is the last 差枚 times 20 yen.
async function CheckGames(page) {
  for (const [setting, games, seed] of [[6, 8000, 1], [1, 30000, 4294967295], [4, 123457, 20240601]]) {
    const played = await page.evaluate((a, b, c) => window.zoruravuvCore.playGames(a, b, c), setting, games, seed);
    const run = RunTool(["run", "--games", String(games), "--setting", String(setting), "--seed", String(seed)]);
    const balance = Number(/収支:(-?\d+)円/.exec(run.out)[1]);
    Check(played.normalGames === games && played.medals * 20 === balance,
      `run ${setting}/${games}/${seed}: the page's 差枚 ${played.medals}, the tool's 収支 ${balance}円`);
  }
}

async function CheckInstallable(page) {
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  Check(installabilityErrors.length === 0, "installable: " + JSON.stringify(installabilityErrors));
  const manifest = await session.send("Page.getAppManifest");
  Check(manifest.errors.length === 0 && /"lang": "ja"/.test(manifest.data), "the manifest reads without errors");
  await session.detach();
}

async function CheckLayout(page, width, height) {
  await page.setViewport({ width, height });
  for (const tab of ["estimate", "exact"]) {
    await page.click("#tab-" + tab);
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    Check(overflow <= 0, `${tab} at ${width} px: ${overflow} px wider than the screen`);
    // Nothing scrolls sideways inside the page either (a table cut at the screen's edge).
    const cut = await page.$$eval(`#${tab} .scroll`, (nodes) => nodes.filter((n) => n.scrollWidth > n.clientWidth).length);
    Check(cut === 0, `${tab} at ${width} px: ${cut} tables wider than the screen`);
    await page.screenshot({ path: path.join(outDir, `${tab}-${width}x${height}.png`), fullPage: tab === "exact" });
  }
  await page.click("#tab-estimate");
}

async function CheckOffline(page, server) {
  await page.waitForFunction(() => document.documentElement.dataset.offline === "ready");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await server.close();
  const before = server.requests.length;
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  const c = { games: "8000", big: "24", reg: "14", hazure: "7", prior: "1,1,1,1,1,1" };
  await TypeCase(page, c);
  const shown = await ReadEstimate(page);
  const rows = TsvSection(RunTool(ToolArgs(c)).out, "設定判別");
  Check(server.requests.length === before, "nothing reached the server after it was closed");
  Check(SameFigure(shown.expectedPayout, rows.find((r) => r.setting === "expected_payout").probability),
    `offline: 期待機械割 ${shown.expectedPayout}`);
  await page.click("#tab-exact");
  Check(await page.$$eval("#exact-table td", (n) => n.length) === 30, "offline: the 解析値 table is drawn");
  await page.screenshot({ path: path.join(outDir, "offline-390x844.png") });
}

const server = await ServePage(pageDir);
const browser = await LaunchBrowser();
try {
  const page = await OpenPage(browser, server.url);
  const origin = server.origin;
  page.on("pageerror", (error) => Check(false, "script error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error")
      Check(false, "console error: " + message.text());
  });
  page.on("request", (request) => {
    const url = request.url();
    Check(url.startsWith(origin + "/") || url.startsWith("data:"), "a request to another host: " + url);
  });
  // A group that throws (a wait that never ends, a missing element) fails and the rest go on.
  const groups = [
    () => CheckEstimates(page),
    () => CheckPresets(page),
    async () => {
      await TypeCase(page, { games: "8000", big: "24", reg: "14", hazure: "7", prior: "1,1,1,1,1,1" });
      await CheckLayout(page, 390, 844);
      await CheckLayout(page, 360, 740);
      await page.setViewport({ width: 390, height: 844 });
    },
    () => CheckExact(page),
    () => CheckGames(page),
    () => CheckInstallable(page),
    () => CheckOffline(page, server),
  ];
  for (const group of groups) {
    try {
      await group();
    } catch (error) {
      Check(false, "stopped: " + error.message);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`Screenshots: ${outDir}`);
if (failures.length > 0)
  console.log(`${failures.length} checks failed`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
