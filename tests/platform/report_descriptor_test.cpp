/*
 * Tests the HID report descriptor parser on hand-written descriptors. Valid shapes must yield, in
 * order, each outer collection's usage page and usage, with its input, output and feature reports
 * as id and byte-length pairs; nested collections add no entry, as the mouse case shows. Malformed
 * descriptors must be refused with one specific HidDescriptorError each. The last test runs
 * FindCollection, FindReport and MaxReportLength on a keyboard followed by a vendor descriptor.
 */
#include "platform/hidraw/report_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velkor {
namespace {

// (report id, byte length including the id byte)
using ReportList = std::vector<std::pair<int, int>>;

struct ExpectedCollection {
  std::uint16_t usagePage;
  std::uint16_t usage;
  ReportList input;
  ReportList output;
  ReportList feature;
};

struct ValidCase {
  std::string name;
  Bytes descriptor;
  bool usesReportIds;
  std::vector<ExpectedCollection> collections;
};

// Reduces parsed reports to (id, byteLength) pairs so they compare directly with a ReportList.
ReportList Lengths(const std::vector<HidReportInfo>& reports) {
  ReportList out;
  for (const auto& r : reports) out.emplace_back(r.id, r.byteLength());
  return out;
}

Bytes Repeat(const Bytes& piece, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), piece.begin(), piece.end());
  return out;
}

// The 8 one-bit modifiers, the constant byte and six 8-bit keys make 64 bits, expected as 9 bytes
// with the id byte. The 5 LED bits plus 3 bits of padding give the 2-byte output.
const Bytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // Generic Desktop / Keyboard, Application
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00,  // modifiers
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  //   8 x 1 bit input
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              // reserved byte (constant)
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01,  // LEDs
    0x29, 0x05, 0x91, 0x02,                          //   5 x 1 bit output
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,              //   3 bit output padding
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65,  // key array
    0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00,  //   6 x 8 bit input
    0xC0,
};

// The mouse input has 5 button bits, 3 padding bits, two 16-bit axes and an 8-bit wheel, 48 bits
// in all, so 7 bytes with id 1. The consumer report's 16 bits make 3 bytes with id 3.
const Bytes kMouseAndConsumer = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01,  // Mouse, Application, id 1
    0x09, 0x01, 0xA1, 0x00,                          //   Pointer, Physical (nested)
    0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00,  //   buttons
    0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02,  //     5 x 1 bit
    0x95, 0x01, 0x75, 0x03, 0x81, 0x01,              //     3 bit padding
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01,  //   X, Y
    0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02,  //     2 x 16 bit
    0x81, 0x06,                                      //
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08,  //   wheel
    0x95, 0x01, 0x81, 0x06,                          //     1 x 8 bit
    0xC0, 0xC0,                                      //
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03,  // Consumer Control, id 3
    0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A,  //
    0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00,  //   1 x 16 bit
    0xC0,
};

// The constant 127 bytes count toward feature 17, giving 128 + 127 + 1 = 256. The other reports
// come to 6 + 1 = 7 and 63 + 1 = 64.
const Bytes kVendor = {
    0x06, 0xA5, 0xFF, 0x0A, 0x06, 0xC0, 0xA1, 0x01,  // page 0xFFA5, usage 0xC006
    0x85, 0x06, 0x09, 0x01, 0x15, 0x00, 0x26, 0xFF,  // input id 6
    0x00, 0x75, 0x08, 0x95, 0x06, 0x81, 0x02,        //   6 bytes
    0x85, 0x04, 0x09, 0x02, 0x95, 0x3F, 0x91, 0x02,  // output id 4, 63 bytes
    0x85, 0x10, 0x09, 0x03, 0x95, 0x3F, 0xB1, 0x02,  // feature id 16, 63 bytes
    0x85, 0x11, 0x09, 0x04, 0x95, 0x80, 0xB1, 0x02,  // feature id 17, 128 bytes
    0x95, 0x7F, 0xB1, 0x03,                          //   + 127 bytes constant
    0xC0,
};

