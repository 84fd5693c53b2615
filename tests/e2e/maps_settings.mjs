// The map settings from the settings home: the sources with the chosen one ticked (a source the
// user added among them), choosing another, and clearing the tile cache after the confirmation.
// Screenshots on a phone and a desktop. Usage:
//   node maps_settings.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { DESKTOP, FRONT, PHONE, check, run, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);

async function ticked(page) {
  return page.$$eval(`${FRONT} .row`, (rows) => rows.filter((row) => row.querySelector(".check")).map((row) => row.dataset.label));
}

await run(output, async ({ start, stop, browse, shoot, scratch }) => {
  for (const [name, viewport] of [["phone", PHONE], ["desktop", DESKTOP]]) {
    const data = join(scratch, `data-${name}`);
    const added = spawnSync(quenta, ["tiles", "add", "club", "http://127.0.0.1:9/{z}/{x}/{y}.png", "--title", "Club trail map", "--data-dir", data],
      { encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    check(added.status === 0, `a source of the user's is added: ${added.stderr}`);
    const url = await start(quenta, ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0"]);
    const page = await browse(viewport);
    await page.goto(url);
    await waitForTitle(page, "Welcome");
    await page.click('.row[data-label="Default Profile"] .main');
    await waitForTitle(page, "Quenta");
    await page.click(".layer.front .nav-left");
    await waitForTitle(page, "Settings");
    await page.click('.row[data-label="Maps"] .main');
    await waitForTitle(page, "Maps");
    check(JSON.stringify(await ticked(page)) === JSON.stringify(["OpenStreetMap"]), `the first preset is chosen: ${await ticked(page)}`);
    check(await page.$(`${FRONT} .row[data-label="Club trail map"]`), "the user's own source is offered");
    check(await page.$(`${FRONT} .row[data-label="0 tiles, 0.0 MB of 200.0 MB"]`), "the cache use is shown");

    await page.click(`${FRONT} .row[data-label="OpenTopoMap"] .main`);
    await page.waitForFunction(() => [...document.querySelectorAll(".layer.front .row")].filter((row) => row.querySelector(".check")).map((row) => row.dataset.label).join() === "OpenTopoMap");
    await page.waitForTimeout(300);
    await shoot(page, `settings-${name}`);

    await page.click(`${FRONT} .row[data-label="Clear the tile cache"] .main`);
    await page.waitForSelector(".alert");
    await page.waitForTimeout(300);
    await shoot(page, `clear-${name}`);
    await page.click(".alert .buttons button:has-text('Clear')");
    await page.waitForSelector(".alert", { state: "detached" });
    await stop();
    const listed = spawnSync(quenta, ["tiles", "--data-dir", data], { encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    check(listed.stdout.includes("* opentopomap"), `the choice is kept: ${listed.stdout}`);
  }
});
