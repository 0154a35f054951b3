// The Flash stand-in as a host sees it, run under Wine by
// tests/win32/run-registry-test on a prefix where it is registered:
//
//   ztk-win32-standin-test WORK
//
// WORK is an empty folder in Windows form ("Z:/tmp/..."), for the movie
// scripts and the stand-in's logs. The control is created by the Flash class
// and used only as a host uses the real player: embedded in place, its
// members called by name, its events taken through the connection point.
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/win32/message_pump.h"
#include "tests/win32/standin_host.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::wintest::check;

constexpr CLSID kFlashClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID kFlashEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The DISPID the played case expects on every event the sink records.
constexpr DISPID kFlashCall = 197;

// Working folder from the command line. Logs go in it as work\name.log and scripts as
// work\name.txt.
std::wstring work;

// UTF-8 never has fewer bytes than the UTF-16 units it converts to, so utf8.size() units is
// enough. The buffer is then cut to the count MultiByteToWideChar returns.
std::wstring wide(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  out.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()))));
  return out;
}

// Each UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair is two units and four
// bytes), so size*3 fits. The string is then trimmed to the bytes written.
std::string narrow(const std::wstring& text) {
  std::string out(text.size() * 3, '\0');
  out.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                                            static_cast<int>(text.size()), out.data(),
                                                            static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

// A failure is recorded through check and the case goes on. CREATE_ALWAYS replaces any file
// already at the path.
void writeFile(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  check(file != INVALID_HANDLE_VALUE &&
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr),
        "fixture " + narrow(path) + " written");
  ::CloseHandle(file);
}

// Returns the lines split on '\n', without the newline. Text after the last newline is dropped,
// and a missing file gives no lines. Write sharing lets it read a log the control still has open.
std::vector<std::string> readLines(const std::wstring& path) {
  std::vector<std::string> lines;
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  ::CloseHandle(file);
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// One control of the Flash class in a host window of its own, logging to
// the case's own file, its events connected to a sink.
struct Player {
  // Per-case log path work\name.log. The constructor passes it to the control through
  // ZTK_STANDIN_LOG before creating it.
  std::wstring log;
  // Declared before dispatch, and destroyed only after the destructor body has released the
  // control, so the site and sink outlive the control's use of them.
  ztk::wintest::StandinHost host;
  ztk::wintest::EventSink sink;
  // Reference from CoCreateInstance, released in the destructor. It stays null if creation failed,
  // which check records.
  IDispatch* dispatch = nullptr;
  IConnectionPoint* connection = nullptr;
  // The cookie from Advise, needed again by Unadvise.
  DWORD cookie = 0;

  // The environment variable is set before CoCreateInstance, so this instance logs to this case's
  // own file.
  explicit Player(const std::string& name) : log(work + L"\\" + wide(name) + L".log") {
    ::SetEnvironmentVariableW(L"ZTK_STANDIN_LOG", log.c_str());
    check(SUCCEEDED(::CoCreateInstance(kFlashClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                       reinterpret_cast<void**>(&dispatch))),
          "the control created by the Flash class");
    IConnectionPointContainer* container = nullptr;
    if (dispatch && SUCCEEDED(dispatch->QueryInterface(IID_IConnectionPointContainer,
                                                       reinterpret_cast<void**>(&container)))) {
      // FindConnectionPoint returns its own reference, kept in connection and released in the
      // destructor; the container is released at once.
      container->FindConnectionPoint(kFlashEvents, &connection);
      container->Release();
    }
    check(connection && SUCCEEDED(connection->Advise(&sink, &cookie)), "the sink connected to the events");
  }
  // Unadvise comes before the control is released, so the control drops the sink while the sink is
  // still alive.
  ~Player() {
    if (connection) {
      connection->Unadvise(cookie);
      connection->Release();
    }
    if (dispatch) dispatch->Release();
  }

  // Rereads the whole log on each call, so it sees lines written since the last check. It matches
  // whole lines only.
  bool has(const std::string& line) const {
    const std::vector<std::string> lines = readLines(log);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // The result code of GetIDsOfNames is ignored. found starts as DISPID_UNKNOWN, which the names
  // case expects for unknown and empty names.
  DISPID id(const wchar_t* name) {
    DISPID found = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found);
    return found;
  }

  HRESULT put(const wchar_t* name, VARIANT value) {
    // A property put must name its one argument DISPID_PROPERTYPUT, so parameters hold one
    // argument and one named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&value, &named, 1, 1};
    return dispatch->Invoke(id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                            nullptr, nullptr, nullptr);
  }

  HRESULT setMovie(const std::wstring& path) {
    VARIANT value;
    value.vt = VT_BSTR;
    // The BSTR is owned here and freed as soon as put returns.
    value.bstrVal = ::SysAllocString(path.c_str());
    const HRESULT result = put(L"Movie", value);
    ::SysFreeString(value.bstrVal);
    return result;
  }

  // CallFunction by name; the answer, or nothing when the call failed.
  std::optional<std::string> callFunction(const std::string& request) {
    VARIANT argument;
    argument.vt = VT_BSTR;
    const std::wstring text = wide(request);
    argument.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // No named arguments: CallFunction is invoked as a method with one positional string.
    DISPPARAMS parameters{&argument, nullptr, 1, 0};
    VARIANT result;
    ::VariantInit(&result);
    // Zeroed so the SysFreeString calls below are harmless when the control fills nothing, because
    // SysFreeString ignores null.
    EXCEPINFO exception{};
    const HRESULT status = dispatch->Invoke(id(L"CallFunction"), IID_NULL, LOCALE_USER_DEFAULT,
                                            DISPATCH_METHOD, &parameters, &result, &exception, nullptr);
    ::SysFreeString(argument.bstrVal);
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    // An answer is returned only when the call succeeded with a string. A failed call or any other
    // result type gives nullopt, as the "later" call in the played case expects.
    if (FAILED(status) || result.vt != VT_BSTR) return std::nullopt;
    std::string answer = narrow(std::wstring(result.bstrVal, ::SysStringLen(result.bstrVal)));
    ::VariantClear(&result);
    return answer;
  }
};

// A host's filter in front of the player's window: right-button presses
// stop here.
WNDPROC playerProcedure = nullptr;
LRESULT CALLBACK filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A right-button press returns 0 without reaching the player. Every other message goes on to the
  // procedure that was in place before subclassing.
  if (message == WM_RBUTTONDOWN) return 0;
  return ::CallWindowProcW(playerProcedure, window, message, wParam, lParam);
}

