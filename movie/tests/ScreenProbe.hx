// A test movie for full screen and sharp drawing. It writes down where each
// press of the mouse button lands on its stage ("12,34", whole stage pixels)
// and every checkFullScreen it gets ("fs:true"), in the save file
// "screen-journal"; Alt+Enter (externalEscape "fs") toggles full screen as a
// game does. It draws its 1024 x 768 stage blue with a white block in the
// middle, and at 40,40 a 40 x 40 square of stripes half a stage pixel wide,
// white on black: drawn at twice the stage's resolution they stay white and
// black, drawn at the stage's own and scaled up they blur to grey.
import flash.Lib;
import flash.events.MouseEvent;
import flash.external.ExternalInterface;

class ScreenProbe {
  static var journal:Array<String> = [];
  static var fullScreen = false;

  static function main() {
    var g = Lib.current.graphics;
    g.beginFill(0x3366AA);
    g.drawRect(0, 0, 1024, 768);
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.drawRect(412, 334, 200, 100);
    g.endFill();
    g.beginFill(0x000000);
    g.drawRect(40, 40, 40, 40);
    g.endFill();
    for (i in 0...40) {
      g.beginFill(0xFFFFFF);
      g.drawRect(40 + i + 0.5, 40, 0.5, 40);
      g.endFill();
    }
    ExternalInterface.addCallback("checkFullScreen", function(argument:String) {
      fullScreen = argument == "true";
      note("fs:" + argument);
    });
    ExternalInterface.addCallback("externalEscape", function(argument:String) {
      if (argument == "fs") {
        ExternalInterface.call("command", '<fullscreen param="' + (fullScreen ? "false" : "true") + '"/>');
        fullScreen = !fullScreen;
      }
    });
    ExternalInterface.addCallback("externalExit", function(_:String) {
      ExternalInterface.call("command", "<exit/>");
    });
    Lib.current.stage.addEventListener(MouseEvent.MOUSE_DOWN, function(_:MouseEvent) {
      var stage = Lib.current.stage;
      note(Math.floor(stage.mouseX) + "," + Math.floor(stage.mouseY));
    });
  }

  static function note(entry:String) {
    journal.push(entry);
    ExternalInterface.call("command", '<data fileName="screen-journal">' + journal.join(" ") + "</data>");
  }
}
