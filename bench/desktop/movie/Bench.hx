// The benchmark movie: a callback that returns at once, and one that calls
// the host a given number of times, back to back.
import flash.external.ExternalInterface;

class Bench {
  static function main() {
    ExternalInterface.addCallback("echo", function(text:String) return text);
    ExternalInterface.addCallback("pingHost", function(count:String) {
      for (i in 0...Std.parseInt(count)) ExternalInterface.call("command", "<ping/>");
      return count;
    });
    // The host's first message after start-up, as the shell sends it.
    ExternalInterface.addCallback("setAppPath", function(path:String) {
      ExternalInterface.call("command", "<data fileName=\"bench\"></data>");
      return path;
    });
  }
}
