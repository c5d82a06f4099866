/*
 * Draws the editor's screen and makes and removes its widgets. drawEditor compares what the level
 * picture should show with what it was drawn from, and calls drawScreen when they differ or the
 * sprite is gone; drawPaletteMarks and drawStatusLine draw over the result. Palette and dialogs
 * are built from tables, and the removing functions walk the same tables, so the ids match. The
 * recovery dialogs share one frame id, so one has to go before another is created.
 */
#include "editor/editor_view.h"

#include <array>
#include <span>

#include "editor/editor_recovery.h"
#include "game/level_format.h"
#include "game/level_screen.h"
#include "game/level_title.h"
#include "gui/widgets.h"

namespace tromml::editor {

namespace {

constexpr platform::Colour kGridColour = platform::colourFromRgb(48, 48, 48);
constexpr platform::Colour kStartColour = platform::colourFromRgb(0, 200, 0);
constexpr platform::Colour kUnreachableColour = platform::colourFromRgb(255, 0, 0);
constexpr platform::Colour kChosenColour = platform::colourFromRgb(255, 200, 0);
constexpr platform::Colour kStatusBackground = platform::colourFromRgb(32, 32, 32);
constexpr platform::Colour kStatusText = platform::colourFromRgb(255, 255, 255);

// The eraser's key and name; the kinds' are in the kind table.
constexpr int kEraserKey = 0;
constexpr const char* kEraserName = "Radierer";
constexpr int kButtonX = 8;
constexpr int kButtonY = 4;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 34;
constexpr int kButtonGap = 6;

// Buttons stand 126 pixels apart, left edge to left edge: index 2 gives 8 + 2 * 126 = 260.
int buttonX(std::size_t index) { return kButtonX + static_cast<int>(index) * (kButtonWidth + kButtonGap); }

// Built from the key alone, so createPalette and removePalette reach the same widget; two tools of
// the palette must not share a key.
std::string toolId(Tool tool) { return kToolIdPrefix + std::to_string(keyOfTool(tool)); }

// A kind missing from the kind table counts as the eraser, here as in keyOfTool.
const char* toolName(Tool tool) {
  const game::KnownKind* known = game::knownKind(tool.kind);
  return known != nullptr ? known->caption : kEraserName;
}

// The caption of a tool's button: its key and its name ("1 Boden").
std::string toolCaption(Tool tool) { return std::to_string(keyOfTool(tool)) + " " + toolName(tool); }

// Mode 0 is put back at the end, so that the outline mode does not stay set for drawing that sets
// no mode of its own.
void outline(platform::Platform& platform, int x, int y, int width, int height, platform::Colour colour) {
  platform.drawingMode(platform::kModeOutline);
  platform.drawBox(x, y, width, height, colour);
  platform.drawingMode(0);
}

// Names one finding, the first that applies: a start on ground hides missing coins, and both hide
// unreachable ones. A single coin has its own wording because the German verb changes with the
// number.
std::string verdictText(const game::LevelVerdict& verdict) {
  if (verdict.startOnGround) return "Der Start liegt auf Boden: nicht schaffbar";
  if (verdict.noCoins) return "Keine M\xFCnze: das Level ist sofort geschafft";
  if (!verdict.unreachableCoins.empty()) {
    const std::size_t count = verdict.unreachableCoins.size();
    return count == 1 ? "1 M\xFCnze ist nicht erreichbar" : std::to_string(count) + " M\xFCnzen sind nicht erreichbar";
  }
  return "Schaffbar";
}

// The still pictures of the known kinds, in the kind table's order.
KindPictures kindPictures(resources::Registry& registry) {
  // The handles become part of ScreenPicture::Shows, so a kind whose sprite handle changes makes
  // drawEditor draw the level picture again.
  KindPictures pictures{};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures[i] = resources::lookupStillSprite(registry, game::kKnownKinds[i].picture);
  }
  return pictures;
}

// The pointer's distance from the start of kKnownKinds is the kind's row, and kindPictures fills
// its array in that same row order. An unknown kind gives kNone, which drawScreen skips.
platform::SpriteHandle pictureOf(const ScreenPicture::Shows& shows, std::int32_t kind) {
  const game::KnownKind* known = game::knownKind(kind);
  return known != nullptr ? shows.kindPictures[static_cast<std::size_t>(known - game::kKnownKinds)]
                          : platform::SpriteHandle::kNone;
}

// The level's screen, as the game draws it over its black (file order, later objects over
// earlier ones; animated pictures stand still), then the grid, the start cell and the
// unreachable coins, onto the target.
void drawScreen(EditorState& editor, const ScreenPicture::Shows& shows, platform::DrawTarget target,
                platform::Platform& platform) {
  platform.startDrawing(target);
  platform.drawBox(0, 0, platform::kScreenWidth, platform::kScreenHeight, platform::kBlack);
  const auto& objects = editor.document.level.objects();
  // The positions index the level's whole object list, not a list of this screen's objects.
  for (const std::size_t position : editor.document.level.objectsOnScreen(editor.view.screen)) {
    const game::LevelObject& object = objects[position].object;
    const platform::SpriteHandle sprite = pictureOf(shows, object.kind);
    if (!sprite.none()) platform.drawTransparentSprite(sprite, object.x, object.y);
  }
  if (editor.view.gridShown) {
    // Lines start at column 1 and row 1: a line at 0 would lie on the screen's own edge and
    // separate nothing.
    for (int column = 1; column < game::kColumnsPerScreen; ++column) {
      platform.drawBox(column * game::kCellSize, 0, 1, platform::kScreenHeight, kGridColour);
    }
    for (int row = 1; row < game::kRowsPerScreen; ++row) {
      platform.drawBox(0, row * game::kCellSize, platform::kScreenWidth, 1, kGridColour);
    }
  }
  // Only the first screen has the start cell; screens count from 0 here.
  if (editor.view.screen == 0) {
    outline(platform, game::kStartColumn * game::kCellSize, game::kStartRow * game::kCellSize, game::kCellSize,
            game::kCellSize, kStartColour);
  }
  for (const std::size_t position : editor.document.level.unreachableOnScreen(editor.view.screen)) {
    const game::LevelObject& coin = objects[position].object;
    // The frame lies one pixel outside the coin's cell on each side, hence two pixels more in
    // width and height, so it does not cover the coin's picture.
    outline(platform, coin.x - 1, coin.y - 1, game::kCellSize + 2, game::kCellSize + 2, kUnreachableColour);
  }
  platform.stopDrawing();
}

}  // namespace

