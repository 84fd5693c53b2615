// Drives the activity types screens through the browser renderer: adds two types, renames one
// and deletes the other, then saves screenshots on a phone and a desktop. Usage:
//   node activity_types.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { join } from "node:path";
import { DESKTOP, PHONE, check, rowLabels, run, waitForRows, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);

async function saveName(page, name) {
  await page.locator(".layer.front input.text-field").fill(name);
  await page.click(".layer.front .nav-right");
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", join(scratch, "data"), "--listen", "127.0.0.1:0"]);
  const page = await browse(PHONE);
  await page.goto(url);
  // A first start: the default profile, then the settings' activity types.
  await waitForTitle(page, "Welcome");
  await page.click('.row[data-label="Default Profile"] .main');
  await waitForTitle(page, "Quenta");
  await page.click(".layer.front .nav-left");
  await waitForTitle(page, "Settings");
  await page.click('.row[data-label="Activity types"] .main');
  await waitForTitle(page, "Activity Types");
  const seeded = ["Running", "Cycling", "Walking"];
  await waitForRows(page, [...seeded, "Add activity type"]);

  for (const name of ["Kayak", "Rowing"]) {
    await page.click('.row[data-label="Add activity type"] .main');
    await waitForTitle(page, "New Activity");
    await saveName(page, name);
    await waitForTitle(page, "Activity Types");
  }
  await waitForRows(page, [...seeded, "Kayak", "Rowing", "Add activity type"]);

  // Renaming replaces the type, so it moves to the end of the list.
  await page.click('.row[data-label="Kayak"] .main');
  await waitForTitle(page, "Edit Activity");
  check((await page.inputValue(".layer.front input.text-field")) === "Kayak", "the editor shows the chosen name");
  await shoot(page, "activity-types-editor-phone");
  await saveName(page, "Sea kayak");
  await waitForTitle(page, "Activity Types");
  await waitForRows(page, [...seeded, "Rowing", "Sea kayak", "Add activity type"]);

  const left = [...seeded, "Rowing", "Sea kayak"];
  for (const name of [...seeded, "Rowing"]) {
    await page.click(`.row[data-label="${name}"] .control.delete`);
    await page.click(`.row[data-label="${name}"] .confirm-delete`);
    left.shift();
    await waitForRows(page, [...left, "Add activity type"]);
  }
  await waitForRows(page, ["Sea kayak", "Add activity type"]);
  check((await page.$$(".row .control.delete")).length === 0, "the last type offers no delete control");
  await shoot(page, "activity-types-phone");

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForRows(desktop, ["Sea kayak", "Add activity type"]);
  await shoot(desktop, "activity-types-desktop");
  console.log(`rows: ${JSON.stringify(await rowLabels(page))}`);
});
