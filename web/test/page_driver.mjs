// What the page's test and benchmark share: a static server for the page's folder on a free
// local port, and Debian's Chromium, headless, driven through puppeteer-core.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer from "puppeteer-core";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Serves the files of `folder` on 127.0.0.1 at a port the system picks free. `requests` lists
// every path asked for; close() cuts every open connection, so that nothing answers afterwards.
export async function ServePage(folder) {
  const sockets = new Set();
  const requests = [];
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    requests.push(urlPath);
    const relative = urlPath.endsWith("/") ? urlPath + "index.html" : urlPath;
    const file = path.join(folder, path.normalize(relative));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    });
    fs.createReadStream(file).pipe(response);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: origin + "/",
    requests,
    close: () => new Promise((resolve) => {
      server.close(() => resolve());
      for (const socket of sockets)
        socket.destroy();
    }),
  };
}

// Debian's Chromium (or CHROMIUM), headless, with a fresh profile. As root it needs
// --no-sandbox; no GPU on these machines.
export function LaunchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
}

// Opens the page at phone size and waits for its ready signal (the core loaded, the first
// answers drawn).
export async function OpenPage(browser, url, viewport = { width: 390, height: 844 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  return page;
}

// The value of a command-line option "--name value".
export function Option(name, fallback) {
  const index = process.argv.indexOf("--" + name);
  if (index >= 0 && index + 1 < process.argv.length)
    return process.argv[index + 1];
  if (fallback === undefined)
    throw new Error(`--${name} is required`);
  return fallback;
}
