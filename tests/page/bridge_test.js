// The page's half of the bridge (movie/page/bridge.js), run in Node against a
// fake window, document, Ruffle and XMLHttpRequest: what reaches the shell,
// how calls reach the movie, and a player that panics.
//
//   node tests/page/bridge_test.js
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const source = fs.readFileSync(path.join(__dirname, "../../movie/page/bridge.js"), "utf8");

// One page: bridge.js loaded into a fresh context, with a clock we move by
// hand and a record of every request it sends.
function loadPage(config = {}) {
  const page = { posts: [], players: [], intervals: [], now: 1000, focusLog: [] };
  const document = { body: { appendChild() {} }, activeElement: null };

  class FakeRequest {
    open(method, url, async) { this.method = method; this.url = url; this.async = async; }
    send(body) {
      page.posts.push({ url: this.url, body, async: this.async });
      // How a synchronous request fails when the shell refuses it.
      if (page.refuse && this.url.includes(page.refuse)) throw new Error("NetworkError");
    }
  }

  function makePlayer() {
    const element = {
      // The error screen: `panic` is its body text, or null while there is none.
      shadowRoot: {
        panic: null,
        getElementById(id) {
          if (this.panic === null) return null;
          if (id === "panic") return {};
          return id === "panic-body" ? { textContent: this.panic } : null;
        },
      },
      listeners: {},
      addEventListener(type, listener) { (this.listeners[type] ||= []).push(listener); },
      emit(type) { (this.listeners[type] || []).forEach((listener) => listener()); },
      loaded: null,
      config: null,
      removed: false,
      // What the page does with the focus, as "focus 0" or "blur 0" for the
      // first player.
      index: page.players.length,
      focus() {
        page.focusLog.push(`focus ${element.index}`);
        document.activeElement = element;
      },
      blur() {
        page.focusLog.push(`blur ${element.index}`);
        if (document.activeElement === element) document.activeElement = document.body;
      },
      remove() { this.removed = true; },
      // Ruffle's ReadyState: 0 nothing, 1 loading, 2 loaded.
      readyState: 1,
      ruffle() {
        return {
          get readyState() { return element.readyState; },
          load: (options) => { element.loaded = options; },
          get config() { return element.config; },
          set config(value) { element.config = value; },
        };
      },
    };
    page.players.push(element);
    return element;
  }

  page.listeners = [];
  const window = {
    addEventListener: (type, listener, capture) => { page.listeners.push({ type, listener, capture }); },
    ztkConfig: { token: "t0k", movie: "ztk://app/movie", ...config },
    RufflePlayer: { newest: () => ({ createPlayer: makePlayer }) },
    Function,
  };
  const context = vm.createContext({
    window,
    document,
    XMLHttpRequest: FakeRequest,
    Date: { now: () => page.now },
    setInterval: (callback) => { page.intervals.push(callback); },
    // The bridge polls for callbacks; each poll moves the clock on.
    setTimeout: (callback, ms) => { page.now += ms; setImmediate(callback); },
    Reflect,
    Set,
    Array,
    JSON,
    String,
    Error,
    Promise,
    Object,
  });
  vm.runInContext(source + "\nwindow.ztk = ztk;", context);
  page.window = window;
  page.ztk = window.ztk;
  page.tick = () => page.intervals.forEach((callback) => callback());
  page.player = () => page.players[page.players.length - 1];
  return page;
}

const tests = [];
function test(name, body) { tests.push({ name, body }); }

// How Ruffle 0.6.0 runs ExternalInterface.call(name, ...args).
function externalCall(page, name, ...args) {
  return new page.window.Function(`return (${name})(...arguments);`)(...args);
}

test("a command is sent synchronously as the Flash control writes it", () => {
  const page = loadPage();
  page.ztk.start();
  externalCall(page, "command", '<data fileName="a&b">x\'y</data>');
  const call = page.posts.find((post) => post.url.includes("/bridge/call"));
  assert.equal(call.url, "ztk://app/bridge/call?token=t0k");
  assert.equal(call.async, false);
  assert.equal(call.body,
    '<invoke name="command" returntype="xml"><arguments><string>' +
    "&lt;data fileName=&quot;a&amp;b&quot;&gt;x&apos;y&lt;/data&gt;" +
    "</string></arguments></invoke>");
});

