// A test movie that saves and deletes under names of its own choosing, as a
// game may: into folders that turn out to be links out of the save folder,
// and under the longest name the file system takes and one byte more. Its
// last save, "probe-done", says that every request before it was carried
// out; then it ends the game.
import flash.Lib;
import flash.events.TimerEvent;
import flash.external.ExternalInterface;
import flash.utils.Timer;

class SaveProbe {
  static var started = false;

  static function main() {
    Lib.current.graphics.beginFill(0x3366AA);
    Lib.current.graphics.drawRect(0, 0, 1024, 768);
    Lib.current.graphics.endFill();
    // Once the shell has greeted this movie: a player started again would
    // greet it a second time.
    ExternalInterface.addCallback("setAppPath", function(_:String) {
      if (started) return;
      started = true;
      probe();
    });
  }

  static function save(name:String, text:String) {
    ExternalInterface.call("command", '<data fileName="' + name + '">' + text + '</data>');
  }

  static function remove(name:String) {
    ExternalInterface.call("command", '<delete fileName="' + name + '"/>');
  }

  static function probe() {
    save("link/escaped", "out");
    save("deep/link/escaped", "out");
    remove("link/victim");
    remove("deep/link/victim");
    var longest = "";
    for (i in 0...255) longest += "n";
    save(longest, "longest");
    save(longest + "n", "too long");
    save("probe-done", "done");
    // Ended from outside the shell's own call into this movie.
    var later = new Timer(100, 1);
    later.addEventListener(TimerEvent.TIMER, function(_) {
      ExternalInterface.call("command", "<exit/>");
    });
    later.start();
  }
}
