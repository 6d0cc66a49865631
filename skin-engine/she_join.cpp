/*
 * Fills a shared stylesheet's placeholders from one palette. readPalette first parses the palette
 * into entries kept in file order plus a key index, and rejects malformed lines, repeated keys and
 * an entry named "number". joinSkin then scans the stylesheet for ${key}, copies the text between
 * placeholders unchanged, fills each placeholder from `number` or from the palette, and marks each
 * entry it uses. Any failure clears the output and leaves a "file:line: " message. Once the scan
 * succeeds, the first unused entry in file order is also reported as an error.
 */
#include "she_join.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vantelo::skinengine {

namespace {

// line is the entry's 1-based palette line, used in the repeated-key and unused-entry messages.
// used is set by joinSkin.
struct Entry {
  std::string key;
  std::string value;
  int line = 0;
  bool used = false;
};

struct Palette {
  std::vector<Entry> entries;  // in file order, so messages follow the file
  // Maps each key to its position in entries. std::less<> allows string_view keys to be looked up
  // without building a std::string.
  std::map<std::string, std::size_t, std::less<>> index;
};

// Only ASCII letters, digits and '_' count, so a key ends at the first other character, such as
// ':' or '-'.
bool isKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the run of key characters that starts at `from` ends.
std::size_t keyEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && isKeyChar(text[from])) ++from;
  return from;
}

// For example, ("07-slate.palette", 3) gives "07-slate.palette:3: ".
std::string where(std::string_view file, int line) { return std::string(file) + ":" + std::to_string(line) + ": "; }

// Palette lines: "key: value"; "key:" alone opens a block whose value is the
// indented lines below it, kept verbatim (indent included) and joined by
// newlines. Blank lines end a block; lines starting with '#' are comments.
bool readPalette(const JoinSource& source, Palette* palette, std::string* error) {
  constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);
  // kNoBlock means no block is open. blockEmpty keeps a newline from going before the block's
  // first line.
  std::size_t block = kNoBlock;  // index of the entry that indented lines extend
  bool blockEmpty = true;
  int lineNumber = 0;
  for (std::size_t start = 0; start < source.text.size();) {
    std::size_t end = source.text.find('\n', start);
    // A last line without '\n' is still read. A final '\n' moves start to the text's size, so no
    // extra empty line is seen.
    if (end == std::string_view::npos) end = source.text.size();
    const std::string_view line = source.text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) {
      block = kNoBlock;
      continue;
    }
    // Comments leave an open block open: indented lines after a comment still extend the same
    // entry.
    if (line[0] == '#') continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (block == kNoBlock) {
        *error = where(source.fileName, lineNumber) +
                 "indented line outside a block entry (\"key:\" alone on the line above)";
        return false;
      }
      std::string& value = palette->entries[block].value;
      if (!blockEmpty) value += '\n';
      // The indent stays in the value: "  color: red;" is appended as is, leading spaces included.
      value += line;
      blockEmpty = false;
      continue;
    }
    const std::string_view key = line.substr(0, keyEnd(line, 0));
    const std::string_view rest = line.substr(key.size());
    // Accepts "key:" alone, which opens a block, or "key: value". Rejects "key:value", "key :" and
    // lines that do not start with a key character. "key: " gives an empty value and opens no
    // block.
    if (key.empty() || rest.empty() || rest[0] != ':' || (rest.size() > 1 && rest[1] != ' ')) {
      *error = where(source.fileName, lineNumber) + "expected \"key: value\", got \"" + std::string(line) + "\"";
      return false;
    }
    // This key is reserved because joinSkin fills ${number} from its argument.
    if (key == "number") {
      *error = where(source.fileName, lineNumber) + "number: comes from the file name, not an entry";
      return false;
    }
    if (const auto found = palette->index.find(key); found != palette->index.end()) {
      *error = where(source.fileName, lineNumber) + std::string(key) + ": given twice (first on line " +
               std::to_string(palette->entries[found->second].line) + ")";
      return false;
    }
    palette->index.emplace(key, palette->entries.size());
    const std::string_view value = rest.size() > 1 ? rest.substr(2) : std::string_view();
    palette->entries.push_back({std::string(key), std::string(value), lineNumber});
    // Only a bare "key:" opens a block. Any other entry closes the earlier one, so indented lines
    // after it are an error.
    block = rest.size() == 1 ? palette->entries.size() - 1 : kNoBlock;
    blockEmpty = true;
  }
  return true;
}

int lineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

JoinResult joinSkin(const JoinSource& stylesheet, const JoinSource& palette, std::string_view number) {
  JoinResult result;
  Palette entries;
  if (!readPalette(palette, &entries, &result.error)) return result;

  const std::string_view text = stylesheet.text;
  std::string& out = result.stylesheet;
  std::size_t copied = 0;
  // The search resumes past the previous '}' in the source text. Values from the palette go only
  // to out, so they are never scanned for placeholders.
  for (std::size_t at = text.find("${"); at != std::string_view::npos; at = text.find("${", copied)) {
    out.append(text, copied, at - copied);
    const std::size_t end = keyEnd(text, at + 2);
    const std::string_view key = text.substr(at + 2, end - (at + 2));
    // Rejects "${}", a "${key" cut off at the end of the text, and "${a-b}", where the key stops
    // at a character that is not '}'.
    if (key.empty() || end == text.size() || text[end] != '}') {
      // The excerpt runs to the end of the line or one character past the key, whichever comes
      // first. For "${a-b}" it shows "${a-". find returning npos just loses to end + 1.
      const std::size_t shown = std::min(text.find('\n', at), end + 1) - at;
      result.error = where(stylesheet.fileName, lineAt(text, at)) + "placeholder \"" +
                     std::string(text.substr(at, shown)) + "\" is not ${key} (letters, digits, _)";
      result.stylesheet.clear();
      return result;
    }
    // Checked before the palette lookup; readPalette ensures no entry can be named "number".
    if (key == "number") {
      out += number;
    } else if (const auto found = entries.index.find(key); found != entries.index.end()) {
      Entry& entry = entries.entries[found->second];
      out += entry.value;
      entry.used = true;
    } else {
      result.error = where(stylesheet.fileName, lineAt(text, at)) + std::string(key) + ": no entry in " +
                     std::string(palette.fileName);
      result.stylesheet.clear();
      return result;
    }
    // Resumes just past the closing '}'.
    copied = end + 1;
  }
  // Copies the rest after the last placeholder, or the whole text when there are none.
  out.append(text, copied);

  // Runs only after every placeholder was filled, so a bad placeholder is reported before an
  // unused entry.
  for (const Entry& entry : entries.entries) {
    if (!entry.used) {
      result.error =
          where(palette.fileName, entry.line) + entry.key + ": not used by " + std::string(stylesheet.fileName);
      result.stylesheet.clear();
      return result;
    }
  }
  return result;
}

}  // namespace vantelo::skinengine
