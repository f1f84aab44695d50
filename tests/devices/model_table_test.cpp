/*
 * Checks the built-in model table against fixed expectations: registry order and names, the
 * category, page, lighting and button rules each family implies, memory blocks that fit in 64 KB
 * without overlapping, and firmware values that agree with the loader kind. The same data is
 * rendered as the table of docs/models.md and compared with that document's section. Device-id
 * tests require the shipped devices.ini to equal the embedded text and the built-in ids, then load
 * altered copies from a temporary folder to check accepted spellings and refused mistakes. The
 * last tests cover the environment override for the file's location and the generated udev rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "support/document_section.h"
#include "support/file_util.h"
#include "support/scoped_env.h"
#include "support/source_files.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// The three keyboard families; the table's isKeyboard must agree with this for every model.
bool IsKeyboardFamily(DeviceFamily f) {
  return f == DeviceFamily::RgbKeyboard || f == DeviceFamily::LedKeyboard ||
         f == DeviceFamily::PlainKeyboard;
}

// True if page appears anywhere in the model's page list, including the unused zero slots when
// page is 0.
bool HasPage(const ModelInfo& m, int page) {
  return std::find(m.pages.begin(), m.pages.end(), page) != m.pages.end();
}

// ---- Model table ----------------------------------------------------------

TEST(ModelTable, RegistryOrderAndNames) {
  // Registry order: each code's position here must equal its index field and its place in
  // AllModels.
  const std::vector<std::string> order = {"Q310", "Q420", "Q422", "Q421", "Q530", "Q642", "Q640",
                                          "Q641", "Q750", "Q751", "V100", "V210", "V320", "V321",
                                          "V322", "V323", "V430", "V540", "V650"};
  const auto models = AllModels();
  ASSERT_EQ(models.size(), order.size());
  ASSERT_EQ(models.size(), static_cast<std::size_t>(kModelCount));
  std::set<std::string> codes, fileCodes, prefixes;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const ModelInfo& m = models[i];
    SCOPED_TRACE(std::string(m.code));
    EXPECT_EQ(m.code, order[i]);
    EXPECT_EQ(m.index, static_cast<int>(i));
    EXPECT_EQ(m.className, "TClassDevice" + std::string(m.code));
    // The file code equals the model code for every model except V650, whose files use V655.
    EXPECT_EQ(m.fileCode, m.code == "V650" ? "V655" : m.code);
    EXPECT_FALSE(m.displayName.empty());
    codes.insert(std::string(m.code));
    fileCodes.insert(std::string(m.fileCode));
    prefixes.insert(std::string(m.firmwarePrefix));
    // Only V100 and V210 images carry no identity; only V100 names are undated.
    EXPECT_EQ(m.firmwareIdentity.empty(), m.code == "V100" || m.code == "V210");
    EXPECT_EQ(m.firmwareNameDated, m.code != "V100");
  }
  // Sets drop duplicates, so equal sizes prove that codes, file codes and firmware prefixes are
  // each unique.
  EXPECT_EQ(codes.size(), models.size());
  EXPECT_EQ(fileCodes.size(), models.size());
  EXPECT_EQ(prefixes.size(), models.size());
}

TEST(ModelTable, FamiliesAgreeWithCategoryPagesAndLighting) {
  for (const ModelInfo& m : AllModels()) {
    SCOPED_TRACE(std::string(m.code));
    EXPECT_EQ(m.isKeyboard(), IsKeyboardFamily(m.family));
    EXPECT_EQ(m.category == kCategoryWheel, m.family == DeviceFamily::WheelDevice);
    EXPECT_EQ(m.transport == Transport::B, m.family == DeviceFamily::MouseB);
    EXPECT_EQ(m.lighting, HasPage(m, kPageBacklight));
    EXPECT_TRUE(HasPage(m, kPageAssignment));
    // Pages are listed without gaps.
    const int n = m.pageCount();
    ASSERT_GE(n, 1);
    // The page list has three slots, and exactly the first n are non-zero. For example, n = 2
    // means pages 0 and 1 are set and page 2 is zero.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.pages[static_cast<std::size_t>(i)] != 0, i < n);
    EXPECT_EQ(m.rawInputKeys, m.code == "V323");

    if (m.isKeyboard()) {
      EXPECT_EQ(m.lighting, m.family != DeviceFamily::PlainKeyboard);
      // A keyboard with lighting has a colour block, a keyboard picture and four buttons; one
      // without lighting has neither, and eight buttons.
      EXPECT_EQ(m.colourBlock.length != 0, m.lighting);
      EXPECT_EQ(m.keyboardPicture, m.lighting);
      EXPECT_EQ(m.buttons, m.lighting ? 4 : 8);
      if (m.lighting) {
        // Four layers and a two-byte checksum; RGB layers hold three bytes
        // a key, the LED keyboard's layer one byte for each of 126 keys.
        EXPECT_EQ(m.colourBlock.length, 4 * m.colourLayer + 2);
        if (m.family == DeviceFamily::LedKeyboard) {
          EXPECT_EQ(m.colourLayer, 126);
        } else {
          EXPECT_EQ(m.colourLayer % 3, 0);
        }
      } else {
        EXPECT_EQ(m.colourLayer, 0);
      }
      // Keyboards offer no mouse-button, shift or wheel functions.
      EXPECT_FALSE(m.functionGroups & (kGroupMouseButtons | kGroupShift | kGroupWheel));
    } else {
      EXPECT_EQ(m.colourBlock.length, 0);
      EXPECT_FALSE(m.keyboardPicture);
      EXPECT_EQ(m.buttons, 16);  // eight buttons and their FN layer
      EXPECT_EQ(m.lighting, m.family != DeviceFamily::WheelDevice);
      // Among the other models, only the wheel device lacks lighting, and only it has wheel
      // functions.
      EXPECT_EQ((m.functionGroups & kGroupWheel) != 0, m.family == DeviceFamily::WheelDevice);
    }
  }
}

TEST(ModelTable, MemoryBlocksFitAndDoNotOverlap) {
  for (const ModelInfo& m : AllModels()) {
    SCOPED_TRACE(std::string(m.code));
    // Keyboards store 256-byte function blocks, four with lighting and eight without; every other
    // model stores eight of 512 bytes.
    EXPECT_EQ(m.functionSize, m.isKeyboard() ? 256 : 512);
    EXPECT_EQ(m.functionCount, m.isKeyboard() ? (m.lighting ? 4 : 8) : 8);
    struct Range {
      std::uint32_t begin, end;
    };
    // Each block is a half-open range [begin, end). The sums are done in 32 bits, so an end of
    // exactly 0x10000 stays exact.
    std::vector<Range> ranges = {
        {m.settingsBlock.address, std::uint32_t{m.settingsBlock.address} + m.settingsBlock.length},
        {m.functionAddress, m.functionAddress + std::uint32_t{m.functionCount} * m.functionSize}};
    // A zero-length colour block is left out, since an empty range would fail the begin < end
    // check.
    if (m.colourBlock.length) {
      ranges.push_back(
          {m.colourBlock.address, std::uint32_t{m.colourBlock.address} + m.colourBlock.length});
    }
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_LT(ranges[i].begin, ranges[i].end);
      EXPECT_LE(ranges[i].end, 0x10000u);
      total += ranges[i].end - ranges[i].begin;
      for (std::size_t j = i + 1; j < ranges.size(); ++j) {
        // Two half-open ranges are disjoint when one ends at or before the other begins, so blocks
        // that merely touch pass.
        EXPECT_TRUE(ranges[i].end <= ranges[j].begin || ranges[j].end <= ranges[i].begin)
            << "blocks " << i << " and " << j << " overlap";
      }
    }
    // With no overlaps, the sum of the lengths is the memory the model uses, and memorySize must
    // equal it.
    EXPECT_EQ(m.memorySize(), total);
    // Pages that are erased before writing start on a page boundary.
    if (m.eraseBeforeWrite) {
      // For example, a function address of 0x1000 passes, while 0x1100 would leave a remainder of
      // 256.
      EXPECT_EQ(m.functionAddress % 512, 0);
    }
  }
}

TEST(ModelTable, OnlyTransportAMiceOutsideV320ToV322EraseBeforeWriting) {
  std::vector<std::string> erasing;
  for (const ModelInfo& m : AllModels()) {
    // Collects every erasing model in registry order, and requires each to be a transport A model
    // that is not a keyboard. The list must match exactly.
    if (m.eraseBeforeWrite) {
      EXPECT_FALSE(m.isKeyboard()) << m.code;
      EXPECT_EQ(m.transport, Transport::A) << m.code;
      erasing.emplace_back(m.code);
    }
  }
  EXPECT_EQ(erasing, (std::vector<std::string>{"V100", "V210", "V430", "V540", "V650"}));
}

TEST(ModelTable, FirmwareValuesAreConsistent) {
  for (const ModelInfo& m : AllModels()) {
    SCOPED_TRACE(std::string(m.code));
    ASSERT_TRUE(IsKnownLoaderKind(m.loaderKind()));
    const bool featureLoader = UsesFeatureLoader(m.loaderKind());
    // Only loader kinds that use feature reports have update report ids; for the other kinds both
    // ids are 0.
    EXPECT_EQ(m.updateShortReportId, featureLoader ? kLoaderShortReport : 0);
    EXPECT_EQ(m.updateBlockReportId, featureLoader ? kLoaderBlockReport : 0);
    // The built-in image version must lie within the supported firmware range, bounds included.
    EXPECT_LE(m.minFirmware, m.imageVersion);
    EXPECT_LE(m.imageVersion, m.maxFirmware);
    // The built-in image ends where the loader's programmable area ends.
    switch (m.loaderKind()) {
      case LoaderKind::Kind1:
        EXPECT_EQ(m.imageSize, 0xF000u);
        break;
      case LoaderKind::Kind2:
        EXPECT_EQ(m.imageSize, 0xF800u);
        break;
      case LoaderKind::Kind3:
        EXPECT_GT(m.imageSize, 0x8000u);
        EXPECT_LE(m.imageSize, 0xF400u);
        break;
      case LoaderKind::Kind4:
        EXPECT_GT(m.imageSize, 0x2400u);
        EXPECT_LE(m.imageSize, 0xF000u);
        break;
    }
  }
}

TEST(ModelTable, FindModelIgnoresCase) {
  for (const ModelInfo& m : AllModels()) {
    std::string lower(m.code);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // FindModel must return the address of the table entry itself, both for the code as written
    // and for its lower-case form.
    EXPECT_EQ(FindModel(m.code), &m);
    EXPECT_EQ(FindModel(lower), &m);
  }
  // The empty string, a prefix and a code with one extra character all give nullptr, so matching
  // is by whole code.
  EXPECT_EQ(FindModel(""), nullptr);
  EXPECT_EQ(FindModel("Q42"), nullptr);
  EXPECT_EQ(FindModel("Q4200"), nullptr);
}

// ---- Reference document -----------------------------------------------------

std::string FamilyName(DeviceFamily f) {
  // Both mouse families print as mouse. "?" is returned only for a value outside the listed
  // enumerators.
  switch (f) {
    case DeviceFamily::RgbKeyboard:
      return "RGB keyboard";
    case DeviceFamily::LedKeyboard:
      return "LED keyboard";
    case DeviceFamily::PlainKeyboard:
      return "keyboard, no lighting";
    case DeviceFamily::MouseA:
    case DeviceFamily::MouseB:
      return "mouse";
    case DeviceFamily::WheelDevice:
      return "wheel device";
  }
  return "?";
}

// Device addresses below 4 KB in decimal, others in hex, as the document
// writes them.
std::string Address(unsigned v) { return v < 0x1000 ? std::to_string(v) : FormatText("0x%04X", v); }

// The model table of docs/models.md as the rows give it.
std::string ModelTableReference() {
  // The header has 25 columns, and the separator row repeats "---|" once per column. Each model
  // then adds one row, in registry order.
  std::string out =
      "| # | Code | File | Family | Cat | Pages | Win | Btn | Groups | Rep | Stamp | Usage | Tr | "
      "Settings | Colour (layer) | Functions | Erase | Profile | Seeds | Prefix | Kind | "
      "Firmware | Image | Upd ids | F/W prefix |\n";
  out += "|";
  for (int i = 0; i < 25; ++i) out += "---|";
  out += "\n";
  for (const ModelInfo& m : AllModels()) {
    std::string pages;
    for (int i = 0; i < m.pageCount(); ++i) {
      // Pages are joined with ", ", so pages 1 and 3 give "1, 3".
      pages += (i ? ", " : "") + std::to_string(m.pages[static_cast<std::size_t>(i)]);
    }
    std::string groups;
    // Groups print as letters in the fixed order B D R S W, one for each bit set. For example, the
    // DPI and report-rate bits give "DR".
    const std::pair<std::uint8_t, char> letters[] = {{kGroupMouseButtons, 'B'},
                                                     {kGroupDpi, 'D'},
                                                     {kGroupReportRate, 'R'},
                                                     {kGroupShift, 'S'},
                                                     {kGroupWheel, 'W'}};
    for (const auto& [bit, letter] : letters) {
      if (m.functionGroups & bit) groups += letter;
    }
    // Categories below 0x100 print in decimal and the others in hex, so 300 gives 0x12C.
    const std::string category =
        m.category < 0x100 ? std::to_string(m.category) : FormatText("0x%X", m.category);
    // K for a keyboard picture, else C for a calibration window, else a dash; the picture wins
    // when both are set.
    const std::string window = m.keyboardPicture ? "K" : m.calibrationWindow ? "C" : "—";
    // For example, a colour block at 0x1000 of 506 bytes with 126-byte layers prints "0x1000 + 506
    // (126)". Models without a colour block print a dash.
    const std::string colour =
        m.colourBlock.length ? FormatText("%s + %u (%u)", Address(m.colourBlock.address).c_str(),
                                          unsigned{m.colourBlock.length}, unsigned{m.colourLayer})
                             : "—";
    // A zero short update id prints a dash; otherwise the column shows the short and block ids as
    // "short / block".
    const std::string updateIds = m.updateShortReportId
                                      ? FormatText("%u / %u", unsigned{m.updateShortReportId},
                                                   unsigned{m.updateBlockReportId})
                                      : "—";
    // Transport prints as A or B, the settings block as "address + length", and the functions as
    // "address, count x size".
    out += FormatText(
        "| %d | %s | %s | %s | %s | %s | %s | %d | %s | %u | %u | 0x%04X | %s | %s + %u | %s | "
        "%s, %u x %u | %s | %u | 0x%04X / 0x%04X | `%s` | %d | 0x%04X..0x%04X | 0x%04X, v0x%04X | "
        "%s | `%s` |\n",
        m.index, std::string(m.code).c_str(), std::string(m.fileCode).c_str(),
        FamilyName(m.family).c_str(), category.c_str(), pages.c_str(), window.c_str(), m.buttons,
        groups.c_str(), unsigned{m.reportId}, unsigned{m.hostStampId}, unsigned{m.usagePage},
        m.transport == Transport::A ? "A" : "B", Address(m.settingsBlock.address).c_str(),
        unsigned{m.settingsBlock.length}, colour.c_str(), Address(m.functionAddress).c_str(),
        unsigned{m.functionCount}, unsigned{m.functionSize}, m.eraseBeforeWrite ? "yes" : "no",
        m.profileSize, unsigned{m.profileSeed}, unsigned{m.blockSeed},
        std::string(m.settingsPrefix).c_str(), m.updateKind, unsigned{m.minFirmware},
        unsigned{m.maxFirmware}, m.imageSize, unsigned{m.imageVersion}, updateIds.c_str(),
        std::string(m.firmwarePrefix).c_str());
  }
  return out;
}

TEST(ModelTable, ReferenceDocumentShowsTheTable) {
  // The generated table, wrapped in newlines, must equal the document section named model table.
  test::ExpectDocumentSection("docs/models.md", "model table", "\n" + ModelTableReference() + "\n");
}

// ---- Device ids -----------------------------------------------------------

// Tests of the shipped file run where it can be found, and skip elsewhere.
class ShippedDeviceIds : public ::testing::Test {
 protected:
  void SetUp() override {
    // These tests run only where the source tree file can be located. Otherwise each test of this
    // fixture is skipped with a hint about VELKOR_TEST_DATA.
    const std::optional<std::string> found = test::SourceTreeFile("data/devices.ini");
    if (!found) GTEST_SKIP() << "data/devices.ini not found; set VELKOR_TEST_DATA";
    shipped_ = *found;
  }
  const std::string& ShippedFile() const { return shipped_; }

 private:
  std::string shipped_;
};

// All pairs a model table uses: primary and alternate of every model.
std::vector<UsbIdPair> ModelPairs(const DeviceIds& ids) {
  // The primary pair of each model, followed directly by its alternate when it has one.
  std::vector<UsbIdPair> pairs;
  for (const ModelUsbIds& m : ids.models) {
    pairs.push_back(m.id);
    if (m.alternate) pairs.push_back(*m.alternate);
  }
  return pairs;
}

TEST_F(ShippedDeviceIds, ShippedFileLoadsAndEqualsBuiltin) {
  // The build embeds the file itself; a stale or altered copy shows here.
  EXPECT_EQ(BuiltinDeviceIdsText(), test::ReadText(ShippedFile()));
  std::string error;
  // A falsy result means the load failed, with the reason written to error.
  const auto ids = LoadDeviceIds(ShippedFile(), &error);
  ASSERT_TRUE(ids) << error;
  // Parsing the shipped file must reproduce the built-in ids exactly.
  EXPECT_TRUE(*ids == BuiltinDeviceIds());
}

TEST(DeviceIds, BuiltinIdsAreDistinctWithAlternatesWhereTheModelsHaveThem) {
  const DeviceIds& ids = BuiltinDeviceIds();
  std::vector<UsbIdPair> pairs = ModelPairs(ids);
  // Every pair is compared with every later one, so no two primary or alternate pairs may
  // coincide.
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    for (std::size_t j = i + 1; j < pairs.size(); ++j) EXPECT_FALSE(pairs[i] == pairs[j]);
  }
  for (const ModelInfo& m : AllModels()) {
    EXPECT_EQ(ids.Of(m).alternate.has_value(),
              m.code == "Q310" || m.code == "Q530" || m.code == "Q751")
        << m.code;
    // All models share one vendor id.
    EXPECT_EQ(ids.Of(m).id.vendorId, ids.models[0].id.vendorId);
  }
  // Only kinds 3 and 4 have a feature loader entry; kind 1 gives nullptr.
  EXPECT_EQ(ids.FeatureLoader(LoaderKind::Kind3), &ids.loader3);
  EXPECT_EQ(ids.FeatureLoader(LoaderKind::Kind4), &ids.loader4);
  EXPECT_EQ(ids.FeatureLoader(LoaderKind::Kind1), nullptr);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Replaces only the first occurrence. Text that is not found fails the test but is returned
  // unchanged, so the remaining cases still run.
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "fixture text not found: " << from;
    return text;
  }
  return text.replace(at, from.size(), to);
}

TEST_F(ShippedDeviceIds, AcceptsOtherSpellingsOfTheSameValues) {
  test::TempDir dir;
  std::string text = test::ReadText(ShippedFile());
  // Uses a lower-case section and key, spaces around "=" and a decimal value. Since 5152 is
  // 0x1420, the value stays the same.
  text = Replace(text, "[Q420]\nProductId=0x1420", "[q420]\nproductid = 5152");  // decimal
  text = Replace(text, "VendorId=0x3A1E", "VendorId=0x3a1e");
  // Hex bytes may be written without separating spaces.
  text = Replace(text, "Unlock1=27 C6 71 78 84 75 88", "Unlock1=27c67178847588");
  // A VendorId inside a model section overrides the vendor for that model only, as the expected
  // ids below reflect.
  text = Replace(text, "[Q640]\nProductId=0x1640", "[Q640]\nProductId=0x1640\nVendorId=0x1234");
  // Dropping both alternate keys removes Q530's alternate pair rather than making the file
  // invalid.
  text = Replace(text, "AltVendorId=0x3A1F\nAltProductId=0x9530\n", "");
  const std::string path = dir.file("devices.ini");
  test::WriteText(path, text);
  std::string error;
  const auto ids = LoadDeviceIds(path, &error);
  ASSERT_TRUE(ids) << error;
  DeviceIds expected = BuiltinDeviceIds();
  expected.models[static_cast<std::size_t>(FindModel("Q640")->index)].id.vendorId = 0x1234;
  expected.models[static_cast<std::size_t>(FindModel("Q530")->index)].alternate.reset();
  EXPECT_TRUE(*ids == expected);
}

TEST_F(ShippedDeviceIds, BrokenFilesAreRefusedNamingTheKey) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string key;  // the error must name it
  };
  // Each case edits the shipped text once. Its "from" text must occur there, and the first
  // occurrence is the one changed.
  const std::vector<Case> cases = {
      {"missing model", "[Q421]\nProductId=0x1421\n", "", "[Q421]"},
      {"missing key", "[Q421]\nProductId=0x1421\n", "[Q421]\n", "[Q421] ProductId"},
      {"missing vendor", "VendorId=0x3A1E\n", "", "[Vendor] VendorId"},
      {"bad hex digit", "ProductId=0x1420", "ProductId=0x14G0", "[Q420] ProductId"},
      {"hex prefix only", "ProductId=0x1420", "ProductId=0x", "[Q420] ProductId"},
      {"not a number", "ProductId=0x1420", "ProductId=Q420", "[Q420] ProductId"},
      {"negative", "ProductId=0x1420", "ProductId=-1", "[Q420] ProductId"},
      {"above 16 bits", "ProductId=0x1420", "ProductId=0x10000", "[Q420] ProductId"},
      {"decimal above 16 bits", "ProductId=0x1420", "ProductId=65536", "[Q420] ProductId"},
      {"huge", "ProductId=0x1420", "ProductId=99999999999999999999999", "[Q420] ProductId"},
      {"vendor id 0", "VendorId=0x3A1E", "VendorId=0", "[Vendor] VendorId"},
      {"duplicate product id", "ProductId=0x1421", "ProductId=0x1420", "[Q421] ProductId"},
      {"alternate used by a model", "AltVendorId=0x3A1F\nAltProductId=0x9310",
       "AltVendorId=0x3A1E\nAltProductId=0x2650", "[V650] ProductId"},
      {"half an alternate", "AltProductId=0x9530\n", "", "[Q530] AltProductId"},
      {"misspelt key", "ProductId=0x1422", "ProdutId=0x1422", "[Q422] ProdutId"},
      {"unknown section", "[V650]", "[V655]", "[V655]"},
      {"boot usage too wide", "Usage=0x0001", "Usage=0x10001", "[Loader1] Usage"},
      {"short unlock report", "Unlock5=6A DF 6B FD 6C F3 2C", "Unlock5=6A DF 6B FD 6C F3",
       "[Loader3] Unlock5"},
      {"long unlock report", "Unlock8=42 45 6F 71 6C D6 15", "Unlock8=42 45 6F 71 6C D6 15 00",
       "[Loader1] Unlock8"},
      {"bad unlock digit", "Unlock2=6C 35 4F BE 4D B3 EC", "Unlock2=6C 35 4F BE 4D B3 EX",
       "[Loader4] Unlock2"},
      {"missing unlock report", "Unlock3=01 2B EA B5 EA 98 C2\n", "", "[Loader1] Unlock3"},
      {"string index 0", "StringIndex2=101", "StringIndex2=0", "[Loader2] StringIndex2"},
      {"string index 256", "StringIndex3=102", "StringIndex3=256", "[Loader2] StringIndex3"},
      {"missing write enable", "WriteEnable=0x5AA5\n", "", "[Loader2] WriteEnable"},
      {"loader under a model's ids", "VendorId=0x3A1D\nProductId=0xB004",
       "VendorId=0x3A1E\nProductId=0x2323", "[Loader4] ProductId"},
  };
  const std::string shipped = test::ReadText(ShippedFile());
  ASSERT_FALSE(shipped.empty());
  test::TempDir dir;
  const std::string path = dir.file("devices.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses one path and overwrites the previous case's file.
    test::WriteText(path, Replace(shipped, c.from, c.to));
    std::string error;
    EXPECT_FALSE(LoadDeviceIds(path, &error));
    EXPECT_NE(error.find(c.key), std::string::npos) << error;
    // The message must name both the offending section and key, as well as the file path.
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST_F(ShippedDeviceIds, DuplicateNamesBothOwners) {
  test::TempDir dir;
  const std::string path = dir.file("devices.ini");
  // Giving V321 the product id of V320 must be refused, with both owners named and the pair shown
  // as lower-case vendor:product.
  test::WriteText(path,
                  Replace(test::ReadText(ShippedFile()), "ProductId=0x2321", "ProductId=0x2320"));
  std::string error;
  EXPECT_FALSE(LoadDeviceIds(path, &error));
  EXPECT_NE(error.find("[V321] ProductId"), std::string::npos) << error;
  EXPECT_NE(error.find("[V320] ProductId"), std::string::npos) << error;
  EXPECT_NE(error.find("3a1e:2320"), std::string::npos) << error;
}

TEST(DeviceIds, MissingFileIsRefusedNamingThePath) {
  test::TempDir dir;
  const std::string path = dir.file("none.ini");
  std::string error;
  EXPECT_FALSE(LoadDeviceIds(path, &error));
  // A missing file fails, and its path appears in the message.
  EXPECT_NE(error.find(path), std::string::npos);
}

TEST(DeviceIds, EnvironmentNameWinsEvenWhenTheFileIsMissing) {
  test::ScopedEnv env;
  env.Set("VELKOR_DEVICES_FILE", "/nonexistent/devices.ini");
  // A set VELKOR_DEVICES_FILE is returned as it stands, without checking that the file exists.
  EXPECT_EQ(FindDeviceIdsFile(), "/nonexistent/devices.ini");
  env.Set("VELKOR_DEVICES_FILE", "");  // empty counts as unset: only existing files are found
  const std::string found = FindDeviceIdsFile();
  // With the variable empty, the search returns either nothing or a file that exists.
  EXPECT_TRUE(found.empty() || FileExists(found)) << found;
}

TEST(DeviceIds, UdevRulesCoverEveryIdOnceWithUaccess) {
  DeviceIds ids = BuiltinDeviceIds();
  // Two loaders that share their ids get a single rule.
  ids.loader4.id = ids.loader3.id;
  // The pairs to cover are every model pair, the ISP pair and one loader pair, since loader4 is
  // now identical to loader3.
  std::vector<UsbIdPair> pairs = ModelPairs(ids);
  pairs.push_back(ids.isp.id);
  pairs.push_back(ids.loader3.id);

  const std::string text = UdevRulesText(ids);
  for (const UsbIdPair& p : pairs) {
    // Match text for one pair, with four lower-case hex digits for each id; for example, vendor
    // 0x3A1E prints as 3a1e.
    const std::string match = FormatText("ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\"",
                                         p.vendorId, p.productId);
    const std::size_t first = text.find(match);
    ASSERT_NE(first, std::string::npos) << match;
    // Searching again from just past the first match must find nothing, so each pair has exactly
    // one such rule.
    EXPECT_EQ(text.find(match, first + 1), std::string::npos) << match;
  }
  // No upper-case form of the vendor id may appear anywhere in the text.
  EXPECT_EQ(text.find("3A1E"), std::string::npos);  // lower-case hex only

  // Each pair also opens its USB device node (string descriptors).
  for (const UsbIdPair& p : pairs) {
    const std::string match =
        FormatText("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"%04x\", ATTR{idProduct}==\"%04x\"",
                   p.vendorId, p.productId);
    EXPECT_NE(text.find(match), std::string::npos) << match;
  }

  std::size_t hidraw_rules = 0, usb_rules = 0;
  std::size_t pos = 0;
  // Walks the text line by line; a last line without a newline ends at text.size().
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Blank lines and comment lines are not rules and are skipped.
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("SUBSYSTEM==\"hidraw\", ", 0) == 0) {
      ++hidraw_rules;
    } else {
      // Every rule that is not a hidraw rule must be a usb rule, and every rule must carry the
      // uaccess tag.
      EXPECT_EQ(line.rfind("SUBSYSTEM==\"usb\", ", 0), 0u) << line;
      ++usb_rules;
    }
    EXPECT_NE(line.find("TAG+=\"uaccess\""), std::string::npos) << line;
  }
  // There must be one hidraw rule and one usb rule per pair, so no extra rules exist either.
  EXPECT_EQ(hidraw_rules, pairs.size());
  EXPECT_EQ(usb_rules, pairs.size());
}

}  // namespace
}  // namespace velkor