test("every call reaches the shell under the name the movie wrote, and none runs as script", () => {
  const page = loadPage();
  // Names the page has, or that would be script if compiled: none may run.
  const ran = [];
  for (const name of ["alert", "print", "close", "open", "confirm", "status"]) {
    page.window[name] = () => { ran.push(name); return "from the page"; };
  }
  const names = ["save", "game.command", "jQuery('#id').fn", "(function(e){ return 1; })", "alert",
                 "print", "close", "open", "confirm", "status", "a)(...arguments);(b", "", "<&\"'>"];
  for (const name of names) {
    const result = externalCall(page, name, 1, true, null);
    assert.equal(result, undefined, `${name} gave the movie a value`);
  }
  assert.deepEqual(ran, []);
  const escaped = (name) => name.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;").replace(/'/g, "&apos;");
  assert.deepEqual(page.posts.map((post) => post.body), names.map((name) =>
    `<invoke name="${escaped(name)}" returntype="xml"><arguments><number>1</number><true/><null/>` +
    "</arguments></invoke>"));
  assert.ok(page.posts.every((post) => !post.async && post.url === "ztk://app/bridge/call?token=t0k"));
  // What is not an external call is left to the real Function (which the
  // page's security policy forbids in the browser).
  assert.equal(new page.window.Function("a", "b", "return a + b;")(2, 3), 5);
});

test("Tab never moves the focus away from the movie; other keys are left alone", () => {
  const page = loadPage();
  page.ztk.start();
  const press = (key) => {
    const event = { type: "keydown", key, prevented: false, preventDefault() { this.prevented = true; } };
    for (const { type, listener } of page.listeners) if (type === "keydown") listener(event);
    return event.prevented;
  };
  assert.ok(page.listeners.some((l) => l.type === "keydown" && l.capture), "listens before the player does");
  assert.equal(press("Tab"), true);
  for (const key of ["a", "Escape", "Enter", "ArrowLeft", " "]) assert.equal(press(key), false, key);
});

test("the player takes the keyboard once its movie has loaded, after Ruffle's own event, and once", async () => {
  const cases = [
    { how: "Ruffle's loaded event", load: (page) => page.player().emit("loadeddata") },
    { how: "the watch finding it loaded", load: (page) => { page.player().readyState = 2; page.tick(); } },
    { how: "Ruffle's loaded event, focused before Ruffle listened", focusedEarly: true,
      load: (page) => page.player().emit("loadeddata") },
  ];
  for (const { how, load, focusedEarly } of cases) {
    const page = loadPage();
    page.ztk.start();
    // Ruffle only listens once it has loaded the movie: a focus from before
    // must be given up, or the new one would not arrive.
    if (focusedEarly) {
      page.player().focus();
      page.focusLog.length = 0;
    }
    assert.deepEqual(page.focusLog, [], `${how}: focused before the movie loaded`);
    load(page);
    assert.deepEqual(page.focusLog, [], `${how}: focused inside Ruffle's own work`);
    await new Promise(setImmediate);
    assert.deepEqual(page.focusLog, focusedEarly ? ["blur 0", "focus 0"] : ["focus 0"], how);
    // Loaded is loaded: neither the event again nor the watch takes it again.
    page.player().emit("loadeddata");
    page.player().readyState = 2;
    page.tick();
    await new Promise(setImmediate);
    assert.deepEqual(page.focusLog, focusedEarly ? ["blur 0", "focus 0"] : ["focus 0"], `${how}: again`);
  }

  // A player replaced before it took the focus leaves it to the new one.
  const page = loadPage();
  page.ztk.start();
  page.player().emit("loadeddata");
  page.ztk.restart();
  await new Promise(setImmediate);
  assert.deepEqual(page.focusLog, []);
  page.player().emit("loadeddata");
  await new Promise(setImmediate);
  assert.deepEqual(page.focusLog, ["focus 1"]);
});

test("a call waits for the movie to register its callback, and its answer comes back as XML", async () => {
  const page = loadPage();
  page.ztk.start();
  const answer = page.ztk.deliver("setOptions", JSON.stringify(["<data/>"]));
  await new Promise(setImmediate);
  page.player().setOptions = (text) => ({ got: text, list: [1, "two"] });
  assert.equal(await answer,
    '<object><property id="got"><string>&lt;data/&gt;</string></property>' +
    '<property id="list"><array><property id="0"><number>1</number></property>' +
    '<property id="1"><string>two</string></property></array></property></object>');
});

test("the hold for a callback counts from the movie's load, however long loading takes", async () => {
  const page = loadPage({ holdMs: 200 });
  page.ztk.start();
  // Still loading at 2.5 s: the call keeps waiting.
  const early = page.ztk.deliver("externalPause", "[]");
  let settled = false;
  early.then(() => {}, () => {}).finally(() => { settled = true; });
  while (page.now - 1000 < 2500) await new Promise(setImmediate);
  assert.equal(settled, false, "gave up while the movie was still loading");
  // Loaded now; no callback within the hold after that.
  page.player().readyState = 2;
  const loadedAt = page.now;
  await assert.rejects(early, /has no callback externalPause/);
  assert.ok(page.now - loadedAt >= 200 && page.now - loadedAt <= 230, `held ${page.now - loadedAt} ms`);
  // Later calls are not held again.
  const before = page.now;
  await assert.rejects(page.ztk.deliver("externalPause", "[]"), /has no callback/);
  assert.ok(page.now - before <= 20);

});