int keyOfTool(Tool tool) {
  const game::KnownKind* known = game::knownKind(tool.kind);
  return known != nullptr ? known->key : kEraserKey;
}

// The position in kPalette decides where a button stands, while its id and caption come from the
// tool's key, so reordering the palette moves buttons without renaming them.
void createPalette(gui::Toolkit& toolkit, platform::Platform& platform) {
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    gui::createWidget(toolkit, platform, toolId(kPalette[i]), "button", buttonX(i), kButtonY, kButtonWidth,
                      kButtonHeight, toolCaption(kPalette[i]), "");
  }
}

void removePalette(gui::Toolkit& toolkit, platform::Platform& platform) {
  for (const Tool tool : kPalette) gui::removeWidget(toolkit, platform, toolId(tool));
}

namespace {

// A question in a frame, with its answers in a row of buttons below it.
struct Answer {
  const char* id;
  const char* caption;
};

// buttonPitch runs from one button's left edge to the next, so the gap is buttonPitch -
// buttonWidth: 130 - 120 = 10 in the leave dialog. `answers` only views an array, which must
// outlive the dialog's description; the ones used here are constants of this namespace.
struct QuestionDialog {
  const char* frameId;
  int x;
  int width;
  const char* question;
  int buttonWidth;
  int buttonPitch;
  std::span<const Answer> answers;
};

constexpr std::array kLeaveAnswers{Answer{kSaveId, "SPEICHERN"}, Answer{kDiscardId, "VERWERFEN"},
                                   Answer{kStayId, "BLEIBEN"}};
// Three buttons need 10 + 2 * 130 + 120 = 390 pixels, which fits the frame's 400. A longer row
// needs a wider frame, and x moved left by half the growth to keep the centre at 512.
constexpr QuestionDialog kLeaveDialog{"editor_dialog", 312, 400, "Ungespeicherte \xC4nderungen speichern?", 120, 130,
                                      kLeaveAnswers};

constexpr std::array kRecoveryAnswers{Answer{kRestoreId, "WIEDERHERSTELLEN"}, Answer{kDropRecoveryId, "VERWERFEN"}};
// The question is empty because its text depends on the offer: createRecoveryDialog passes the
// lines from recoveryQuestion instead.
constexpr QuestionDialog kRecoveryDialog{"editor_recovery", 262, 500, "", 230, 250, kRecoveryAnswers};
// Over a level that changed after the edits were kept: two lines, and asked once more.
constexpr QuestionDialog kStaleRecoveryDialog{"editor_recovery", 162, 700, "", 230, 250, kRecoveryAnswers};
// The literal is split after \xDC because a hex escape takes every hex digit that follows, and the
// C of "CK" is one.
constexpr std::array kConfirmAnswers{Answer{kRestoreAnywayId, "WIEDERHERSTELLEN"}, Answer{kRestoreBackId,
                                                                                          "ZUR\xDC"
                                                                                          "CK"}};
constexpr QuestionDialog kConfirmRestoreDialog{"editor_recovery", 162, 700, "", 230, 250, kConfirmAnswers};

// The dialog with its question, or with the lines given in its place (a line under another).
void createDialog(const QuestionDialog& dialog, gui::Toolkit& toolkit, platform::Platform& platform,
                  std::span<const std::string> lines = {}) {
  // The labels are created under the frame's id and have none of their own; removeDialog names
  // that id once and then each answer's id.
  gui::createWidget(toolkit, platform, dialog.frameId, "frame", dialog.x, 300, dialog.width, 120, "", "");
  if (lines.empty()) {
    gui::createWidget(toolkit, platform, dialog.frameId, "label", dialog.x + 10, 312, dialog.width - 20, 24,
                      dialog.question, "");
  }
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // Lines are 24 pixels high from 312, so two end at 360, above the buttons at 370. A third
    // would run from 360 to 384 and overlap them.
    gui::createWidget(toolkit, platform, dialog.frameId, "label", dialog.x + 10, 312 + 24 * static_cast<int>(line),
                      dialog.width - 20, 24, lines[line], "");
  }
  int x = dialog.x + 10;
  for (const Answer& answer : dialog.answers) {
    gui::createWidget(toolkit, platform, answer.id, "button", x, 370, dialog.buttonWidth, 30, answer.caption, "");
    x += dialog.buttonPitch;
  }
}

