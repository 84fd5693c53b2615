// The history screens through the browser: an added activity type whose name looks like script,
// an activity entered by hand with it, the history list, the details with a rename, the splits,
// the speed and pace graph and its switch, the personal bests and the summary report by week and
// by month. The store starts with the bundled track and a track of yesterday, imported by the
// command line. Screenshots on a phone and a desktop. Usage:
//   node history.mjs QUENTA_BINARY OUTPUT_DIRECTORY
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { DESKTOP, FRONT, PHONE, check, rowLabels, run, waitForRows, waitForTitle } from "./harness.mjs";

const [quenta, output] = process.argv.slice(2);
const shippedTrack = join(dirname(fileURLToPath(import.meta.url)), "../../resources/tracks/garmin-activity.gpx");
const HOSTILE = "x'); alert(1); //";

// A straight run of 3.6 km at 3 m/s that started yesterday at this time.
function recentTrack(file) {
  const start = Date.now() - 86400 * 1000;
  const points = [];
  for (let i = 0; i <= 120; i++) {
    const time = new Date(start + i * 10000).toISOString();
    points.push(`<trkpt lat="${52 + (i * 30) / 111195}" lon="5"><time>${time}</time></trkpt>`);
  }
  writeFileSync(file, `<gpx version="1.1"><trk><name>yesterday's run</name><trkseg>\n${points.join("\n")}\n</trkseg></trk></gpx>\n`);
}

async function openRow(page, label, title) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  await waitForTitle(page, title);
}

async function back(page, title) {
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, title);
}

// Opens the picker of a row, chooses one entry per column and closes it again.
async function pick(page, label, choices) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  for (const [index, choice] of choices.entries()) {
    await page.locator(`${FRONT} select.picker-column >> nth=${index}`).selectOption({ label: choice });
  }
  await page.click(`${FRONT} .picker-done`);
}

async function textShown(page, text) {
  await page.waitForFunction((text) => document.querySelector(".layer.front").textContent.includes(text), text, { timeout: 10000 });
}

async function chartOf(page) {
  await page.waitForFunction(() => {
    const canvas = document.querySelector(".layer.front .view.chart canvas");
    const chart = window.Chart && canvas && window.Chart.getChart(canvas);
    return chart && chart.data.datasets.length > 0 && chart.data.labels.length > 0;
  }, null, { timeout: 10000 });
  return page.$eval(".layer.front .view.chart canvas", (canvas) => {
    const chart = window.Chart.getChart(canvas);
    return { labels: chart.data.labels, series: chart.data.datasets.map((d) => ({ name: d.label, values: d.data })) };
  });
}

