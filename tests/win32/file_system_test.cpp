// The Windows file system, run under Wine by tests/win32/run-file-system-test.
//
//   ztk-win32-file-system-test WORK
//
// WORK is an empty folder, in the shell's form ("Z:/tmp/..."), that the
// runner has laid out with a reparse point: `linked/link` leads to
// `outside/`. Wine makes none of its own (CreateSymbolicLinkW reports
// success and makes nothing, FSCTL_SET_REPARSE_POINT is not supported), but
// it shows a Unix symbolic link to a folder as a reparse point, so the
// runner makes one. A link to a file it shows as a plain file, so the refusal
// of a link at the name itself is checked here on a link to a folder only.
// Each case prints its failed checks; the exit status is the number of
// failed cases.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_file_system.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::FileError;
using ztk::Win32FileSystem;

using ztk::wintest::Case;
using ztk::wintest::check;

// The WORK folder from the command line, in the shell's form; main sets it before any case runs,
// and every fixture path is built below it.
std::string work;

// The buffer is sized to the UTF-8 byte count, which no UTF-16 result exceeds, then shrunk to the
// count MultiByteToWideChar returns (0 on failure, giving an empty string). "Z:/tmp/w" comes out
// as "Z:\tmp\w".
std::wstring wide(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  out.resize(static_cast<std::size_t>(::MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), static_cast<int>(out.size()))));
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

// The names in a folder that start with our temporary prefix.
std::vector<std::wstring> tempFilesIn(const std::string& folder) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry{};
  // The "\*" pattern lists every entry; a folder that cannot be listed gives an empty list, which
  // the callers read as "no temporary file".
  const HANDLE listing = ::FindFirstFileW((wide(folder) + L"\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return found;
  do {
    if (std::wstring_view(entry.cFileName).starts_with(L".ztk-tmp-")) found.emplace_back(entry.cFileName);
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);
  return found;
}

// Writes a fixture straight through Win32, not through Win32FileSystem, so a case can plant files
// that the file system under test did not make.
void makeFile(const std::string& path, const std::string& bytes) {
  const HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  check(file != INVALID_HANDLE_VALUE &&
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr),
        "fixture " + path + " written");
  ::CloseHandle(file);
}

// A file system on a fresh save folder of the case's own, collecting the
// reported lines.
struct Fixture {
  std::string save;
  std::vector<std::string> reports;
  Win32FileSystem fs;

  // With WORK "Z:/tmp/w" and name "ascii", the save folder is "Z:/tmp/w/ascii/". CreateDirectoryW
  // fails on an existing folder, so each case name must be unique within one run.
  explicit Fixture(const std::string& name)
      : save(work + "/" + name + "/"),
        fs({.report = [this](const std::string& line) { reports.push_back(line); }}) {
    check(::CreateDirectoryW(wide(save).c_str(), nullptr), "save folder " + save + " created");
  }
  // Kept apart from the constructor so the sweep case can plant leftovers before the folder is
  // opened.
  void open() { fs.openSaveFolder(save); }
  // Returns true only for FileError; any other exception passes out to the case runner.
  bool throwsOnWrite(const std::string& path, const std::string& bytes) {
    try {
      fs.writeFile(path, bytes);
    } catch (const FileError&) {
      return true;
    }
    return false;
  }
};

void roundTrip(const std::string& caseName, const std::string& name) {
  Fixture f(caseName);
  f.open();
  // The length 12 is given explicitly: "line" 4, CR LF 2, NUL 1, 0xFF 1, " end" 4. Without it the
  // string would stop at the NUL; with it the check also catches CR LF translation or a byte lost
  // at the NUL.
  const std::string bytes("line\r\n\0\xff end", 12);
  f.fs.writeFile(f.save + name, bytes);
  check(f.fs.readFile(f.save + name) == bytes, "the bytes read back");
  check(f.fs.fileExists(f.save + name) && !f.fs.folderExists(f.save + name), "a file, not a folder");
  check(tempFilesIn(f.save).empty(), "no temporary file left");
  check(f.reports.empty(), "nothing reported");
}

