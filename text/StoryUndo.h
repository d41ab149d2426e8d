// One level of undo for a story: a copy of every paragraph, or of one. Undo
// exchanges the copy with the current state, so undoing again redoes.
#pragma once

#include "text/TextStory.h"

int SnapshotStoryForUndo(CTextStory* story);
int SnapshotParagraphForUndo(int index, CTextStory* story);
int UndoStoryEdit(CTextStory* story);
