// The demo movie: a live guide to what passes between ztk and a game movie.
// It registers every message the shell sends in its first frame and shows
// each one as it arrives; its buttons send one request of each kind.
import flash.Lib;
import flash.display.Sprite;
import flash.events.KeyboardEvent;
import flash.events.MouseEvent;
import flash.external.ExternalInterface;
import flash.text.TextField;
import flash.text.TextFormat;

class Main extends Sprite {
  static inline var WIDTH = 1024;
  static inline var HEIGHT = 768;

  // Everything the shell may send; a game registers the ones it cares about.
  static var MESSAGES = ["setAppPath", "useCheats", "setOptions", "checkFullScreen", "externalExit",
                         "externalPause", "externalUnPause", "externalEscape", "rightclick", "setWidth"];

  var log:TextField;
  var status:TextField;
  var received = 0;
  var saves = 0;
  // Speech requests that have come back, kept in "demo-spoken": a request
  // returns only once its text has been spoken, or found unspeakable.
  var spoken = 0;
  var fullScreen = false;
  // What arrived, newest last, also kept in the save file "demo-messages" so
  // that the protocol can be watched on disk too.
  var journal:Array<String> = [];
  var paused = false;
  // The key codes the movie heard, newest last, kept in "demo-keys": a game
  // needs the keyboard whatever keys came before.
  var keys:Array<Int> = [];

  static function main() {
    Lib.current.addChild(new Main());
  }

  public function new() {
    super();
    // Registered before anything is drawn: the shell's start-up messages are
    // held only until these exist.
    if (ExternalInterface.available) {
      for (name in MESSAGES) ExternalInterface.addCallback(name, onMessage.bind(name, _));
    }
    drawFrame();
    addButtons();
    Lib.current.stage.addEventListener(KeyboardEvent.KEY_DOWN, onKey);
    note("ready; ExternalInterface " + (ExternalInterface.available ? "available" : "NOT available"));
  }

  function drawFrame() {
    graphics.beginFill(0xFFFFE0);
    graphics.drawRect(0, 0, WIDTH, HEIGHT);
    graphics.endFill();
    graphics.beginFill(0x2E4A62);
    graphics.drawRect(0, 0, WIDTH, 56);
    graphics.endFill();

    var title = text(24, 0xFFFFFF, true);
    title.text = "ztk demo movie";
    title.x = 20;
    title.y = 12;
    addChild(title);

    status = text(14, 0xFFFFFF, false);
    status.x = 420;
    status.y = 20;
    status.width = 580;
    addChild(status);

    var heading = text(14, 0x2E4A62, true);
    heading.text = "Messages from the shell (newest last)";
    heading.x = 20;
    heading.y = 72;
    addChild(heading);

    log = text(13, 0x202020, false);
    log.x = 20;
    log.y = 96;
    log.width = 700;
    log.height = 650;
    log.multiline = true;
    log.wordWrap = true;
    log.border = true;
    log.borderColor = 0x9AA8B4;
    log.background = true;
    log.backgroundColor = 0xFFFFFF;
    addChild(log);
    showStatus();
  }

  function addButtons() {
    var y = 96;
    for (b in [
      {label: "Save \"demo\"", action: save},
      {label: "Delete \"demo\"", action: function() send("<delete fileName=\"demo\"/>")},
      {label: "Toggle full screen", action: toggleFullScreen},
      {label: "Speak", action: speak},
      {label: "Set survey page", action: function() send("<setSurveyURL param=\"https://example.org/ztk-survey\"/>")},
      {label: "Exit", action: function() send("<exit/>")},
    ]) {
      addChild(button(b.label, 744, y, b.action));
      y += 56;
    }
  }

  function button(label:String, x:Float, y:Float, action:Void->Void):Sprite {
    var b = new Sprite();
    b.graphics.beginFill(0x4F7CA3);
    b.graphics.drawRoundRect(0, 0, 260, 44, 10, 10);
    b.graphics.endFill();
    var t = text(15, 0xFFFFFF, true);
    t.text = label;
    t.x = 14;
    t.y = 11;
    t.width = 240;
    t.mouseEnabled = false;
    b.addChild(t);
    b.x = x;
    b.y = y;
    b.buttonMode = true;
    b.addEventListener(MouseEvent.CLICK, function(_) action());
    return b;
  }

  function text(size:Int, colour:Int, bold:Bool):TextField {
    var t = new TextField();
    t.defaultTextFormat = new TextFormat("_sans", size, colour, bold);
    t.selectable = false;
    t.autoSize = flash.text.TextFieldAutoSize.NONE;
    t.width = 400;
    t.height = size + 10;
    return t;
  }

  function onMessage(name:String, argument:String):Void {
    received++;
    note(name + "(" + shown(argument) + ")");
    keepJournal(name, argument);
    switch (name) {
      case "checkFullScreen": fullScreen = argument == "true";
      case "externalPause": paused = true;
      case "externalUnPause": paused = false;
      // The close handshake: the shell asks, the movie agrees.
      case "externalExit": send("<exit/>");
      default:
    }
    showStatus();
  }

  function onKey(event:KeyboardEvent) {
    keys.push(event.keyCode);
    if (keys.length > 40) keys.shift();
    showStatus();
    send("<data fileName=\"demo-keys\">" + keys.join(",") + "</data>", false);
  }

  function keepJournal(name:String, argument:String) {
    journal.push("<m name=\"" + name + "\">" + StringTools.htmlEscape(argument == null ? "" : argument, true) + "</m>");
    if (journal.length > 50) journal.shift();
    send("<data fileName=\"demo-messages\">" + journal.join("") + "</data>", false);
  }

  function save() {
    saves++;
    send("<data fileName=\"demo\"><demo saves=\"" + saves + "\"/></data>");
  }

  function speak() {
    send("<speech param=\"Hello from the demo movie.\"/>");
    spoken++;
    send("<data fileName=\"demo-spoken\">" + spoken + "</data>", false);
  }

  function toggleFullScreen() {
    send("<fullscreen param=\"" + (fullScreen ? "false" : "true") + "\"/>");
  }

  function send(request:String, shownInLog = true) {
    if (shownInLog) note("-> command(" + shown(request) + ")");
    if (ExternalInterface.available) ExternalInterface.call("command", request);
  }

  function note(line:String) {
    log.appendText(line + "\n");
    log.scrollV = log.maxScrollV;
  }

  function showStatus() {
    status.text = "received " + received + "   " + (paused ? "paused" : "running") + "   "
      + (fullScreen ? "full screen" : "windowed")
      + (keys.length > 0 ? "   key " + keys[keys.length - 1] : "");
  }

  // Line ends shown as escapes, so that setOptions' CR LF can be seen.
  static function shown(s:String):String {
    return s == null ? "null" : StringTools.replace(StringTools.replace(s, "\r", "\\r"), "\n", "\\n");
  }
}
