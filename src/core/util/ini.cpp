/*
 * Reads, edits and writes ini settings while keeping every untouched line exactly as read. Parse
 * turns the text into Line records (section header, key/value pair, or anything else kept only as
 * raw text), and notes whether the text ended with a line break and which break style to write
 * back. Value, SetValue, RemoveKey and Keys find the first matching section through FindSection
 * and bound it with SectionEnd. Text and Save join the raw lines again. ReadIniInt and WriteIniInt
 * each do a full load, one lookup or edit, and one atomic save per call.
 */
#include "core/util/ini.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/util/files.h"
#include "core/util/text.h"

namespace velkor {

namespace {
// Cap passed to ReadWholeFile; a larger file makes Load return nullopt.
constexpr std::size_t kMaxIniSize = 4u << 20;

std::string Unquote(std::string_view v) {
  // Only a matching pair is stripped: "abc" and 'abc' become abc, while "abc' and a lone quote
  // stay as written.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}
}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  bool saw_lf = false, saw_crlf = false;
  // Empty text counts as ending with a break, so a file built from nothing ends every line with
  // eol_.
  ini.final_eol_ = text.empty() || text.back() == '\n';
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    // A last line without a break counts towards neither style.
    if (nl != std::string_view::npos) {
      if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
        saw_crlf = true;
      } else {
        saw_lf = true;
      }
    }
    Line line;
    line.raw = std::string(raw);
    std::string_view t = TrimBlanks(raw);
    // A '[' with no ']' leaves the line as Other; text after the ']' is ignored, so "[ Main ] x"
    // names the section Main.
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      if (close != std::string_view::npos) {
        line.kind = Line::Kind::Section;
        line.name = std::string(TrimBlanks(t.substr(1, close - 1)));
      }
    } else if (!t.empty() && t.front() != ';') {
      std::size_t eq = t.find('=');
      // eq > 0 rejects "=value" with no key; a line without '=' stays Other.
      if (eq != std::string_view::npos && eq > 0) {
        line.kind = Line::Kind::Pair;
        line.name = std::string(TrimBlanks(t.substr(0, eq)));
        line.value = Unquote(TrimBlanks(t.substr(eq + 1)));
      }
    }
    ini.lines_.push_back(std::move(line));
  }
  // Only text whose breaks are all LF is written back with "\n"; any CRLF line, or text with no
  // break, keeps the "\r\n" default.
  if (saw_lf && !saw_crlf) ini.eol_ = "\n";
  return ini;
}

