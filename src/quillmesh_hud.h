// The HUD: a dialog of three buttons in the back buffer's top-right corner, drawn and answering
// clicks only while the debug display is shown (a hidden button never acts). Its placement is
// set at every device reset.
#pragma once

#include "platform/graphics.h"

constexpr int HUD_BUTTON_COUNT = 3;
constexpr int HUD_BUTTON_WIDTH = 125;
constexpr int HUD_BUTTON_HEIGHT = 22;
constexpr int HUD_BUTTON_X = 35;
constexpr int HUD_WIDTH = 170;
constexpr int HUD_HEIGHT = 170;
constexpr int HUD_TOGGLE_FULLSCREEN = 1;
constexpr int HUD_TOGGLE_REF = 2;
constexpr int HUD_CHANGE_DEVICE = 3;
constexpr std::uint32_t HUD_BUTTON_COLOUR = 0xc0404040;
constexpr std::uint32_t HUD_TEXT_COLOUR = 0xffffffff;
// The dialog's own font: small enough that every label fits its button whole.
constexpr int HUD_FONT_HEIGHT = 12;
constexpr int HUD_TEXT_INSET = 4;  // the label's offset from the button's top-left corner

struct HudButton {
    int id = 0;
    const wchar_t* text = L"";
    int y = 0;  // in the dialog
};

// The three buttons: 1 "Toggle full screen", 2 "Toggle REF (F3)", 3 "Change device (F2)".
const HudButton& GetHudButton(int index);

// Places the dialog at (back-buffer width − 170, 0).
void PlaceHud(int backBufferWidth, int backBufferHeight);
int GetHudX();
int GetHudY();

// The button under the back-buffer point, 0 for none or while the debug display is hidden.
int HudButtonAt(int x, int y);
// A click: the button's event (`HandleGuiEvent`); 0 when no button took it.
int HudClick(int x, int y);
// The dialog event: control 1 switches full screen; 2 and 3 have no device choice on this
// platform and do nothing; other controls are ignored.
void HandleGuiEvent(int controlId);

// The dialog's font, made with the device and released with it.
void HudOnDeviceCreated(GraphicsDevice& device);
void HudOnDeviceDestroyed();
// The width of a label in the dialog's font (0 without a device).
int MeasureHudText(const wchar_t* text);

// Draws the buttons (screen quads of tech03 pass 2 and their labels in the dialog's font); the
// frame render calls it only while the debug display is shown.
void RenderHud(GraphicsDevice& device, GraphicsEffect& effect);
