/*
 * Lays typed accessors over the profile manager's flat little-endian byte block, copies that block
 * out of and back into a model's profile links, and keeps the dialog's working copy with what its
 * two edits show. ProfileManagerBlockOf fills the block, ProfileManagerState edits it through
 * ShowProfile and Key, and ApplyProfileManagerBlock writes it back.
 */
#include "core/ui_rules/profile_manager_rules.h"

#include "core/assign/host_slot_text.h"
#include "core/device/device.h"
#include "core/device/profile_layout.h"

namespace velkor {

namespace {

// The selected profile takes bytes 0..3, names start at 4 and paths at 4 + 5 * 42 = 214, so
// profile 2's path begins at 214 + 2 * 1042 = 2298.
constexpr std::size_t kNamesOffset = 4;
constexpr std::size_t kPathsOffset = kNamesOffset + 5 * kProfileManagerNameSize;

bool InRange(int profile) { return profile >= 0 && profile < static_cast<int>(kProfileCount); }

}  // namespace

int ProfileManagerBlock::Selected() const {
  // Read as unsigned and then reinterpreted through int32, so a stored 0xFFFFFFFF comes back as
  // -1.
  return static_cast<int>(static_cast<std::int32_t>(*readU32le(bytes_, 0)));
}

void ProfileManagerBlock::SetSelected(int profile) {
  writeU32le(bytes_, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(profile)));
}

// These accessors compute an offset for any index; Name, SetName, Path and SetPath check InRange
// before calling them.
MutableByteView ProfileManagerBlock::NameBuffer(int profile) {
  return MutableByteView(bytes_).subspan(
      kNamesOffset + static_cast<std::size_t>(profile) * kProfileManagerNameSize,
      kProfileManagerNameSize);
}
ByteView ProfileManagerBlock::NameBuffer(int profile) const {
  return ByteView(bytes_).subspan(
      kNamesOffset + static_cast<std::size_t>(profile) * kProfileManagerNameSize,
      kProfileManagerNameSize);
}
MutableByteView ProfileManagerBlock::PathBuffer(int profile) {
  return MutableByteView(bytes_).subspan(
      kPathsOffset + static_cast<std::size_t>(profile) * kProfileManagerPathSize,
      kProfileManagerPathSize);
}
ByteView ProfileManagerBlock::PathBuffer(int profile) const {
  return ByteView(bytes_).subspan(
      kPathsOffset + static_cast<std::size_t>(profile) * kProfileManagerPathSize,
      kProfileManagerPathSize);
}

WideText ProfileManagerBlock::Name(int profile) const {
  return InRange(profile) ? SlotText(NameBuffer(profile)) : WideText();
}

void ProfileManagerBlock::SetName(int profile, std::u16string_view name) {
  if (InRange(profile)) StoreSlotText(NameBuffer(profile), CutToField(EditField::Name, name));
}

WideText ProfileManagerBlock::Path(int profile) const {
  return InRange(profile) ? SlotText(PathBuffer(profile)) : WideText();
}

void ProfileManagerBlock::SetPath(int profile, std::u16string_view path) {
  if (InRange(profile)) StoreSlotText(PathBuffer(profile), CutToField(EditField::Path, path));
}

ProfileManagerBlock ProfileManagerBlockOf(TClassDevice& model) {
  ProfileManagerBlock block;
  block.SetSelected(model.CurrentProfile);
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    const ProfileLink link = model.LinkedProgram(i);
    // The name comes from at most the first kProfileNameSize bytes of the profile image, and
    // SetName cuts it to 20 characters.
    block.SetName(i, SlotText(link.image.first(std::min(link.image.size(), kProfileNameSize))));
    block.SetPath(i, SlotText(link.program));
  }
  return block;
}

int ApplyProfileManagerBlock(TClassDevice& model, const ProfileManagerBlock& block) {
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    const ProfileLink link = model.LinkedProgram(i);
    // Only links whose image can hold a name, or whose program buffer is non-empty, are written;
    // the rest keep their bytes.
    if (link.image.size() >= kProfileNameSize) {
      StoreSlotText(link.image.first(kProfileNameSize), block.Name(i));
    }
    if (!link.program.empty()) StoreSlotText(link.program, block.Path(i));
  }
  const int selected = block.Selected();
  // An out-of-range selection leaves the model's profile as it was, but the names and paths above
  // are already written.
  if (!InRange(selected)) return -1;
  model.SelectProfile(selected);
  return selected;
}

ProfileManagerState::ProfileManagerState(const ProfileManagerBlock& block) : working_(block) {
  ShowProfile(-1);
}

void ProfileManagerState::ShowProfile(int profile, int parts) {
  // A negative profile keeps the selection, while one above 4 leaves both edits unchanged.
  if (profile > 4) return;
  if (profile >= 0) working_.SetSelected(profile);
  const int selected = working_.Selected();
  if (parts & kNamePart) name_edit_ = working_.Name(selected);
  if (parts & kPathPart) path_edit_ = working_.Path(selected);
}

void ProfileManagerState::Key(EditField field, EditKey key, std::u16string_view editText) {
  const int selected = working_.Selected();
  if (key == EditKey::Enter) {
    if (field == EditField::Name) {
      working_.SetName(selected, editText);
    } else {
      working_.SetPath(selected, editText);
    }
  }
  // Refreshes only the edit that took the key, so the other edit keeps any text typed but not yet
  // stored.
  ShowProfile(-1, field == EditField::Name ? kNamePart : kPathPart);
}

void ProfileManagerState::Replace(const ProfileManagerBlock& block) {
  const int selected = working_.Selected();
  working_ = block;
  // The imported block carries the model's own selection, and restoring the working one keeps the
  // dialog on the profile being viewed.
  working_.SetSelected(selected);
  ShowProfile(-1);
}

}  // namespace velkor
