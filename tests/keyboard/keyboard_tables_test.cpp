// The keyboards' settings descriptions against the model table: every
// settings block, colour block, host area and profile image adds up to the
// sizes the table and the files give, with the checksum last; and the
// reference document shows exactly these tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/assign/assignment_menu.h"
#include "core/device/profile_layout.h"
#include "core/keyboard/keyboard_layout.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "support/document_section.h"
#include "support/source_files.h"

namespace velkor {
namespace {

// Rebuilds the list on each call by filtering AllModels() with isKeyboard, so the boards keep the
// model table's order.
std::vector<const ModelInfo*> Keyboards() {
  std::vector<const ModelInfo*> out;
  for (const ModelInfo& m : AllModels()) {
    if (m.isKeyboard()) out.push_back(&m);
  }
  return out;
}

// The fields cover 0..size without a gap or an overlap.
void ExpectTiles(const std::vector<LayoutField>& fields, std::size_t size) {
  // at is where the next field must start. For example, fields {offset 0, size 2} and {offset 2,
  // size 3} end with at 5, which passes for size 5.
  std::size_t at = 0;
  for (const LayoutField& f : fields) {
    // A gap or an overlap shows as an offset other than at, and the message names the field's
    // content.
    EXPECT_EQ(f.offset, at) << f.content;
    // A zero-size field would fit at any offset, so each field must take at least one byte.
    EXPECT_GT(f.size, 0u) << f.content;
    // The next expected offset is taken from this field's own offset, so one misplaced field is
    // reported once and does not shift every later field.
    at = f.offset + f.size;
  }
  // Catches a missing tail or an overrun past size. An empty field list passes only for size 0.
  EXPECT_EQ(at, size);
}

TEST(KeyboardTables, EveryBlockAndImageAddsUp) {
  // The count is typed in, so adding or dropping a keyboard in the model table fails here first.
  ASSERT_EQ(Keyboards().size(), 10u);
  for (const ModelInfo* m : Keyboards()) {
    SCOPED_TRACE(m->code);
    const KeyboardLayout* k = m->keyboardLayout();
    ASSERT_NE(k, nullptr);
    const std::vector<LayoutField> settings = SettingsBlockFields(*m, *k);
    ExpectTiles(settings, m->settingsBlock.length);
    // The last field must begin two bytes before the block's end, which leaves the two-byte
    // checksum as the block's final bytes.
    EXPECT_EQ(settings.back().offset, m->settingsBlock.length - 2u);
    EXPECT_NE(settings.back().content.find("Checksum"), std::string::npos);

    const ProfileLayout l = LayoutOf(*m);
    // The host area's fields must tile exactly the size the profile layout computes for it.
    ExpectTiles(HostAreaFields(*k), l.hostAreaSize());
    // Image: header, the keys' records, paths and texts, the device blocks,
    // the host area, the link-off byte, 31 zero bytes, the checksum.
    const std::size_t keys = static_cast<std::size_t>(m->buttons);
    EXPECT_EQ(k->defaults.keys.size(), keys);
    // The terms follow the order in the comment above, and their sum must equal the model table's
    // profile size. The function-block term is widened to std::size_t before the multiply.
    EXPECT_EQ(42 + 1042 + keys * (300 + 2 * 1042) +
                  std::size_t{m->functionCount} * m->functionSize + m->settingsBlock.length +
                  m->colourBlock.length + l.hostAreaSize() + 1 + 31 + 2,
              m->profileSize);
    EXPECT_EQ(m->functionCount, keys);

    // The model table's lighting flag and the layout's lighting description must agree in both
    // directions.
    EXPECT_EQ(k->lighting != nullptr, m->lighting);
    if (!k->lighting) {
      // Unlit boards must have an empty colour block, and the lighting checks below are skipped
      // for them.
      EXPECT_EQ(m->colourBlock.length, 0u);
      continue;
    }
    const KeyboardLighting& light = *k->lighting;
    EXPECT_EQ(light.LayerBytes(), m->colourLayer);
    // Four layers plus two checksum bytes. For example, a 378-byte layer gives 4 × 378 + 2 = 1514.
    EXPECT_EQ(4u * light.LayerBytes() + 2u, m->colourBlock.length);
    // Brightness layers appear exactly on the LED keyboard family, and RGB layers on every other
    // lit board.
    EXPECT_EQ(light.layerKind == LayerKind::Brightness, m->family == DeviceFamily::LedKeyboard);
    // The default lit LEDs and the light-sync effects exist on the board.
    for (const std::uint8_t code : light.defaults.litLeds) {
      // Each default lit LED code must decode to a position that has an entry in the layer.
      EXPECT_TRUE(LayerEntry(light, *DecodeLedCode(code))) << int{code};
    }
    for (const std::uint8_t code : light.lightSyncEffects) EXPECT_TRUE(light.Effect(code));
    for (const std::uint8_t code : light.defaults.slotEffects) EXPECT_TRUE(light.Effect(code));
    // This is an ASSERT, so a board without its "Customize" effect ends the whole test, not just
    // that board.
    ASSERT_TRUE(light.Effect(light.customizeEffect));
    // Effect codes are the indexes of their parameter bytes.
    for (std::size_t i = 0; i < light.effects.size(); ++i) EXPECT_EQ(light.effects[i].code, i);
  }
}

// The Q420 sits four bytes later than the Q310 and Q530 in each of the checked fields (13 against
// 9, 56 against 52).
TEST(KeyboardTables, RgbBoardsPlaceTheRepresentativesFieldsInTheirOwnBlocks) {
  // Offsets of a few fields as the reference document gives them.
  const struct {
    const char* code;
    std::size_t rollover, params, firstList, twoColours;
  } cases[] = {
      {"Q420", 13, 14, 56, 266},
      {"Q310", 9, 10, 52, 262},
      {"Q530", 9, 10, 52, 262},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const KeyboardLayout& k = *FindModel(c.code)->keyboardLayout();
    EXPECT_EQ(k.rollover, c.rollover);
    EXPECT_EQ(k.lighting->effectParams, c.params);
    // Effect(0) and Effect(7) give the offsets of their colour lists in the settings block.
    EXPECT_EQ(k.lighting->Effect(0)->listOffset, c.firstList);
    EXPECT_EQ(k.lighting->Effect(7)->listOffset, c.twoColours);
  }
}

// ---- The reference document ----

// A text in the program's English list.
std::string English(int id) { return Utf8FromUtf16(TextList(kEnglish)[id]); }

// A one-byte field shows a single offset, and a longer one shows an inclusive range. For example,
// offset 13 with size 2 gives "13..14".
std::string Row(const LayoutField& f) {
  const std::string offsets =
      f.size == 1 ? std::to_string(f.offset)
                  : std::to_string(f.offset) + ".." + std::to_string(f.offset + f.size - 1);
  // An empty default is shown as an em dash rather than an empty cell.
  return "| " + offsets + " | " + f.content + " | " + (f.defaults.empty() ? "—" : f.defaults) +
         " |\n";
}

// Header and separator rows make a three-column Markdown table, one row per field in the given
// order.
std::string FieldTable(const std::vector<LayoutField>& fields) {
  std::string out = "| Bytes | Content | Default |\n|---|---|---|\n";
  for (const LayoutField& f : fields) out += Row(f);
  return out;
}

// The colours cell is chosen in this order: a settings-block source gives its count and list
// offset, then a Customize source, then the layout's customize effect code. Anything else reads
// "none".
std::string EffectTable(const KeyboardLighting& l) {
  std::string out =
      "| Code | Name (text id) | Colours | Colour index | Speed byte |\n|---|---|---|---|---|\n";
  for (const KeyboardEffect& e : l.effects) {
    std::string colours = "none";
    if (e.source == EffectColours::SettingsBlock) {
      colours = FormatText("%d at block %d", e.colours, e.listOffset);
    } else if (e.source == EffectColours::Customize) {
      colours = "\"Customize\" list of the slot (host area)";
    } else if (e.code == l.customizeEffect) {
      colours = "per-key levels (layers)";
    }
    out += FormatText("| %d | %s (%d) | %s | %s | %s |\n", e.code, English(e.textId).c_str(),
                      e.textId, colours.c_str(), e.colourIndex ? "yes" : "no",
                      e.speed ? std::to_string(l.SpeedOf(e.code)).c_str() : "—");
  }
  return out;
}

// A zero bit reads "always on", and a zero caption id reads "the skin's" instead of a text lookup.
std::string OptionTable(const KeyboardLayout& k) {
  std::string out = "| Element | Bit | Caption |\n|---|---|---|\n";
  for (const GameOptionElement& o : k.options) {
    out += "| \"" + std::string(o.element) + "\" | " +
           (o.bit ? FormatText("0x%02X", unsigned{o.bit}) : std::string("always on")) + " | " +
           (o.captionTextId
                ? FormatText("\"%s\" (text %d)", English(o.captionTextId).c_str(), o.captionTextId)
                : std::string("the skin's")) +
           " |\n";
  }
  return out;
}

// The keyboard part of docs/models.md as the tables give it.
std::string KeyboardReference() {
  // Boards sharing a description share a section, in registry order.
  std::vector<std::pair<const KeyboardLayout*, std::vector<const ModelInfo*>>> groups;
  // Boards are grouped by the identity of their KeyboardLayout pointer. The linear search keeps
  // groups in order of first appearance.
  for (const ModelInfo* m : Keyboards()) {
    const KeyboardLayout* k = m->keyboardLayout();
    auto it =
        std::find_if(groups.begin(), groups.end(), [k](const auto& g) { return g.first == k; });
    if (it == groups.end()) {
      groups.push_back({k, {m}});
    } else {
      it->second.push_back(m);
    }
  }
  std::string out;
  for (const auto& [k, models] : groups) {
    // All profile and block figures of a section are taken from the group's first model only.
    const ModelInfo& m = *models.front();
    const ProfileLayout l = LayoutOf(m);
    std::string codes;
    for (const ModelInfo* each : models)
      codes += (codes.empty() ? "" : ", ") + std::string(each->code);
    out += "### " + codes + "\n\n";
    out += FormatText(
        "Profile image, %u bytes: name 0, linked program %zu, %d assignment records %zu, launch "
        "paths %zu, texts %zu, function blocks %zu (device address %d, %d x %d), settings block "
        "%zu, ",
        m.profileSize, l.linkedProgram, m.buttons, l.assignments, l.launchPaths, l.texts,
        l.functionBlocks, m.functionAddress, m.functionCount, m.functionSize, l.settingsBlock);
    // The colour block's offset is listed only for models whose colour block has a non-zero
    // length.
    if (m.colourBlock.length) out += FormatText("colour block %zu, ", l.colourBlock);
    out += FormatText("host area %zu, link-off byte %zu, checksum %zu (seed 0x%04X).\n\n",
                      l.hostArea, l.linkOff, l.checksum, unsigned{m.profileSeed});
    out += FormatText("Settings block at device address %d, %d bytes:\n\n", m.settingsBlock.address,
                      m.settingsBlock.length);
    out += FieldTable(SettingsBlockFields(m, *k)) + "\n";
    out += FormatText("Host area, %zu bytes:\n\n", l.hostAreaSize());
    out += FieldTable(HostAreaFields(*k)) + "\n";
    out += "Game-mode options:\n\n" + OptionTable(*k) + "\n";
    std::string keys;
    // Lists the English caption of each default key's menu item, quoted and comma-separated, in
    // key order.
    for (const AssignItem item : k->defaults.keys) {
      keys += (keys.empty() ? "" : ", ") + ("\"" + English(MenuItem(item).caption) + "\"");
    }
    out += "Default functions of keys 1.." + std::to_string(k->defaults.keys.size()) + ": " + keys +
           ".\n\n";
    // Unlit boards end their section after the default key functions.
    if (!k->lighting) continue;
    const KeyboardLighting& light = *k->lighting;
    out += FormatText(
        "Colour block at device address %d, %d bytes: four layers of %zu bytes (%d rows x %d "
        "columns, %s), then the checksum. Default: LEDs",
        m.colourBlock.address, m.colourBlock.length, light.LayerBytes(), light.layerRows,
        light.layerColumns,
        light.layerKind == LayerKind::Rgb ? "red, green and blue planes"
                                          : "one brightness byte per LED");
    for (const std::uint8_t code : light.defaults.litLeds) {
      out += FormatText(" 0x%02X", unsigned{code});
    }
    const Rgb c = light.defaults.litColour;
    // The default colour is printed as six hex digits, red then green then blue.
    out += FormatText(" at %02X%02X%02X in every layer, all others 0.\n\n", c.r, c.g, c.b);
    out += "Effects (\"Customize\" is code " + std::to_string(light.customizeEffect) +
           "; light sync 0..3 use codes";
    for (const std::uint8_t code : light.lightSyncEffects) out += " " + std::to_string(code);
    out += "):\n\n" + EffectTable(light) + "\n";
  }
  return out;
}

TEST(KeyboardTables, ReferenceDocumentShowsTheseTables) {
  // The generated text, prefixed with a newline, is handed over as the expected contents of the
  // "keyboard tables" section of docs/models.md.
  test::ExpectDocumentSection("docs/models.md", "keyboard tables", "\n" + KeyboardReference());
}

}  // namespace
}  // namespace velkor
