// A first start in a fresh data directory: the registration screen, the default profile, the
// launch screen with its sections, and the settings reached from it, where the auto-pause
// seconds and the countdown are changed; after a restart the launch screen comes at once and the
// settings show what was stored. Screenshots on a phone and a desktop. Usage:
//   node first_start.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, PHONE, check, rowLabels, run, waitForRows, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);

async function openRow(page, label, title) {
  await page.click(`.layer.front .row[data-label="${label}"] .main`);
  await waitForTitle(page, title);
}

async function back(page, title) {
  await page.click(".layer.front .nav-left");
  await waitForTitle(page, title);
}

// Opens the picker of a row, chooses `choice` and closes it again.
async function pick(page, label, choice) {
  await page.click(`.layer.front .row[data-label="${label}"] .main`);
  await page.locator(".layer.front select.picker-column").selectOption({ label: choice });
  await page.click(".layer.front .picker-done");
  await rowValue(page, label, choice);
}

async function rowValue(page, label, expected) {
  await page.waitForFunction(([label, expected]) => {
    const row = document.querySelector(`.layer.front .row[data-label="${label}"]`);
    return row && row.textContent.includes(expected);
  }, [label, expected], { timeout: 10000 });
}

async function switchOn(page, label) {
  const box = page.locator(`.layer.front .row[data-label="${label}"] input.switch`);
  await box.click();
  await page.waitForFunction((label) => document.querySelector(`.layer.front .row[data-label="${label}"] input.switch`).checked, label);
}

await run(output, async ({ start, stop, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  const args = ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0"];
  let url = await start(quenta, args);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Welcome");
  await waitForRows(page, ["", "Default Profile", "Create an account profile"]);
  await shoot(page, "registration-phone");

  await openRow(page, "Default Profile", "Quenta");
  await waitForRows(page, ["", "Running", "Cycling", "Walking", "All activities", "Personal bests", "Summary reports", "Interval trainings"]);
  await shoot(page, "launch-phone");
  await openRow(page, "Interval trainings", "Interval Trainings");
  check(/your interval trainings/i.test(await page.textContent(".layer.front")), "the interval trainings are listed");
  await back(page, "Quenta");

  await page.click(".layer.front .nav-left");
  await waitForTitle(page, "Settings");
  await shoot(page, "settings-phone");
  await openRow(page, "Auto-pause", "Auto-pause");
  await switchOn(page, "Auto-pause");
  await pick(page, "Pause after", "45 secs");
  await shoot(page, "auto-pause-phone");
  await back(page, "Settings");
  await openRow(page, "Countdown", "Countdown");
  await switchOn(page, "Countdown");
  await pick(page, "Count down", "20 secs");
  await shoot(page, "countdown-phone");

  // What was chosen is stored: a new start finds the profile and shows the same choices.
  await stop();
  url = await start(quenta, args);
  await page.goto(url);
  await waitForTitle(page, "Quenta");
  await page.click(".layer.front .nav-left");
  await waitForTitle(page, "Settings");
  await openRow(page, "Auto-pause", "Auto-pause");
  await rowValue(page, "Pause after", "45 secs");
  check(await page.locator('.layer.front .row[data-label="Auto-pause"] input.switch').isChecked(), "auto-pause stays on");
  await back(page, "Settings");
  await openRow(page, "Countdown", "Countdown");
  await rowValue(page, "Count down", "20 secs");

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Countdown");
  await shoot(desktop, "countdown-desktop");
  await back(page, "Settings");
  await back(page, "Quenta");
  await waitForTitle(desktop, "Quenta");
  await shoot(desktop, "launch-desktop");
  console.log(`rows: ${JSON.stringify(await rowLabels(page))}`);
});
