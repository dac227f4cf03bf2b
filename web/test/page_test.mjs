// The phone page in headless Chromium against the command-line tool of the same build: the
// posterior and its refusals as `estimate --tables` gives them, the 期待値 as `ev` and
// `ev-merge --tables` give them (the shipped tables, and small tables of the test's own), the
// 解析値 and zones as `exact --tables` gives them, the WebAssembly machine's runs as `run` plays
// them; no request to another host and no script error; installable; a reload with the network
// cut still works. Screenshots at phone sizes go to --out for looking at.
// Usage: node page_test.mjs --page DIR --tool PATH/zoruravuv-sim --out DIR
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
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
  await page.click("#tab-estimate");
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

// ---- 設定判別 from the bonus history

// Each case: the counts' boxes it uses (ゲーム数, 純ハズレ, 設定配分), the history as typed into
// its box (line breaks as a list pasted from elsewhere), 最終ボーナス後, 数え始め; and what the
// tool is given for the same history (`history`, `games`; its --hazure only from a reset, where
// the page takes the 純ハズレ box).
const kHistoryCases = [
  { games: "800", hazure: "", prior: "1,1,1,1,1,1", text: "B123,R45,B1,B310", trailing: "", from: "middle",
    tool: { history: "B123,R45,B1,B310", games: "800" } },
  { games: "800", hazure: "", prior: "1,1,1,1,1,1", text: "B123\nR45\n\nB1\nB310\n", trailing: "", from: "reset",
    tool: { history: "B123,R45,B1,B310", games: "800" } },
  // 最終ボーナス後 typed: ゲーム数 is the history's games and those.
  { games: "8000", hazure: "", prior: "4,4,3,2,1,1", text: "r400, b12 ,B230", trailing: "57", from: "middle",
    tool: { history: "R400,B12,B230", games: "699" } },
  { games: "3000", hazure: "40", prior: "1,1,1,1,1,1", text: "B250,B80,R600,B33,B1,R170,B410", trailing: "", from: "reset",
    tool: { history: "B250,B80,R600,B33,B1,R170,B410", games: "3000", hazure: "40" } },
  // 純ハズレ counted from the middle of a day is left out.
  { games: "3000", hazure: "40", prior: "50,25,12,7,4,2", text: "B250,B80,R600,B33,B1,R170,B410", trailing: "", from: "middle",
    tool: { history: "B250,B80,R600,B33,B1,R170,B410", games: "3000" } },
  { games: "0", hazure: "", prior: "1,1,1,1,1,1", text: "", trailing: "1200", from: "reset",
    tool: { history: "", games: "1200" } },
  // Refused, each with the tool's message.
  { games: "800", hazure: "", prior: "1,1,1,1,1,1", text: "B123\nX45", trailing: "", from: "middle",
    tool: { history: "B123,X45", games: "800" } },
  { games: "800", hazure: "", prior: "1,1,1,1,1,1", text: "B123,R0", trailing: "", from: "middle",
    tool: { history: "B123,R0", games: "800" } },
  { games: "800", hazure: "", prior: "1,1,1,1,1,1", text: "B123,R1922", trailing: "", from: "reset",
    tool: { history: "B123,R1922", games: "800" } },
  { games: "149", hazure: "", prior: "1,1,1,1,1,1", text: "B100,R50", trailing: "", from: "middle",
    tool: { history: "B100,R50", games: "149" } },
  { games: "2021", hazure: "", prior: "1,1,1,1,1,1", text: "B100", trailing: "", from: "middle",
    tool: { history: "B100", games: "2021" } },
  { games: "12x", hazure: "", prior: "1,1,1,1,1,1", text: "B100", trailing: "", from: "middle",
    tool: { history: "B100", games: "12x" } },
  { games: "100", hazure: "99", prior: "1,1,1,1,1,1", text: "B50", trailing: "", from: "reset",
    tool: { history: "B50", games: "100", hazure: "99" } },
  { games: "100", hazure: "-1", prior: "1,1,1,1,1,1", text: "B50", trailing: "", from: "reset",
    tool: { history: "B50", games: "100", hazure: "-1" } },
  { games: "100", hazure: "", prior: "1,2,3", text: "B50", trailing: "", from: "middle",
    tool: { history: "B50", games: "100" } },
];