// Compiling Ruffle blocked the page's thread for 20 s and more on a loaded
// machine; the messages waiting then must still reach the movie once it has
// loaded, not fail because the clock jumped meanwhile. How long a start may
// take is the shell's to bound.
test("start-up messages wait for a player that loads slowly, with the page's thread blocked", async () => {
  for (const blockedMs of [0, 31000, 120000]) {
    const page = loadPage();
    page.ztk.start();
    const heard = [];
    const answers = ["setAppPath", "useCheats", "setOptions"].map(
      (name) => page.ztk.deliver(name, JSON.stringify([name]))
        .then(() => heard.push(name), (error) => heard.push(`${name} failed: ${error.message}`)));
    await new Promise(setImmediate);
    page.now += blockedMs;
    for (let i = 0; i < 5; i++) await new Promise(setImmediate);
    assert.deepEqual(heard, [], `${blockedMs} ms: answered before the movie loaded`);
    const player = page.player();
    for (const name of ["setAppPath", "useCheats", "setOptions"]) player[name] = () => {};
    player.readyState = 2;
    player.emit("loadeddata");
    await Promise.all(answers);
    assert.deepEqual(heard.sort(), ["setAppPath", "setOptions", "useCheats"], `${blockedMs} ms`);
  }
});

test("a player that panics before its movie loaded ends the wait of the messages for it", async () => {
  const page = loadPage();
  page.ztk.start();
  const waiting = page.ztk.deliver("setOptions", "[]");
  await new Promise(setImmediate);
  page.player().shadowRoot.panic = "Ruffle failed to parse the requested file.";
  page.tick();
  await assert.rejects(waiting, /player stopped/);
});

test("the shell hears once for each player that its movie has loaded", async () => {
  const page = loadPage();
  page.ztk.start();
  const loaded = () => page.posts.filter((post) => post.url.includes("/bridge/loaded"));
  page.tick();
  assert.equal(loaded().length, 0, "reported before the movie loaded");
  page.player().emit("loadeddata");
  page.player().readyState = 2;
  page.tick();
  page.player().emit("loadeddata");
  assert.deepEqual(loaded().map((post) => [post.url, post.async]), [["ztk://app/bridge/loaded?token=t0k", true]]);
  // A player started again after a crash is watched again by the shell.
  page.ztk.restart();
  page.tick();
  assert.equal(loaded().length, 1, "the new player was reported before its movie loaded");
  page.player().readyState = 2;
  page.tick();
  assert.equal(loaded().length, 2);
});

test("a movie that cannot be loaded is reported once, and its error screen stays", () => {
  const page = loadPage();
  page.ztk.start();
  const player = page.player();
  page.tick();
  assert.equal(page.posts.filter((post) => !post.url.includes("/bridge/ready")).length, 0);
  player.shadowRoot.panic = "Ruffle failed to parse\n   the requested file.";
  for (let i = 0; i < 5; i++) page.tick();
  const reports = page.posts.filter((post) => /\/bridge\/(failed|died)/.test(post.url));
  assert.deepEqual(reports.map((post) => [post.url, post.body]),
    [["ztk://app/bridge/failed?token=t0k", "Ruffle failed to parse the requested file."]]);
  assert.equal(player.removed, false);
  assert.equal(page.players.length, 1, "started again");
});

test("a player that crashes after loading is started again on canvas only when the shell says so, " +
     "and gets the start-up messages again", async () => {
  const page = loadPage({ renderer: "wgpu-webgl" });
  page.ztk.start();
  const first = page.player();
  assert.equal(first.loaded.preferredRenderer, "wgpu-webgl");
  const heard = [];
  for (const name of ["setAppPath", "useCheats", "setOptions", "externalPause"]) {
    first[name] = (argument) => { heard.push(`old ${name} ${argument}`); };
  }
  first.emit("loadeddata");
  await page.ztk.deliver("setAppPath", '["file:///old/"]');
  await page.ztk.deliver("setAppPath", '["file:///saves/"]');
  await page.ztk.deliver("useCheats", '["false"]');
  await page.ztk.deliver("setOptions", '["<data/>"]');
  await page.ztk.deliver("externalPause", '["pause"]');

  page.tick();
  assert.equal(page.players.length, 1, "a healthy player is left alone");

  first.shadowRoot.panic = "Ruffle has encountered a major issue";
  page.tick();
  page.tick();
  const died = page.posts.filter((post) => post.url.includes("/bridge/died"));
  assert.deepEqual(died.map((post) => post.body), ["Ruffle has encountered a major issue"]);
  assert.equal(page.players.length, 1, "restarted before the shell said so");

  page.ztk.restart();
  assert.ok(first.removed);
  const second = page.player();
  assert.notEqual(second, first);
  assert.equal(second.loaded.preferredRenderer, "canvas");
  assert.equal(second.loaded.url, "ztk://app/movie");

  // The new movie registers its callbacks in its first frame.
  for (const name of ["setAppPath", "useCheats", "setOptions", "externalPause"]) {
    second[name] = (argument) => { heard.push(`new ${name} ${argument}`); };
  }
  await new Promise((resolve) => setTimeout(resolve, 20));
  assert.deepEqual(heard.filter((line) => line.startsWith("new")), [
    "new setAppPath file:///saves/",
    "new useCheats false",
    "new setOptions <data/>",
  ]);
  // A crash of the new player is reported too.
  second.emit("loadeddata");
  second.shadowRoot.panic = "again";
  page.tick();
  assert.deepEqual(page.posts.filter((post) => post.url.includes("/bridge/died")).map((post) => post.body),
    ["Ruffle has encountered a major issue", "again"]);
});

