// Applies JSON Patch operations (RFC 6902: add, remove, replace) to a document in place and
// returns the document (a replace of the whole document returns the new one).

function unescapeToken(token) {
  return token.replace(/~1/g, "/").replace(/~0/g, "~");
}

export function applyPatch(document, operations) {
  for (const operation of operations) {
    if (operation.path === "") {
      if (operation.op === "remove") throw new Error("the whole document cannot be removed");
      document = operation.value;
      continue;
    }
    const tokens = operation.path.slice(1).split("/").map(unescapeToken);
    const last = tokens.pop();
    let parent = document;
    for (const token of tokens) {
      parent = parent[Array.isArray(parent) ? Number(token) : token];
      if (parent === undefined || parent === null) throw new Error(`no ${operation.path} to patch`);
    }
    if (Array.isArray(parent)) {
      const index = last === "-" ? parent.length : Number(last);
      if (operation.op === "add") parent.splice(index, 0, operation.value);
      else if (operation.op === "remove") parent.splice(index, 1);
      else parent[index] = operation.value;
    } else if (operation.op === "remove") {
      delete parent[last];
    } else {
      parent[last] = operation.value;
    }
  }
  return document;
}
