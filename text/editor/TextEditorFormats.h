// The tool bar's font switches (Bold, Italic, Underline) and alignment,
// which change an open text editor's selection.
#pragma once

// Fills their slots.
void RegisterTextEditorFormats();
