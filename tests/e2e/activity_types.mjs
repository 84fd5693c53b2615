// Drives the activity types screens through the browser renderer: adds two types, renames one
// and deletes the other, then saves a screenshot. Usage:
//   node activity_types.mjs QUENTA_BINARY OUTPUT_DIRECTORY
// It starts its own `quenta ui` on a free loopback port with a fresh data directory and its own
// headless Chromium, and stops both at the end.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const [quentaBinary, outputDirectory] = process.argv.slice(2);
if (!quentaBinary || !outputDirectory) {
  console.error("usage: node activity_types.mjs QUENTA_BINARY OUTPUT_DIRECTORY");
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

const scratch = mkdtempSync(join(tmpdir(), "quenta-e2e-"));
let quenta;
let browser;

function startQuenta() {
  return new Promise((resolve, reject) => {
    quenta = spawn(quentaBinary, ["ui", "--data-dir", join(scratch, "data"), "--listen", "127.0.0.1:0"], {
      stdio: ["ignore", "pipe", "inherit"],
      env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" },
    });
    let output = "";
    const timer = setTimeout(() => reject(new Error("quenta ui did not print its address")), 30000);
    quenta.stdout.on("data", (chunk) => {
      output += chunk;
      const match = output.match(/Quenta is at (\S+)/);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    quenta.on("exit", (code) => reject(new Error(`quenta ui ended early with ${code}`)));
  });
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function rowLabels(page) {
  return page.$$eval("#screen .row", (rows) => rows.map((row) => row.dataset.label));
}

async function waitForTitle(page, title) {
  await page.waitForFunction((expected) => document.getElementById("nav-title").textContent === expected, title, { timeout: 10000 });
}

async function waitForRows(page, expected) {
  await page.waitForFunction(
    (labels) => JSON.stringify([...document.querySelectorAll("#screen .row")].map((row) => row.dataset.label)) === JSON.stringify(labels),
    expected, { timeout: 10000 });
}

async function saveName(page, name) {
  const field = page.locator("#screen input.text-field");
  await field.fill(name);
  await page.click("#nav-right");
}

async function main() {
  const url = await startQuenta();
  browser = await chromium.launchPersistentContext(join(scratch, "chromium-profile"), {
    executablePath: chromiumPath,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
    viewport: { width: 360, height: 520 },
  });
  const page = browser.pages()[0] || (await browser.newPage());
  await page.goto(url);
  await waitForTitle(page, "Activity Types");
  await waitForRows(page, ["Add activity type"]);

  for (const name of ["Kayak", "Rowing"]) {
    await page.click('#screen .row[data-label="Add activity type"] .main');
    await waitForTitle(page, "New Activity");
    await saveName(page, name);
    await waitForTitle(page, "Activity Types");
  }
  await waitForRows(page, ["Kayak", "Rowing", "Add activity type"]);

  // Renaming replaces the type, so it moves to the end of the list.
  await page.click('#screen .row[data-label="Kayak"] .main');
  await waitForTitle(page, "Edit Activity");
  check((await page.inputValue("#screen input.text-field")) === "Kayak", "the editor shows the chosen name");
  await saveName(page, "Sea kayak");
  await waitForTitle(page, "Activity Types");
  await waitForRows(page, ["Rowing", "Sea kayak", "Add activity type"]);

  await page.click('#screen .row[data-label="Rowing"] .control.delete');
  await page.click('#screen .row[data-label="Rowing"] .confirm-delete');
  await waitForRows(page, ["Sea kayak", "Add activity type"]);
  const deleteControls = await page.$$("#screen .control.delete");
  check(deleteControls.length === 0, "the last type offers no delete control");

  mkdirSync(outputDirectory, { recursive: true });
  const screenshot = join(outputDirectory, "activity-types.png");
  await page.locator("#phone").screenshot({ path: screenshot });
  console.log(`rows: ${JSON.stringify(await rowLabels(page))}; screenshot: ${screenshot}`);
}

let status = 0;
try {
  await main();
} catch (error) {
  console.error(error);
  status = 1;
} finally {
  if (browser) await browser.close().catch(() => {});
  if (quenta && quenta.exitCode === null) {
    quenta.removeAllListeners("exit");
    quenta.kill("SIGTERM");
  }
  rmSync(scratch, { recursive: true, force: true });
}
process.exit(status);
