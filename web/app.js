// Quenta's browser renderer. It draws the screen state the program pushes (GET /events: the
// whole state, then patches) and posts the user's actions back (POST /action). It keeps no logic
// of its own: every decision is the program's. The page is patched in place (morphdom), keyed by
// the identities of views and rows, so a press, a caret, an open picker or a scroll position
// survives any number of updates. The protocol is described in docs/ui-protocol.md.
import { applyPatch } from "./patch.js";
import { renderLayer, renderModals, renderStatusBar } from "./chrome.js";
import { onDrawingInputsChanged } from "./drawing.js";
import { el } from "./dom.js";
import { toggleDeleteConfirmation } from "./forms.js";
import { updateLibraryViews } from "./libraries.js";

const token = new URLSearchParams(location.search).get("token");
const withToken = (path) => (token ? `${path}${path.includes("?") ? "&" : "?"}token=${encodeURIComponent(token)}` : path);

let state = null;
let version = 0;
let connection = "offline";
let seenURLs = null;
let zoom = 1;
let renderPending = false;
const appliedScroll = new Map(); // screen id -> the scrollTo last applied

// --- actions ----------------------------------------------------------------------------------

// Actions go out one at a time, in order, so the program sees them as the user made them. After
// each answer the page is drawn again from the program's state, which undoes what the browser
// changed on its own (a checkbox the program did not flip).
let queue = Promise.resolve();
function send(action) {
  queue = queue.then(async () => {
    try {
      const reply = await fetch(withToken("/action"), {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(action),
      });
      const answer = await reply.json().catch(() => ({}));
      if (!answer.ok && answer.error) console.warn("action refused:", answer.error, action);
    } catch (error) {
      console.warn("action not sent:", error);
    }
    scheduleRender();
  });
  return queue;
}

function layers() {
  if (!state) return [];
  const base = state.screen ? [{ navigation: state.navigation, screen: state.screen }] : [];
  return base.concat(state.presented || []);
}

function screenOf(element) {
  const layer = element.closest("[data-screen]");
  return layer ? Number(layer.dataset.screen) : -1;
}

function sendView(screen, view, fields) {
  return send({ type: "view", screen, view, ...fields });
}

function screenAction(element, fields) {
  return send({ type: "screen", screen: screenOf(element), ...fields });
}

// Cell identifiers are numbers in the state; attributes hold them as text.
function cellEvent(element, event, extra) {
  const cell = /^-?\d+$/.test(element.dataset.cell) ? Number(element.dataset.cell) : element.dataset.cell;
  return screenAction(element, { op: "cell", cell, event, ...(extra || {}) });
}

function onClick(event) {
  const target = event.target.closest("[data-act]");
  if (!target || target.disabled) return;
  const data = target.dataset;
  switch (data.act) {
    case "nav": send({ type: "nav", screen: screenOf(target), button: data.button }); break;
    case "tap": screenAction(target, { op: "tap", section: Number(data.section), row: Number(data.index) }); break;
    case "insert": screenAction(target, { op: "insert", section: Number(data.section), row: Number(data.index) }); break;
    case "delete":
      toggleDeleteConfirmation(null);
      screenAction(target, { op: "delete", section: Number(data.section), row: Number(data.index) });
      break;
    case "askDelete": toggleDeleteConfirmation(data.key); scheduleRender(); break;
    case "move":
      screenAction(target, { op: "move", section: Number(data.section), row: Number(data.index), toSection: Number(data.section), toRow: Number(data.to) });
      break;
    case "headerInfo": screenAction(target, { op: "headerInfo", section: Number(data.section) }); break;
    case "helpClose": screenAction(target, { op: "helpClose" }); break;
    case "pickerDone": cellEvent(target, "pickerDone"); break;
    case "cell": cellEvent(target, data.event); break;
    case "view": {
      const fields = { event: data.event };
      if (data.index !== undefined) fields.index = Number(data.index);
      sendView(screenOf(target), Number(data.view), fields);
      break;
    }
    case "drawingTap": {
      const box = target.getBoundingClientRect();
      const x = ((event.clientX - box.left) * Number(data.width)) / box.width;
      const y = ((event.clientY - box.top) * Number(data.height)) / box.height;
      sendView(screenOf(target), Number(data.view), { event: "tap", x, y });
      break;
    }
    case "alert": {
      const texts = [...target.closest(".alert").querySelectorAll("input[data-field]")].map((field) => field.value);
      send({ type: "alert", id: Number(data.id), button: Number(data.index), texts });
      break;
    }
    case "sheet": send({ type: "sheet", id: Number(data.id), button: Number(data.index) }); break;
  }
}

function readFileAsBase64(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result).replace(/^data:[^,]*,/, ""));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

async function onChange(event) {
  const target = event.target;
  const data = target.dataset || {};
  switch (data.act) {
    case "text": cellEvent(target, "text", { text: target.value }); break;
    case "slider": cellEvent(target, "slider", { value: Number(target.value) }); break;
    case "pickerSelect": cellEvent(target, "pickerSelect", { component: Number(data.component), row: Number(target.value) }); break;
    case "pickerDay": if (target.value) cellEvent(target, "pickerDate", { day: target.value }); break;
    case "photo": {
      const file = target.files && target.files[0];
      if (!file) return;
      const screen = screenOf(target);
      const data64 = await readFileAsBase64(file);
      target.value = "";
      sendView(screen, Number(data.view), { event: "photo", mime: file.type || "application/octet-stream", data: data64 });
      break;
    }
  }
}

