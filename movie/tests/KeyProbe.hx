// A test movie that writes down, in order, every key it hears go down and
// up and every message the shell sends it, in the save file "key-journal":
// "d65" and "u65" for the A key, the message's name otherwise. It never
// asks for the keyboard itself, so whatever it hears came to it on its own.
import flash.Lib;
import flash.events.KeyboardEvent;
import flash.external.ExternalInterface;

class KeyProbe {
  static var MESSAGES = ["setAppPath", "useCheats", "setOptions", "checkFullScreen", "externalExit",
                         "externalPause", "externalUnPause", "externalEscape", "rightclick", "setWidth"];
  static var journal:Array<String> = [];

  static function main() {
    Lib.current.graphics.beginFill(0x3366AA);
    Lib.current.graphics.drawRect(0, 0, 1024, 768);
    Lib.current.graphics.endFill();
    for (name in MESSAGES) {
      ExternalInterface.addCallback(name, function(_:String) {
        // The close handshake: agree at once.
        if (name == "externalExit") ExternalInterface.call("command", "<exit/>");
        else note(name);
      });
    }
    Lib.current.stage.addEventListener(KeyboardEvent.KEY_DOWN, function(event:KeyboardEvent) {
      note("d" + event.keyCode);
    });
    Lib.current.stage.addEventListener(KeyboardEvent.KEY_UP, function(event:KeyboardEvent) {
      note("u" + event.keyCode);
    });
  }

  static function note(entry:String) {
    journal.push(entry);
    ExternalInterface.call("command", "<data fileName=\"key-journal\">" + journal.join(" ") + "</data>");
  }
}
