// A test movie that calls its host the way third-party movies do: under
// names that are not plain identifiers, that a web page already has, or that
// would be script if anyone compiled them, and through javascript: and
// page addresses. Every call asks the shell to delete one file, so that the
// test sees which calls arrived; the movie ends the game under a dotted name
// once it has seen that its page is still the one it started on.
import flash.Lib;
import flash.events.TimerEvent;
import flash.external.ExternalInterface;
import flash.net.URLRequest;
import flash.utils.Timer;

class BridgeProbe {
  public static var NAMES = ["game.command", "jQuery('#id').fn", "(function(e){ return command(e); })",
                             "alert", "confirm", "prompt", "status", "print", "close", "open",
                             "a)(...arguments);(b"];
  static var started = false;

  static function main() {
    Lib.current.graphics.beginFill(0x3366AA);
    Lib.current.graphics.drawRect(0, 0, 1024, 768);
    Lib.current.graphics.endFill();
    // The probe runs once the shell has greeted this movie: a page loaded
    // again would start a movie that is never greeted, and never ends.
    ExternalInterface.addCallback("setAppPath", function(_:String) {
      if (started) return;
      started = true;
      probe();
    });
  }

  static function probe() {
    var answers = [];
    for (i in 0...NAMES.length) {
      var answer:Dynamic = ExternalInterface.call(NAMES[i], '<delete fileName="probe-' + i + '"/>');
      answers.push(answer == null ? "none" : "value");
    }
    // Script in an address must not run: this one would save a file.
    Lib.getURL(new URLRequest("javascript:(new Function('return (command)(...arguments);'))"
      + "('<data fileName=\"scripted\">x</data>')"), "_self");
    // Nor may the page be left for another address, or loaded again.
    Lib.getURL(new URLRequest("ztk://app/page/index.html.evil"), "_self");
    Lib.getURL(new URLRequest("ztk://app/page/index.html?reloaded"), "_self");
    ExternalInterface.call("command", '<data fileName="probe-answers">' + answers.join(",") + '</data>');
    var later = new Timer(2000, 1);
    later.addEventListener(TimerEvent.TIMER, function(_) {
      ExternalInterface.call("game.command", "<exit/>");
    });
    later.start();
  }
}
