#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/temp_names.h"
#include "platform/text.h"
#include "platform/win32/win32_strings.h"

namespace ztk {

namespace {

using win32::narrow;

// False for bytes that are not UTF-8: such a name could only stand for some
// other file once replaced by U+FFFD.
bool widen(std::string_view utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) ==
         length;
}

std::string systemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 && text ? std::wstring(text, length) : std::wstring();
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' ||
                              message.back() == L' ')) {
    message.pop_back();
  }
  return message.empty() ? "system error " + std::to_string(error) : narrow(message);
}


bool sameLetter(char a, char b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

// Windows compares names without regard to case, so a drive letter or a
// folder spelled otherwise is still the save folder.
bool isBelowOrAt(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size()) return false;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (!sameLetter(path[i], folder[i])) return false;
  }
  return path.size() == folder.size() || path[folder.size()] == '/';
}

// The system's form of a shell path. A drive path is handed over as
// "\\?\C:\...", which lifts the limit of MAX_PATH characters (a name of 255
// below a deep save folder passes it) and takes the name as it stands; "."
// and ".." levels keep the ordinary form, where the system resolves them.
bool nativePath(std::string_view path, std::wstring& native) {
  if (!widen(path, native)) return false;
  for (wchar_t& c : native) {
    if (c == L'/') c = L'\\';
  }
  const bool drive = native.size() >= 3 && native[1] == L':' && native[2] == L'\\';
  const bool dotLevel = native.find(L"\\.\\") != std::wstring::npos ||
                        native.find(L"\\..\\") != std::wstring::npos || native.ends_with(L"\\.") ||
                        native.ends_with(L"\\..");
  if (drive && !dotLevel) {
    // Repeated separators mean one under the ordinary form, but not here.
    std::wstring single;
    for (const wchar_t c : native) {
      if (c != L'\\' || single.empty() || single.back() != L'\\') single += c;
    }
    native = L"\\\\?\\" + single;
  }
  return true;
}

bool isReparsePoint(const std::wstring& native) {
  const DWORD attributes = ::GetFileAttributesW(native.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Removes a leftover unless its writer still has it open: a writer shares
// its file with no one who would delete it, so a second copy of the game
// starting now leaves the file alone.
void sweep(const std::wstring& folder, int depthLeft) {
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return;
  // Collected first: the folder changes under a listing while we remove.
  std::vector<std::wstring> leftovers;
  std::vector<std::wstring> folders;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // Links and junctions are never followed, nor deleted: they are not ours.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.emplace_back(name);
    } else if (isTempName(narrow(name))) {
      leftovers.emplace_back(name);
    }
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);

  for (const std::wstring& name : leftovers) {
    const std::wstring path = folder + L"\\" + name;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      continue;
    }
    ::DeleteFileW(path.c_str());
  }
  if (depthLeft == 0) return;
  for (const std::wstring& name : folders) {
    const std::wstring path = folder + L"\\" + name;
    if (!isReparsePoint(path)) sweep(path, depthLeft - 1);
  }
}

// What the system itself answers when a file operation meets a folder.
constexpr DWORD kIsAFolder = ERROR_ACCESS_DENIED;

bool writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

// Where an operation lands. Below the save folder (`strict`) no level from
// the save folder down to the name itself is a reparse point. The levels are
// looked at before the operation rather than opened one by one, so a link
// put in place in between is not caught; what a movie's save names can
// reach is guarded, not a rival process on the same account.
struct Win32FileSystem::Place {
  std::wstring native;
  std::wstring folder;  // the folder holding the name, in the system's form
  std::string name;
  // The path ended in '/', so only a folder can stand there.
  bool folderOnly = false;
  bool strict = false;
  DWORD error = ERROR_SUCCESS;

  bool ok() const { return error == ERROR_SUCCESS; }
  DWORD attributes() const { return ::GetFileAttributesW(native.c_str()); }
};

Win32FileSystem::Win32FileSystem(Win32FileSystemOptions options) : options_(std::move(options)) {}

AnsiEncoding Win32FileSystem::ansiEncoding() const {
  return ::GetACP() == CP_UTF8 ? AnsiEncoding::Utf8 : AnsiEncoding::Windows1252;
}

Win32FileSystem::Place Win32FileSystem::locate(const std::string& path) const {
  Place place;
  // The system reads a path only up to its first NUL: a name holding one
  // would quietly stand for another file, so no operation takes it.
  if (path.find('\0') != std::string::npos) {
    place.error = ERROR_INVALID_NAME;
    return place;
  }
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.ends_with('/')) {
    trimmed.remove_suffix(1);
    place.folderOnly = true;
  }
  std::string_view parent;
  place.name = trimmed;
  if (const std::size_t slash = trimmed.rfind('/'); slash != std::string_view::npos) {
    parent = trimmed.substr(0, slash + 1);
    place.name = trimmed.substr(slash + 1);
  }
  if (!nativePath(trimmed, place.native) || !nativePath(parent, place.folder)) {
    place.error = ERROR_NO_UNICODE_TRANSLATION;
    return place;
  }
  if (saveFolder_.empty() || !isBelowOrAt(trimmed, saveFolder_)) return place;

  place.strict = true;
  // Links may lead to the save folder itself; from there on none counts.
  std::string walked = std::string(trimmed.substr(0, saveFolder_.size()));
  std::string_view below = trimmed.substr(saveFolder_.size());
  while (!below.empty()) {
    below.remove_prefix(1);  // the '/' before the level
    const std::size_t end = std::min(below.find('/'), below.size());
    const std::string_view level = below.substr(0, end);
    below.remove_prefix(end);
    if (level.empty() || level == ".") continue;
    if (level == "..") {
      place.error = ERROR_INVALID_NAME;
      return place;
    }
    (walked += '/') += level;
    std::wstring native;
    if (!nativePath(walked, native)) {
      place.error = ERROR_NO_UNICODE_TRANSLATION;
      return place;
    }
    if (isReparsePoint(native)) {
      place.error = ERROR_CANT_RESOLVE_FILENAME;
      return place;
    }
  }
  return place;
}

