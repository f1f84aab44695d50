/*
 * Sets up hooks that style the box's captions and buttons once the skin is created, then redraw
 * it. It hands those hooks to RunSkin and returns RunSkin's result.
 */
#include "skin/message_box.h"

#include "core/texts/text_tables.h"

namespace velkor {

int TFormHint::ShowMessageBox(const std::string& skinFile, const WideText& message,
                              const WideText& title, const WideText& note) {
  SkinDialogHooks hooks;
  // The hook captures by reference; it runs inside RunSkin, while the arguments are still alive.
  hooks.onCreate = [&](TSkin& skin) {
    // The standard title replaces an empty one, so the title caption is never blank.
    const WideText shownTitle = title.empty() ? TextById(kTextMessageTitle) : title;
    const SkinColour white = 0xFFFFFF, black = 0;
    const SkinColour buttonColours[4] = {0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
    const SkinColour titleColours[4] = {black, black, black, black};
    const SkinColour textColours[4] = {white, white, white, white};
    skin.SetCaptionStyle("Caption Title", shownTitle, 0, 16, kFontBold, titleColours, true, false,
                         true);
    skin.SetCaptionStyle("Caption Message", message, -1, 12, kFontBold, textColours, true, true,
                         true);
    skin.SetCaptionStyle("Caption Message1", note, 0, 8, 0, textColours, true, true, true);
    skin.SetCaptionStyle("Ok", TextById(kTextOk), 0, 10, kFontBold, buttonColours, false, false,
                         false);
    skin.SetCaptionStyle("Cancel", TextById(kTextCancel), 0, 10, kFontBold, buttonColours, false,
                         false, false);
    // A single redraw after all five captions are set shows them together.
    skin.Redraw("", false);
  };
  // A notice skin offers only the buttons it needs; it is shown whatever
  // it offers.
  return RunSkin(skinFile, hooks, {}, false);
}

}  // namespace velkor