void removeDialog(const QuestionDialog& dialog, gui::Toolkit& toolkit, platform::Platform& platform) {
  gui::removeWidget(toolkit, platform, dialog.frameId);
  for (const Answer& answer : dialog.answers) gui::removeWidget(toolkit, platform, answer.id);
}

}  // namespace

void createLeaveDialog(gui::Toolkit& toolkit, platform::Platform& platform) {
  createDialog(kLeaveDialog, toolkit, platform);
}

void removeLeaveDialog(gui::Toolkit& toolkit, platform::Platform& platform) {
  removeDialog(kLeaveDialog, toolkit, platform);
}

void createRecoveryDialog(const RecoveryOffer& offer, gui::Toolkit& toolkit, platform::Platform& platform) {
  // An offer that is not stale is asked about once. A stale one starts with the wider dialog and,
  // while `confirming` is set, shows the second set of answers.
  const QuestionDialog& dialog =
      !offer.stale ? kRecoveryDialog : (offer.confirming ? kConfirmRestoreDialog : kStaleRecoveryDialog);
  createDialog(dialog, toolkit, platform, recoveryQuestion(offer));
}

void removeRecoveryDialog(gui::Toolkit& toolkit, platform::Platform& platform) {
  // Nothing is passed in to say which recovery dialog is up, so both sets of answers are removed.
  // The stale dialog needs no call of its own: it has the same frame id and answers as
  // kRecoveryDialog.
  removeDialog(kRecoveryDialog, toolkit, platform);
  removeDialog(kConfirmRestoreDialog, toolkit, platform);
}

