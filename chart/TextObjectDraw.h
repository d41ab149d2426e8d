// Text objects on a page: the object's rich text laid out in its frame, 90
// twips in from every edge, the frame sized to the text (a bulleted text
// keeps its width and wraps inside it), turned with the object, and the
// layout of stored text at a point for labels.
#pragma once

#include "text/StoredText.h"
#include "text/StoryLayout.h"
#include "win/gdi.h"

class ChartDoc;
struct StyleAttrs;

// The inset of a text object's text from its frame, on every side.
constexpr int kTextInset = 90;

void DrawTextObject(ChartDoc* doc, HGLOBAL object);
// A text object on a 3-D page: its text in stroke fonts, centred on the
// object's origin in a frame half a character larger all round, the frame
// added to the drawn bounds; with `draw` the frame, the text and the
// corners' handles drawn.
void DrawTextObject3D(HGLOBAL object, int draw);

// Loads the object's text into the story and lays it out 90 twips inside the
// top-left corner of its frame; the laid-out box in page twips, y up. 0 with
// an empty box when the object holds no text record.
int LayoutTextObject(CTextStory* story, HGLOBAL object, StoryRect* box);

// Lays stored text out at (x, y) with the attributes' font, colour, paragraph
// layout and shadow colour (the program defaults without attributes); flag
// bit 0 draws it with a drop shadow. The area, when given, is the room the
// text is laid out in. The laid-out box.
int LayoutTextInBox(CTextStory* story, int32_t x, int32_t y, const RECT* area, const StoredTextSource* text,
                    const StyleAttrs* attrs, int flags, StoryRect* box);

// Sizes a flat text object's frame to its text again: the text box plus 180
// twips (a bulleted text keeps its width). 0 for other objects.
int FitTextObjectSize(HGLOBAL object);
