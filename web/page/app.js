"use strict";
// The page's script: it reads the inputs, asks the core (the project's C++ compiled to
// WebAssembly, zoruravuv-core.js) and draws what the core returns. Every figure and every refusal
// comes from the core; this script only formats numbers for display. Each shown figure also
// carries its full value in data-value.

(() => {
  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  const kStorageKey = "zoruravuv-page-inputs";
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

  function selectTab(tab) {
    for (const button of document.querySelectorAll("[role=tab]")) {
      const selected = button === tab;
      button.setAttribute("aria-selected", String(selected));
      $(button.getAttribute("aria-controls")).hidden = !selected;
    }
  }

  // ---- 設定判別

  function countTexts() {
    return kCountIds.map((id) => $(id).value);
  }

  function buildPosterior() {
    const container = $("posterior");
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

  function updateEstimate(core) {
    const texts = countTexts();
    const result = core.estimate(...texts);
    const message = $("estimate-message");
    const rows = $("posterior").children;
    $("estimate-result").classList.toggle("refused", !result.ok);
    message.hidden = result.ok;
    if (!result.ok) {
      message.textContent = result.message;
      for (const row of rows) {
        delete row.dataset.value;
        row.classList.remove("best");
        row.querySelector(".bar-fill").style.width = "0";
        row.querySelector(".bar-text").textContent = "-";
      }
      for (const id of ["high4", "high5", "expected-payout"]) {
        $(id).textContent = "-";
        delete $(id).dataset.value;
      }
    } else {
      message.textContent = "";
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
      showValue($("high4"), result.rows[6][1], result.high4);
      showValue($("high5"), result.rows[7][1], result.high5);
      showValue($("expected-payout"), result.rows[8][1], result.expectedPayout);
    }
    try {
      localStorage.setItem(kStorageKey, JSON.stringify(texts));
    } catch (error) {
      // Storage may be off (private windows): the page works without it.
    }
  }

  function syncPresetWithPrior(presets) {
    const text = $("prior").value;
    const match = presets.findIndex((p) => p.weights === text);
    $("prior-preset").value = match >= 0 ? String(match) : kCustomPreset;
  }

  function setUpEstimate(core) {
    buildPosterior();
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

    let saved = null;
    try {
      saved = JSON.parse(localStorage.getItem(kStorageKey));
    } catch (error) {
      saved = null;
    }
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
    const cursor = svgElement("line", { class: "cursor", y1: top, y2: top + plotHeight, x1: left, x2: left });
    svg.append(cursor);
    return (g) => {
      const xx = x(g).toFixed(1);
      cursor.setAttribute("x1", xx);
      cursor.setAttribute("x2", xx);
    };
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
    setUpExact(core);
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