const std::vector<Case> kCases = {
    {"ascii name", [] { roundTrip("ascii", "save.dat"); }},
    {"utf-8 name",
     [] { roundTrip("utf8", "Spielstand \xc3\xa4\xc3\xb6\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac.sav"); }},
    {"255-character name", [] { roundTrip("long", std::string(251, 'n') + ".sav"); }},
    {"replacing an existing file",
     [] {
       Fixture f("replace");
       f.open();
       // The old contents are longer than the new, so a replacement that overwrote without
       // truncating would read back "new and longer".
       f.fs.writeFile(f.save + "game.sav", "old and longer");
       f.fs.writeFile(f.save + "game.sav", "new");
       check(f.fs.readFile(f.save + "game.sav") == "new", "the new bytes replace the old");
       check(tempFilesIn(f.save).empty(), "no temporary file left");
     }},
    {"replacing a file another handle holds open",
     [] {
       Fixture f("held");
       f.open();
       f.fs.writeFile(f.save + "game.sav", "old");
       // The handle shares read, write and delete, as another reader might, so the write has to
       // replace a file that is still open.
       const HANDLE held = ::CreateFileW(wide(f.save + "game.sav").c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
       check(held != INVALID_HANDLE_VALUE, "the target held open");
       check(!f.throwsOnWrite(f.save + "game.sav", "new"), "the write succeeds");
       check(f.fs.readFile(f.save + "game.sav") == "new", "the new bytes replace the old");
       check(tempFilesIn(f.save).empty(), "no temporary file left");
       ::CloseHandle(held);
     }},
    {"writing into a missing folder",
     [] {
       Fixture f("missing");
       f.open();
       check(f.throwsOnWrite(f.save + "nowhere/game.sav", "x"), "FileError thrown");
       // The report names the file relative to the save folder, not by its full path.
       check(f.reports.size() == 1 && f.reports[0].starts_with("cannot save \"nowhere/game.sav\": "),
             "one line reported naming the file");
       check(tempFilesIn(f.save).empty() && !f.fs.folderExists(f.save + "nowhere"), "nothing left behind");
     }},
    {"deleting",
     [] {
       Fixture f("delete");
       f.open();
       f.fs.writeFile(f.save + "game.sav", "x");
       check(f.fs.deleteFile(f.save + "game.sav"), "the file deleted");
       check(!f.fs.fileExists(f.save + "game.sav"), "the file gone");
       // A second delete finds nothing: it returns false and must not report.
       check(!f.fs.deleteFile(f.save + "game.sav") && f.reports.empty(), "a missing file: false, no report");
     }},
    {"sweeping leftovers at start",
     [] {
       Fixture f("sweep");
       check(::CreateDirectoryW(wide(f.save + "sub").c_str(), nullptr), "subfolder created");
       // The checks below expect the sweep to take the prefix plus six characters, in the save
       // folder and below it, and to keep a nine-character and a four-character tail.
       makeFile(f.save + ".ztk-tmp-Ab12Cd", "debris");
       makeFile(f.save + "sub/.ztk-tmp-xyz789", "debris");
       makeFile(f.save + ".ztk-tmp-Ab12Cd.sav", "the movie's");
       makeFile(f.save + ".ztk-tmp-Ab12", "the movie's");
       f.open();
       check(!f.fs.fileExists(f.save + ".ztk-tmp-Ab12Cd"), "a leftover swept");
       check(!f.fs.fileExists(f.save + "sub/.ztk-tmp-xyz789"), "a leftover below swept");
       check(f.fs.readFile(f.save + ".ztk-tmp-Ab12Cd.sav") == "the movie's", "a longer name kept");
       check(f.fs.readFile(f.save + ".ztk-tmp-Ab12") == "the movie's", "a shorter name kept");
       // A six-character tail is refused on save because the next start's sweep would delete it.
       check(f.throwsOnWrite(f.save + ".ztk-tmp-Qq1234", "x"), "a save under a name the sweep takes refused");
     }},
    {"reparse points below the save folder",
     [] {
       // This case builds its own file system on `linked/`, whose `link` entry the runner made as
       // a reparse point leading to `outside/`.
       const std::string linked = work + "/linked/";
       const DWORD attributes = ::GetFileAttributesW(wide(linked + "link").c_str());
       check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT),
             "the fixture's link is a reparse point");
       makeFile(work + "/outside/a.sav", "outside");
       // Debris that matches the sweep's pattern but sits beyond the link; it must survive
       // openSaveFolder.
       makeFile(work + "/outside/.ztk-tmp-Zz9999", "not ours to sweep");
       std::vector<std::string> reports;
       Win32FileSystem fs({.report = [&](const std::string& line) { reports.push_back(line); }});
       fs.openSaveFolder(linked);
       check(::GetFileAttributesW(wide(work + "/outside/.ztk-tmp-Zz9999").c_str()) != INVALID_FILE_ATTRIBUTES,
             "the sweep does not pass through a link");
       check(!fs.folderExists(linked + "link") && !fs.fileExists(linked + "link/a.sav"),
             "nothing seen through it");
       // readFile is expected to give no value for a path through the link.
       check(!fs.readFile(linked + "link/a.sav"), "nothing read through it");
       check(!fs.createFolder(linked + "link/new"), "no folder created through it");
       bool refused = false;
       try {
         fs.writeFile(linked + "link/a.sav", "replaced");
       } catch (const FileError&) {
         refused = true;
       }
       check(refused, "no save through it");
       check(!fs.deleteFile(linked + "link/a.sav"), "no deletion through it");
       // Only the failed write and the failed deletion report; the existence checks, the read and
       // createFolder fail silently.
       check(reports.size() == 2, "the save and the deletion reported");
       // Built without a reporter or a save folder; it reads the outside file by its own path.
       Win32FileSystem plain;
       check(plain.readFile(work + "/outside/a.sav") == "outside", "the file outside untouched");

       // The save folder itself may lie behind a link.
       fs.openSaveFolder(linked + "link/");
       // The refusal is for links below the save folder; the folder opened through the link is
       // used as given.
       fs.writeFile(linked + "link/b.sav", "through the folder's own link");
       check(plain.readFile(work + "/outside/b.sav") == "through the folder's own link", "saved below it");
     }},
    {"the ANSI code page",
     [] {
       // The check expects UTF-8 mode exactly when the process code page is CP_UTF8.
       const bool utf8 = Win32FileSystem().ansiEncoding() == ztk::AnsiEncoding::Utf8;
       check(utf8 == (::GetACP() == CP_UTF8), "UTF-8 exactly when the code page is 65001");
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ztk-win32-file-system-test WORK\n");
    return 2;
  }
  // Must be set before runCases, because the fixtures build their paths from it.
  work = argv[1];
  return ztk::wintest::runCases(kCases);
}
