// The keyboard table: turns the key numbers the keyboard reports (USB HID usage codes, the
// numbers SDL calls scancodes) into the PC scan codes the game reads keys by (Escape 1, W 17,
// A 30, S 31, D 32, ...). Keys of the extended block (arrows, right Ctrl and Alt, keypad Enter
// and slash, Insert/Delete/Home/End/Page Up/Page Down) get 128 + their scan code.
//
// Called by the SDL device when it takes a keyboard snapshot.
#pragma once

namespace tromml::platform {

// The PC scan code (1..255) of the key with the given USB usage code, or 0 when the key has none.
int pcScanCodeFromUsage(int usage);

}  // namespace tromml::platform
