// A test movie that keeps data of its own in a local shared object, as many
// games keep their progress. Each start it reports what the object held
// ("so-before"), counts one run further, flushes, and reports what flush()
// answered ("so-flushed"); the test then kills the program at once. The
// reports are save files, which reach the disk before the movie's call
// returns. A text with characters outside ASCII and markup characters is
// kept beside the count, and must come back exactly as it was written.
import flash.Lib;
import flash.external.ExternalInterface;
import flash.net.SharedObject;

class SharedObjectProbe {
  static inline var MARK = "Grüße ✓ <&> ";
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

  static function report(name:String, text:String) {
    ExternalInterface.call("command", '<data fileName="' + name + '">' + text + '</data>');
  }

  static function probe() {
    var kept = SharedObject.getLocal("progress");
    var before:Dynamic = kept.data.runs;
    var mark = kept.data.mark == MARK ? "intact" : "changed";
    report("so-before", before == null ? "none" : "runs " + before + " mark " + mark);
    var runs = before == null ? 1 : Std.parseInt(Std.string(before)) + 1;
    kept.data.runs = runs;
    kept.data.mark = MARK;
    // Large enough that a store that only keeps short values shows it.
    var filler = new StringBuf();
    for (i in 0...4096) filler.add("x");
    kept.data.filler = filler.toString();
    var answer = kept.flush();
    report("so-flushed", answer + " " + runs);
  }
}