std::string Win32FileSystem::shownName(const std::string& path) const {
  if (!saveFolder_.empty() && path.size() > saveFolder_.size() + 1 && isBelowOrAt(path, saveFolder_)) {
    return quotedForLog(std::string_view(path).substr(saveFolder_.size() + 1));
  }
  return quotedForLog(path);
}

void Win32FileSystem::failSave(const std::string& path, unsigned long error) const {
  const std::string line = "cannot save " + shownName(path) + ": " + systemMessage(error);
  if (options_.report) options_.report(line);
  throw FileError(line);
}

bool Win32FileSystem::fileExists(const std::string& path) {
  const Place place = locate(path);
  if (!place.ok() || place.folderOnly) return false;
  const DWORD attributes = place.attributes();
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::folderExists(const std::string& path) {
  const Place place = locate(path);
  if (!place.ok()) return false;
  const DWORD attributes = place.attributes();
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::createFolder(const std::string& path) {
  const Place place = locate(path);
  return place.ok() && ::CreateDirectoryW(place.native.c_str(), nullptr);
}

void Win32FileSystem::writeFile(const std::string& path, std::string_view bytes) {
  const Place place = locate(path);
  if (!place.ok()) failSave(path, place.error);
  if (place.folderOnly || place.name.empty() || place.name == "." || place.name == "..") {
    failSave(path, kIsAFolder);
  }
  // The next start would sweep such a file away as debris of ours.
  if (place.strict && isTempName(place.name)) failSave(path, ERROR_INVALID_NAME);
  const DWORD old = place.attributes();
  // The move would refuse too, but only once the new bytes were written.
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) {
    failSave(path, kIsAFolder);
  }

  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    const std::string name = newTempName();
    temp = place.folder + std::wstring(name.begin(), name.end());
    // Shared with readers only: a sweep by a second copy of the game
    // cannot delete the file while it is being written.
    file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) failSave(path, ::GetLastError());

  DWORD error = ERROR_SUCCESS;
  if (!writeAll(file, bytes) || !::FlushFileBuffers(file)) error = ::GetLastError();
  // Closed before the move, which cannot rename a file open without
  // FILE_SHARE_DELETE; once flushed, closing it can lose nothing.
  ::CloseHandle(file);
  if (error == ERROR_SUCCESS && !::MoveFileExW(temp.c_str(), place.native.c_str(),
                                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = ::GetLastError();
    // A target that another program holds open, even one that lets it be
    // deleted, cannot be renamed over; ReplaceFileW swaps the contents in.
    if (error == ERROR_ACCESS_DENIED && old != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(place.native.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
      error = ERROR_SUCCESS;
    }
  }
  if (error != ERROR_SUCCESS) {
    ::DeleteFileW(temp.c_str());
    failSave(path, error);
  }
}

bool Win32FileSystem::deleteFile(const std::string& path) {
  const Place place = locate(path);
  DWORD error = place.error;
  if (place.ok()) {
    const DWORD attributes = place.attributes();
    if (place.folderOnly ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
      error = kIsAFolder;
    } else if (::DeleteFileW(place.native.c_str())) {
      return true;
    } else {
      error = ::GetLastError();
    }
  }
  // A deletion that finds nothing leaves what the movie asked for; any
  // other failure is worth a line.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && options_.report) {
    options_.report("cannot delete " + shownName(path) + ": " + systemMessage(error));
  }
  return false;
}

std::optional<std::string> Win32FileSystem::readFile(const std::string& path) {
  const Place place = locate(path);
  if (!place.ok() || place.folderOnly) return std::nullopt;
  const HANDLE file = ::CreateFileW(place.native.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  BY_HANDLE_FILE_INFORMATION info{};
  // A pipe or a device under the name is no save file.
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    bytes.emplace();
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        bytes.reset();
        break;
      }
      if (got == 0) break;
      bytes->append(buffer, got);
    }
  }
  ::CloseHandle(file);
  return bytes;
}

void Win32FileSystem::openSaveFolder(const std::string& folder) {
  saveFolder_ = folder;
  while (saveFolder_.size() > 1 && saveFolder_.ends_with('/')) saveFolder_.pop_back();
  std::wstring native;
  if (nativePath(saveFolder_, native)) sweep(native, kTempSweepDepth);
}

}  // namespace ztk
