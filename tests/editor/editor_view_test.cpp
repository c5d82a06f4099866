/*
 * Compares the editor's complete status line with expected German text while one EditorState is
 * changed step by step. The edits add up: a coin, a ring of ground around it, then ground on the
 * start, so each expectation depends on the ones before.
 */
#include "editor/editor_view.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ring_of_cells.h"

namespace tromml::editor {
namespace {

TEST(EditorStatusLine, SaysTitleScreenToolAndVerdict) {
  EditorState editor;
  // A backslash and an n, two characters and no line break; the status line shows only what stands
  // before them.
  editor.document.title = "Die Schlucht\\nM\xFCnzen hinter jeder Biegung";
  editor.document.level.open({});
  editor.view.screens = 3;
  // Screens count from 0 here but from 1 in the text, so 1 reads "Bild 2".
  editor.view.screen = 1;
  EXPECT_EQ(statusLine(editor),
            "Die Schlucht  |  Bild 2 von 3  |  Boden  |  Keine M\xFCnze: das Level ist sofort geschafft  |  F6: Link");

  editor.view.tool = Tool{game::kCoin};
  editor.document.level.place({0, 10, 10}, game::kCoin);
  editor.message = "Gespeichert: a.lvl";
  EXPECT_EQ(
      statusLine(editor),
      "Die Schlucht  |  Bild 2 von 3  |  M\xFCnze  |  Schaffbar  |  F6: Link  |  ge\xE4ndert  |  Gespeichert: a.lvl");

  editor.view.tool = kEraser;
  editor.message.clear();
  for (const testing::GridCell& around : testing::ringOfCells(10, 10)) {
    editor.document.level.place({0, around.column, around.row}, game::kGround);
  }
  EXPECT_EQ(
      statusLine(editor),
      "Die Schlucht  |  Bild 2 von 3  |  Radierer  |  1 M\xFCnze ist nicht erreichbar  |  F6: Link  |  ge\xE4ndert");
  // The coin is still walled in, yet only the blocked start is reported.
  editor.document.level.place({0, game::kStartColumn, game::kStartRow}, game::kGround);
  EXPECT_EQ(statusLine(editor),
            "Die Schlucht  |  Bild 2 von 3  |  Radierer  |  Der Start liegt auf Boden: nicht schaffbar  |  F6: Link  | "
            " ge\xE4ndert");
}

}  // namespace
}  // namespace tromml::editor