std::optional<IniFile> IniFile::Load(const std::string& path) {
  auto data = ReadWholeFile(path, kMaxIniSize);
  if (!data) return std::nullopt;
  return Parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

long IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The first match wins, so a later duplicate section is never read or edited.
    if (lines_[i].kind == Line::Kind::Section && EqualsNoCase(lines_[i].name, section)) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

std::size_t IniFile::SectionEnd(std::size_t start) const {
  // Starts past the header line itself.
  std::size_t i = start + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Kind::Section) ++i;
  return i;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  long s = FindSection(section);
  if (s < 0) return std::nullopt;
  const std::size_t end = SectionEnd(static_cast<std::size_t>(s));
  for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i) {
    if (lines_[i].kind == Line::Kind::Pair && EqualsNoCase(lines_[i].name, key)) {
      return lines_[i].value;
    }
  }
  return std::nullopt;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  Line pair;
  pair.kind = Line::Kind::Pair;
  pair.value = std::string(value);
  // A missing section is appended at the end of the file together with the key; new lines are
  // written as name=value, with no blanks or quotes.
  long s = FindSection(section);
  if (s < 0) {
    Line head;
    head.kind = Line::Kind::Section;
    head.name = std::string(section);
    head.raw = "[" + head.name + "]";
    pair.name = std::string(key);
    pair.raw = pair.name + "=" + pair.value;
    lines_.push_back(std::move(head));
    lines_.push_back(std::move(pair));
    return;
  }
  const std::size_t end = SectionEnd(static_cast<std::size_t>(s));
  // Ends up just after the section's last pair, so a new key goes before trailing comments or
  // blank lines, or right after the header when the section has no pairs.
  std::size_t insert_at = static_cast<std::size_t>(s) + 1;
  for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i) {
    if (lines_[i].kind != Line::Kind::Pair) continue;
    if (EqualsNoCase(lines_[i].name, key)) {
      // Keep the key's spelling as the file has it.
      lines_[i].value = pair.value;
      // Rebuilding raw drops any spacing or quotes the old line had. A value that starts or ends
      // with blanks, or sits in matching quotes, reads back changed.
      lines_[i].raw = lines_[i].name + "=" + pair.value;
      return;
    }
    insert_at = i + 1;
  }
  pair.name = std::string(key);
  pair.raw = pair.name + "=" + pair.value;
  lines_.insert(lines_.begin() + static_cast<long>(insert_at), std::move(pair));
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  const long s = FindSection(section);
  if (s < 0) return false;
  const auto first = lines_.begin() + s + 1;
  const auto last = lines_.begin() + static_cast<long>(SectionEnd(static_cast<std::size_t>(s)));
  // Every duplicate of the key in that section is removed, not just the first; kept == last means
  // nothing matched.
  const auto kept = std::remove_if(first, last, [&](const Line& l) {
    return l.kind == Line::Kind::Pair && EqualsNoCase(l.name, key);
  });
  if (kept == last) return false;
  lines_.erase(kept, last);
  return true;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.kind != Line::Kind::Section) continue;
    bool seen = false;
    // Names are de-duplicated without regard to case, keeping the first spelling seen.
    for (const std::string& s : out) seen = seen || EqualsNoCase(s, l.name);
    if (!seen) out.push_back(l.name);
  }
  return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  long s = FindSection(section);
  if (s < 0) return out;
  const std::size_t end = SectionEnd(static_cast<std::size_t>(s));
  for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i) {
    if (lines_[i].kind != Line::Kind::Pair) continue;
    bool seen = false;
    for (const std::string& k : out) seen = seen || EqualsNoCase(k, lines_[i].name);
    if (!seen) out.push_back(lines_[i].name);
  }
  return out;
}

std::string IniFile::Text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i].raw;
    // The last line gets a break only when the parsed text had one.
    if (i + 1 < lines_.size() || final_eol_) out += eol_;
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  const std::string text = Text();
  return WriteFileAtomic(path,
                         ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<int> ParseIniInt(std::string_view text, bool hex) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  // Parsing as unsigned rejects a second sign or a "0x" prefix; any trailing character fails the
  // end check.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, hex ? 16 : 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (hex) {
    // Hexadecimal settings are 32-bit patterns ("FFFFFFFF" is -1).
    if (v > 0xFFFFFFFFull) return std::nullopt;
    auto bits = static_cast<std::uint32_t>(v);
    // Negation wraps within 32 bits: "-1" becomes 0xFFFFFFFF, which gives -1.
    if (negative) bits = 0u - bits;
    return static_cast<int>(bits);
  }
  // Decimal range is the int range: "-2147483648" is accepted, "2147483648" is refused.
  if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return std::nullopt;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(v)) : static_cast<int>(v);
}

int ReadIniInt(const std::string& file, std::string_view section, std::string_view key, int def,
               bool hex) {
  if (!FileExists(file)) return def;
  auto ini = IniFile::Load(file);
  if (!ini) return def;
  auto text = ini->Value(section, key);
  // A key that is present but empty is treated like a missing one and rewritten with def.
  if (!text || text->empty()) {
    WriteIniInt(file, section, key, def, hex);
    return def;
  }
  // Unparseable text returns def and leaves the file unchanged.
  return ParseIniInt(*text, hex).value_or(def);
}

bool WriteIniInt(const std::string& file, std::string_view section, std::string_view key, int value,
                 bool hex) {
  IniFile ini;
  if (FileExists(file)) {
    auto loaded = IniFile::Load(file);
    if (!loaded) return false;  // unreadable: never replace it with a one-key file
    ini = std::move(*loaded);
  }
  // "%04X" pads small values and prints negatives as eight digits: 10 gives "000A", -1 gives
  // "FFFFFFFF". ParseIniInt reads both back to the same int.
  const std::string text =
      hex ? FormatText("%04X", static_cast<unsigned>(value)) : FormatText("%d", value);
  ini.SetValue(section, key, text);
  return ini.Save(file);
}

}  // namespace velkor
