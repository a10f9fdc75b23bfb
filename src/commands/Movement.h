// Cursor movement and scrolling: the commands that move the cursor of the
// current window over its text and scroll the window, without changing the
// text.
#pragma once

#include <cstdint>

#include "editor/EditorState.h"

namespace pellomar {

// Brings the cursor and the current window's status line up to date at once
// (horizontal scroll, hardware cursor, status line), unless keys stuffed by the
// program are pending; the rest of the screen waits for the redisplay.
void ImmediateRefresh(EditorState& ed);

void CursorLeft(EditorState& ed);      // 0
void CursorRight(EditorState& ed);     // 1
void WordLeft(EditorState& ed);        // 2
void WordRight(EditorState& ed);       // 3
void CursorUp(EditorState& ed);        // 4; sets ScrollStep
void CursorDown(EditorState& ed);      // 5; sets ScrollStep
void ScrollUp(EditorState& ed);        // 6; the picture moves down one row
void ScrollDown(EditorState& ed);      // 7; the picture moves up one row
void PageDown(EditorState& ed);        // 8
void PageUp(EditorState& ed);          // 9
void TopOfText(EditorState& ed);       // 10
void EndOfText(EditorState& ed);       // 11
void StartOfLine(EditorState& ed);     // 12
void EndOfLine(EditorState& ed);       // 13
void TopOfWindow(EditorState& ed);     // 14
void BottomOfWindow(EditorState& ed);  // 15

}  // namespace pellomar
