// The page side of the bridge between the movie (played by Ruffle) and the
// ztk shell. The shell puts its settings in window.ztkConfig before this runs.
//
// Movie -> shell: ExternalInterface.call(name, ...) reaches a global function;
// we rebuild the request exactly as the Flash control delivers it and send it
// with a synchronous request, so the movie's call returns once the shell has
// run the command. Shell -> movie: the shell calls ztk.deliver(), which waits
// (boundedly) for the movie to register the callback, then calls it.
"use strict";

const ztk = (() => {
  const config = window.ztkConfig || {};
  let player = null;
  // When we first saw the current player's movie loaded.
  let playerLoadedAt = null;
  let replay = [];
  // The shell has heard of this player's failure or crash.
  let reported = false;
  const startupMessages = new Set(["setAppPath", "useCheats", "setOptions"]);

  // The movie's local shared objects. Ruffle keeps them in localStorage,
  // which WebKit writes to disk from its network process about half a second
  // later: a session killed in between lost what the movie had flushed. Ruffle
  // gets a storage of ours instead, filled with what the shell kept, and
  // every change goes to the shell in a synchronous request, so the data is
  // on disk when the movie's flush() returns. A change the shell could not
  // keep is undone and fails, and Ruffle tells the movie its flush failed.
  function sharedObjectStorage(keptText) {
    let items = new Map();
    try {
      const kept = JSON.parse(keptText || "{}");
      if (kept === null || typeof kept !== "object" || Array.isArray(kept)) throw new Error("not ours");
      for (const [key, value] of Object.entries(kept)) {
        if (typeof value === "string") items.set(key, value);
      }
    } catch (error) {
      // Not ours to repair: the movie starts without its objects.
      items = new Map();
    }
    function change(mutate) {
      const before = new Map(items);
      mutate(items);
      try {
        post("keep", JSON.stringify(Object.fromEntries(items)), true);
      } catch (error) {
        items = before;
        throw new Error("the shared objects could not be kept");
      }
    }
    const methods = {
      getItem: (key) => (items.has(String(key)) ? items.get(String(key)) : null),
      setItem: (key, value) => change((all) => all.set(String(key), String(value))),
      removeItem: (key) => { if (items.has(String(key))) change((all) => all.delete(String(key))); },
      clear: () => { if (items.size > 0) change((all) => all.clear()); },
      key: (index) => Array.from(items.keys())[index] ?? null,
    };
    // Ruffle reads, writes and deletes the items as properties of the storage.
    return new Proxy(methods, {
      get: (target, name) => {
        if (name === "length") return items.size;
        if (Object.hasOwn(methods, name)) return methods[name];
        return typeof name === "string" && items.has(name) ? items.get(name) : undefined;
      },
      set: (target, name, value) => {
        if (typeof name !== "string") return false;
        methods.setItem(name, value);
        return true;
      },
      deleteProperty: (target, name) => {
        if (typeof name === "string") methods.removeItem(name);
        return true;
      },
      ownKeys: () => Array.from(items.keys()),
      getOwnPropertyDescriptor: (target, name) => (items.has(name)
        ? { value: items.get(name), writable: true, enumerable: true, configurable: true }
        : undefined),
    });
  }
  // Before Ruffle's script runs, which reads it as it starts.
  Object.defineProperty(window, "localStorage",
    { value: sharedObjectStorage(config.sharedObjects), enumerable: true });

  function escapeXml(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
      .replace(/"/g, "&quot;").replace(/'/g, "&apos;");
  }

  // The Flash control's ExternalInterface encoding of one value.
  function toXml(value) {
    if (value === undefined) return "<undefined/>";
    if (value === null) return "<null/>";
    if (value === true) return "<true/>";
    if (value === false) return "<false/>";
    if (typeof value === "number") return `<number>${value}</number>`;
    if (typeof value === "string") return `<string>${escapeXml(value)}</string>`;
    if (Array.isArray(value)) {
      return "<array>" + value.map((v, i) => `<property id="${i}">${toXml(v)}</property>`).join("") + "</array>";
    }
    if (typeof value === "object") {
      return "<object>" + Object.keys(value).map(
        (k) => `<property id="${escapeXml(k)}">${toXml(value[k])}</property>`).join("") + "</object>";
    }
    return `<string>${escapeXml(value)}</string>`;
  }

  function post(endpoint, body, synchronous) {
    const xhr = new XMLHttpRequest();
    xhr.open("POST", `ztk://app/bridge/${endpoint}?token=${config.token}`, !synchronous);
    xhr.send(body);
    return xhr;
  }

  function callShell(name, args) {
    const request = `<invoke name="${escapeXml(name)}" returntype="xml"><arguments>` +
      Array.from(args, toXml).join("") + "</arguments></invoke>";
    post("call", request, true);
    return undefined;
  }

  // Ruffle 0.6.0 runs ExternalInterface.call(name, ...) as
  // `new Function("return (" + name + ")(...arguments);")`, which would run
  // whatever the movie wrote as the name as script in this page. The Flash
  // control instead hands every call to its container, whatever the name, and
  // so do we: a body of that shape is never compiled; its name, exactly as the
  // movie wrote it, goes to the shell. The page's policy forbids compiling
  // script at run time, so anything else asked of Function fails.
  const NativeFunction = window.Function;
  const callPrefix = "return (";
  const callSuffix = ")(...arguments);";
  function BridgingFunction(...parts) {
    const body = parts.length === 1 ? String(parts[0]) : "";
    if (body.length >= callPrefix.length + callSuffix.length &&
        body.startsWith(callPrefix) && body.endsWith(callSuffix)) {
      const name = body.slice(callPrefix.length, body.length - callSuffix.length);
      return function () { return callShell(name, arguments); };
    }
    return Reflect.construct(NativeFunction, parts, new.target || NativeFunction);
  }
  BridgingFunction.prototype = NativeFunction.prototype;
  window.Function = BridgingFunction;

  function ruffleConfig(renderer) {
    return {
      autoplay: "on",
      unmuteOverlay: "hidden",
      splashScreen: false,
      letterbox: "off",
      allowScriptAccess: true,
      contextMenu: "off",
      scale: config.scale || "showAll",
      preferredRenderer: renderer,
      publicPath: "ztk://app/ruffle/",
      polyfills: false,
      warnOnUnsupportedContent: false,
      logLevel: "error",
    };
  }

  function createPlayer(renderer) {
    window.RufflePlayer = window.RufflePlayer || {};
    window.RufflePlayer.config = ruffleConfig(renderer);
    const element = window.RufflePlayer.newest().createPlayer();
    playerLoadedAt = null;
    element.id = "player";
    element.addEventListener("loadeddata", () => noteLoaded(element));
    document.body.appendChild(element);
    // Not focused yet: see noteLoaded.
    element.ruffle().load({ url: config.movie, ...ruffleConfig(renderer) });
    return element;
  }

  // Ruffle passes keys to the movie only while it counts itself focused, and
  // it counts so from a focusin on the player that arrives while it listens,
  // which is once its movie has loaded; a focus given earlier is never seen
  // again. The Flash control had the keyboard from the movie's first frame,
  // so the player takes the focus the moment its movie has loaded, without
  // waiting for a click. Not from inside the loaded event, though: Ruffle
  // raises it in the middle of its own work and drops a focusin that comes
  // then. A focus the player may hold from before Ruffle listened is given
  // up first, or the new one would not arrive.
  function noteLoaded(element) {
    if (element !== player || playerLoadedAt !== null) return;
    playerLoadedAt = Date.now();
    // The shell watches every start for this: a player that never gets here
    // counts as crashed there.
    post("loaded", "", false);
    setTimeout(() => {
      if (element !== player) return;
      if (document.activeElement === element) element.blur();
      element.focus({ preventScroll: true });
    }, 0);
  }

  // What the player's error screen says, on one line.
  function panicReason() {
    const body = player.shadowRoot.getElementById("panic-body");
    const text = body && (body.innerText || body.textContent);
    return String(text || "no reason given").replace(/\s+/g, " ").trim();
  }

  // A player that panics shows its error screen and plays no more. Before its
  // movie ever loaded, the movie cannot be played, and starting again would
  // only fail again: the screen stays, and the shell is told once. After
  // that it is a crash, and the shell decides whether to start again
  // (restart), so that a movie that keeps crashing is not restarted forever.
  function watchPlayer() {
    setInterval(() => {
      if (!player || !player.shadowRoot) return;
      if (movieLoaded()) noteLoaded(player);
      if (reported || !player.shadowRoot.getElementById("panic")) return;
      reported = true;
      post(playerLoadedAt === null ? "failed" : "died", panicReason(), false);
    }, 250);
  }

  // A fresh player on the canvas renderer (which a renderer crash does not
  // take down), given the start-up messages the old one had.
  function restart() {
    if (player) player.remove();
    reported = false;
    config.renderer = "canvas";
    player = createPlayer("canvas");
    (async () => {
      for (const [name, args] of replay) await deliver(name, args).catch(() => {});
    })();
  }

  function callbackOf(name) {
    return player && typeof player[name] === "function" ? player[name] : null;
  }

  // Ruffle's ReadyState.Loaded, on the player's API or on the element itself.
  function movieLoaded() {
    const api = player && typeof player.ruffle === "function" ? player.ruffle() : player;
    return Boolean(api) && api.readyState === 2;
  }

  // The movie registers its callbacks in its first frame. The hold counts from
  // when its loading has ended, because getting Ruffle and the movie going can
  // take seconds on a slow or busy machine: compiling Ruffle took 20 s and more
  // on a loaded machine, with this page's own thread blocked meanwhile, and a
  // bound on loading counted here passed in one step when it came back, which
  // failed the start-up messages of a movie about to load. So while the player
  // loads, the message waits; the shell bounds how long a start may take, and
  // starts the player again when it is exceeded. A player that panics ends
  // the wait.
  async function waitForCallback(name) {
    for (;;) {
      const callback = callbackOf(name);
      if (callback) return callback;
      if (movieLoaded()) noteLoaded(player);
      if (reported) throw new Error(`the player stopped before the movie had a callback ${name}`);
      if (playerLoadedAt !== null && Date.now() > playerLoadedAt + (config.holdMs || 5000)) {
        throw new Error(`the movie has no callback ${name}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  // Calls one of the movie's callbacks. The shell sends one call at a time,
  // each after the last has returned, so no queue is needed here.
  async function deliver(name, argsJson) {
    const args = JSON.parse(argsJson);
    if (startupMessages.has(name)) replay = replay.filter(([n]) => n !== name).concat([[name, argsJson]]);
    const callback = callbackOf(name) || await waitForCallback(name);
    return toXml(callback.apply(player, args));
  }

  function setScale(scale) {
    config.scale = scale;
    if (player) player.ruffle().config = { ...player.ruffle().config, scale };
  }

  // The movie is the only thing on the page, and Tab is one of its keys: the
  // browser must not move the focus away from it, after which the movie
  // would hear no key at all. The movie still sees the key.
  function keepFocusOnTab(event) {
    if (event.key === "Tab") event.preventDefault();
  }

  function start() {
    window.addEventListener("keydown", keepFocusOnTab, true);
    player = createPlayer(config.renderer || "canvas");
    watchPlayer();
    post("ready", "", false);
  }

  return { start, deliver, setScale, restart };
})();
