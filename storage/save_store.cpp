#include "storage/save_store.h"

#include <utility>

#include "platform/text.h"
#include "storage/text_codec.h"

namespace ztk {

namespace {

// The movie names its files, and nothing it sends may reach past the save
// folder: no "..", no absolute path, no drive. Absolute and drive forms would
// stay inside after plain concatenation, but they are surely not what the
// movie meant, so they are refused as well.
bool staysInsideFolder(std::string_view name) {
  if (name.starts_with('/')) return false;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string folderPart(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

SaveStore::SaveStore(FileSystem& files, std::string saveFolder)
    : files_(files), saveFolder_(std::move(saveFolder)) {
  if (!saveFolder_.empty()) files_.openSaveFolder(saveFolder_);
}

std::optional<std::string> SaveStore::pathFor(std::string_view name) const {
  if (saveFolder_.empty()) return std::nullopt;
  std::string relative = replaceAll(std::string(name), '\\', '/');
  if (!staysInsideFolder(relative)) return std::nullopt;
  return saveFolder_ + relative;
}

void SaveStore::writeSaveFile(std::string_view name, std::u16string_view text) {
  const std::string path = requirePath(name);
  // Only the last level is created, whether or not that succeeds; a name
  // that needs more fails at the write, which reports it.
  const std::string folder = folderPart(path);
  if (!files_.folderExists(folder)) files_.createFolder(folder);
  files_.writeFile(path, encodeAnsi(crLfLines(text), files_.ansiEncoding()));
}

void SaveStore::deleteSaveFile(std::string_view name) {
  if (const auto path = pathFor(name)) files_.deleteFile(*path);
}

void SaveStore::ensureSaveFile(std::string_view name, std::u16string_view defaultText) {
  const std::string path = requirePath(name);
  if (files_.fileExists(path)) return;
  // No folder is created here: the defaults live in the save folder itself,
  // which start-up has just made, and a second attempt after a failure
  // there would only fail again.
  std::u16string line(defaultText);
  line += u"\r\n";
  files_.writeFile(path, encodeAnsi(line, files_.ansiEncoding()));
}

std::u16string SaveStore::readSaveFile(std::string_view name) {
  const std::string path = requirePath(name);
  const std::optional<std::string> bytes = files_.readFile(path);
  if (!bytes) throw FileError("cannot read the save file " + path);
  return crLfLines(decodeText(*bytes, files_.ansiEncoding()));
}

std::string SaveStore::requirePath(std::string_view name) const {
  std::optional<std::string> path = pathFor(name);
  if (!path) {
    throw FileError(saveFolder_.empty() ? "there is no save folder"
                                        : "save-file name leaves the save folder: " + std::string(name));
  }
  return std::move(*path);
}

}  // namespace ztk