// Writes the script text to work\name.txt and returns that path for setMovie.
std::wstring script(const std::string& name, const std::string& text) {
  const std::wstring path = work + L"\\" + wide(name) + L".txt";
  writeFile(path, text);
  return path;
}

// Each request carries its argument's own markup as escaped text (&lt; &gt; &quot;). kSave also
// holds a non-ASCII character in UTF-8, so matching it at the sink also checks the conversion to
// UTF-16.
const std::string kSave =
    "<invoke name=\"command\" returntype=\"xml\"><arguments><string>&lt;data fileName=&quot;players&quot;&gt;"
    "Ann \xc3\xa4&lt;/data&gt;</string></arguments></invoke>";
const std::string kExit =
    "<invoke name=\"command\" "
    "returntype=\"xml\"><arguments><string>&lt;exit/&gt;</string></arguments></invoke>";
const std::string kExternalExit =
    "<invoke name=\"externalExit\" returntype=\"xml\"><arguments><string></string></arguments></invoke>";
const std::string kSetAppPath =
    "<invoke name=\"setAppPath\" returntype=\"xml\"><arguments><string>file:///C:/users/ztk/QRB/</string>"
    "</arguments></invoke>";

const std::vector<ztk::wintest::Case> kCases = {
    {"members by name, without case",
     [] {
       Player player("names");
       struct Name {
         const wchar_t* name;
         DISPID id;
       };
       // Names are matched without regard to case; both a name the control lacks and the empty
       // name give DISPID_UNKNOWN.
       for (const Name& name :
            {Name{L"Movie", 102}, Name{L"movie", 102}, Name{L"ScaleMode", 120}, Name{L"SCALEMODE", 120},
             Name{L"CallFunction", 198}, Name{L"SetVariable", DISPID_UNKNOWN}, Name{L"", DISPID_UNKNOWN}}) {
         check(player.id(name.name) == name.id, "the id of \"" + narrow(name.name) + "\"");
       }
       VARIANT zero;
       zero.vt = VT_I4;
       zero.lVal = 0;
       // The put must both succeed and reach the log as "ScaleMode 0".
       check(SUCCEEDED(player.put(L"ScaleMode", zero)) && player.has("ScaleMode 0"),
             "ScaleMode set and logged");
     }},
    {"embedded in place in a window of its own",
     [] {
       Player player("embedded");
       IOleObject* object = nullptr;
       IOleInPlaceObject* inPlace = nullptr;
       player.dispatch->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
       player.dispatch->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace));
       check(object && inPlace, "the control is an in-place object");
       if (!object || !inPlace) return;
       // The host becomes the client site before activation, so the control has it when DoVerb
       // runs.
       object->SetClientSite(&player.host);
       RECT client;
       ::GetClientRect(player.host.window(), &client);
       check(SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &player.host, 0,
                                      player.host.window(), &client)),
             "activated in place");
       HWND window = nullptr;
       check(SUCCEEDED(inPlace->GetWindow(&window)) && window && ::GetParent(window) == player.host.window(),
             "a child window of the host's");
       // 650 - 10 = 640 wide and 500 - 20 = 480 high, which the check below compares with the
       // window's rectangle.
       const RECT position{10, 20, 650, 500};
       inPlace->SetObjectRects(&position, &position);
       RECT placed;
       ::GetWindowRect(window, &placed);
       check(placed.right - placed.left == 640 && placed.bottom - placed.top == 480,
             "moved to the rectangle");
       ::SendMessageW(window, WM_KEYDOWN, VK_SHIFT, 0);
       ::SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 34));
       ::SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(-3, 34));
       // The up message was sent with x = -3. MAKELPARAM packs that into the low word, and the log
       // expects -3, so the control must read coordinates as signed. Shift is logged as key 0x10
       // and the button state as 0x2.
       for (const char* line :
            {"SetClientSite", "DoVerb -5", "SetObjectRects 10 20 650 500 clip 10 20 650 500",
             "WM_KEYDOWN 0x10", "WM_RBUTTONDOWN 0x2 12 34", "WM_RBUTTONUP 0x0 -3 34"}) {
         check(player.has(line), std::string("logged: ") + line);
       }
       // Subclassed as a host's filter does it, its user data taken too:
       // what the filter swallows never reaches the player.
       ::SetWindowLongPtrW(window, GWLP_USERDATA, 0x5A5A);
       // The previous procedure is saved before filter is installed, because filter forwards to
       // it. The player must still work with its user data overwritten, which the logged
       // WM_KEYDOWN 0x5D below shows.
       playerProcedure = reinterpret_cast<WNDPROC>(
           ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
       ::SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(56, 78));
       ::SendMessageW(window, WM_KEYDOWN, VK_APPS, 0);
       check(!player.has("WM_RBUTTONDOWN 0x2 56 78"), "the swallowed message not seen");
       check(player.has("WM_KEYDOWN 0x5D"), "the passed message seen");
       // Closing must destroy the player's window. The site is cleared afterwards, and both
       // interfaces are released before the Player's destructor releases the dispatch.
       object->Close(OLECLOSE_NOSAVE);
       check(!::IsWindow(window), "the window gone once closed");
       object->SetClientSite(nullptr);
       inPlace->Release();
       object->Release();
     }},
    {"a movie script played",
     [] {
       Player player("played");
       // Step by step: answer sets the reply to CallFunction, and on-call ties externalExit to
       // sending kExit. The movie then waits for setAppPath, sleeps 20 ms, fires kSave and waits
       // for externalExit. It then makes calls fail, waits for later, and quits before the last
       // call.
       const std::wstring movie = script("played",
                                         "answer <string>ok</string>\n"
                                         "on-call externalExit " +
                                             kExit +
                                             "\n"
                                             "wait-call setAppPath\n"
                                             "sleep 20\n"
                                             "call " +
                                             kSave +
                                             "\n"
                                             "wait-call externalExit\n"
                                             "fail-calls\n"
                                             "wait-call later\n"
                                             "quit\n"
                                             "call never sent\n");
       check(SUCCEEDED(player.setMovie(movie)), "Movie set");
       // Asked before the script's first step runs, as a host's start-up
       // messages are.
       check(player.callFunction(kSetAppPath) == "<string>ok</string>",
             "CallFunction answered by the script");
       // The first FlashCall is kSave; setAppPath was already asked above, so the wait before it
       // is met.
       check(ztk::wintest::pumpUntil([&] { return !player.sink.events.empty(); }), "FlashCall fired");
       check(player.sink.events.size() == 1 && player.sink.events[0].id == kFlashCall &&
                 player.sink.events[0].argument == wide(kSave),
             "the request exactly as the script wrote it");
       // The sink already holds the second event when CallFunction returns, so the on-call request
       // fires while the call is still in progress.
       check(player.callFunction(kExternalExit) == "<string>ok</string>" && player.sink.events.size() == 2 &&
                 player.sink.events[1].argument == wide(kExit),
             "the movie's exit came inside the CallFunction that asked for it");
       check(ztk::wintest::pumpUntil([&] { return player.has("wait-call matched externalExit"); }),
             "the movie goes on past its wait");
       // After fail-calls the "later" call fails, yet the log below still shows that the wait for
       // it matched.
       check(!player.callFunction("<invoke name=\"later\"/>"), "CallFunction fails once the movie makes it");
       check(ztk::wintest::pumpUntil([&] { return player.has("quit"); }), "the movie quits");
       const std::vector<std::string> lines = readLines(player.log);
       const std::vector<std::string> expected = {
           "Movie " + narrow(movie),         "CallFunction " + kSetAppPath,
           "wait-call matched setAppPath",   "FlashCall " + kSave,
           "CallFunction " + kExternalExit,  "FlashCall " + kExit,
           "wait-call matched externalExit", "CallFunction <invoke name=\"later\"/>",
           "wait-call matched later",        "quit"};
       // Each search starts at the previous match, so the expected lines must appear in this
       // order, with other lines allowed between them.
       auto from = lines.begin();
       for (const std::string& line : expected) {
         from = std::find(from, lines.end(), line);
         check(from != lines.end(), "logged in order: " + line);
       }
       // Only two events: the call after quit never fired.
       check(player.sink.events.size() == 2 && !player.has("FlashCall never sent"), "nothing after quit");
     }},
    {"a wait that times out stops the movie",
     [] {
       Player player("timeout");
       // With a 100 ms limit, the wait for a call nobody makes fails, and the call after it must
       // not run.
       player.setMovie(script("timeout", "timeout 100\nwait-call never\ncall <invoke name=\"late\"/>\n"));
       check(ztk::wintest::pumpUntil(
                 [&] { return player.has("FAIL wait-call never: no such call in 100 ms"); }),
             "the failure logged");
       check(player.sink.events.empty(), "no later step run");
     }},
    {"movies that cannot be played",
     [] {
       struct Broken {
         const char* name;
         const char* text;
         std::string logged;
       };
       for (const Broken& broken :
            {Broken{"bad-step", "# fine\r\njump 3\r\n", "movie script error line 2: unknown step \"jump\""},
             Broken{"bad-sleep", "sleep soon\n", "movie script error line 1: sleep needs milliseconds"},
             Broken{"bad-call", "call\n", "movie script error line 1: call needs a text"},
             Broken{"bad-on-call", "on-call exit\n",
                    "movie script error line 1: on-call needs a word and a text"}}) {
         Player player(broken.name);
         player.setMovie(script(broken.name, std::string(broken.text) + "call <invoke name=\"x\"/>\n"));
         check(player.has(broken.logged), std::string(broken.name) + ": " + broken.logged);
       }
     }},
    {"a movie that is not there",
     [] {
       Player player("missing");
       // The put still succeeds for a missing movie; the failure only shows in the log.
       check(SUCCEEDED(player.setMovie(work + L"\\no-such-movie.txt")), "Movie set");
       check(player.has("movie unreadable"), "logged as unreadable");
       // "<undefined/>" is the answer expected when no script step supplies one.
       check(player.callFunction("<invoke name=\"x\"/>") == "<undefined/>",
             "calls answered as by a silent movie");
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ztk-win32-standin-test WORK\n");
    return 2;
  }
  // Converted once, so every path built from work is wide.
  work = wide(argv[1]);
  ::OleInitialize(nullptr);
  // OLE is initialised around all cases because the control is created and embedded through it.
  // The exit status is the failure count.
  const int failed = ztk::wintest::runCases(kCases);
  ::OleUninitialize();
  return failed;
}