void drawEditor(EditorState& editor, resources::Registry& registry, platform::Platform& platform) {
  // Everything drawScreen's result depends on has to be in here, or a change to it would leave the
  // old picture standing. Level edits count through changeCount; the chosen tool is left out
  // because drawPaletteMarks shows it.
  const ScreenPicture::Shows shows{editor.document.level.changeCount(), editor.view.screen, editor.view.gridShown,
                                   kindPictures(registry)};
  ScreenPicture& picture = editor.view.picture;
  // The second test catches a sprite that no longer exists although nothing it shows has changed.
  if (picture.shows != shows || !platform.isSprite(picture.sprites[picture.shown])) {
    // Forgotten before drawing: if no sprite can be had below, `shows` stays empty, and the next
    // frame draws again instead of displaying an outdated picture.
    picture.shows.reset();
    // The two sprites take turns (0, 1, 0, ...), so the one displayed last is not drawn into. Each
    // is created when first needed and then reused.
    const std::size_t next = 1 - picture.shown;
    platform::SpriteHandle& sprite = picture.sprites[next];
    if (!platform.isSprite(sprite)) sprite = platform.createSprite(platform::kScreenWidth, platform::kScreenHeight);
    if (sprite.none()) {  // no memory for a picture: straight onto the back buffer
      drawScreen(editor, shows, platform::DrawTarget::backBuffer(), platform);
      return;
    }
    drawScreen(editor, shows, sprite, platform);
    // Set only after the drawing is done, so `shown` and `shows` describe a finished picture.
    picture.shown = next;
    picture.shows = shows;
  }
  platform.displaySprite(picture.sprites[picture.shown], 0, 0);
}

// The parts after the link hint appear only when they apply, with the message last. The title
// comes from the document, so text still being typed in the title field does not show here until
// it is taken.
std::string statusLine(EditorState& editor) {
  // The title is the description's text before its first "\n".
  std::string line = game::levelTitle(editor.document.title) + "  |  Bild " + std::to_string(editor.view.screen + 1) +
                     " von " + std::to_string(editor.view.screens) + "  |  " + toolName(editor.view.tool) + "  |  " +
                     verdictText(editor.document.level.verdict()) + "  |  F6: Link";
  if (hasUnsavedEdits(editor)) line += "  |  ge\xE4ndert";
  if (platform::workingFolderIsInstalled()) line += "  |  Installierte Daten: nichts wird gespeichert";
  if (editor.document.otherEditor != 0) {
    line += "  |  Auch in Prozess " + std::to_string(editor.document.otherEditor) + " offen";
  }
  if (!editor.message.empty()) line += "  |  " + editor.message;
  return line;
}

void drawPaletteMarks(const EditorState& editor, resources::Registry& registry, platform::Platform& platform) {
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    // A kind without a picture, for which pictureOfKind gives null, keeps its bare button. The
    // others get theirs at the button's right end, two pixels in from the edge.
    if (const char* picture = game::pictureOfKind(kPalette[i].kind)) {
      platform.displayTransparentSprite(resources::lookupStillSprite(registry, picture),
                                        buttonX(i) + kButtonWidth - game::kCellSize - 2, kButtonY + 1);
    }
  }
  // The marks come in a second pass, after all pictures, so the frame of the chosen tool lies on
  // top.
  platform.startDrawing(platform::DrawTarget::backBuffer());
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    if (kPalette[i] != editor.view.tool) continue;
    // Two outlines, two pixels and one pixel outside the button, make a frame two pixels thick:
    // for the first button they start at x 6 and 7, and the button itself at 8.
    outline(platform, buttonX(i) - 2, kButtonY - 2, kButtonWidth + 4, kButtonHeight + 4, kChosenColour);
    outline(platform, buttonX(i) - 1, kButtonY - 1, kButtonWidth + 2, kButtonHeight + 2, kChosenColour);
  }
  platform.stopDrawing();
}

void drawStatusLine(EditorState& editor, platform::Platform& platform) {
  platform.startDrawing(platform::DrawTarget::backBuffer());
  // The bar is filled anew before the text, which is drawn with a transparent background and would
  // otherwise stand on whatever was there.
  platform.drawBox(0, kStatusTop, platform::kScreenWidth, platform::kScreenHeight - kStatusTop, kStatusBackground);
  platform.drawingMode(platform::kModeTransparentText);
  platform.drawText(6, kStatusTop + 4, statusLine(editor), kStatusText);
  platform.stopDrawing();
}

}  // namespace tromml::editor
