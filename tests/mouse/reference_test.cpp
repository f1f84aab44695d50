// docs/models.md describes every mouse's layout; this test prints those
// sections from the tables the program uses and fails when the document
// says something else (writing the expected text to a file to paste).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "core/device/model_defaults.h"
#include "core/device/profile_layout.h"
#include "core/mouse/mouse_layout.h"
#include "core/mouse/mouse_rules.h"
#include "core/records/function_record.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "support/document_section.h"
#include "support/source_files.h"

namespace velkor {
namespace {

// Looks up English text `id` and converts it from UTF-16 to UTF-8 for the document.
std::string English(int id) { return Utf8FromUtf16(TextList(kEnglish)[id]); }

// For example, {255, 127, 0} becomes "FF7F00".
std::string Hex(RgbColour c) { return FormatText("%02X%02X%02X", c.r, c.g, c.b); }

std::string HexBytes(ByteView bytes) {
  // all_of is true for an empty view as well, so both an empty and an all-zero field print as "0".
  const bool zero = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
  if (zero) return "0";
  std::string out;
  // Space-separated uppercase bytes in stored order, for example {0x26, 0x02} gives "26 02".
  for (std::uint8_t b : bytes) out += FormatText("%s%02X", out.empty() ? "" : " ", unsigned{b});
  return out;
}

std::string Offsets(const LayoutEntry& e) {
  // Ranges are inclusive: offset 9 with size 6 prints "9..14".
  return e.size == 1 ? std::to_string(e.offset)
                     : std::to_string(e.offset) + ".." + std::to_string(e.offset + e.size - 1);
}

std::string SettingsDefault(const LayoutEntry& e, ByteView block, std::uint16_t seed) {
  const ByteView bytes = block.subspan(e.offset, e.size);
  const std::string name(e.name);
  if (name == "checksum") {
    // The checksum row states the rule instead of its bytes, and sums everything before the
    // checksum's own offset.
    return FormatText("sum of bytes 0..%zu from 0x%04X", e.offset - 1, unsigned{seed});
  }
  // These fields are spread over several records and are described in paragraphs after the table.
  if (name == "DPI level records" || name == "user colour sets") return "below";
  // Any 3-byte field is printed as a colour.
  if (e.size == 3) return Hex({bytes[0], bytes[1], bytes[2]});
  if (e.size == 1) return std::to_string(bytes[0]);
  return HexBytes(bytes);
}

std::string HostDefault(const LayoutEntry& e, ByteView host) {
  const ByteView bytes = host.subspan(e.offset, e.size);
  const std::string name(e.name);
  if (name == "basic colours") {
    std::string out;
    // Each basic colour takes four bytes of which the first three are printed. The bound i + 4 <=
    // size drops a trailing partial group.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      out += (out.empty() ? "" : " ") + Hex({bytes[i], bytes[i + 1], bytes[i + 2]});
    }
    return out;
  }
  // Four-byte fields are read with readU32le and printed as a signed number.
  if (e.size == 4) return std::to_string(static_cast<std::int32_t>(*readU32le(bytes, 0)));
  if (e.size == 1) return std::to_string(bytes[0]);
  return HexBytes(bytes);
}

std::string Table(const std::vector<LayoutEntry>& map,
                  const std::function<std::string(const LayoutEntry&)>& value) {
  // Markdown table header, then one row per entry in the map's order.
  std::string out = "| Bytes | Content | Default |\n|---|---|---|\n";
  for (const LayoutEntry& e : map) {
    out += "| " + Offsets(e) + " | " + std::string(e.name) + " | " + value(e) + " |\n";
  }
  return out;
}

std::string DpiForm(const MouseSettingsLayout& s) {
  switch (s.dpiForm) {
    case DpiForm::Word:
      // With unit 1 the word holds the DPI itself, otherwise DPI divided by the unit; unit 50
      // prints "DPI / 50 (u16)".
      return s.dpiUnit == 1 ? "DPI (u16)" : FormatText("DPI / %d (u16)", s.dpiUnit);
    case DpiForm::Byte:
      return FormatText("DPI / %d - 1", s.dpiUnit);
    case DpiForm::SensorCode:
      return "sensor code";
  }
  // Reached only for a form value outside the enumerators handled above.
  return {};
}

std::string DpiLevels(const MouseTables& t, ByteView block) {
  const MouseSettingsLayout& s = t.settings;
  std::string parts = s.dpiEnableByte ? "enabled, " : "";
  parts += DpiForm(s);
  if (s.dpiColour) parts += ", red, green, blue";
  // The bytes left in a record after the colour, or after the DPI when there is no colour. For
  // example, a 6-byte record whose colour starts at 3 has no padding.
  const std::size_t pad = s.dpiRecordSize - s.dpiColourAt() - (s.dpiColour ? 3 : 0);
  if (pad) parts += FormatText(", %zu zero", pad);
  std::string out = FormatText("DPI levels: %d records of %zu bytes at %zu (%s).", s.dpiLevels,
                               s.dpiRecordSize, s.dpiRecords, parts.c_str());
  const DpiEntryRule& r = t.dpiEntry;
  out += FormatText(" A typed value is clamped to %d..%d", r.min, r.max);
  // A step of 1 means any value in range is kept, so rounding is mentioned only for larger steps.
  if (r.step > 1) {
    out += FormatText(" and taken %s multiple of %d",
                      r.roundUp ? "up to the next" : "to the nearest", r.step);
  }
  out += ". Defaults:";
  for (int k = 0; k < s.dpiLevels; ++k) {
    // Record k starts at dpiRecords + k * dpiRecordSize; StoredDpi decodes it according to the
    // layout's form and unit.
    const ByteView record = block.subspan(
        s.dpiRecords + static_cast<std::size_t>(k) * s.dpiRecordSize, s.dpiRecordSize);
    out += FormatText("%s %d", k ? "," : "", StoredDpi(s, record));
    std::string detail;
    if (s.dpiEnableByte) detail = record[0] ? "on" : "off";
    if (s.dpiColour) {
      const std::size_t c = s.dpiColourAt();
      detail += (detail.empty() ? "" : ", ") + Hex({record[c], record[c + 1], record[c + 2]});
    }
    if (!detail.empty()) out += " (" + detail + ")";
  }
  return out + ".\n\n";
}

std::string ColourSource(const LightingEffect& e) {
  switch (e.colour) {
    case EffectColour::None:
      return "none (dark)";
    case EffectColour::Chosen:
      return "lighting colour";
    case EffectColour::Cycle:
      return "its own cycle";
    case EffectColour::DpiLevel:
      return "DPI level colour";
    case EffectColour::Layers:
      return "foreground over background";
    case EffectColour::UserSet:
      // User sets are numbered from 1 in the document, while userSet is zero-based.
      return "user set " + std::to_string(e.userSet + 1);
  }
  return {};
}

std::string MouseSection(const ModelInfo& m, const MouseTables& t) {
  const ProfileLayout l = LayoutOf(m);
  // The settings defaults come from the first settingsBlock.length bytes of default device memory.
  // The host defaults come from a profile image filled for index 0.
  const Bytes memory = DefaultDeviceMemory(m);
  const ByteView block = ByteView(memory).first(m.settingsBlock.length);
  Bytes image(l.size, 0);
  FillModelDefaults(m, image, 0);
  const ByteView host = ByteView(image).subspan(l.hostArea, l.hostAreaSize());

  std::string out = "### " + std::string(m.code) + "\n\n";
  out += FormatText(
      "Profile image, %u bytes: name 0, linked program %zu, 16 assignment records %zu, launch "
      "paths %zu, texts %zu, function pages %zu (device address 0x%04X, 8 x 512), settings block "
      "%zu, host area %zu, link-off byte %zu, checksum %zu (seed 0x%04X).\n\n",
      m.profileSize, l.linkedProgram, l.assignments, l.launchPaths, l.texts, l.functionBlocks,
      unsigned{m.functionAddress}, l.settingsBlock, l.hostArea, l.linkOff, l.checksum,
      unsigned{m.profileSeed});

  const auto settings = SettingsMap(m, t);
  out += FormatText("Settings block at device address 0x%04X, %d bytes:\n\n",
                    unsigned{m.settingsBlock.address}, m.settingsBlock.length);
  out += Table(settings,
               [&](const LayoutEntry& e) { return SettingsDefault(e, block, m.blockSeed); }) +
         "\n";
  out += DpiLevels(t, block);
  // Only the first set's colours are printed, as the starting value of every set.
  if (t.settings.userColours != kNoField) {
    out += FormatText(
        "User colour sets: %d sets of %d colours (red, green, blue) from byte %zu, "
        "set k at %zu + %d k. Each starts as:",
        kUserColourSets, kUserColoursPerSet, t.settings.userColours, t.settings.userColours,
        3 * kUserColoursPerSet);
    for (int i = 0; i < kUserColoursPerSet; ++i) {
      const std::size_t c = t.settings.userColours + 3u * static_cast<std::size_t>(i);
      out += " " + Hex({block[c], block[c + 1], block[c + 2]});
    }
    out += ".\n\n";
  }

  std::string status;
  for (const StatusField& f : t.status) {
    // Each status field is matched to a settings row by offset. A field without an offset, or with
    // no row at that offset, is left out of the sentence.
    const std::size_t offset = OffsetOf(t.settings, f.value);
    const auto it = std::find_if(settings.begin(), settings.end(),
                                 [offset](const LayoutEntry& e) { return e.offset == offset; });
    if (offset == kNoField || it == settings.end()) continue;
    status += FormatText("%s%zu %s", status.empty() ? "byte " : ", ", f.eventByte,
                         std::string(it->name).c_str());
  }
  out += "Status event (code 1): " + status + ".\n\n";

  out += FormatText("Host area, %zu bytes:\n\n", t.host.size);
  out += Table(HostMap(t), [&](const LayoutEntry& e) { return HostDefault(e, host); }) + "\n";

  if (!t.effects.empty()) {
    out += "Effects (light sync 0..3 use codes";
    for (std::uint8_t code : t.lightSyncEffects) {
      // An unused light-sync slot prints as a dash.
      out += code == kNoEffect ? std::string(" —") : " " + std::to_string(code);
    }
    out += "):\n\n| Code | Name (text id) | Colours | Speed | Direction |\n|---|---|---|---|---|\n";
    for (const LightingEffect& e : t.effects) {
      out += FormatText("| %d | %s (%d) | %s | %s | %s |\n", e.code, English(e.textId).c_str(),
                        e.textId, ColourSource(e).c_str(), e.hasSpeed ? "yes" : "no",
                        e.hasDirection ? "yes" : "no");
    }
    out += "\n";
  }

  // TemplateOf is dereferenced without a check, so every default function must have a template.
  const auto name = [](AssignItem item) { return "\"" + English(TemplateOf(item)->TextId) + "\""; };
  const auto& f = t.defaults.functions;
  bool same = true;
  // Slots 2b and 2b+1 are button b and its FN layer. If all eight pairs match, only every other
  // slot is listed, as one name per button.
  for (std::size_t b = 0; b < 8; ++b) same = same && f[2 * b] == f[2 * b + 1];
  std::string functions;
  for (std::size_t i = 0; i < f.size(); i += same ? 2 : 1) {
    functions += (functions.empty() ? "" : ", ") + name(f[i]);
  }
  out += same ? "Default functions of buttons 1..8 (both layers): "
              : "Default functions in slot order: ";
  out += functions + ".\n\n";
  return out;
}

std::string MouseReference() {
  std::string out;
  for (const ModelInfo& m : AllModels()) {
    // Models without mouse tables contribute nothing, and sections follow AllModels order.
    if (const MouseTables* t = m.mouseTables()) out += MouseSection(m, *t);
  }
  return out;
}

TEST(MouseTables, ReferenceDocumentShowsTheseTables) {
  // The generated text, led by a newline, must match the "mouse tables" section of docs/models.md.
  test::ExpectDocumentSection("docs/models.md", "mouse tables", "\n" + MouseReference());
}

}  // namespace
}  // namespace velkor
