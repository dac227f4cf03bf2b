"use strict";
// The page's script: it reads the inputs, asks the core (the project's C++ compiled to
// WebAssembly, zoruravuv-core.js) and draws what the core returns. Every figure and every refusal
// comes from the core; this script only formats numbers for display. Each shown figure also
// carries its full value in data-value.

(() => {
  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const kStorageKey = "zoruravuv-page-inputs";
  const kHistoryKey = "zoruravuv-page-history";
  const kCountIds = ["games", "big", "reg", "hazure", "prior"];
  const kCustomPreset = "custom";

  const percentText = (fraction, digits) => (fraction * 100).toFixed(digits) + "%";
  const gamesText = (games) => "1/" + games.toFixed(1);

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className)
      node.className = className;
    if (text !== undefined)
      node.textContent = text;
    return node;
  }

  function showValue(node, text, value) {
    node.textContent = text;
    node.dataset.value = String(value);
  }

  // ---- tabs

  // Run when a panel is shown: the 期待値 reads its tables on first use and follows the
  // 設定判別's counts each time it is shown.
  const onShow = {};

  function selectTab(tab) {
    for (const button of document.querySelectorAll("[role=tab]")) {
      const selected = button === tab;
      button.setAttribute("aria-selected", String(selected));
      $(button.getAttribute("aria-controls")).hidden = !selected;
    }
    const show = onShow[tab.getAttribute("aria-controls")];
    if (show)
      show();
  }

  // ---- 設定判別

  function countTexts() {
    return kCountIds.map((id) => $(id).value);
  }

  function buildPosterior(container) {
    for (let s = 1; s <= 6; ++s) {
      const row = element("div", "bar-row");
      row.dataset.setting = String(s);
      const label = element("span", "bar-label", "設定" + s);
      const track = element("span", "bar-track");
      track.append(element("span", "bar-fill"));
      row.append(label, track, element("span", "bar-text", "-"));
      container.append(row);
    }
  }

  // Draws a posterior the core returned (bars and the three figures, `ids` in that order), or
  // clears them when `result` is not ok: no figures beside a refusal.
  function showPosterior(container, ids, result) {
    const rows = container.children;
    if (!result.ok) {
      for (const row of rows) {
        delete row.dataset.value;
        row.classList.remove("best");
        row.querySelector(".bar-fill").style.width = "0";
        row.querySelector(".bar-text").textContent = "-";
      }
      for (const id of ids) {
        $(id).textContent = "-";
        delete $(id).dataset.value;
      }
      return;
    }
    // The most probable setting stands out, unless all are alike (as before any count).
    const best = Math.max(...result.probability);
    const alike = best === Math.min(...result.probability);
    result.probability.forEach((p, s) => {
      const row = rows[s];
      row.dataset.value = String(p);
      row.classList.toggle("best", p === best && !alike);
      row.querySelector(".bar-fill").style.width = (p * 100).toFixed(3) + "%";
      row.querySelector(".bar-text").textContent = result.rows[s][1];
    });
    const [high4, high5, payout] = ids;
    showValue($(high4), result.rows[6][1], result.high4);
    showValue($(high5), result.rows[7][1], result.high5);
    showValue($(payout), result.rows[8][1], result.expectedPayout);
  }

  function saveInputs(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
    } catch (error) {
      // Storage may be off (private windows): the page works without it.
    }
  }

  function loadInputs(key) {
    try {
      return JSON.parse(localStorage.getItem(key));
    } catch (error) {
      return null;
    }
  }

  function updateEstimate(core) {
    const texts = countTexts();
    const result = core.estimate(...texts);
    const message = $("estimate-message");
    $("estimate-result").classList.toggle("refused", !result.ok);
    message.hidden = result.ok;
    message.textContent = result.ok ? "" : result.message;
    showPosterior($("posterior"), ["high4", "high5", "expected-payout"], result);
    saveInputs(kStorageKey, texts);
    updateHistory(core);
  }

  // ---- 設定判別 from the bonus history (ゲーム数, 純ハズレ and 設定配分 are the counts' boxes)

  const history = { start: "middle" };

  function historyTexts() {
    return [$("history").value, $("history-trailing").value, $("games").value, $("prior").value,
      history.start, $("hazure").value];
  }

  function updateHistory(core) {
    const result = core.historyEstimate(...historyTexts());
    for (const button of $("history-start").children)
      button.setAttribute("aria-checked", String(button.dataset.start === history.start));
    const message = $("history-message");
    const refused = !result.ok && !result.empty;
    message.hidden = !refused;
    message.textContent = refused ? result.message : "";
    $("history-result").classList.toggle("refused", refused);
    $("history-result").classList.toggle("empty", result.empty);
    // The caption is the history's counts, or what to enter while there is none.
    $("history-caption").textContent = result.ok ? result.countsText : result.empty ? result.message : "";
    showPosterior($("history-posterior"), ["history-high4", "history-high5", "history-expected-payout"], result);
    saveInputs(kHistoryKey, { text: $("history").value, trailing: $("history-trailing").value, start: history.start });
  }

  function showEditMessage(text) {
    const message = $("history-edit-message");
    message.hidden = text === "";
    message.textContent = text;
  }

  function setUpHistory(core) {
    buildPosterior($("history-posterior"));
    const saved = loadInputs(kHistoryKey);
    if (saved && typeof saved === "object") {
      if (typeof saved.text === "string")
        $("history").value = saved.text;
      if (typeof saved.trailing === "string")
        $("history-trailing").value = saved.trailing;
      if (saved.start === "middle" || saved.start === "reset")
        history.start = saved.start;
    }
    for (const id of ["history", "history-trailing"]) {
      $(id).addEventListener("input", () => {
        showEditMessage("");
        updateHistory(core);
      });
    }
    $("history-games").addEventListener("input", () => showEditMessage(""));
    $("history-trailing").addEventListener("focus", () => $("history-trailing").select());
    for (const [id, kind] of [["history-big", "BIG"], ["history-reg", "REG"]]) {
      $(id).addEventListener("click", () => {
        const edit = core.addHistoryBonus($("history").value, kind, $("history-games").value);
        showEditMessage(edit.message);
        if (!edit.ok)
          return;
        $("history").value = edit.text;
        // Ready for the next bonus of the counter's list.
        $("history-games").value = "";
        $("history-games").focus();
        updateHistory(core);
      });
    }
    $("history-undo").addEventListener("click", () => {
      showEditMessage("");
      $("history").value = core.removeLastHistoryBonus($("history").value);
      updateHistory(core);
    });
    for (const button of $("history-start").children) {
      button.addEventListener("click", () => {
        history.start = button.dataset.start;
        updateHistory(core);
      });
    }
  }

  function syncPresetWithPrior(presets) {
    const text = $("prior").value;
    const match = presets.findIndex((p) => p.weights === text);
    $("prior-preset").value = match >= 0 ? String(match) : kCustomPreset;
  }

  function setUpEstimate(core) {
    buildPosterior($("posterior"));
    setUpHistory(core);
    const presets = core.priorPresets();
    const select = $("prior-preset");
    presets.forEach((preset, i) => {
      const option = element("option", "", preset.name);
      option.value = String(i);
      select.append(option);
    });
    const custom = element("option", "", "自分で入力");
    custom.value = kCustomPreset;
    select.append(custom);

    const saved = loadInputs(kStorageKey);
    if (Array.isArray(saved) && saved.length === kCountIds.length)
      kCountIds.forEach((id, i) => { $(id).value = String(saved[i]); });
    if ($("prior").value === "")
      $("prior").value = presets[0].weights;
    syncPresetWithPrior(presets);

    select.addEventListener("change", () => {
      if (select.value !== kCustomPreset)
        $("prior").value = presets[Number(select.value)].weights;
      else
        $("prior").focus();
      updateEstimate(core);
    });
    for (const id of kCountIds) {
      const input = $(id);
      input.addEventListener("input", () => {
        if (id === "prior")
          syncPresetWithPrior(presets);
        updateEstimate(core);
      });
      input.addEventListener("focus", () => input.select());
    }
    updateEstimate(core);
  }

  // ---- 解析値

  function fillTable(tbody, settings, columns) {
    for (const s of settings) {
      const tr = element("tr");
      tr.dataset.setting = String(s.setting);
      tr.append(element("th", "", String(s.setting)));
      for (const [field, format] of columns) {
        const td = element("td");
        td.dataset.field = field;
        showValue(td, format(s[field]), s[field]);
        tr.append(td);
      }
      tbody.append(tr);
    }
  }

  const kChart = { width: 360, height: 190, left: 42, right: 8, top: 8, bottom: 24 };
  const kSvg = "http://www.w3.org/2000/svg";

  function svgElement(tag, attributes, text) {
    const node = document.createElementNS(kSvg, tag);
    for (const [name, value] of Object.entries(attributes))
      node.setAttribute(name, String(value));
    if (text !== undefined)
      node.textContent = text;
    return node;
  }

  // A vertical line across the plot that the returned function moves to g.
  function addCursor(svg, x, top, plotHeight, left) {
    const cursor = svgElement("line", { class: "cursor", y1: top, y2: top + plotHeight, x1: left, x2: left });
    svg.append(cursor);
    return (g) => {
      const xx = x(g).toFixed(1);
      cursor.setAttribute("x1", xx);
      cursor.setAttribute("x2", xx);
    };
  }

  // A chart of curves over g = 1..n: `scale` maps a value to 0..1 of the height (NaN: no point).
  function drawChart(svg, curves, scale, ticks, n) {
    svg.replaceChildren();
    const { width, height, left, right, top, bottom } = kChart;
    const plotWidth = width - left - right;
    const plotHeight = height - top - bottom;
    const x = (g) => left + ((g - 1) / (n - 1)) * plotWidth;
    const y = (fraction) => top + (1 - fraction) * plotHeight;
    const grid = svgElement("g", { class: "grid" });
    for (const [value, label] of ticks) {
      const yy = y(scale(value)).toFixed(1);
      grid.append(svgElement("line", { x1: left, x2: width - right, y1: yy, y2: yy }));
      grid.append(svgElement("text", { x: left - 4, y: Number(yy) + 4, "text-anchor": "end" }, label));
    }
    for (let g = 0; g <= n; g += 500) {
      const xx = x(Math.max(g, 1)).toFixed(1);
      grid.append(svgElement("line", { x1: xx, x2: xx, y1: top, y2: top + plotHeight }));
      grid.append(svgElement("text", { x: xx, y: height - 8, "text-anchor": "middle" }, String(g)));
    }
    svg.append(grid);
    for (const { values, className } of curves) {
      let d = "";
      let pen = "M";
      for (let g = 1; g <= n; ++g) {
        const fraction = scale(values[g - 1]);
        if (Number.isNaN(fraction)) {
          pen = "M";
          continue;
        }
        d += pen + x(g).toFixed(1) + " " + y(Math.min(Math.max(fraction, 0), 1)).toFixed(1);
        pen = "L";
      }
      svg.append(svgElement("path", { d, class: "curve " + className }));
    }
    return addCursor(svg, x, top, plotHeight, left);
  }

  const kHazardFloor = 1e-4;
  const linearScale = (value) => value;
  const logScale = (value) => {
    if (Number.isNaN(value))
      return NaN;
    return Math.log10(Math.max(value, kHazardFloor) / kHazardFloor) / -Math.log10(kHazardFloor);
  };
  const kReachedTicks = [[0, "0%"], [0.25, "25%"], [0.5, "50%"], [0.75, "75%"], [1, "100%"]];
  const kHazardTicks = [[1e-4, "0.01%"], [1e-3, "0.1%"], [1e-2, "1%"], [1e-1, "10%"], [1, "100%"]];

  function zoneText(value, digits) {
    return Number.isNaN(value) ? "-" : percentText(value, digits);
  }

  function setUpExact(core) {
    const settings = core.exactSettings();
    fillTable($("exact-table").tBodies[0], settings, [
      ["payout", (v) => percentText(v, 2)],
      ["bigGames", gamesText],
      ["regGames", gamesText],
      ["bonusGames", gamesText],
      ["chainRate", (v) => percentText(v, 2)],
    ]);
    fillTable($("medals-table").tBodies[0], settings, [
      ["medalsPer1000", (v) => v.toFixed(1)],
      ["bigMedals", (v) => v.toFixed(1)],
      ["regMedals", (v) => v.toFixed(1)],
    ]);

    const n = settings[0].afterBonus.reached.length;
    const slider = $("zone-g");
    slider.max = String(n);
    let current = settings[0];
    let moveCursors = [];

    function showZone() {
      const g = Number(slider.value);
      $("zone-g-text").textContent = g + "ゲーム目";
      const cells = [
        ["zone-after-reached", current.afterBonus.reached],
        ["zone-after-hazard", current.afterBonus.hazard],
        ["zone-reset-reached", current.fromReset.reached],
        ["zone-reset-hazard", current.fromReset.hazard],
      ];
      for (const [id, values] of cells) {
        const value = values[g - 1];
        showValue($(id), zoneText(value, id.endsWith("hazard") ? 3 : 2), value);
      }
      for (const move of moveCursors)
        move(g);
    }

    function showSetting(index) {
      current = settings[index];
      for (const button of $("zone-settings").children)
        button.setAttribute("aria-checked", String(Number(button.dataset.index) === index));
      const curves = (field) => [
        { values: current.afterBonus[field], className: "after-bonus" },
        { values: current.fromReset[field], className: "from-reset" },
      ];
      moveCursors = [
        drawChart($("reached-chart"), curves("reached"), linearScale, kReachedTicks, n),
        drawChart($("hazard-chart"), curves("hazard"), logScale, kHazardTicks, n),
      ];
      showZone();
    }

    settings.forEach((s, i) => {
      const button = element("button", "", "設定" + s.setting);
      button.type = "button";
      button.setAttribute("role", "radio");
      button.dataset.index = String(i);
      button.dataset.setting = String(s.setting);
      button.addEventListener("click", () => showSetting(i));
      $("zone-settings").append(button);
    });
    slider.addEventListener("input", showZone);
    showSetting(settings.length - 1);
  }

  // ---- 期待値

  const kExpectedKey = "zoruravuv-page-expected";
  const kEntryGamesMax = 1920;
  const kExpectedChart = { width: 360, height: 190, left: 42, right: 8, top: 10, bottom: 24 };

  // "+12.3", "-4", "0.0": a sign before every figure that is not zero once rounded.
  function signedText(value, digits) {
    if (!Number.isFinite(value))
      return "-";
    const rounded = Number(value.toFixed(digits));
    const text = Math.abs(rounded).toLocaleString("ja-JP", { minimumFractionDigits: digits, maximumFractionDigits: digits });
    return (rounded > 0 ? "+" : rounded < 0 ? "-" : "") + text;
  }
  const yenText = (yen) => (Number.isFinite(yen) ? signedText(yen, 0) + "円" : "-");
  const gamesCountText = (games) => games.toLocaleString("ja-JP") + "G";
  const aimText = (aim) => (aim === null ? "なし" : gamesCountText(aim) + "～");

  const expected = { loaded: false, loading: null, from: "bonus", quit: 0, chartKey: "", moveCursor: null };

  function fetchText(name) {
    return fetch(name).then((response) => {
      if (!response.ok)
        throw new Error(`ファイル「${name}」を読み込めませんでした (${response.status})。`);
      return response.text();
    });
  }

  // The shipped tables, fetched together and handed to the core's reader as they arrive.
  async function loadExpectedTables(core) {
    const files = core.expectedFiles();
    const status = $("ev-status");
    const texts = files.map((file) => Promise.all([fetchText(file.sums), fetchText(file.zones)]));
    // A refused fetch is reported below, in order; the others are not left unhandled.
    texts.forEach((text) => text.catch(() => {}));
    for (let i = 0; i < files.length; ++i) {
      status.textContent = `期待値の表を読み込み中… (${i}/${files.length})`;
      const [sums, zones] = await texts[i];
      const result = core.loadExpected(files[i].sums, sums, zones);
      if (!result.ok)
        throw new Error(result.message);
    }
  }

  function sourceText(table, label) {
    const first = table.passes[0];
    const runs = table.passes.reduce((total, pass) => total + pass.runs, 0) / 6;
    const lastRun = Math.max(...table.passes.map((pass) => pass.firstRun + pass.runs - 1));
    return `${label}: 設定ごとに ${runs.toLocaleString("ja-JP")}回 (Play数 ${first.games.toLocaleString("ja-JP")}G、シード${first.seed}、`
      + `回 ${Math.min(...table.passes.map((pass) => pass.firstRun))}～${lastRun.toLocaleString("ja-JP")} を設定ごとに分けて使用)`;
  }

  function buildExpectedControls(core) {
    const tables = core.expectedTables();
    const quits = $("ev-quit");
    for (const quit of tables.quitGames) {
      const button = element("button", "", quit + "G");
      button.type = "button";
      button.setAttribute("role", "radio");
      button.dataset.quit = String(quit);
      button.addEventListener("click", () => {
        expected.quit = quit;
        updateExpected(core);
      });
      quits.append(button);
    }
    if (!tables.quitGames.includes(expected.quit))
      expected.quit = tables.quitGames[0];
    $("ev-source").textContent = "表は、このページを作るときにツールの ev で打った回の集計です。"
      + sourceText(tables.bonus, "通常") + "。" + sourceText(tables.reset, "朝一") + "。";
    const rows = $("ev-table").tBodies[0];
    for (let s = 1; s <= 6; ++s) {
      const tr = element("tr");
      tr.dataset.setting = String(s);
      tr.append(element("th", "", String(s)));
      for (const field of ["weight", "medals", "yen", "games", "aim"]) {
        const td = element("td");
        td.dataset.field = field;
        if (field === "medals") {
          td.append(element("span", "main"), element("span", "sub"));
          td.lastChild.dataset.field = "range";
        }
        tr.append(td);
      }
      rows.append(tr);
    }
  }

  // Every figure of one row, in medals and yen, each with its full value in data-value.
  function showExpectedRow(tr, figure, weight) {
    const cell = (field) => tr.querySelector(`td[data-field=${field}]`);
    if (weight === null)
      showValue(cell("weight"), "-", NaN);
    else
      showValue(cell("weight"), percentText(weight, 1), weight);
    const medals = cell("medals");
    showValue(medals.firstChild, signedText(figure.medals, 1), figure.medals);
    const range = medals.lastChild;
    range.textContent = Number.isFinite(figure.low) ? `${signedText(figure.low, 0)}～${signedText(figure.high, 0)}` : "";
    range.dataset.low = String(figure.low);
    range.dataset.high = String(figure.high);
    showValue(cell("yen"), signedText(figure.yen, 0), figure.yen);
    showValue(cell("games"), Number.isFinite(figure.games) ? figure.games.toFixed(0) : "-", figure.games);
    const aim = cell("aim");
    showValue(aim, figure.aim === null ? "なし" : figure.aim.toLocaleString("ja-JP") + "～", figure.aim === null ? "" : figure.aim);
    aim.classList.toggle("past", figure.pastAim);
    tr.dataset.entries = String(figure.entries);
  }

  function clearExpectedFigures() {
    for (const node of document.querySelectorAll("#ev-result [data-value]")) {
      delete node.dataset.value;
      node.textContent = "-";
    }
    for (const node of document.querySelectorAll("#ev-table tbody .sub")) {
      node.textContent = "";
      delete node.dataset.low;
      delete node.dataset.high;
    }
  }

  function niceStep(span) {
    const raw = span / 4;
    const power = 10 ** Math.floor(Math.log10(raw));
    const step = [1, 2, 5, 10].map((m) => m * power).find((m) => m >= raw);
    return step;
  }

  // The weighted 期待値 over g with its band, the zero line, the 狙い目 and a cursor at g.
  function drawExpectedChart(svg, curve, aim) {
    svg.replaceChildren();
    const { width, height, left, right, top, bottom } = kExpectedChart;
    const plotWidth = width - left - right;
    const plotHeight = height - top - bottom;
    let low = 0;
    let high = 0;
    let points = 0;
    for (let g = 0; g < curve.medals.length; ++g) {
      if (Number.isFinite(curve.low[g])) {
        low = Math.min(low, curve.low[g]);
        high = Math.max(high, curve.high[g]);
        ++points;
      }
    }
    if (points === 0) {
      svg.append(svgElement("text", { class: "empty", x: width / 2, y: height / 2, "text-anchor": "middle" },
        "曲線を描けるだけの回がありません"));
      return () => {};
    }
    const step = niceStep(Math.max(high - low, 1));
    low = Math.floor(low / step) * step;
    high = Math.ceil(high / step) * step;
    const x = (g) => left + (g / kEntryGamesMax) * plotWidth;
    const y = (medals) => top + ((high - medals) / (high - low)) * plotHeight;

    const grid = svgElement("g", { class: "grid" });
    for (let value = low; value <= high + step / 2; value += step) {
      const yy = y(value).toFixed(1);
      grid.append(svgElement("line", { x1: left, x2: width - right, y1: yy, y2: yy }));
      grid.append(svgElement("text", { x: left - 4, y: Number(yy) + 4, "text-anchor": "end" }, signedText(value, 0)));
    }
    for (let g = 0; g <= kEntryGamesMax; g += 500) {
      const xx = x(g).toFixed(1);
      grid.append(svgElement("line", { x1: xx, x2: xx, y1: top, y2: top + plotHeight }));
      grid.append(svgElement("text", { x: xx, y: height - 8, "text-anchor": "middle" }, String(g)));
    }
    svg.append(grid);

    // Runs of defined points: the band around each, the line through them.
    let band = "";
    let line = "";
    for (let g = 0; g < curve.medals.length;) {
      if (!Number.isFinite(curve.medals[g])) {
        ++g;
        continue;
      }
      let end = g;
      while (end + 1 < curve.medals.length && Number.isFinite(curve.medals[end + 1]))
        ++end;
      let upper = "";
      let lower = "";
      let path = "";
      for (let at = g; at <= end; ++at) {
        const xx = x(at).toFixed(1);
        const pen = at === g ? "M" : "L";
        upper += pen + xx + " " + y(curve.high[at]).toFixed(1);
        path += pen + xx + " " + y(curve.medals[at]).toFixed(1);
      }
      for (let at = end; at >= g; --at)
        lower += "L" + x(at).toFixed(1) + " " + y(curve.low[at]).toFixed(1);
      band += upper + lower + "Z";
      line += path;
      g = end + 1;
    }
    svg.append(svgElement("path", { d: band, class: "band" }));
    svg.append(svgElement("line", { class: "zero", x1: left, x2: width - right, y1: y(0).toFixed(1), y2: y(0).toFixed(1) }));
    svg.append(svgElement("path", { d: line, class: "curve expected" }));
    if (aim !== null) {
      const xx = x(aim).toFixed(1);
      svg.append(svgElement("line", { class: "aim", x1: xx, x2: xx, y1: top, y2: top + plotHeight }));
      svg.append(svgElement("text", { class: "aim-label", x: Number(xx) - 3, y: top + 9, "text-anchor": "end" }, "狙い目"));
    }
    return addCursor(svg, x, top, plotHeight, left);
  }

  function updateExpected(core) {
    if (!expected.loaded)
      return;
    for (const button of $("ev-quit").children)
      button.setAttribute("aria-checked", String(Number(button.dataset.quit) === expected.quit));
    for (const button of $("ev-from").children)
      button.setAttribute("aria-checked", String(button.dataset.from === expected.from));
    const counts = countTexts();
    const result = core.expectedValue(expected.from, $("ev-games").value, expected.quit, $("ev-exchange").value, ...counts);
    const message = $("ev-message");
    message.hidden = result.ok;
    message.textContent = result.ok ? "" : result.message;
    $("ev-result").classList.toggle("refused", !result.ok);
    saveExpectedInputs();
    if (!result.ok) {
      clearExpectedFigures();
      return;
    }

    const rows = $("ev-table").tBodies[0].children;
    result.settings.forEach((figure, s) => showExpectedRow(rows[s], figure, result.weighted ? result.weights[s] : null));

    const main = $("ev-result").querySelector(".ev-main");
    main.classList.toggle("unweighted", !result.weighted);
    $("ev-weights-message").hidden = result.weighted;
    $("ev-weights-message").textContent = result.weightsMessage;
    $("ev-chart").parentElement.hidden = !result.weighted;
    if (!result.weighted) {
      for (const id of ["ev-medals", "ev-yen", "ev-range", "ev-games-per", "ev-aim"]) {
        $(id).textContent = "-";
        delete $(id).dataset.value;
      }
      $("ev-weights-note").textContent = "";
      expected.chartKey = "";
      return;
    }
    const mixed = result.mixed;
    $("ev-weights-note").textContent = result.priorOnly ? "(設定配分で重み付け)" : "(設定判別の確率で重み付け)";
    showValue($("ev-medals"), signedText(mixed.medals, 1), mixed.medals);
    showValue($("ev-yen"), yenText(mixed.yen), mixed.yen);
    showValue($("ev-range"), Number.isFinite(mixed.low) ? `${signedText(mixed.low, 1)}～${signedText(mixed.high, 1)}` : "-", mixed.low);
    $("ev-range").dataset.high = String(mixed.high);
    showValue($("ev-games-per"), Number.isFinite(mixed.games) ? mixed.games.toFixed(0) : "-", mixed.games);
    const aim = $("ev-aim");
    let aimLine;
    if (mixed.aim === null)
      aimLine = "狙い目: なし (どのゲーム数でも期待値の下限がプラスになりません)";
    else if (mixed.pastAim)
      aimLine = `狙い目 ${aimText(mixed.aim)}: ${gamesCountText(result.g)} は狙い目です`;
    else
      aimLine = `狙い目 ${aimText(mixed.aim)}: あと ${gamesCountText(mixed.aim - result.g)}`;
    showValue(aim, aimLine, mixed.aim === null ? "" : mixed.aim);
    aim.classList.toggle("past", mixed.pastAim);
    aim.dataset.past = String(mixed.pastAim);

    // The curve depends on the table, the rule and the weights; g only moves the cursor.
    const key = [expected.from, expected.quit, ...counts].join("|");
    if (key !== expected.chartKey) {
      expected.chartKey = key;
      expected.moveCursor = drawExpectedChart($("ev-chart"), result.curve, mixed.aim);
    }
    expected.moveCursor(result.g);
  }

  function saveExpectedInputs() {
    try {
      localStorage.setItem(kExpectedKey, JSON.stringify({
        games: $("ev-games").value, exchange: $("ev-exchange").value, quit: expected.quit, from: expected.from,
      }));
    } catch (error) {
      // Storage may be off (private windows): the page works without it.
    }
  }

  function exchangeButtons() {
    return document.querySelectorAll("#expected [data-exchange]");
  }

  function syncExchangePreset() {
    const text = $("ev-exchange").value;
    for (const button of exchangeButtons())
      button.setAttribute("aria-checked", String(button.dataset.exchange === text));
  }

  function setUpExpected(core) {
    let saved = null;
    try {
      saved = JSON.parse(localStorage.getItem(kExpectedKey));
    } catch (error) {
      saved = null;
    }
    if (saved && typeof saved === "object") {
      if (typeof saved.games === "string")
        $("ev-games").value = saved.games;
      if (typeof saved.exchange === "string")
        $("ev-exchange").value = saved.exchange;
      if (typeof saved.quit === "number")
        expected.quit = saved.quit;
      if (saved.from === "bonus" || saved.from === "reset")
        expected.from = saved.from;
    }
    syncExchangePreset();

    for (const button of exchangeButtons()) {
      button.addEventListener("click", () => {
        $("ev-exchange").value = button.dataset.exchange;
        syncExchangePreset();
        updateExpected(core);
      });
    }
    for (const id of ["ev-games", "ev-exchange"]) {
      const input = $(id);
      input.addEventListener("input", () => {
        if (id === "ev-exchange")
          syncExchangePreset();
        updateExpected(core);
      });
      input.addEventListener("focus", () => input.select());
    }
    for (const button of $("ev-from").children) {
      button.addEventListener("click", () => {
        expected.from = button.dataset.from;
        updateExpected(core);
      });
    }

    onShow.expected = () => {
      if (expected.loaded) {
        updateExpected(core);
        return;
      }
      expected.loading ||= loadExpectedTables(core).then(() => {
        expected.loaded = true;
        buildExpectedControls(core);
        $("ev-status").hidden = true;
        $("ev-result").hidden = false;
        updateExpected(core);
        root.dataset.expectedReady = "1";
      }, (error) => {
        $("ev-status").textContent = "期待値の表を読み込めませんでした。";
        const message = $("ev-message");
        message.hidden = false;
        message.textContent = error.message;
        expected.loading = null;
      });
    };
  }

  // ---- start

  function registerServiceWorker() {
    if (!("serviceWorker" in navigator))
      return;
    navigator.serviceWorker.register("sw.js").catch(() => {
      $("status").textContent = "オフライン保存できません";
    });
    navigator.serviceWorker.ready.then(() => {
      root.dataset.offline = "ready";
      $("status").textContent = "オフラインで使えます";
    });
  }

  for (const tab of document.querySelectorAll("[role=tab]"))
    tab.addEventListener("click", () => selectTab(tab));

  ZoruravuvCore().then((core) => {
    setUpEstimate(core);
    setUpExpected(core);
    setUpExact(core);
    // A tab chosen while the core was loading.
    if (!$("expected").hidden)
      onShow.expected();
    $("status").textContent = "";
    root.dataset.ready = "1";
    performance.mark("zoruravuv-ready");
    // The page's benchmark times the core's game loop through it.
    window.zoruravuvCore = core;
    registerServiceWorker();
  }, () => {
    $("status").textContent = "読み込めませんでした";
  });
})();
