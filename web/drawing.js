// Replays the display lists of drawn views on canvases, at the screen's pixel density.
import { css, imageURL } from "./dom.js";

const images = new Map(); // name -> HTMLImageElement (complete, or loading, or failed)
const drawn = new WeakMap(); // canvas -> what it shows: "version@scale"
let redrawAll = () => {};

// Called when something every canvas depends on arrives (an image, the fonts).
export function onDrawingInputsChanged(callback) {
  redrawAll = callback;
}

function image(name) {
  let found = images.get(name);
  if (!found) {
    found = new Image();
    found.onload = () => {
      invalidateAll();
      redrawAll();
    };
    // A missing image draws nothing; the program has logged it.
    found.onerror = () => (found.failed = true);
    found.src = imageURL(name);
    images.set(name, found);
  }
  return found.complete && !found.failed && found.naturalWidth > 0 ? found : null;
}

let generation = 0;
function invalidateAll() {
  generation += 1;
}

const FONT_FAMILY = '"Quenta Sans", "DejaVu Sans", sans-serif';

function applyStroke(context, stroke) {
  context.strokeStyle = css(stroke.color);
  context.lineWidth = stroke.width;
  context.setLineDash(stroke.dash || []);
  context.lineCap = stroke.cap || "butt";
  context.lineJoin = stroke.join || "miter";
}

function pathOfPoints(context, points, closed) {
  context.beginPath();
  points.forEach((p, i) => (i ? context.lineTo(p.x, p.y) : context.moveTo(p.x, p.y)));
  if (closed) context.closePath();
}

function roundedRect(context, r, radius) {
  context.beginPath();
  context.roundRect(r.x, r.y, r.width, r.height, radius || 0);
}

function ellipse(context, r) {
  context.beginPath();
  context.ellipse(r.x + r.width / 2, r.y + r.height / 2, Math.abs(r.width / 2), Math.abs(r.height / 2), 0, 0, 2 * Math.PI);
}

function gradient(context, item) {
  const fill = context.createLinearGradient(item.start.x, item.start.y, item.end.x, item.end.y);
  for (const stop of item.stops) fill.addColorStop(Math.min(1, Math.max(0, stop.offset)), css(stop.color));
  return fill;
}

function drawText(context, item) {
  const r = item.rect;
  context.fillStyle = css(item.color);
  context.font = `${item.bold ? "bold " : ""}${item.size}px ${FONT_FAMILY}`;
  context.textAlign = item.align || "left";
  context.textBaseline = "top";
  const x = item.align === "center" ? r.x + r.width / 2 : item.align === "right" ? r.x + r.width : r.x;
  // Text starts at the top of its rectangle and is narrowed, never cut, to fit its width.
  context.fillText(item.text, x, r.y, Math.max(1, r.width));
}

function drawOperation(context, item) {
  const r = item.rect;
  switch (item.op) {
    case "save": context.save(); break;
    case "restore": context.restore(); break;
    case "clip": context.beginPath(); context.rect(r.x, r.y, r.width, r.height); context.clip(); break;
    case "fillRect": context.fillStyle = css(item.color); context.fillRect(r.x, r.y, r.width, r.height); break;
    case "fillEllipse": context.fillStyle = css(item.color); ellipse(context, r); context.fill(); break;
    case "fillRoundedRect": context.fillStyle = css(item.color); roundedRect(context, r, item.radius); context.fill(); break;
    case "fillPath": context.fillStyle = css(item.color); pathOfPoints(context, item.points, true); context.fill(); break;
    case "fillGradient": context.fillStyle = gradient(context, item); roundedRect(context, r, item.radius); context.fill(); break;
    case "fillArc":
      context.fillStyle = css(item.color);
      context.beginPath();
      context.moveTo(item.center.x, item.center.y);
      context.arc(item.center.x, item.center.y, item.radius, item.startAngle, item.endAngle);
      context.closePath();
      context.fill();
      break;
    case "strokeRect": applyStroke(context, item.stroke); context.strokeRect(r.x, r.y, r.width, r.height); break;
    case "strokeEllipse": applyStroke(context, item.stroke); ellipse(context, r); context.stroke(); break;
    case "strokeRoundedRect": applyStroke(context, item.stroke); roundedRect(context, r, item.radius); context.stroke(); break;
    case "strokePath": applyStroke(context, item.stroke); pathOfPoints(context, item.points, item.closed); context.stroke(); break;
    case "strokeArc":
      applyStroke(context, item.stroke);
      context.beginPath();
      context.arc(item.center.x, item.center.y, item.radius, item.startAngle, item.endAngle);
      context.stroke();
      break;
    case "image": {
      const picture = image(item.image);
      if (picture) context.drawImage(picture, r.x, r.y, r.width, r.height);
      break;
    }
    case "text": drawText(context, item); break;
  }
}

function applyShadow(context, shadow) {
  if (shadow) {
    context.shadowColor = css(shadow.color);
    context.shadowOffsetX = shadow.offset.x;
    context.shadowOffsetY = shadow.offset.y;
    context.shadowBlur = shadow.blur || 0;
  } else {
    context.shadowColor = "transparent";
    context.shadowBlur = 0;
  }
}

// Draws `view` on `canvas` unless the canvas already shows this version at this scale.
export function drawView(canvas, view, scale) {
  const density = (window.devicePixelRatio || 1) * scale;
  const key = `${view.version}@${density}@${generation}`;
  if (drawn.get(canvas) === key) return;
  drawn.set(canvas, key);
  const width = Math.max(1, Math.round(view.frame.width * density));
  const height = Math.max(1, Math.round(view.frame.height * density));
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const context = canvas.getContext("2d");
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, width, height);
  context.setTransform(density, 0, 0, density, 0, 0);
  for (const entry of view.displayList || []) {
    // Each operation comes as its own JSON text, so an update carries only the ones that changed.
    const item = typeof entry === "string" ? JSON.parse(entry) : entry;
    if (item.op === "text" && item.textIndex !== undefined) item.text = view.texts[item.textIndex];
    applyShadow(context, item.shadow);
    drawOperation(context, item);
  }
}

document.fonts.ready.then(() => {
  invalidateAll();
  redrawAll();
});
