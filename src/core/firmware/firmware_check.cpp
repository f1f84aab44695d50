#include "core/firmware/firmware_check.h"

namespace velkor {

namespace {

FirmwareCheck Refuse(FirmwareCheck check, FirmwareRefusal refusal) {
  check.refusal = refusal;
  check.textId = kTextFirmwareFileError;
  return check;
}

}  // namespace

const char* FirmwareRefusalName(FirmwareRefusal refusal) {
  switch (refusal) {
    case FirmwareRefusal::None:
      return "accepted";
    case FirmwareRefusal::Image:
      return "image did not load";
    case FirmwareRefusal::FileName:
      return "file name does not follow the model's pattern";
    case FirmwareRefusal::NoChecksum:
      return "file name carries no checksum";
    case FirmwareRefusal::ChecksumMismatch:
      return "checksum in the file name differs from the image";
    case FirmwareRefusal::Header:
      return "image header does not match the model";
  }
  return "unknown";
}

FirmwareCheck CheckLoadedFirmware(const ImageBuffer& image,
                                  const std::optional<FirmwareFileName>& name,
                                  const FirmwareTarget& target) {
  FirmwareCheck check;
  check.imageSum = ImageSum(image);
  if (!name) return Refuse(check, FirmwareRefusal::FileName);
  check.version = name->version;
  if (!name->checksum) return Refuse(check, FirmwareRefusal::NoChecksum);
  check.nameChecksum = *name->checksum;
  if (check.nameChecksum != check.imageSum) return Refuse(check, FirmwareRefusal::ChecksumMismatch);
  check.header = ValidateFirmwareImage(image, target.kind, target.identity, check.version);
  if (check.header != HeaderCheck::Ok) return Refuse(check, FirmwareRefusal::Header);
  return check;
}

FirmwareCheck PrepareFirmware(const FirmwareSource& source, const FirmwareTarget& target,
                              ImageBuffer& image) {
  FirmwareCheck check;
  check.load = LoadFirmwareImage(source.path, source.lines, source.raw, source.rawSize, image);
  if (!check.load.ok()) return Refuse(check, FirmwareRefusal::Image);

  std::optional<FirmwareFileName> name;
  if (target.parseName) name = target.parseName(FileNamePart(source.path));
  check = CheckLoadedFirmware(image, name, target);
  if (!check.accepted()) image.Clear();
  return check;
}

}  // namespace velkor
