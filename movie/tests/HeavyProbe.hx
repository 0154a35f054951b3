// A test movie that keeps the player as busy as a demanding game would, and
// says how fast it went. Every frame moves 1200 balls that bounce off the
// walls and off each other (neighbours found through a grid), finds two paths
// across a 96 x 72 maze whose walls change a little each frame (A* with a
// binary heap), and draws the balls and the paths. The frames are the same
// on every run, so that runs can be compared; after every 100 frames it saves
// "heavy-N" (N = 1, 2, ...) with that batch's figures:
//
//   fps=23.4 ms=4273 work_ms=31.2
//
// fps is frames a second over the batch, ms the batch's time, work_ms the
// mean time a frame spent in the physics and the searches (the script's own
// speed, without the drawing). Build it with a frame rate in the header that
// no player reaches here, so that the work decides how many frames there are.
import flash.Lib;
import flash.Vector;
import flash.display.Shape;
import flash.events.Event;
import flash.external.ExternalInterface;

class HeavyProbe {
  static inline var BALLS = 1200;
  static inline var RADIUS = 6.0;
  static inline var WIDTH = 1024.0;
  static inline var HEIGHT = 768.0;
  static inline var CELL = 16;
  static inline var COLS = 64;
  static inline var ROWS = 48;
  static inline var MAZE_COLS = 96;
  static inline var MAZE_ROWS = 72;
  static inline var BATCH = 100;

  static var x = new Vector<Float>(BALLS, true);
  static var y = new Vector<Float>(BALLS, true);
  static var vx = new Vector<Float>(BALLS, true);
  static var vy = new Vector<Float>(BALLS, true);
  static var cellHead = new Vector<Int>(COLS * ROWS, true);
  static var nextInCell = new Vector<Int>(BALLS, true);
  static var walls = new Vector<Bool>(MAZE_COLS * MAZE_ROWS, true);
  static var cost = new Vector<Int>(MAZE_COLS * MAZE_ROWS, true);
  static var cameFrom = new Vector<Int>(MAZE_COLS * MAZE_ROWS, true);
  static var closed = new Vector<Int>(MAZE_COLS * MAZE_ROWS, true);
  static var heap = new Vector<Int>(MAZE_COLS * MAZE_ROWS * 4, true);
  static var heapKey = new Vector<Int>(MAZE_COLS * MAZE_ROWS * 4, true);
  static var searchNumber = 0;
  static var seed = 12345;
  static var shape = new Shape();
  static var started = false;
  static var batch = 0;
  static var batchStart = 0;
  static var frames = 0;
  static var workMs = 0.0;
  static var lastPathLength = 0;

  static function main() {
    Lib.current.addChild(shape);
    // The shell's start-up and focus messages, answered as a game would.
    for (name in ["useCheats", "setOptions", "checkFullScreen", "externalPause", "externalUnPause",
                  "externalEscape", "rightclick", "setWidth"]) {
      ExternalInterface.addCallback(name, function(_:String) {});
    }
    ExternalInterface.addCallback("externalExit", function(_:String) {
      ExternalInterface.call("command", "<exit/>");
    });
    // The batches count from the shell's greeting, which both hosts send
    // once the movie has started; a player started again greets it again.
    ExternalInterface.addCallback("setAppPath", function(_:String) {
      if (started) return;
      started = true;
      setUp();
      batchStart = Lib.getTimer();
      Lib.current.addEventListener(Event.ENTER_FRAME, function(_) frame());
    });
  }

  static function random():Float {
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF;
    return seed / 2147483648.0;
  }

  static function setUp() {
    for (i in 0...BALLS) {
      x[i] = RADIUS + random() * (WIDTH - 2 * RADIUS);
      y[i] = RADIUS + random() * (HEIGHT - 2 * RADIUS);
      vx[i] = random() * 6 - 3;
      vy[i] = random() * 6 - 3;
    }
    for (i in 0...MAZE_COLS * MAZE_ROWS) walls[i] = random() < 0.28;
  }

  static function frame() {
    var begin = Lib.getTimer();
    step();
    shiftWalls();
    findPath(MAZE_COLS - 1, (MAZE_ROWS - 1) * MAZE_COLS);
    // Last, so that the drawing finds this path in cameFrom.
    lastPathLength = findPath(0, MAZE_COLS * MAZE_ROWS - 1);
    workMs += Lib.getTimer() - begin;
    draw();
    frames++;
    if (frames < BATCH) return;
    var now = Lib.getTimer();
    batch++;
    var ms = now - batchStart;
    report("heavy-" + batch, "fps=" + round1(frames * 1000 / ms) + " ms=" + ms + " work_ms=" + round1(workMs / frames));
    batchStart = now;
    frames = 0;
    workMs = 0;
  }

  static function round1(value:Float):String {
    return Std.string(Math.round(value * 10) / 10);
  }

  static function report(name:String, text:String) {
    ExternalInterface.call("command", '<data fileName="' + name + '">' + text + '</data>');
  }