// Every byteLength counts a leading id byte even when usesReportIds is false, as the boot
// keyboard's 8-byte input, expected as 9, shows.
std::vector<ValidCase> ValidCases() {
  return {
      {"BootKeyboardWithoutIds", kBootKeyboard, false, {{0x0001, 0x0006, {{0, 9}}, {{0, 2}}, {}}}},
      {"MouseAndConsumerWithIds",
       kMouseAndConsumer,
       true,
       {{0x0001, 0x0002, {{1, 7}}, {}, {}}, {0x000C, 0x0001, {{3, 3}}, {}, {}}}},
      {"VendorInterface",
       kVendor,
       true,
       {{0xFFA5, 0xC006, {{6, 7}}, {{4, 64}}, {{16, 64}, {17, 256}}}}},
      {"BitFieldsRoundUp",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,        //
        0x85, 0x07, 0x75, 0x01, 0x95, 0x03, 0xB1, 0x02,  // 3 bits
        0x75, 0x05, 0x95, 0x01, 0xB1, 0x03,              // + 5 bits = 1 byte
        0x85, 0x08, 0x75, 0x01, 0x95, 0x09, 0xB1, 0x02,  // 9 bits = 2 bytes
        0xC0},
       true,
       {{0xFF00, 0x0001, {}, {}, {{7, 2}, {8, 3}}}}},
      {"PushPopRestoresGlobals",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,        //
        0x85, 0x02, 0x75, 0x08, 0x95, 0x04,              // id 2, 4 x 8 bit
        0xA4,                                            // Push
        0x85, 0x05, 0x75, 0x10, 0x95, 0x01, 0x05, 0x01,  //   id 5, 1 x 16 bit, page 1
        0x09, 0x02, 0xB1, 0x02,                          //
        0xB4,                                            // Pop
        0x09, 0x03, 0xB1, 0x02,                          // id 2 again, 32 bits
        0xC0,                                            //
        0x09, 0x02, 0xA1, 0x01, 0xC0},                   // page is 0xFF00 again
       true,
       {{0xFF00, 0x0001, {}, {}, {{2, 5}, {5, 3}}}, {0xFF00, 0x0002, {}, {}, {}}}},
      {"LongItemsSkipped",
       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  //
        0xFE, 0x03, 0xF0, 0x85, 0x00, 0xC0,        // long item whose data look like items
        0x85, 0x01, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02, 0xFE, 0x00, 0x01,  // long item without data
        0xC0},
       true,
       {{0xFF00, 0x0001, {{1, 64}}, {}, {}}}},
      {"FourByteUsageCarriesPage",
       {0x05, 0x01, 0x0B, 0x06, 0xC0, 0xA5, 0xFF, 0xA1, 0x01,  // page 1, usage 0xFFA5C006
        0x85, 0x06, 0x75, 0x08, 0x95, 0x06, 0x81, 0x02, 0xC0,  //
        0x09, 0x02, 0xA1, 0x01, 0xC0},                         // global page still 1
       true,
       {{0xFFA5, 0xC006, {{6, 7}}, {}, {}}, {0x0001, 0x0002, {}, {}, {}}}},
      {"UsageBeforeUsagePage",
       {0x09, 0x01, 0x06, 0x00, 0xFF, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0xB1, 0x02, 0xC0},
       false,
       {{0xFF00, 0x0001, {}, {}, {{0, 9}}}}},
      {"MainItemsOutsideCollectionsIgnored",
       {0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0},
       false,
       {{0x0001, 0x0006, {}, {}, {}}}},
      {"LongestReportAccepted",  // 65534 payload bytes + id byte = 65535
       {0xA1, 0x01, 0x75, 0x08, 0x96, 0xFE, 0xFF, 0xB1, 0x02, 0xC0},
       false,
       {{0x0000, 0x0000, {}, {}, {{0, 65535}}}}},
      {"Empty", {}, false, {}},
  };
}

class ValidDescriptorTest : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidDescriptorTest, CollectionsIdsAndLengths) {
  const ValidCase& c = GetParam();
  // Starting from a non-None value shows that the parser resets the error to None on success.
  HidDescriptorError error = HidDescriptorError::Truncated;
  const auto info = ParseReportDescriptor(c.descriptor, &error);
  ASSERT_TRUE(info.has_value()) << DescribeHidDescriptorError(error);
  EXPECT_EQ(error, HidDescriptorError::None);
  EXPECT_EQ(info->usesReportIds, c.usesReportIds);
  // Collections must come back in descriptor order, since they are compared pairwise by index.
  ASSERT_EQ(info->collections.size(), c.collections.size());
  for (std::size_t i = 0; i < c.collections.size(); ++i) {
    SCOPED_TRACE("collection " + std::to_string(i));
    const auto& got = info->collections[i];
    const auto& want = c.collections[i];
    EXPECT_EQ(got.usagePage, want.usagePage);
    EXPECT_EQ(got.usage, want.usage);
    EXPECT_EQ(Lengths(got.input), want.input);
    EXPECT_EQ(Lengths(got.output), want.output);
    EXPECT_EQ(Lengths(got.feature), want.feature);
  }
}

// Each case runs as its own test, named after the case.
INSTANTIATE_TEST_SUITE_P(Shapes, ValidDescriptorTest, testing::ValuesIn(ValidCases()),
                         [](const auto& p) { return p.param.name; });

struct MalformedCase {
  std::string name;
  Bytes descriptor;
  HidDescriptorError error;
};