// What the page sent the shell to keep, as an object; the last such request.
function keptByShell(page) {
  const keeps = page.posts.filter((post) => post.url.includes("/bridge/keep"));
  if (keeps.length === 0) return undefined;
  const last = keeps[keeps.length - 1];
  assert.equal(last.url, "ztk://app/bridge/keep?token=t0k");
  assert.equal(last.async, false, "the movie's flush must wait for the shell");
  return JSON.parse(last.body);
}

test("Ruffle's storage starts with what the shell kept, and each change reaches the shell before it returns", () => {
  const page = loadPage({ sharedObjects: JSON.stringify({ "app/movie/movie.swf/progress": "AAEC" }) });
  const storage = page.window.localStorage;
  // Ruffle reads and writes the items as properties.
  assert.equal(storage["app/movie/movie.swf/progress"], "AAEC");
  assert.equal(storage["app/movie/movie.swf/other"], undefined);
  assert.equal(storage.getItem("app/movie/movie.swf/other"), null);
  assert.equal(page.posts.length, 0, "reading sends nothing");

  storage["app/movie/movie.swf/other"] = "BBB";
  assert.deepEqual(keptByShell(page), { "app/movie/movie.swf/progress": "AAEC", "app/movie/movie.swf/other": "BBB" });
  storage.setItem("app/movie/movie.swf/progress", "CCC");
  assert.deepEqual(keptByShell(page), { "app/movie/movie.swf/progress": "CCC", "app/movie/movie.swf/other": "BBB" });
  delete storage["app/movie/movie.swf/progress"];
  assert.deepEqual(keptByShell(page), { "app/movie/movie.swf/other": "BBB" });
  assert.deepEqual(Object.keys(storage), ["app/movie/movie.swf/other"]);
  assert.equal(storage.length, 1);
  assert.equal(storage.key(0), "app/movie/movie.swf/other");

  // Deleting what is not there has nothing to keep.
  const sent = page.posts.length;
  delete storage["app/movie/movie.swf/progress"];
  storage.removeItem("nothing");
  assert.equal(page.posts.length, sent);
  storage.clear();
  assert.deepEqual(keptByShell(page), {});
});

test("a change the shell could not keep fails and is undone", () => {
  const page = loadPage({ sharedObjects: JSON.stringify({ kept: "old" }) });
  const storage = page.window.localStorage;
  page.refuse = "/bridge/keep";
  assert.throws(() => { storage.kept = "new"; }, /could not be kept/);
  assert.throws(() => { storage.added = "x"; }, /could not be kept/);
  assert.throws(() => { delete storage.kept; }, /could not be kept/);
  assert.throws(() => storage.clear(), /could not be kept/);
  assert.deepEqual(Object.keys(storage), ["kept"]);
  assert.equal(storage.kept, "old");
  // The next change that is kept carries nothing of the failed ones.
  page.refuse = null;
  storage.later = "y";
  assert.deepEqual(keptByShell(page), { kept: "old", later: "y" });
});

test("Ruffle's storage starts empty when the shell kept nothing it can read", () => {
  for (const sharedObjects of [undefined, "", "{not json", "[1,2]", '"text"', "null", JSON.stringify({ a: 1, b: "text" })]) {
    const storage = loadPage({ sharedObjects }).window.localStorage;
    const expected = sharedObjects && sharedObjects.includes('"b"') ? ["b"] : [];
    assert.deepEqual(Object.keys(storage), expected, String(sharedObjects));
  }
});

(async () => {
  let failed = 0;
  for (const { name, body } of tests) {
    try {
      await body();
      console.log(`ok: ${name}`);
    } catch (error) {
      failed++;
      console.log(`FAIL: ${name}\n${error.stack || error}`);
    }
  }
  console.log(`${tests.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
})();