function onKeyDown(event) {
  if (event.key === "Enter" && event.target.classList && event.target.classList.contains("text-field")) event.target.blur();
}

// --- drawing the page -------------------------------------------------------------------------

const TEXT_ENTRY = "input:not([type=checkbox]):not([type=range]):not([type=file]), select, textarea";

const morphOptions = {
  onBeforeElUpdated(from, to) {
    // What the user is typing into or choosing from is theirs until they leave it.
    if (from === document.activeElement && from.matches(TEXT_ENTRY)) return false;
    // Views drawn by libraries keep their insides; only their place and visibility follow.
    if (from.dataset && from.dataset.managed) {
      if (from.getAttribute("style") !== to.getAttribute("style")) from.setAttribute("style", to.getAttribute("style") || "");
      from.hidden = to.hidden;
      for (const name of ["data-act", "data-width", "data-height"]) {
        const value = to.getAttribute(name);
        if (value === null) from.removeAttribute(name);
        else if (from.getAttribute(name) !== value) from.setAttribute(name, value);
      }
      return false;
    }
    return true;
  },
};

function buildPhone() {
  const phone = el("div", { id: "phone", className: `${state.orientation === "landscape" ? "landscape" : "portrait"}` });
  phone.append(renderStatusBar(state, connection));
  const all = layers();
  all.forEach((layer, index) => phone.append(renderLayer(layer, index, index === all.length - 1)));
  phone.append(renderModals(state.modals));
  return phone;
}

function applyScroll() {
  layers().forEach((layer, index) => {
    const content = layer.screen.content || {};
    const wanted = content.scrollTo ? `${content.scrollTo.section}:${content.scrollTo.row}` : "";
    if (appliedScroll.get(layer.screen.id) === wanted) return;
    appliedScroll.set(layer.screen.id, wanted);
    if (!wanted) return;
    const screen = document.getElementById(`screen-${index}`);
    const target = screen && screen.querySelector(`[data-row="${wanted}"]`);
    if (target) screen.scrollTop = target.offsetTop - 10;
  });
}

function openNewURLs() {
  const opened = state.openedURLs || { count: 0, urls: [] };
  const first = opened.count - opened.urls.length;
  if (seenURLs !== null) {
    opened.urls.forEach((url, index) => {
      if (first + index >= seenURLs) window.open(url, "_blank", "noopener");
    });
  }
  seenURLs = opened.count;
}

// Fits the screen to the browser: on a phone-sized viewport it fills the screen (a taller page
// gives the views anchored to the bottom their place at the bottom edge); on a desktop it shows a
// phone frame, turned when the screen asks for landscape.
function layout() {
  const phone = document.getElementById("phone");
  const landscape = state && state.orientation === "landscape";
  const width = landscape ? 480 : 320;
  const height = landscape ? 320 : 480;
  const compact = Math.min(innerWidth, innerHeight) < 560;
  document.body.classList.toggle("compact", compact);
  let pageHeight = height;
  if (compact) {
    zoom = Math.min(innerWidth / width, innerHeight / height);
    if (innerWidth / width <= innerHeight / height) pageHeight = innerHeight / zoom;
  } else {
    zoom = Math.max(1, Math.min(2, (innerHeight - 80) / height, (innerWidth - 80) / width));
  }
  phone.style.zoom = String(zoom);
  phone.style.width = `${width}px`;
  phone.style.height = `${pageHeight}px`;
  phone.style.setProperty("--extra-height", `${pageHeight - height}px`);
}

function render() {
  renderPending = false;
  if (!state) return;
  const phone = document.getElementById("phone");
  window.morphdom(phone, buildPhone(), morphOptions);
  layout();
  applyScroll();
  updateLibraryViews(phone, layers(), zoom, sendView);
  openNewURLs();
  document.body.dataset.ready = "true";
  document.body.dataset.version = String(version);
}

function scheduleRender() {
  if (renderPending) return;
  renderPending = true;
  requestAnimationFrame(render);
}

// --- the application's lifecycle ----------------------------------------------------------------

// A page shown is the application becoming active; hidden (or closed), resigning active.
document.addEventListener("visibilitychange", () => {
  send({ type: "lifecycle", state: document.visibilityState === "visible" ? "active" : "inactive" });
});

// --- the connection ---------------------------------------------------------------------------

let events = null;
function connect() {
  if (events) events.close();
  events = new EventSource(withToken("/events"));
  events.onopen = () => {
    connection = "";
    scheduleRender();
  };
  events.onerror = () => {
    // A refused stream (too many open tabs) is closed for good; a dropped one reconnects itself.
    if (events.readyState === EventSource.CLOSED) {
      connection = "Quenta is open in too many tabs";
      setTimeout(connect, 5000);
    } else {
      connection = "offline";
    }
    scheduleRender();
  };
  events.onmessage = (message) => {
    try {
      const update = JSON.parse(message.data);
      if (update.state) {
        state = update.state;
      } else if (update.version === version + 1) {
        state = applyPatch(state, update.patch);
      } else {
        connect();
        return;
      }
      version = update.version;
      scheduleRender();
    } catch (error) {
      console.warn("update not applied, starting again:", error);
      connect();
    }
  };
}

document.addEventListener("click", onClick);
document.addEventListener("change", onChange);
document.addEventListener("keydown", onKeyDown);
window.addEventListener("resize", scheduleRender);
onDrawingInputsChanged(scheduleRender);
setInterval(() => {
  const clock = document.getElementById("clock");
  if (clock) clock.textContent = new Date().toTimeString().slice(0, 5);
}, 1000);
connect();
