// A screen that changes ten times a second keeps every press, the caret of an open text field and
// the position of a scrolled list. Usage: node live.mjs UI_GALLERY_BINARY OUTPUT_DIRECTORY
import { DESKTOP, PHONE, check, run, waitForTitle } from "./harness.mjs";

const [gallery, output] = process.argv.slice(2);

async function waitForLabel(page, text) {
  await page.waitForFunction((expected) => [...document.querySelectorAll(".view.label .text")].some((node) => node.textContent === expected),
    text, { timeout: 15000 });
}

async function tick(page) {
  return page.$eval('.row[data-label="Ticks"] .value', (node) => Number(node.textContent));
}

await run(output, async ({ start, browse, shoot }) => {
  const url = await start(gallery, ["--listen", "127.0.0.1:0"]);
  const page = await browse(PHONE);
  await page.goto(url);
  await waitForTitle(page, "Live");

  // The screen really is changing while the user acts.
  const firstTick = await tick(page);
  await page.waitForTimeout(500);
  check((await tick(page)) >= firstTick + 3, "the screen changes ten times a second");

  const press = page.locator(".view.button", { hasText: "Press" });
  for (let i = 0; i < 50; i++) await press.click();
  await waitForLabel(page, "presses: 50");

  // A press held across several updates still lands.
  const box = await press.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(400);
  await page.mouse.up();
  await waitForLabel(page, "presses: 51");

  // An open text field keeps its text and caret while the screen changes under it.
  const field = page.locator("input.text-field");
  await field.click();
  await page.keyboard.type("Hello wor");
  await page.keyboard.press("ArrowLeft");
  await page.waitForTimeout(600);
  const caret = await field.evaluate((node) => [node.value, node.selectionStart, document.activeElement === node]);
  check(caret[0] === "Hello wor" && caret[1] === 8 && caret[2], `the field kept its text and caret: ${JSON.stringify(caret)}`);
  await page.keyboard.press("End");
  await page.keyboard.type("ld");
  await page.keyboard.press("Enter");
  await waitForLabel(page, "name: Hello world");

  // A scrolled list stays where the user left it.
  const screen = page.locator(".layer.front .screen");
  await screen.evaluate((node) => (node.scrollTop = 600));
  await page.waitForTimeout(600);
  const scrolled = await screen.evaluate((node) => node.scrollTop);
  check(Math.abs(scrolled - 600) < 2, `the list stayed scrolled: ${scrolled}`);
  await page.click('.row[data-label="Row 20"]');
  await waitForLabel(page, "tapped: Row 20");
  await shoot(page, "live-phone");

  const desktop = await browse(DESKTOP);
  await desktop.goto(url);
  await waitForTitle(desktop, "Live");
  await shoot(desktop, "live-desktop");
});
