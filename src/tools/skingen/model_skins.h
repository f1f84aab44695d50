// The model folders of the default set: each model's pages, keyboard
// picture and calibration window, and the pictures a model folder holds
// by fixed names (the device picture, the calibration button's views).
#pragma once

#include <vector>

#include "core/skins/skin_contract_models.h"
#include "tools/skingen/output.h"
#include "tools/skingen/window_skin.h"

namespace velkor::skingen {

// Pictures of pages that look the same across a family live in one
// folder; each model's file names them relatively.
inline constexpr const char* kKeyboardPictures = "Keyboards";
inline constexpr const char* kMousePictures = "Mice";

// The page area every page is drawn for (the main window's page area).
inline constexpr int kPageWidth = 744;
inline constexpr int kPageHeight = 456;
// The keyboard picture's window, placed at the lighting page's
// "Keyboard Pos" and shown over every page of its model.
inline constexpr QRect kKeyboardPictureRect{16, 240, 712, 200};

// One window per model file, in the contract's order.
std::vector<WindowSkin> ModelWindowSkins();

// The window of one layout (file and pictures named for `file`).
WindowSkin ModelPageSkin(ModelSkinLayout layout, const std::string& file);
WindowSkin KeyboardPictureSkin(const std::string& file);

// The keyboard picture's key caps and their legends, for the test that
// tinting leaves legends white.
QImage KeyboardPictureColourMask();

// "Device_Image.bmp" of every model and the calibration button's views
// of the models with a calibration window, below `folder`.
bool WriteModelPictures(Output& out, const std::string& folder);

// The device picture of one model: its outline, drawn flat from above.
QImage DeviceImage(std::string_view modelCode);

}  // namespace velkor::skingen