await run(output, async ({ start, browse, shoot, scratch }) => {
  const data = join(scratch, "data");
  const recent = join(scratch, "recent.gpx");
  recentTrack(recent);
  execFileSync(quenta, ["import", shippedTrack, recent, "--type", "running", "--data-dir", data],
    { env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" }, stdio: ["ignore", "ignore", "inherit"] });
  const url = await start(quenta, ["ui", "--no-browser", "--data-dir", data, "--listen", "127.0.0.1:0"]);
  const page = await browse(PHONE);
  const dialogs = [];
  page.on("dialog", (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  await page.goto(url);
  await waitForTitle(page, "Quenta");

  // A type whose name would end a script string.
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, "Settings");
  await openRow(page, "Activity types", "Activity Types");
  await openRow(page, "Add activity type", "New Activity");
  await page.locator(`${FRONT} input.text-field`).fill(HOSTILE);
  await page.click(`${FRONT} .nav-right`);
  await waitForTitle(page, "Activity Types");
  await back(page, "Settings");
  await back(page, "Quenta");

  // The full history, and an activity entered by hand.
  await openRow(page, "All activities", "History");
  await waitForRows(page, ["yesterday's run", "casual stroll"]);
  await page.click(`${FRONT} .nav-right`);
  await openRow(page, "Add an activity by hand", "Add Activity");
  await page.locator(`${FRONT} input.text-field`).fill("Harbour swim");
  await page.locator(`${FRONT} input.text-field`).press("Tab");
  await pick(page, "Activity", [HOSTILE]);
  await pick(page, "Started at", ["7", "30", "0"]);
  await pick(page, "Duration", ["0", "45", "0"]);
  await pick(page, "Distance", ["2", "50", "km"]);
  await textShown(page, "2.50 km");
  await shoot(page, "manual-entry-phone");
  await page.click(`${FRONT} .nav-right`);
  await waitForTitle(page, "History");
  await page.click(`${FRONT} .nav-right`);
  await waitForRows(page, ["Harbour swim", "yesterday's run", "casual stroll"]);
  await textShown(page, `${HOSTILE}: 2.50km 00:45:00`);
  await shoot(page, "history-phone");

  // Details of the bundled track, renamed in place.
  await openRow(page, "casual stroll", "casual stroll");
  await textShown(page, "12.8");
  await shoot(page, "details-phone");
  await page.locator(`${FRONT} input.text-field`).fill("Sunday stroll");
  await page.locator(`${FRONT} input.text-field`).press("Enter");
  await waitForTitle(page, "Sunday stroll");
  await page.click(`${FRONT} .row[data-label="Splits"] .main`);
  await waitForTitle(page, "Splits");
  await waitForRows(page, ["Total time", ...Array.from({ length: 12 }, (_, i) => `${i + 1}.00 km`)]);
  await shoot(page, "splits-phone");
  await back(page, "Sunday stroll");

  // The graph, turned sideways, and its switch.
  await page.click(`${FRONT} .row[data-label="Speed and pace graph"] .main`);
  await waitForTitle(page, "Speed");
  await page.waitForFunction(() => document.getElementById("phone").classList.contains("landscape"));
  const speed = await chartOf(page);
  check(speed.series.length === 1 && speed.series[0].values.length > 100, `the speed graph has a point per sample: ${speed.series[0]?.values.length}`);
  check(speed.labels[0] === "00:00" && speed.labels.at(-1).match(/^\d\d:\d\d:\d\d$/), `time labels run past an hour: ${speed.labels.at(-1)}`);
  await shoot(page, "graph-speed-phone");
  await page.click(`${FRONT} .view.segmented .segment >> nth=1`);
  await waitForTitle(page, "Pace");
  await page.waitForFunction(() => document.querySelector(".layer.front .view.segmented .segment:nth-child(2)").classList.contains("selected"));
  await shoot(page, "graph-pace-phone");
  await back(page, "Sunday stroll");
  await back(page, "History");
  await waitForRows(page, ["Harbour swim", "yesterday's run", "Sunday stroll"]);
  await back(page, "Quenta");

  // Personal bests of running.
  await openRow(page, "Personal bests", "Personal Bests");
  await openRow(page, "Running", "Running");
  const bests = await rowLabels(page);
  check(bests.length === 12 && bests[0] === "1.00 km" && bests[11] === "12.00 km", `bests over 1 to 12 km: ${JSON.stringify(bests)}`);
  await shoot(page, "bests-phone");
  await back(page, "Personal Bests");
  await back(page, "Quenta");

  // The distance report, by month and by week: the manual entry and yesterday's run are in it.
  await openRow(page, "Summary reports", "Reports");
  await openRow(page, "Distance", "Distance Monthly");
  const monthly = await chartOf(page);
  const names = monthly.series.map((series) => series.name);
  check(names.includes(HOSTILE) && names.includes("Running"), `every type is a series, its name as text: ${JSON.stringify(names)}`);
  const swim = monthly.series.find((series) => series.name === HOSTILE);
  check(swim.values.at(-1) === 2.5, `this month holds the manual entry: ${JSON.stringify(swim.values)}`);
  await shoot(page, "report-monthly-phone");
  await page.click(`${FRONT} .view.segmented .segment >> nth=0`);
  await waitForTitle(page, "Distance Weekly");
  const weekly = await chartOf(page);
  const running = weekly.series.find((series) => series.name === "Running");
  check(running && running.values.at(-1) + (running.values.at(-2) ?? 0) >= 3.5, `yesterday's run is in the last weeks: ${JSON.stringify(running)}`);
  await shoot(page, "report-weekly-phone");
  check(dialogs.length === 0, `no script ran from a name: ${JSON.stringify(dialogs)}`);

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Distance Weekly");
  await chartOf(desktop);
  await shoot(desktop, "report-weekly-desktop");
  await back(page, "Reports");
  await back(page, "Quenta");
  await openRow(page, "All activities", "History");
  await waitForTitle(desktop, "History");
  await shoot(desktop, "history-desktop");
  await openRow(page, "Sunday stroll", "Sunday stroll");
  await waitForTitle(desktop, "Sunday stroll");
  await shoot(desktop, "details-desktop");
  await page.click(`${FRONT} .row[data-label="Speed and pace graph"] .main`);
  await waitForTitle(desktop, "Speed");
  await chartOf(desktop);
  await shoot(desktop, "graph-desktop");
});