function HistoryToolArgs(c) {
  const args = ["estimate", "--games", c.tool.games, "--history", c.tool.history, "--from", c.from,
    "--prior", c.prior, "--tables"];
  if (c.tool.hazure !== undefined)
    args.push("--hazure", c.tool.hazure);
  return args;
}

// Replaces the history box's text as a user would (select all, type).
async function TypeHistory(page, text) {
  await page.click("#history");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  if (text !== "")
    await page.keyboard.type(text);
}

async function TypeHistoryCase(page, c) {
  await TypeCase(page, { games: c.games, big: "0", reg: "0", hazure: c.hazure, prior: c.prior });
  await TypeHistory(page, c.text);
  await TypeInto(page, "history-trailing", c.trailing);
  await page.click(`#history-start button[data-start="${c.from}"]`);
}

function ReadHistory(page) {
  return page.evaluate(() => {
    const value = (node) => (node.dataset.value === undefined ? null : Number(node.dataset.value));
    const message = document.getElementById("history-message");
    return {
      message: message.hidden ? null : message.textContent,
      caption: document.getElementById("history-caption").textContent,
      probability: [...document.querySelectorAll("#history-posterior .bar-row")].map(value),
      texts: [...document.querySelectorAll("#history-posterior .bar-text")].map((n) => n.textContent),
      high4: value(document.getElementById("history-high4")),
      high5: value(document.getElementById("history-high5")),
      expectedPayout: value(document.getElementById("history-expected-payout")),
      text: document.getElementById("history").value,
      editMessage: document.getElementById("history-edit-message").hidden
        ? null : document.getElementById("history-edit-message").textContent,
    };
  });
}

// The shown posterior against the tool's `estimate --history ... --tables`: every figure to
// 1e-9, the texts beside the bars and the caption (the tool's first line) word for word.
function CheckHistoryAgainstTool(shown, run, name) {
  Check(shown.message === null, `${name}: refused with "${shown.message}"`);
  const rows = TsvSection(run.out, "設定判別");
  const figure = (key) => rows.find((r) => r.setting === key).probability;
  for (let s = 1; s <= 6; ++s)
    Check(SameFigure(shown.probability[s - 1], figure(String(s))),
      `${name}: 設定${s} ${shown.probability[s - 1]}, the tool's ${figure(String(s))}`);
  Check(SameFigure(shown.high4, figure("high4")), `${name}: 設定4以上 ${shown.high4}, the tool's ${figure("high4")}`);
  Check(SameFigure(shown.high5, figure("high5")), `${name}: 設定5以上 ${shown.high5}, the tool's ${figure("high5")}`);
  Check(SameFigure(shown.expectedPayout, figure("expected_payout")),
    `${name}: 期待機械割 ${shown.expectedPayout}, the tool's ${figure("expected_payout")}`);
  const lines = run.out.split("\n");
  Check(shown.caption === lines[0], `${name}: caption "${shown.caption}", the tool's "${lines[0]}"`);
  for (let s = 1; s <= 6; ++s) {
    const line = lines.find((l) => l.startsWith(`設定${s} `));
    Check(line !== undefined && line.trim().endsWith(" " + shown.texts[s - 1]),
      `${name}: 設定${s} shown as ${shown.texts[s - 1]}, the tool's "${line}"`);
  }
}

async function CheckHistory(page) {
  for (const c of kHistoryCases) {
    const name = "history " + JSON.stringify(c);
    await TypeHistoryCase(page, c);
    const shown = await ReadHistory(page);
    const run = RunTool(HistoryToolArgs(c));
    if (run.status !== 0) {
      Check(run.status === 2, `${name}: the tool refuses with status 2 (${run.status})`);
      Check(shown.message === run.err, `${name}: message "${shown.message}", the tool's "${run.err}"`);
      Check(shown.probability.every((p) => p === null) && shown.high4 === null && shown.high5 === null
        && shown.expectedPayout === null && shown.caption === "", `${name}: no figure shown for a refused history`);
      continue;
    }
    CheckHistoryAgainstTool(shown, run, name);
  }
  // Nothing entered: no refusal, no figures, and the section says what to enter.
  await TypeHistoryCase(page, { games: "8000", hazure: "", prior: "1,1,1,1,1,1", text: "", trailing: "", from: "middle" });
  const empty = await ReadHistory(page);
  Check(empty.message === null && empty.caption.includes("ボーナス履歴") && empty.probability.every((p) => p === null)
    && empty.high4 === null, `an empty history: message "${empty.message}", caption "${empty.caption}"`);
}

