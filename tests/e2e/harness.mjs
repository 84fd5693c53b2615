// What the browser tests share: a program serving the screens on a free loopback port with a
// fresh data directory, a headless Debian chromium driven by playwright-core, screenshots saved
// under the build folder, and clean-up at the end whatever happened.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

export const PHONE = { width: 390, height: 844 };
export const DESKTOP = { width: 1280, height: 800 };

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs `body({ start, stop, browse, shoot, scratch })` and exits with its outcome. `start(binary,
// args)` starts a program that prints "… is at URL" and returns the URL; `stop()` ends the
// programs started so far with SIGTERM and waits for them; `browse(viewport)` opens a page;
// `shoot(page, name)` saves a screenshot of the whole page as OUTPUT/NAME.png.
export async function run(outputDirectory, body) {
  const scratch = mkdtempSync(join(tmpdir(), "quenta-e2e-"));
  const programs = [];
  const browsers = [];
  mkdirSync(outputDirectory, { recursive: true });

  const start = (binary, args) => new Promise((resolve, reject) => {
    const program = spawn(binary, args, { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    programs.push(program);
    let output = "";
    const timer = setTimeout(() => reject(new Error(`${binary} did not print its address`)), 60000);
    program.stdout.on("data", (chunk) => {
      output += chunk;
      const match = output.match(/ is at (\S+)/);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    program.on("exit", (code) => reject(new Error(`${binary} ended early with ${code}`)));
  });

  const stop = async () => {
    for (const program of programs.splice(0)) {
      if (program.exitCode !== null || program.signalCode !== null) continue;
      program.removeAllListeners("exit");
      const ended = new Promise((resolve) => program.on("exit", resolve));
      program.kill("SIGTERM");
      await ended;
    }
  };

  const browse = async (viewport, options = {}) => {
    const browser = await chromium.launchPersistentContext(join(scratch, `chromium-${browsers.length}`), {
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      headless: true,
      args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync"],
      viewport, deviceScaleFactor: options.deviceScaleFactor || 2, hasTouch: !!options.hasTouch, isMobile: !!options.isMobile,
      colorScheme: options.colorScheme || "light",
    });
    browsers.push(browser);
    const page = browser.pages()[0] || (await browser.newPage());
    page.on("pageerror", (error) => console.error("page error:", error));
    page.on("console", (message) => { if (["error", "warning"].includes(message.type())) console.error("console:", message.text()); });
    return page;
  };

  const shoot = async (page, name) => {
    const path = join(outputDirectory, `${name}.png`);
    await page.screenshot({ path });
    console.log(`screenshot: ${path}`);
  };

  let status = 0;
  try {
    await body({ start, stop, browse, shoot, scratch });
  } catch (error) {
    console.error(error);
    status = 1;
    // What each browser showed when the flow failed, to see why.
    for (const [index, browser] of browsers.entries()) {
      const page = browser.pages()[0];
      if (page) await shoot(page, `failure-${index + 1}`).catch(() => {});
    }
  } finally {
    for (const browser of browsers) await browser.close().catch(() => {});
    for (const program of programs) {
      if (program.exitCode === null) {
        program.removeAllListeners("exit");
        program.kill("SIGTERM");
      }
    }
    rmSync(scratch, { recursive: true, force: true });
  }
  process.exit(status);
}

// The front layer of the page: the screen the user sees and acts on.
export const FRONT = ".layer.front";

export async function waitForTitle(page, title) {
  await page.waitForFunction((expected) => {
    const titles = document.querySelectorAll(".layer .nav-title");
    return titles.length && titles[titles.length - 1].textContent === expected;
  }, title, { timeout: 10000 });
}

export async function rowLabels(page) {
  return page.$$eval(".layer.front .row", (rows) => rows.map((row) => row.dataset.label));
}

export async function waitForRows(page, expected) {
  await page.waitForFunction(
    (labels) => JSON.stringify([...document.querySelectorAll(".layer.front .row")].map((row) => row.dataset.label)) === JSON.stringify(labels),
    expected, { timeout: 10000 });
}

// The whole screen state the program publishes now. Read once, not from a stream of its own: the
// program serves only a few streams, and a closed one is let go only at its next keep-alive.
export async function screenState(page) {
  return page.evaluate(async () => (await fetch("/state")).json());
}
