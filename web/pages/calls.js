// The bridge of a page shown in a web page view. The program asks the page to do things with
// calls (a function name and JSON arguments) that the renderer passes on with postMessage; a page
// offers its functions with `offer({name: function, ...})`. Calls from another origin and calls
// of functions the page did not offer are ignored, so no text ever runs as script.
const offered = new Map();

export function offer(functions) {
  for (const [name, body] of Object.entries(functions)) offered.set(name, body);
}

window.addEventListener("message", (message) => {
  if (message.origin !== location.origin || message.source !== window.parent) return;
  const call = message.data || {};
  const body = offered.get(call.function);
  if (!body) {
    console.warn("no such function on this page:", call.function);
    return;
  }
  body(...(Array.isArray(call.arguments) ? call.arguments : []));
});