// The counter's list entered one bonus at a time: the buttons build the box's text, undo takes
// the last one back, a refused bonus leaves the text alone with the core's message; the figures
// follow the text.
async function CheckHistoryButtons(page) {
  await TypeHistoryCase(page, { games: "900", hazure: "", prior: "1,1,1,1,1,1", text: "", trailing: "", from: "reset" });
  const add = async (games, kind) => {
    await TypeInto(page, "history-games", games);
    await page.click(kind === "BIG" ? "#history-big" : "#history-reg");
    return ReadHistory(page);
  };
  await add("123", "BIG");
  await add("45", "REG");
  let shown = await add("1", "BIG");
  Check(shown.text === "B123,R45,B1" && shown.editMessage === null, `the buttons built "${shown.text}"`);
  Check(await page.$eval("#history-games", (n) => n.value) === "", "the games box is emptied for the next bonus");
  CheckHistoryAgainstTool(shown, RunTool(HistoryToolArgs({ prior: "1,1,1,1,1,1", from: "reset",
    tool: { history: "B123,R45,B1", games: "900" } })), "built B123,R45,B1");
  await page.click("#history-undo");
  shown = await ReadHistory(page);
  Check(shown.text === "B123,R45", `undo left "${shown.text}"`);
  CheckHistoryAgainstTool(shown, RunTool(HistoryToolArgs({ prior: "1,1,1,1,1,1", from: "reset",
    tool: { history: "B123,R45", games: "900" } })), "after undo B123,R45");
  shown = await add("0", "REG");
  const refused = RunTool(HistoryToolArgs({ prior: "1,1,1,1,1,1", from: "reset", tool: { history: "B123,R45,R0", games: "900" } }));
  Check(shown.text === "B123,R45" && shown.editMessage === refused.err,
    `a bonus of 0 games: text "${shown.text}", message "${shown.editMessage}", the tool's "${refused.err}"`);
  shown = await add("", "BIG");
  Check(shown.text === "B123,R45" && shown.editMessage !== null && shown.editMessage !== "",
    `no games typed: text "${shown.text}", message "${shown.editMessage}"`);
  // Typed lines, then a button: the text is rewritten in the comma form with the new bonus.
  await TypeHistory(page, "B123\nR45\n");
  shown = await add("310", "BIG");
  Check(shown.text === "B123,R45,B310" && shown.editMessage === null, `typed lines and a button gave "${shown.text}"`);
  await page.click("#history-undo");
  await page.click("#history-undo");
  await page.click("#history-undo");
  shown = await ReadHistory(page);
  Check(shown.text === "" && shown.message === null && shown.probability.every((p) => p === null),
    `undo to nothing left "${shown.text}"`);
  await page.click("#history-undo");
  Check((await ReadHistory(page)).text === "", "undo on an empty history does nothing");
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
  for (const tab of ["estimate", "expected", "exact"]) {
    await page.click("#tab-" + tab);
    if (tab === "expected")
      await page.waitForFunction(() => document.documentElement.dataset.expectedReady === "1", { timeout: 120000 });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    Check(overflow <= 0, `${tab} at ${width} px: ${overflow} px wider than the screen`);
    // Nothing scrolls sideways inside the page either (a table cut at the screen's edge).
    const cut = await page.$$eval(`#${tab} .scroll`, (nodes) => nodes.filter((n) => n.scrollWidth > n.clientWidth).length);
    Check(cut === 0, `${tab} at ${width} px: ${cut} tables wider than the screen`);
    await page.screenshot({ path: path.join(outDir, `${tab}-${width}x${height}.png`), fullPage: tab !== "estimate" });
    if (tab === "estimate") {
      await page.$eval("#history-heading", (n) => n.scrollIntoView());
      await page.screenshot({ path: path.join(outDir, `estimate-history-${width}x${height}.png`) });
      await page.evaluate(() => window.scrollTo(0, 0));
    }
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
  const h = { games: "3000", hazure: "40", prior: "1,1,1,1,1,1", text: "B250,B80,R600,B33,B1,R170,B410", trailing: "",
    from: "reset", tool: { history: "B250,B80,R600,B33,B1,R170,B410", games: "3000", hazure: "40" } };
  await TypeHistoryCase(page, h);
  CheckHistoryAgainstTool(await ReadHistory(page), RunTool(HistoryToolArgs(h)), "offline history");
  await page.click("#tab-exact");
  Check(await page.$$eval("#exact-table td", (n) => n.length) === 30, "offline: the 解析値 table is drawn");
  await page.screenshot({ path: path.join(outDir, "offline-390x844.png") });
  // The 期待値 reads its tables from the service worker's cache.
  await OpenExpected(page);
  await CheckExpectedCases(page, [{ from: "bonus", setting: 4, quit: "32", g: "900", exchange: "5.6" }],
    (from, setting) => path.join(pageDir, `ev-${from}-${setting}.tsv`));
  Check(server.requests.length === before, "offline: the 期待値 tables came from the cache");
  await page.screenshot({ path: path.join(outDir, "offline-expected-390x844.png"), fullPage: true });
}

// ---- 期待値

const kQuits = ["0", "1", "32", "193"];
const kExchangePresets = ["5.0", "5.6", "6.0"];

// The figures of the section as shown: every row of the settings' table and the weighted one,
// each with its full value (read as text: NaN does not come back from the page as a number).
async function ReadExpected(page) {
  const shown = await page.evaluate(() => {
    const value = (node) => (node.dataset.value === undefined ? null : node.dataset.value);
    const rows = [...document.querySelectorAll("#ev-table tbody tr")].map((tr) => {
      const cell = (field) => tr.querySelector(`td[data-field=${field}]`);
      const medals = cell("medals");
      return {
        setting: tr.dataset.setting,
        entries: tr.dataset.entries,
        weight: value(cell("weight")),
        medals: value(medals.firstChild),
        medalsText: medals.firstChild.textContent,
        low: medals.lastChild.dataset.low ?? null,
        high: medals.lastChild.dataset.high ?? null,
        yen: value(cell("yen")),
        games: value(cell("games")),
        aim: cell("aim").dataset.value,
        past: cell("aim").classList.contains("past"),
      };
    });
    const message = document.getElementById("ev-message");
    const weightsMessage = document.getElementById("ev-weights-message");
    const aim = document.getElementById("ev-aim");
    return {
      message: message.hidden ? null : message.textContent,
      weightsMessage: weightsMessage.hidden ? null : weightsMessage.textContent,
      rows,
      mixed: {
        medals: value(document.getElementById("ev-medals")),
        medalsText: document.getElementById("ev-medals").textContent,
        low: value(document.getElementById("ev-range")),
        high: document.getElementById("ev-range").dataset.high ?? null,
        yen: value(document.getElementById("ev-yen")),
        games: value(document.getElementById("ev-games-per")),
        aim: aim.dataset.value,
        past: aim.dataset.past === "true",
      },
    };
  });
  // A figure not shown stays null; every other one becomes a number (NaN: not defined).
  const numbers = (figures, fields) => {
    for (const field of fields)
      figures[field] = figures[field] === null ? null : Number(figures[field]);
  };
  for (const row of shown.rows)
    numbers(row, ["weight", "medals", "low", "high", "yen", "games"]);
  numbers(shown.mixed, ["medals", "low", "high", "yen", "games"]);
  return shown;
}

async function OpenExpected(page) {
  await page.click("#tab-expected");
  await page.waitForFunction(() => document.documentElement.dataset.expectedReady === "1", { timeout: 120000 });
}

async function TypeInto(page, id, text) {
  await page.click("#" + id, { clickCount: 3 });
  await page.keyboard.press("Backspace");
  if (text !== "")
    await page.keyboard.type(text);
}

// Sets the section's inputs as a user would: the buttons for 通常/朝一, ヤメ時 and a preset rate,
// the boxes for g and any other rate.
async function SetExpected(page, c) {
  await page.click(`#ev-from button[data-from="${c.from}"]`);
  await page.click(`#ev-quit button[data-quit="${c.quit}"]`);
  if (kExchangePresets.includes(c.exchange))
    await page.click(`#expected button[data-exchange="${c.exchange}"]`);
  else
    await TypeInto(page, "ev-exchange", c.exchange);
  await TypeInto(page, "ev-games", c.g);
}

// The tool's tables of one sums file at one rate, by section.
function MergedTables(file, exchange, cache) {
  const key = file + " " + exchange;
  if (!cache.has(key)) {
    const run = RunTool(["ev-merge", file, "--exchange", exchange, "--tables"]);
    if (run.status !== 0)
      throw new Error(`ev-merge ${file}: ${run.err}`);
    cache.set(key, { expected: TsvSection(run.out, "期待値"), aims: TsvSection(run.out, "狙い目") });
  }
  return cache.get(key);
}

// The g of a case: a number, or the last g at which the setting has entries, or the first at
// which it has none.
function CaseGames(c, tables) {
  if (c.g !== "last" && c.g !== "none")
    return c.g;
  const rows = tables.expected.filter((r) => r.quit === c.quit);
  const found = c.g === "last" ? rows.filter((r) => r.entries !== "0").at(-1) : rows.find((r) => r.entries === "0");
  if (found === undefined)
    throw new Error(`no g ${c.g} for ${JSON.stringify(c)}`);
  return found.g;
}

// Every setting's row as the tool gives it for the same sums, rule, g and rate.
function CheckExpectedRows(name, shown, tablesOf, c, g) {
  let noEntries = 0;
  for (const row of shown.rows) {
    const tables = tablesOf(row.setting);
    const tool = tables.expected.find((r) => r.setting === row.setting && r.quit === c.quit && r.g === g);
    const aim = tables.aims.find((r) => r.setting === row.setting && r.quit === c.quit);
    const label = `${name} 設定${row.setting}`;
    Check(row.entries === tool.entries, `${label}: ${row.entries} entries, the tool's ${tool.entries}`);
    for (const [field, column] of [["medals", "ev"], ["low", "ev_lo"], ["high", "ev_hi"], ["games", "games"], ["yen", "yen"]])
      Check(SameFigure(row[field], tool[column]), `${label}: ${field} ${row[field]}, the tool's ${tool[column]}`);
    Check(row.aim === aim.g, `${label}: 狙い目 ${row.aim}, the tool's ${aim.g}`);
    Check(row.past === (aim.g !== "" && Number(g) >= Number(aim.g)), `${label}: past the 狙い目 ${row.past}`);
    if (tool.entries === "0") {
      ++noEntries;
      Check(row.medalsText === "-", `${label}: no entries shown as ${row.medalsText}`);
    }
  }
  return noEntries;
}

async function CheckExpectedCases(page, cases, fileOf) {
  const cache = new Map();
  let noEntries = 0;
  for (const c of cases) {
    const tablesOf = (setting) => MergedTables(fileOf(c.from, setting), c.exchange, cache);
    const g = CaseGames(c, tablesOf(String(c.setting)));
    const name = `期待値 ${c.from} quit ${c.quit} g ${g} (${c.g}) rate ${c.exchange}`;
    await SetExpected(page, { ...c, g });
    const shown = await ReadExpected(page);
    Check(shown.message === null, `${name}: refused with "${shown.message}"`);
    Check(shown.rows.length === 6, `${name}: ${shown.rows.length} rows`);
    noEntries += CheckExpectedRows(name, shown, tablesOf, c, g);
  }
  return noEntries;
}

const kShippedCases = [
  { from: "bonus", setting: 1, quit: "0", g: "0", exchange: "5.0" },
  { from: "bonus", setting: 2, quit: "1", g: "last", exchange: "5.6" },
  { from: "bonus", setting: 3, quit: "32", g: "1300", exchange: "6.0" },
  { from: "bonus", setting: 4, quit: "193", g: "150", exchange: "5.55" },
  { from: "bonus", setting: 5, quit: "193", g: "1", exchange: "4.75" },
  { from: "reset", setting: 6, quit: "193", g: "0", exchange: "5.0" },
  { from: "reset", setting: 1, quit: "0", g: "last", exchange: "6.0" },
  { from: "reset", setting: 2, quit: "32", g: "700", exchange: "5.6" },
  { from: "reset", setting: 3, quit: "1", g: "1480", exchange: "5.2" },
];

// The shipped tables are the tool's: two of them played again byte for byte from the runs
// their zone files record, every case's figures as `ev-merge --tables` gives them.
async function CheckShippedExpected(page) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zoruravuv-page-ev-"));
  try {
    for (const name of ["ev-bonus-1.tsv", "ev-reset-6.tsv"]) {
      const zones = fs.readFileSync(path.join(pageDir, name + ".zones"), "utf8").split("\n");
      const [seed, firstRun, runs, games, setting, from, quit] = zones[2].split("\t");
      const sums = path.join(scratch, name);
      const run = RunTool(["ev", "--games", games, "--runs", runs, "--setting", setting, "--seed", seed,
        "--first-run", firstRun, "--from", from, "--quit", quit, "--sums", sums]);
      Check(run.status === 0, `${name}: ev ran (${run.err})`);
      for (const file of [name, name + ".zones"]) {
        const same = fs.readFileSync(path.join(scratch, file)).equals(fs.readFileSync(path.join(pageDir, file)));
        Check(same, `${file} is what ev writes for the runs it records`);
      }
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  await OpenExpected(page);
  await CheckExpectedCases(page, kShippedCases, (from, setting) => path.join(pageDir, `ev-${from}-${setting}.tsv`));
}

// Small tables of the test's own, put in place of the shipped ones in a copy of the page: thin
// enough that deep g have no entries. The page's figures equal `ev --tables` of the same runs.
const kSmallRuns = { bonus: { games: "3000", runs: "12" }, reset: { games: "1921", runs: "40" } };
const kSmallCases = [
  { from: "bonus", setting: 1, quit: "0", g: "0", exchange: "5.0" },
  { from: "bonus", setting: 2, quit: "1", g: "last", exchange: "5.6" },
  { from: "bonus", setting: 6, quit: "193", g: "none", exchange: "6.0" },
  { from: "reset", setting: 4, quit: "32", g: "last", exchange: "5.0" },
  { from: "reset", setting: 3, quit: "193", g: "none", exchange: "5.6" },
  { from: "reset", setting: 5, quit: "1", g: "0", exchange: "5.0" },
];

async function CheckSmallExpected(browser) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "zoruravuv-page-small-"));
  const context = await browser.createBrowserContext();
  let server = null;
  try {
    fs.cpSync(pageDir, copy, { recursive: true });
    const toolTables = new Map();
    for (const from of ["bonus", "reset"]) {
      for (let s = 1; s <= 6; ++s) {
        const { games, runs } = kSmallRuns[from];
        const args = ["ev", "--games", games, "--runs", runs, "--setting", String(s), "--seed", "7",
          "--first-run", String((s - 1) * Number(runs)), "--from", from, "--quit", kQuits.join(",")];
        const written = RunTool([...args, "--sums", path.join(copy, `ev-${from}-${s}.tsv`)]);
        Check(written.status === 0, `small ${from} ${s}: ev ran (${written.err})`);
        for (const exchange of new Set(kSmallCases.map((c) => c.exchange))) {
          const run = RunTool([...args, "--exchange", exchange, "--tables"]);
          toolTables.set(`${from} ${s} ${exchange}`, { expected: TsvSection(run.out, "期待値"), aims: TsvSection(run.out, "狙い目") });
        }
      }
    }
    server = await ServePage(copy);
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844 });
    page.on("pageerror", (error) => Check(false, "script error (small tables): " + error.message));
    await page.goto(server.url, { waitUntil: "load" });
    await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
    await OpenExpected(page);
    let noEntries = 0;
    for (const c of kSmallCases) {
      const tablesOf = (setting) => toolTables.get(`${c.from} ${setting} ${c.exchange}`);
      const g = CaseGames(c, tablesOf(String(c.setting)));
      const name = `small 期待値 ${c.from} quit ${c.quit} g ${g} (${c.g}) rate ${c.exchange}`;
      await SetExpected(page, { ...c, g });
      const shown = await ReadExpected(page);
      Check(shown.message === null, `${name}: refused with "${shown.message}"`);
      noEntries += CheckExpectedRows(name, shown, tablesOf, c, g);
      if (c.g === "none") {
        // A weighted setting without entries leaves the weighted figure undefined.
        Check(shown.mixed.medalsText === "-" && Number.isNaN(shown.mixed.medals), `${name}: weighted figure ${shown.mixed.medalsText}`);
      }
    }
    Check(noEntries > 0, `the small tables' cases reach g without entries (${noEntries} rows)`);
    await page.screenshot({ path: path.join(outDir, "expected-small-390x844.png"), fullPage: true });
  } finally {
    await context.close();
    if (server)
      await server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// The weighted row against the mixture worked out here: the settings' figures as the tool gives
// them, weighted by the tool's posterior for the counts typed into the 設定判別.
async function CheckWeightedExpected(page) {
  const cases = [
    { counts: { games: "8000", big: "24", reg: "14", hazure: "", prior: "1,1,1,1,1,1" }, from: "bonus", quit: "193", g: "400", exchange: "5.6" },
    { counts: { games: "8000", big: "14", reg: "24", hazure: "7", prior: "4,4,3,2,1,1" }, from: "bonus", quit: "0", g: "1500", exchange: "5.0" },
    { counts: { games: "0", big: "0", reg: "0", hazure: "", prior: "50,25,12,7,4,2" }, from: "reset", quit: "32", g: "1200", exchange: "6.0" },
  ];
  const cache = new Map();
  for (const c of cases) {
    await page.click("#tab-estimate");
    await TypeCase(page, c.counts);
    await OpenExpected(page);
    await SetExpected(page, c);
    const shown = await ReadExpected(page);
    const name = `weighted 期待値 ${JSON.stringify(c)}`;
    const posterior = TsvSection(RunTool(ToolArgs(c.counts)).out, "設定判別");
    let medals = 0;
    let variance = 0;
    let games = 0;
    for (let s = 1; s <= 6; ++s) {
      const p = Number(posterior.find((r) => r.setting === String(s)).probability);
      const tables = MergedTables(path.join(pageDir, `ev-${c.from}-${s}.tsv`), c.exchange, cache);
      const tool = tables.expected.find((r) => r.quit === c.quit && r.g === c.g);
      const half = (Number(tool.ev_hi) - Number(tool.ev_lo)) / 2;
      medals += p * Number(tool.ev);
      games += p * Number(tool.games);
      variance += p * p * half * half;
      Check(Math.abs(shown.rows[s - 1].weight - p) <= 1e-9, `${name}: 設定${s} weighs ${shown.rows[s - 1].weight}, the tool's posterior ${p}`);
    }
    const half = Math.sqrt(variance);
    const near = (a, b) => Math.abs(a - b) <= 1e-7 * (1 + Math.abs(b));
    Check(near(shown.mixed.medals, medals), `${name}: ${shown.mixed.medals}, worked out ${medals}`);
    Check(near(shown.mixed.low, medals - half) && near(shown.mixed.high, medals + half),
      `${name}: interval ${shown.mixed.low}～${shown.mixed.high}, worked out ±${half}`);
    Check(near(shown.mixed.games, games), `${name}: games ${shown.mixed.games}, worked out ${games}`);
    Check(near(shown.mixed.yen, medals * 100 / Number(c.exchange)), `${name}: yen ${shown.mixed.yen}`);
  }
}

// Refused texts of the section: no figure, and for the rate the tool's own message.
async function CheckExpectedRefusals(page) {
  await OpenExpected(page);
  const file = path.join(pageDir, "ev-bonus-1.tsv");
  const cases = [
    { g: "1921", exchange: "5.0", message: "ボーナス後のゲーム数は、0～1920にしてください。" },
    { g: "12G", exchange: "5.0", message: null },
    { g: "", exchange: "5.0", message: null },
    { g: "100", exchange: "0", tool: true },
    { g: "100", exchange: "5,6", tool: true },
    { g: "100", exchange: "1e3", tool: true },
    { g: "100", exchange: "", tool: true },
  ];
  for (const c of cases) {
    const name = `期待値 refused g "${c.g}" rate "${c.exchange}"`;
    await SetExpected(page, { from: "bonus", quit: "0", ...c });
    const shown = await ReadExpected(page);
    let expected = c.message;
    if (c.tool) {
      const run = RunTool(["ev-merge", file, "--exchange", c.exchange]);
      Check(run.status === 2, `${name}: the tool refuses with status 2`);
      expected = run.err;
    }
    Check(shown.message !== null && (expected === null || shown.message === expected),
      `${name}: message "${shown.message}", expected "${expected}"`);
    Check(shown.rows.every((r) => r.medals === null && r.yen === null) && shown.mixed.medals === null,
      `${name}: no figure shown`);
  }
  await TypeInto(page, "ev-exchange", "5.0");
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
    () => CheckHistory(page),
    () => CheckHistoryButtons(page),
    () => CheckShippedExpected(page),
    () => CheckWeightedExpected(page),
    () => CheckExpectedRefusals(page),
    () => CheckSmallExpected(browser),
    async () => {
      await TypeCase(page, { games: "8000", big: "24", reg: "14", hazure: "7", prior: "1,1,1,1,1,1" });
      await TypeHistory(page, "B123,R45,B1,B310,R802,B96,B2,B1411,R388,B57,B640,B233");
      await TypeInto(page, "history-trailing", "85");
      await page.click('#history-start button[data-start="middle"]');
      // The first screenshot shows the section's top, as before the history was typed.
      await page.evaluate(() => window.scrollTo(0, 0));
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
