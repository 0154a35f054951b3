// The in-memory file system of the simulated desktop; sim_file_system.h says
// what it does.
#include "platform/sim/sim_file_system.h"

#include <stdexcept>
#include <vector>

#include "platform/text.h"

namespace ztk::sim {

namespace {

// A drive is a single ASCII letter of either case followed by a colon, such as "c:".
bool isDrive(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

bool isAllowedName(std::string_view part) {
  for (char c : part) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    // Because a colon is refused here, a drive can only be the first part of a path.
    if (std::string_view(":*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// Only ASCII letters are folded; bytes above 0x7F stay as they are.
std::string foldCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Joins the first `count` parts with '/'; a count of 0 gives an empty string.
std::string join(const std::vector<std::string>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

SimFileSystem::SimFileSystem(Transcript& transcript) : transcript_(transcript) {
  // The key is the folded drive, the form parse gives "C:".
  entries_["c:"] = Entry{.folder = true, .bytes = {}};
}

// For "C:\Users\.\player\..\Bob\", the parts are C:, Users, ., player, .., Bob and resolve to C:,
// Users, Bob. That gives shown "C:/Users/Bob", key "c:/users/bob", parentKey "c:/users",
// ancestorKeys "c:" and "c:/users", and endsInSeparator set.
SimFileSystem::Parsed SimFileSystem::parse(const std::string& path) {
  const std::string slashed = replaceAll(path, '\\', '/');
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The `<=` takes the part after the last separator. Empty parts from doubled, leading or
  // trailing separators are dropped.
  while (start <= slashed.size()) {
    std::size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    if (end > start) parts.push_back(slashed.substr(start, end - start));
    start = end + 1;
  }

  Parsed parsed;
  parsed.endsInSeparator = !slashed.empty() && slashed.back() == '/';
  // A path that starts with '/' is never absolute, even "/C:/x", so it ends up invalid.
  const bool absolute = !slashed.starts_with('/') && !parts.empty() && isDrive(parts.front());
  // '.' and '..' go before the names are checked, as Windows resolves a path
  // before any file system sees it; '..' stops at the drive.
  std::vector<std::string> resolved;
  for (std::string& part : parts) {
    if (part == ".") continue;
    // In an absolute path a '..' at the drive is dropped, so "C:/../x" becomes "C:/x". In a
    // relative path, leading '..' parts are kept, because one '..' never removes another.
    if (part == ".." && resolved.size() > (absolute ? 1u : 0u) && resolved.back() != "..") {
      resolved.pop_back();
    } else if (part != ".." || !absolute) {
      resolved.push_back(std::move(part));
    }
  }

  // Relative paths are always invalid, and the drive at index 0 is not name-checked.
  parsed.valid = absolute;
  for (std::size_t i = 1; i < resolved.size(); ++i) parsed.valid = parsed.valid && isAllowedName(resolved[i]);
  parsed.shown = (slashed.starts_with('/') ? "/" : "") + join(resolved, resolved.size());
  parsed.key = foldCase(parsed.shown);
  parsed.isRoot = absolute && resolved.size() == 1;
  // A path of one part, the root among them, keeps an empty parentKey.
  if (resolved.size() > 1) parsed.parentKey = foldCase(join(resolved, resolved.size() - 1));
  parsed.ancestorKeys.reserve(resolved.size());
  for (std::size_t i = 1; i < resolved.size(); ++i) parsed.ancestorKeys.push_back(foldCase(join(resolved, i)));
  return parsed;
}

bool SimFileSystem::isFolderKey(const std::string& key) const {
  const auto found = entries_.find(key);
  return found != entries_.end() && found->second.folder;
}

// An invalid path has no entry, so every query treats it as absent.
const SimFileSystem::Entry* SimFileSystem::entryAt(const Parsed& parsed) const {
  if (!parsed.valid) return nullptr;
  const auto found = entries_.find(parsed.key);
  return found == entries_.end() ? nullptr : &found->second;
}

bool SimFileSystem::mayChange(const Parsed& parsed) const {
  // Only the path and its direct parent are checked; a read-only folder higher up does not stop
  // changes deeper down.
  return !readOnly_.contains(parsed.key) && !readOnly_.contains(parsed.parentKey);
}

void SimFileSystem::report(const std::string& what, const Parsed& parsed, bool ok, const std::string& extra) {
  transcript_.line(what + " " + Transcript::quote(parsed.shown) + extra + (ok ? "" : " failed"));
}

bool SimFileSystem::fileExists(const std::string& path) {
  const Parsed parsed = parse(path);
  const Entry* entry = entryAt(parsed);
  // A trailing separator makes a file path name no file: "C:/a.txt/" is false even when C:/a.txt
  // exists. folderExists ignores the separator.
  return entry && !entry->folder && !parsed.endsInSeparator;
}

bool SimFileSystem::folderExists(const std::string& path) {
  const Entry* entry = entryAt(parse(path));
  return entry && entry->folder;
}

bool SimFileSystem::createFolder(const std::string& path) {
  const Parsed parsed = parse(path);
  // Folders are not created along the way: the parent must already be a folder, and an existing
  // file or folder at the path makes this fail.
  const bool ok = parsed.valid && !parsed.isRoot && !entryAt(parsed) && isFolderKey(parsed.parentKey) &&
                  mayChange(parsed);
  if (ok) entries_[parsed.key] = Entry{.folder = true, .bytes = {}};
  report("folder create", parsed, ok);
  return ok;
}

void SimFileSystem::writeFile(const std::string& path, std::string_view bytes) {
  const Parsed parsed = parse(path);
  const Entry* entry = entryAt(parsed);
  std::string refusal;
  // The first failing check gives the reason, in this order.
  if (!parsed.valid || parsed.isRoot || parsed.endsInSeparator) {
    refusal = "not a valid file name";
  } else if (!isFolderKey(parsed.parentKey)) {
    refusal = "no such folder";
  } else if (entry && entry->folder) {
    refusal = "a folder stands there";
  } else if (!mayChange(parsed)) {
    refusal = "access denied";
  }
  // The write, with its bytes, is written to the transcript before any throw, so a refused write
  // still appears with " failed".
  report("file write", parsed, refusal.empty(), " " + Transcript::quote(bytes));
  if (!refusal.empty()) throw FileError("cannot write " + parsed.shown + ": " + refusal);
  // An existing file is overwritten with the new bytes.
  entries_[parsed.key] = Entry{.folder = false, .bytes = std::string(bytes)};
}

bool SimFileSystem::deleteFile(const std::string& path) {
  const Parsed parsed = parse(path);
  const Entry* entry = entryAt(parsed);
  // Only files can be deleted; for a folder this returns false.
  const bool ok = entry && !entry->folder && !parsed.endsInSeparator && mayChange(parsed);
  if (ok) entries_.erase(parsed.key);
  report("file delete", parsed, ok);
  return ok;
}

// Reads go through fileBytes and print nothing.
std::optional<std::string> SimFileSystem::readFile(const std::string& path) { return fileBytes(path); }

std::optional<std::string> SimFileSystem::fileBytes(const std::string& path) const {
  const Parsed parsed = parse(path);
  const Entry* entry = entryAt(parsed);
  if (!entry || entry->folder || parsed.endsInSeparator) return std::nullopt;
  return entry->bytes;
}

void SimFileSystem::addFile(const std::string& path, std::string bytes) {
  const Parsed parsed = parse(path);
  // An invalid path passes this check and is refused by addFolders.
  if (parsed.isRoot || parsed.endsInSeparator) throw std::invalid_argument("not a file path: " + path);
  addFolders(parsed, path);
  const Entry* entry = entryAt(parsed);
  if (entry && entry->folder) throw std::invalid_argument("a folder stands at " + path);
  entries_[parsed.key] = Entry{.folder = false, .bytes = std::move(bytes)};
}

void SimFileSystem::addFolder(const std::string& path) {
  const Parsed parsed = parse(path);
  addFolders(parsed, path);
  const Entry* entry = entryAt(parsed);
  if (entry && !entry->folder) throw std::invalid_argument("a file stands at " + path);
  // operator[] creates the entry when it is absent, and an existing folder stays as it is.
  entries_[parsed.key].folder = true;
}

void SimFileSystem::addFolders(const Parsed& parsed, const std::string& path) {
  if (!parsed.valid) throw std::invalid_argument("not a valid absolute path: " + path);
  for (const std::string& key : parsed.ancestorKeys) {
    // try_emplace leaves existing entries untouched. Ancestors are added from the drive down, so a
    // throw further along keeps the folders already added.
    const auto [at, added] = entries_.try_emplace(key, Entry{.folder = true, .bytes = {}});
    if (!added && !at->second.folder) throw std::invalid_argument("a file stands on the way to " + path);
  }
}

void SimFileSystem::setWritable(const std::string& path, bool writable) {
  const Parsed parsed = parse(path);
  // Writability is stored by folded key, so a path can be marked before anything stands there.
  if (!parsed.valid) throw std::invalid_argument("not a valid absolute path: " + path);
  if (writable) {
    readOnly_.erase(parsed.key);
  } else {
    readOnly_.insert(parsed.key);
  }
}

}  // namespace ztk::sim
