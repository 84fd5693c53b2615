// Small helpers shared by the view kinds.

// An element with attributes and children. `text` sets the text, `className` the classes, and a
// value of null, undefined or false leaves the attribute out.
export function el(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) {
    if (value === undefined || value === null || value === false) continue;
    if (key === "className") node.className = value;
    else if (key === "text") node.textContent = value;
    else if (key === "style") node.setAttribute("style", value);
    else node.setAttribute(key, value === true ? "" : String(value));
  }
  for (const child of children) if (child) node.append(child);
  return node;
}

export function css(color) {
  if (!color) return "transparent";
  const channel = (value) => Math.round(Math.min(1, Math.max(0, value)) * 255);
  return `rgba(${channel(color.r)}, ${channel(color.g)}, ${channel(color.b)}, ${color.a})`;
}

export function imageURL(name) {
  return `/images/${encodeURIComponent(name)}`;
}

// The element id of a view, by the view's identity in the program.
export function viewKey(view) {
  return `v-${view.id}`;
}

// Position and size of a view in its layer, in points. A view anchored to the bottom keeps its
// distance to the bottom edge when the page is taller than the screen; a filling one grows.
export function frameStyle(view) {
  const frame = view.frame;
  const extra = view.anchor === "bottom" ? " + var(--extra-height)" : "";
  const height = view.anchor === "fill" ? `calc(${frame.height}px + var(--extra-height))` : `${frame.height}px`;
  return `left: ${frame.x}px; top: calc(${frame.y}px${extra}); width: ${frame.width}px; height: ${height};`;
}
