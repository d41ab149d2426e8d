// Ids of the spreadsheet and formula dialogs: #defines only, shared by
// res/qdravimo.rc and the C++ code. Append in blocks headed by the area, e.g.
// "// ---- dialog 5811: symbol format".
#pragma once
