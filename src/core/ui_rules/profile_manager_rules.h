// The profile manager over the current model's five profiles: the working
// block it edits (the selected profile, five names and five linked program
// paths), how the block is taken from a model and given back, and the
// manager's working copy with what its name and path edits show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/ui_rules/edit_dialog_rules.h"
#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

class TClassDevice;

// Selected profile (i32), five names of 42 bytes (20 UTF-16 characters and
// NUL), five paths of 1042 bytes (520 characters and NUL), little-endian.
inline constexpr std::size_t kProfileManagerNameSize = 42;
inline constexpr std::size_t kProfileManagerPathSize = 1042;
inline constexpr std::size_t kProfileManagerBlockSize =
    4 + 5 * kProfileManagerNameSize + 5 * kProfileManagerPathSize;  // 5424

class ProfileManagerBlock {
 public:
  int Selected() const;
  void SetSelected(int profile);
  // Empty for a profile outside 0..4; setting one there does nothing.
  WideText Name(int profile) const;
  void SetName(int profile, std::u16string_view name);  // cut to 20 characters
  WideText Path(int profile) const;
  void SetPath(int profile, std::u16string_view path);  // cut to 520 characters
  ByteView Bytes() const { return bytes_; }
  bool operator==(const ProfileManagerBlock&) const = default;

 private:
  MutableByteView NameBuffer(int profile);
  MutableByteView PathBuffer(int profile);
  ByteView NameBuffer(int profile) const;
  ByteView PathBuffer(int profile) const;

  std::array<std::uint8_t, kProfileManagerBlockSize> bytes_{};
};

// The model's five names and paths, its current profile selected.
ProfileManagerBlock ProfileManagerBlockOf(TClassDevice& model);
// The names and paths into the model's profiles, then the block's profile
// selected on the model; returns it (-1 when it is outside 0..4: then only
// the names and paths are taken).
int ApplyProfileManagerBlock(TClassDevice& model, const ProfileManagerBlock& block);

// The manager's working copy and its two edits. The UI sets the edits to
// NameEdit() and PathEdit() after every call and the list element of the
// selected profile to NameEdit().
class ProfileManagerState {
 public:
  enum Parts : std::uint8_t { kNamePart = 1, kPathPart = 2, kBothParts = 3 };

  explicit ProfileManagerState(const ProfileManagerBlock& block);

  const ProfileManagerBlock& Working() const { return working_; }
  int Selected() const { return working_.Selected(); }
  const WideText& NameEdit() const { return name_edit_; }
  const WideText& PathEdit() const { return path_edit_; }

  // Shows the stored name and/or path of `profile` in the edits (a
  // negative profile: the selected one; another one becomes the selected
  // one). A profile above 4 is ignored.
  void ShowProfile(int profile, int parts = kBothParts);
  // The edit of `field` holds `editText` and takes `key`: Enter stores it
  // (cut) in the selected profile and shows it again, Escape shows the
  // stored text again.
  void Key(EditField field, EditKey key, std::u16string_view editText);
  // After an import: the block taken from the model again, keeping the
  // selected profile, replaces the working copy and is shown.
  void Replace(const ProfileManagerBlock& block);

 private:
  ProfileManagerBlock working_;
  WideText name_edit_;
  WideText path_edit_;
};

}  // namespace velkor