  // Gravity, walls, and elastic pushes between balls that overlap.
  static function step() {
    for (c in 0...COLS * ROWS) cellHead[c] = -1;
    for (i in 0...BALLS) {
      vy[i] += 0.05;
      x[i] += vx[i];
      y[i] += vy[i];
      if (x[i] < RADIUS) { x[i] = RADIUS; vx[i] = -vx[i]; }
      if (x[i] > WIDTH - RADIUS) { x[i] = WIDTH - RADIUS; vx[i] = -vx[i]; }
      if (y[i] < RADIUS) { y[i] = RADIUS; vy[i] = -vy[i]; }
      if (y[i] > HEIGHT - RADIUS) { y[i] = HEIGHT - RADIUS; vy[i] = -vy[i] * 0.98; }
      var c = cellOf(x[i], y[i]);
      nextInCell[i] = cellHead[c];
      cellHead[c] = i;
    }
    var reach = 4 * RADIUS * RADIUS;
    for (i in 0...BALLS) {
      var col = Std.int(x[i] / CELL);
      var row = Std.int(y[i] / CELL);
      for (dr in -1...2) {
        var r = row + dr;
        if (r < 0 || r >= ROWS) continue;
        for (dc in -1...2) {
          var c = col + dc;
          if (c < 0 || c >= COLS) continue;
          var j = cellHead[r * COLS + c];
          while (j >= 0) {
            if (j > i) {
              var dx = x[j] - x[i];
              var dy = y[j] - y[i];
              var d2 = dx * dx + dy * dy;
              if (d2 < reach && d2 > 0.0001) {
                var d = Math.sqrt(d2);
                var nx = dx / d;
                var ny = dy / d;
                var push = (vx[i] - vx[j]) * nx + (vy[i] - vy[j]) * ny;
                if (push > 0) {
                  vx[i] -= push * nx;
                  vy[i] -= push * ny;
                  vx[j] += push * nx;
                  vy[j] += push * ny;
                }
                var overlap = (2 * RADIUS - d) / 2;
                x[i] -= nx * overlap;
                y[i] -= ny * overlap;
                x[j] += nx * overlap;
                y[j] += ny * overlap;
              }
            }
            j = nextInCell[j];
          }
        }
      }
    }
  }

  static inline function cellOf(px:Float, py:Float):Int {
    var col = Std.int(px / CELL);
    var row = Std.int(py / CELL);
    if (col >= COLS) col = COLS - 1;
    if (row >= ROWS) row = ROWS - 1;
    return row * COLS + col;
  }

  static function shiftWalls() {
    for (k in 0...40) {
      var i = Std.int(random() * MAZE_COLS * MAZE_ROWS);
      walls[i] = random() < 0.28;
    }
    walls[0] = false;
    walls[MAZE_COLS - 1] = false;
    walls[(MAZE_ROWS - 1) * MAZE_COLS] = false;
    walls[MAZE_COLS * MAZE_ROWS - 1] = false;
  }

  // A* over four neighbours; the length of the path found, or -1.
  static function findPath(from:Int, to:Int):Int {
    searchNumber++;
    var goalCol = to % MAZE_COLS;
    var goalRow = Std.int(to / MAZE_COLS);
    var size = 0;
    cost[from] = 0;
    cameFrom[from] = -1;
    closed[from] = -searchNumber;
    size = push(size, from, distance(from, goalCol, goalRow));
    while (size > 0) {
      var current = heap[0];
      size = pop(size);
      if (closed[current] == searchNumber) continue;
      closed[current] = searchNumber;
      if (current == to) {
        var length = 0;
        var at = current;
        while (at != from) { at = cameFrom[at]; length++; }
        return length;
      }
      var col = current % MAZE_COLS;
      var row = Std.int(current / MAZE_COLS);
      for (k in 0...4) {
        var c = col + (k == 0 ? 1 : k == 1 ? -1 : 0);
        var r = row + (k == 2 ? 1 : k == 3 ? -1 : 0);
        if (c < 0 || c >= MAZE_COLS || r < 0 || r >= MAZE_ROWS) continue;
        var next = r * MAZE_COLS + c;
        if (walls[next] || closed[next] == searchNumber) continue;
        var g = cost[current] + 1;
        if (closed[next] == -searchNumber && cost[next] <= g) continue;
        closed[next] = -searchNumber;
        cost[next] = g;
        cameFrom[next] = current;
        if (size < heap.length) size = push(size, next, g + distance(next, goalCol, goalRow));
      }
    }
    return -1;
  }

  static inline function distance(cell:Int, goalCol:Int, goalRow:Int):Int {
    var dc = cell % MAZE_COLS - goalCol;
    var dr = Std.int(cell / MAZE_COLS) - goalRow;
    return (dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr);
  }

  static function push(size:Int, cell:Int, key:Int):Int {
    var at = size;
    while (at > 0) {
      var parent = (at - 1) >> 1;
      if (heapKey[parent] <= key) break;
      heap[at] = heap[parent];
      heapKey[at] = heapKey[parent];
      at = parent;
    }
    heap[at] = cell;
    heapKey[at] = key;
    return size + 1;
  }

  static function pop(size:Int):Int {
    size--;
    var cell = heap[size];
    var key = heapKey[size];
    var at = 0;
    while (true) {
      var child = at * 2 + 1;
      if (child >= size) break;
      if (child + 1 < size && heapKey[child + 1] < heapKey[child]) child++;
      if (heapKey[child] >= key) break;
      heap[at] = heap[child];
      heapKey[at] = heapKey[child];
      at = child;
    }
    heap[at] = cell;
    heapKey[at] = key;
    return size;
  }

  static function draw() {
    var g = shape.graphics;
    g.clear();
    g.beginFill(0xFFCC33);
    for (i in 0...BALLS) g.drawCircle(x[i], y[i], RADIUS);
    g.endFill();
    if (lastPathLength < 0) return;
    // The path, walked back from the goal.
    var scaleX = WIDTH / MAZE_COLS;
    var scaleY = HEIGHT / MAZE_ROWS;
    g.lineStyle(2, 0xFFFFFF);
    var at = MAZE_COLS * MAZE_ROWS - 1;
    g.moveTo((at % MAZE_COLS + 0.5) * scaleX, (Std.int(at / MAZE_COLS) + 0.5) * scaleY);
    while (at > 0) {
      at = cameFrom[at];
      g.lineTo((at % MAZE_COLS + 0.5) * scaleX, (Std.int(at / MAZE_COLS) + 0.5) * scaleY);
    }
  }
}
