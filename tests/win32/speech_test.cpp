// The Windows speech port, run under Wine by tests/win32/run-media-tests.
//
//   ztk-win32-speech-test standin LOG   the stand-in voice is registered and
//                                       writes to LOG (ZTK_STANDIN_VOICE_LOG)
//   ztk-win32-speech-test no-voice      nothing that can speak is registered
//                                       under the voice class
//
// The exit status is the number of failed cases.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_speech.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::SpeechError;
using ztk::Win32Speech;
using ztk::wintest::check;

std::string logPath;

// Returns the whole log, or nothing when the file cannot be opened. A case that cleared the log
// first can therefore tell a log never written from one written empty. Write sharing lets it read
// while the voice may still hold the file.
std::optional<std::string> readLog() {
  const HANDLE file = ::CreateFileA(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  ::CloseHandle(file);
  return bytes;
}

// Deleting rather than truncating leaves no file at all, which readLog then reports as nullopt.
void clearLog() {
  ::DeleteFileA(logPath.c_str());
}

// The stand-in's switches are read on each call, so a case sets them for
// itself alone.
class Switch {
 public:
  // The variable is set to "1" on construction and deleted (null value) on destruction, so the
  // switch lasts exactly as long as its scope.
  explicit Switch(const char* name) : name_(name) { ::SetEnvironmentVariableA(name_, "1"); }
  ~Switch() { ::SetEnvironmentVariableA(name_, nullptr); }
  Switch(const Switch&) = delete;
  Switch& operator=(const Switch&) = delete;

 private:
  const char* name_;
};

// True only when createVoice throws SpeechError. Any other exception escapes to the case runner,
// and a voice that does get created is dropped along with the temporary.
bool createFails() {
  try {
    Win32Speech().createVoice();
  } catch (const SpeechError& error) {
    std::printf("  SpeechError: %s\n", error.what());
    return true;
  }
  return false;
}

struct Spoken {
  const char* name;
  std::u16string text;
  // The log line: the flags the voice was given and the text in UTF-8.
  std::string logged;
};

// The byte counts are UTF-8 lengths. For the second text: "Gr" 2 + two 2-byte letters 4 + "e, " 3
// + two 3-byte characters 6 + space 1 + one 4-byte character 4 = 20. The markup text is logged
// verbatim at 28 bytes, so speak must pass it through as plain text.
const std::vector<Spoken> kTexts = {
    {"plain", u"Hello, world", "Speak flags=0 bytes=12: Hello, world\n"},
    {"beyond ASCII", u"Gr\u00fc\u00dfe, \u65e5\u672c \U0001F3B2",
     "Speak flags=0 bytes=20: Gr\xc3\xbc\xc3\x9f"
     "e, \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb2\n"},
    {"empty", u"", "Speak flags=0 bytes=0: \n"},
    {"markup as text", u"<silence msec=\"500\"/> & more",
     "Speak flags=0 bytes=28: <silence msec=\"500\"/> & more\n"},
};

const std::vector<ztk::wintest::Case> kStandinCases = {
    {"each text spoken, and logged before speak returns",
     [] {
       for (const Spoken& spoken : kTexts) {
         // Cleared for each text, so the comparison sees only this text's line.
         clearLog();
         Win32Speech().createVoice()->speak(spoken.text);
         check(readLog() == spoken.logged, std::string(spoken.name) + ": exactly \"" + spoken.logged +
                                               "\" in the log, not \"" + readLog().value_or("(no log)") +
                                               "\"");
       }
     }},
    {"one voice speaking twice, then a second voice",
     [] {
       clearLog();
       Win32Speech speech;
       {
         // The first voice goes out of scope before the second is made, so the second comes from
         // the same Win32Speech after a voice was released.
         const auto voice = speech.createVoice();
         voice->speak(u"one");
         voice->speak(u"two");
       }
       speech.createVoice()->speak(u"three");
       check(readLog() ==
                 "Speak flags=0 bytes=3: one\nSpeak flags=0 bytes=3: two\nSpeak flags=0 bytes=5: three\n",
             "three lines in order, not \"" + readLog().value_or("(no log)") + "\"");
     }},
    {"a voice that fails to speak",
     [] {
       clearLog();
       // The voice is made before the switch is set, so only speak sees the refusal.
       const auto voice = Win32Speech().createVoice();
       Switch refuse("ZTK_STANDIN_VOICE_REFUSE");
       bool thrown = false;
       try {
         voice->speak(u"Hello, world");
       } catch (const SpeechError&) {
         thrown = true;
       }
       check(thrown, "SpeechError from speak");
       // The log was cleared above, so any file at all means the refused speak wrote something.
       check(!readLog(), "nothing logged");
     }},
    {"a voice without an automation interface",
     [] {
       clearLog();
       Switch hidden("ZTK_STANDIN_VOICE_NO_AUTOMATION");
       check(createFails(), "SpeechError from createVoice");
     }},
};

const std::vector<ztk::wintest::Case> kNoVoiceCases = {
    {"no voice to speak with", [] { check(createFails(), "SpeechError from createVoice"); }},
};

}  // namespace

int main(int argc, char** argv) {
  // A missing mode becomes empty and falls through to the usage message and status 2.
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "standin" && argc == 3) {
    logPath = argv[2];
    ::SetEnvironmentVariableA("ZTK_STANDIN_VOICE_LOG", logPath.c_str());
    return ztk::wintest::runCases(kStandinCases);
  }
  if (mode == "no-voice" && argc == 2) return ztk::wintest::runCases(kNoVoiceCases);
  std::fprintf(stderr, "usage: ztk-win32-speech-test standin LOG | no-voice\n");
  return 2;
}
