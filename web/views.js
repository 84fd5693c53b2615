// Views placed by frame: pickers, help, buttons, labels, images, tab bars, segmented controls,
// photo pickers, and the places of the views that libraries draw (drawing, chart, map, web page).
// Every element is keyed by the view's identity so that updates patch it in place.
import { css, el, frameStyle, imageURL, viewKey } from "./dom.js";

function pickerContent(view) {
  if (view.mode === "date") {
    const input = el("input", { type: "date", className: "picker-date", "aria-label": "Date", "data-act": "pickerDay", "data-cell": view.cell });
    input.setAttribute("value", view.day || "");
    input.value = view.day || "";
    return [input];
  }
  const parts = [];
  (view.columns || []).forEach((column, component) => {
    const select = el("select", { className: "picker-column", "aria-label": column.label || `Column ${component + 1}`,
      "data-act": "pickerSelect", "data-cell": view.cell, "data-component": component });
    column.titles.forEach((title, row) => select.append(el("option", { value: row, text: title, selected: row === column.selected })));
    parts.push(select);
    if (column.label) parts.push(el("label", { text: column.label }));
  });
  return parts;
}

function tabBar(view) {
  return view.items.map((item, index) => el("button", {
    className: "tab" + (index === view.selected ? " selected" : ""), role: "tab", "aria-selected": index === view.selected ? "true" : "false",
    "data-act": "view", "data-view": view.id, "data-event": "select", "data-index": index,
  }, item.image ? el("img", { src: imageURL(item.image), alt: "" }) : null, el("span", { text: item.title })));
}

function segmented(view) {
  return view.segments.map((title, index) => el("button", {
    className: "segment" + (index === view.selected ? " selected" : ""), "aria-pressed": index === view.selected ? "true" : "false",
    "data-act": "view", "data-view": view.id, "data-event": "select", "data-index": index, text: title,
  }));
}

function buttonStyle(view) {
  const parts = [];
  if (view.image) parts.push(`--image: url("${imageURL(view.image)}")`);
  if (view.imagePressed) parts.push(`--image-pressed: url("${imageURL(view.imagePressed)}")`);
  if (view.textColor) parts.push(`color: ${typeof view.textColor === "string" ? view.textColor : css(view.textColor)}`);
  return parts.join("; ");
}

function labelStyle(view) {
  return [`font-size: ${view.size || 14}px`, `font-weight: ${view.bold ? 700 : 400}`, `text-align: ${view.align || "left"}`,
    view.color ? `color: ${css(view.color)}` : "", view.lines ? `-webkit-line-clamp: ${view.lines}` : ""].filter(Boolean).join("; ");
}

// The element of one view. `inline` views sit in a form row and are not placed by frame.
export function renderView(view, { inline = false } = {}) {
  const attributes = { id: viewKey(view), className: `view ${view.kind}${inline ? " inline" : ""}`, "data-kind": view.kind };
  let children = [];
  let node = null;
  switch (view.kind) {
    case "picker":
      children = pickerContent(view);
      break;
    case "pickerToolbar":
      children = [el("span", { text: view.title }),
        el("button", { className: "picker-done", text: view.done, "data-act": "pickerDone", "data-cell": view.cell })];
      break;
    case "help":
      children = [el("h2", { text: view.title }), el("p", { text: view.text }),
        el("button", { className: "close", title: "Close", "aria-label": "Close", text: "×", "data-act": "helpClose" })];
      break;
    case "button":
      node = el("button", { ...attributes, disabled: view.enabled === false,
        "data-act": "view", "data-view": view.id, "data-event": "press", text: view.title });
      break;
    case "label":
      children = [el("div", { className: "text", style: labelStyle(view), text: view.text })];
      break;
    case "image":
      children = view.image ? [el("img", { src: imageURL(view.image), alt: "" })] : [];
      break;
    case "tabBar":
      attributes.role = "tablist";
      children = tabBar(view);
      break;
    case "segmented":
      children = segmented(view);
      break;
    case "photoPicker":
      children = [el("label", { className: "photo-button" },
        el("input", { type: "file", accept: "image/*", capture: "environment", "data-act": "photo", "data-view": view.id }),
        el("span", { text: view.title }))];
      break;
    case "drawing":
      node = el("canvas", { ...attributes, "data-managed": "drawing", "data-act": view.touchable ? "drawingTap" : null, "data-view": view.id,
        "data-width": view.frame.width, "data-height": view.frame.height });
      break;
    case "chart":
      children = [el("canvas", {})];
      attributes["data-managed"] = "chart";
      break;
    case "map":
      attributes["data-managed"] = "map";
      break;
    case "webPage":
      attributes["data-managed"] = "webPage";
      children = [el("iframe", { title: "page" })];
      break;
  }
  node = node || el("div", attributes, ...children);
  const size = `width: ${view.frame.width}px; height: ${view.frame.height}px;`;
  const style = (inline ? size : frameStyle(view)) + (view.kind === "button" ? buttonStyle(view) : "");
  node.setAttribute("style", style);
  if (view.hidden) node.hidden = true;
  return node;
}
