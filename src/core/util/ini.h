// Ini settings files with the semantics our settings files have always had:
// sections and keys compared without regard
// to ASCII case, blanks around values dropped, one pair of matching quotes
// around a value removed, the first of duplicate sections or keys wins, and
// lines the reader does not understand are kept as they are on rewrite.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

class IniFile {
 public:
  // Parses text; never fails (unknown lines are kept, not interpreted).
  static IniFile Parse(std::string_view text);
  // nullopt when the file does not exist or cannot be read.
  static std::optional<IniFile> Load(const std::string& path);

  // The value of a key, nullopt when the section or the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Sets a key, adding the section and the key where missing.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Drops a key (every line of it in the section that is read); false when
  // it was not there.
  bool RemoveKey(std::string_view section, std::string_view key);

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  std::string Text() const;
  // Atomic replace (temporary file, then rename).
  bool Save(const std::string& path) const;

 private:
  struct Line {
    enum class Kind { Other, Section, Pair } kind = Kind::Other;
    std::string raw;    // the line as read (without its line break)
    std::string name;   // section name or key, trimmed
    std::string value;  // pair value, trimmed and unquoted
  };
  // Index of the first section line with that name, or -1.
  long FindSection(std::string_view section) const;
  // End of the section starting at `start` (index of the next section line
  // or the line count).
  std::size_t SectionEnd(std::size_t start) const;

  std::vector<Line> lines_;
  std::string eol_ = "\r\n";
  bool final_eol_ = true;
};

// Reads an integer setting. Missing file: `def`, nothing created. Missing or
// empty key in an existing file: `def` is written back (as WriteIniInt would)
// and returned. A stored text that is not a whole number in range (decimal,
// or hexadecimal digits without prefix when `hex`) yields `def` and the file
// is left as it is, so that a hand-edited value is not overwritten.
int ReadIniInt(const std::string& file, std::string_view section, std::string_view key, int def,
               bool hex = false);

// Writes decimal text, or with `hex` four or more upper-case hex digits
// ("%04X", no prefix). Creates the file when needed (not its folder).
bool WriteIniInt(const std::string& file, std::string_view section, std::string_view key, int value,
                 bool hex = false);

// Integer conversion used by ReadIniInt; exposed for the skin and model
// readers that take numbers from ini values.
std::optional<int> ParseIniInt(std::string_view text, bool hex);

}  // namespace velkor
