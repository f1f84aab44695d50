// Skin description files from anywhere: every entry the reader keeps must
// be well-formed, and building a window from it on small pictures of odd
// sizes (state pictures smaller than "Normal", thumbs larger than tracks),
// giving its elements every kind, drawing them and moving the mouse over
// them must never read or write outside a picture.
//
// Input: two bytes pick the picture sizes, the rest is the ini text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/util/ini.h"
#include "skin/skin.h"
#include "skin/skin_description.h"

namespace {

velkor::Picture Pattern(int w, int h, std::uint8_t seed) {
  velkor::Picture p = *velkor::NewBitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.setPixel(x, y,
                 static_cast<std::uint32_t>((x * 37 + y * 11 + seed) * 0x010101u) & 0xFFFFFFu);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int w = 1 + data[0] % 96, h = 1 + data[1] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  const velkor::SkinDescription d = velkor::ReadSkinDescription(velkor::IniFile::Parse(text));
  for (const velkor::SkinEntry& e : d.entries) {
    if (e.name.empty() || e.name.size() > velkor::kSkinFieldMax) std::abort();
    if (e.flags.empty() || e.flags.size() > velkor::kSkinFieldMax) std::abort();
    if (e.count < 4 || e.count > 8 || e.numbers[2] <= 0 || e.numbers[3] <= 0) std::abort();
    if (e.name.find(',') != std::string::npos) std::abort();
  }
  if (d.transparentColourText) {
    if (auto c = velkor::ParseTransparentColour(*d.transparentColourText); c && *c > 0xFFFFFFu) {
      std::abort();
    }
  }

  velkor::SkinPictureSet set;
  set.normal = Pattern(w, h, data[0]);
  set.over = Pattern(w, h, 40);
  set.down = Pattern(std::max(1, w / 2), std::max(1, h / 2), 80);  // smaller than the window
  set.disable = Pattern(w + 3, h + 1, 120);                        // larger
  set.colorMask = Pattern(w, h, data[1]);
  for (int i = 0; i < 8; ++i)
    set.thumbs[i] = Pattern(1 + (data[0] + i) % 12, 1 + (data[1] + i) % 12, 7);
  velkor::SkinLoadOptions options;
  options.ownerForm = true;
  auto skin = velkor::TSkin::Build(d, std::move(set), options);
  if (!skin) std::abort();

  // Give the elements every kind, with values from the input.
  const auto& buttons = skin->Buttons();
  for (std::size_t i = 0; i < buttons.size() && i < 64; ++i) {
    const std::string& name = buttons[i]->Name;
    const int v = data[i % size];
    switch (i % 9) {
      case 0:
        skin->SetCheckButton(name, v % 3 - 1, v & 1);
        break;
      case 1:
        skin->SetColorButton(name, v & 1);
        skin->SetButtonColor(name, v * 0x10101u, v, true);
        break;
      case 2:
        skin->SetColorMaskButton(name, v - 10);
        skin->SetButtonColor(name, 0x123456, v - 10, true);
        break;
      case 3:
        skin->SetSpinButton(name, -v, v, v / 2, v & 1, u"x");
        break;
      case 4:
        skin->SetTrackBar(name, v % 5 - 2, v % 7, v % 4, v & 1, v & 2, v & 4, v % 3, v % 5, v % 7,
                          v % 11, v & 8);
        break;
      case 5:
        skin->SetProgressBar(name, -v, v % 9, v - 100, v % 101, true, v & 1);
        break;
      case 6:
        skin->SetRainbow(name, true);
        break;
      case 7:
        skin->LinkButton(name, buttons[(i + v) % buttons.size()]->Name, v & 1, true, v & 2);
        break;
      default:
        skin->SetImageButton(name, buttons[(i + v) % buttons.size()]->Name);
        break;
    }
    if (v & 16) skin->SetVisible(name, false);
    if (v & 32) skin->SetEnabled(name, false);
    if (v & 64) skin->SetDrawWhenHidden(name, true);
  }
  skin->Redraw("", true);

  // Sweep the mouse over the window with the button going down and up.
  for (std::size_t i = 0; i + 1 < size && i < 256; i += 2) {
    const int x = static_cast<int>(data[i] % (w + 8)) - 4;
    const int y = static_cast<int>(data[i + 1] % (h + 8)) - 4;
    skin->MouseDispatch(x, y, (data[i] & 3) != 0, (data[i + 1] & 7) != 0);
  }
  skin->ResetMouse();
  return 0;
}