std::vector<MalformedCase> MalformedCases() {
  // The same collection start as in the valid cases; inCollection puts a body after it and closes
  // the collection.
  const Bytes open = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
  auto inCollection = [&](Bytes body) {
    Bytes out = open;
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(0xC0);
    return out;
  };
  // One level of nesting past kHidMaxCollectionDepth, with every level closed, so depth is the
  // only possible reason for refusal.
  Bytes tooDeep = Repeat({0xA1, 0x00}, static_cast<int>(kHidMaxCollectionDepth) + 1);
  const Bytes closers = Repeat({0xC0}, static_cast<int>(kHidMaxCollectionDepth) + 1);
  tooDeep.insert(tooDeep.end(), closers.begin(), closers.end());
  // The limits sit just past the valid cases. A 65535-byte feature report is accepted, so 65535
  // payload bytes plus the id, or two 32768-byte items in one report, give ReportTooLong. Each
  // count case uses its limit plus one.
  return {
      {"ShortItemCut", {0x05, 0x01, 0x05}, HidDescriptorError::Truncated},
      {"FourByteItemCut",
       {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x77, 0x01, 0x02},
       HidDescriptorError::Truncated},
      {"LongItemDataCut", {0xFE, 0x05, 0xF0, 0x01, 0x02}, HidDescriptorError::Truncated},
      {"LongItemHeaderCut", {0xFE, 0x02}, HidDescriptorError::Truncated},
      {"PopWithoutPush", {0xA4, 0xB4, 0xB4}, HidDescriptorError::PopWithoutPush},
      {"PushTooDeep", Repeat({0xA4}, static_cast<int>(kHidMaxPushDepth) + 1),
       HidDescriptorError::PushTooDeep},
      {"ReportIdZero", inCollection({0x85, 0x00}), HidDescriptorError::BadReportId},
      {"ReportIdWithoutData", inCollection({0x84}), HidDescriptorError::BadReportId},
      {"ReportIdAbove255", inCollection({0x86, 0x00, 0x01}), HidDescriptorError::BadReportId},
      {"SizeTimesCountAbsurd",
       inCollection({0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}),
       HidDescriptorError::ReportTooLong},
      {"OneByteOverLongest", inCollection({0x75, 0x08, 0x96, 0xFF, 0xFF, 0xB1, 0x02}),
       HidDescriptorError::ReportTooLong},
      {"ItemsSumOverLongest",  // 2 x 32768 bytes into the same report
       inCollection({0x75, 0x08, 0x96, 0x00, 0x80, 0xB1, 0x02, 0xB1, 0x02}),
       HidDescriptorError::ReportTooLong},
      {"EndWithoutCollection", {0x05, 0x01, 0xC0}, HidDescriptorError::EndWithoutCollection},
      {"UnclosedCollection",
       {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xA1, 0x00, 0xC0},
       HidDescriptorError::UnclosedCollection},
      {"NestingTooDeep", tooDeep, HidDescriptorError::NestingTooDeep},
      {"TooManyCollections", Repeat({0xA1, 0x01, 0xC0}, static_cast<int>(kHidMaxCollections) + 1),
       HidDescriptorError::TooManyItems},
      {"TooManyItems", Bytes(kHidMaxItems + 1, 0x00), HidDescriptorError::TooManyItems},
  };
}

class MalformedDescriptorTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptorTest, RefusedWithReason) {
  const MalformedCase& c = GetParam();
  // Starting from None shows that the parser writes the reason when it fails.
  HidDescriptorError error = HidDescriptorError::None;
  EXPECT_FALSE(ParseReportDescriptor(c.descriptor, &error).has_value());
  EXPECT_EQ(error, c.error) << DescribeHidDescriptorError(error);
}

INSTANTIATE_TEST_SUITE_P(Refused, MalformedDescriptorTest, testing::ValuesIn(MalformedCases()),
                         [](const auto& p) { return p.param.name; });

TEST(ReportDescriptorLookupTest, AnswersWhatTheDeviceLayerAsks) {
  Bytes descriptor = kBootKeyboard;
  descriptor.insert(descriptor.end(), kVendor.begin(), kVendor.end());
  // Keyboard and vendor collections are parsed from one buffer, and the lookups below must pick
  // between them.
  const auto info = ParseReportDescriptor(descriptor);
  ASSERT_TRUE(info.has_value());

  const HidCollectionInfo* vendor = FindCollection(*info, 0xFFA5, 0xC006);
  ASSERT_NE(vendor, nullptr);
  // The maxima come from the lengths above: input 7, output 64, and feature the larger of 64 and
  // 256.
  EXPECT_EQ(MaxReportLength(*vendor, HidReportType::Input), 7);
  EXPECT_EQ(MaxReportLength(*vendor, HidReportType::Output), 64);
  EXPECT_EQ(MaxReportLength(*vendor, HidReportType::Feature), 256);
  const HidReportInfo* f17 = FindReport(*vendor, HidReportType::Feature, 17);
  ASSERT_NE(f17, nullptr);
  EXPECT_EQ(f17->byteLength(), 256);
  // FindReport matches the report type as well as the id, so output id 4 is not found as a
  // feature.
  EXPECT_EQ(FindReport(*vendor, HidReportType::Feature, 4), nullptr);  // id 4 is an output
  EXPECT_NE(FindReport(*vendor, HidReportType::Output, 4), nullptr);

  const HidCollectionInfo* keyboard = FindCollection(*info, 0x0001, 0x0006);
  ASSERT_NE(keyboard, nullptr);
  // A collection with no report of a given type gives 0 as its maximum length.
  EXPECT_EQ(MaxReportLength(*keyboard, HidReportType::Feature), 0);
  // FindCollection needs both page and usage to match; the vendor page with the keyboard's usage
  // finds nothing.
  EXPECT_EQ(FindCollection(*info, 0xFFA5, 0x0006), nullptr);
}

}  // namespace
}  // namespace velkor
