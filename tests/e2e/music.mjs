// The music tab over a real music server: nothing playing at first, a playlist chosen on the
// playlist panel, the song shown with its album place, skipping and pausing, the power song
// before one is chosen, then the music settings (playlist and power song from the server's
// library) and the power song once chosen. Last, the tab with no server to talk to. Screenshots on
// a phone and a desktop. Usage: node music.mjs MUSIC_HARNESS_BINARY OUTPUT_DIRECTORY
import { DESKTOP, FRONT, PHONE, check, run, screenState, waitForRows, waitForTitle } from "./harness.mjs";

const [harness, output] = process.argv.slice(2);

// Every text the screen's drawings draw, read from the program's state: the canvases show them
// as pixels only.
async function drawnTexts(page) {
  const state = await screenState(page);
  return (state.screen.subviews || [])
    .filter((view) => view.kind === "drawing" && !view.hidden && view.texts)
    .flatMap((view) => view.texts);
}

async function waitForTexts(page, wanted, what) {
  const deadline = Date.now() + 20000;
  let texts = [];
  while (Date.now() < deadline) {
    texts = await drawnTexts(page);
    if (wanted(texts)) return texts;
    await page.waitForTimeout(250);
  }
  throw new Error(`${what}: the screen drew ${JSON.stringify(texts)}`);
}

function button(page, title) {
  return page.locator(`${FRONT} .view.button`, { hasText: new RegExp(`^${title}$`) });
}

async function press(page, title) {
  await button(page, title).waitFor({ state: "visible", timeout: 15000 });
  await page.waitForFunction((title) => [...document.querySelectorAll(".layer.front .view.button")]
    .some((node) => node.textContent === title && !node.disabled && node.offsetParent), title, { timeout: 15000 });
  await button(page, title).click();
}

// The playlist panel is the drawing of five 44-point rows; row 0 is its heading.
async function tapPlaylistRow(page, row) {
  const panel = page.locator(`${FRONT} canvas.view.drawing[data-height="220"]`);
  await panel.waitFor({ state: "visible", timeout: 10000 });
  const box = await panel.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + (box.height / 5) * (row + 0.5));
}

async function pick(page, label, choice) {
  await page.click(`${FRONT} .row[data-label="${label}"] .main`);
  await page.locator(`${FRONT} select.picker-column`).selectOption({ label: choice });
  await page.click(`${FRONT} .picker-done`);
}

async function tour(page, url, shoot, viewport) {
  await page.goto(url);
  await waitForTitle(page, "Music");
  await waitForTexts(page, (t) => t.includes("No music playing"), "nothing plays at first");
  check(await button(page, "Play").isDisabled(), "play waits for music to play");
  await shoot(page, `music-empty-${viewport}`);

  await press(page, "Playlists");
  await waitForTexts(page, (t) => ["PLAYLISTS", "No music", "All music", "Easy Run", "Hills"].every((x) => t.includes(x)),
    "the playlist panel lists the fixed entries and the server's playlists");
  await tapPlaylistRow(page, 3);
  await page.waitForTimeout(500);
  await shoot(page, `music-playlists-${viewport}`);
  await press(page, "Back to the player");
  await waitForTexts(page, (t) => t.includes("Long Climb") && t.includes("The Pacers") && t.includes("2 of 3"),
    "the chosen playlist plays, its song shown with its place on the album");
  await shoot(page, `music-playing-${viewport}`);

  await press(page, "Next");
  await waitForTexts(page, (t) => t.includes("Ridge Line") && t.includes("3 of 3"), "next goes to the next song");
  await press(page, "Pause");
  await button(page, "Play").waitFor({ state: "visible", timeout: 10000 });
  check(!(await button(page, "Pause").isVisible()), "pause gives way to play");

  await press(page, "Power song");
  await page.locator(".alert").waitFor({ timeout: 10000 });
  check((await page.locator(".alert").textContent()).includes("No power song"), "a power song must be chosen first");
  await shoot(page, `music-no-power-song-${viewport}`);
  await page.click(".alert button");

  await page.click(`${FRONT} .nav-right`);
  await waitForRows(page, ["Play music at start", "Shuffle", "Music", "Power song", "Music server"]);
  await pick(page, "Power song", "Sprint – Strider");
  await pick(page, "Music", "Hills");
  await shoot(page, `music-settings-${viewport}`);
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, "Music");

  await press(page, "Power song");
  await waitForTexts(page, (t) => t.includes("Sprint"), "the chosen power song plays");
  await shoot(page, `music-power-song-${viewport}`);
  // Back to the player's first state for the next viewport: no music, no power song.
  await press(page, "Playlists");
  await tapPlaylistRow(page, 1);
  await press(page, "Back to the player");
  await waitForTexts(page, (t) => t.includes("No music playing"), "no music empties the queue");
  await page.click(`${FRONT} .nav-right`);
  await waitForRows(page, ["Play music at start", "Shuffle", "Music", "Power song", "Music server"]);
  await pick(page, "Power song", "None");
  await page.click(`${FRONT} .nav-left`);
  await waitForTitle(page, "Music");
}

await run(output, async ({ start, stop, browse, shoot }) => {
  const url = await start(harness, []);
  const phone = await browse(PHONE, { isMobile: true, hasTouch: true });
  await tour(phone, url, shoot, "phone");
  await phone.close();
  await tour(await browse(DESKTOP), url, shoot, "desktop");
  await stop();

  const away = await start(harness, ["--no-server"]);
  for (const [viewport, name] of [[PHONE, "phone"], [DESKTOP, "desktop"]]) {
    const page = await browse(viewport);
    await page.goto(away);
    await waitForTitle(page, "Music");
    await waitForTexts(page, (t) => t.includes("No music server") && t.some((x) => x.includes("127.0.0.1:9")),
      "the tab says plainly that no music server answers, and where it looked");
    check(await button(page, "Power song").isDisabled(), "the power song waits for a server");
    await shoot(page, `music-no-server-${name}`);
    await page.close();
  }
});
