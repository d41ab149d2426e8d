/*
 * Builds, loads, saves and frees the record of program options. LoadSettings allocates the block,
 * fills it through SetDefaultOptions and only then overlays the keys found in the settings file,
 * so a missing number or switch keeps its default. SaveSettings writes the same keys back through
 * matching helpers. Fields held in points are divided by 20 on reading and multiplied by 20 on
 * writing, because the parsers and formatters work in twips. A key added to one direction needs
 * its partner in the other.
 */
#include "shell/AppOptions.h"

#include <cstdlib>
#include <cstring>

#include "res/misc.h"
#include "base/Measure.h"
#include "shell/OptionSettings.h"
#include "shell/Settings.h"
#include "base/MessageBox.h"
#include "win/kernel.h"



namespace {

// The section string ids run in the order of ElementKind, so ELEM_AXIS_LINE (2) gives the base id
// plus 2. Reordering either side alone would send settings to the wrong section.
constexpr UINT Section(int element) { return IDS_SECTION_CAPTION_DEFS + element; }

// Reads an i16 field through `parse`, scaled down by `divisor`, when the key is there.
template <class Parse>
void ReadNumber(const char* path, UINT section, UINT key, int16_t* field, Parse parse, int divisor) {
  char v[128];
  // A divisor of 20 turns twips into points and drops the fraction: 290 twips become 14 points. A
  // divisor of 1 keeps twips.
  if (ReadSetting(path, section, key, v, sizeof v)) *field = static_cast<int16_t>(parse(v) / divisor);
}

void ReadSwitch(const char* path, UINT key, int16_t* field) {
  char v[128];
  // Any non-zero number becomes 1, and text that does not start with a number becomes 0.
  if (ReadSetting(path, IDS_SETTINGS_SECTION, key, v, sizeof v)) *field = std::atoi(v) != 0 ? 1 : 0;
}

// Reads what the text-bearing kinds have in common. Keys that only one kind has, such as the
// distance of axis labels, are read by LoadSettings itself.
void ReadTextElement(const char* path, AppOptions* o, int element) {
  ReadFontSettings(path, Section(element), &o->fonts[element]);
  ReadColorSetting(path, Section(element), IDS_KEY_TEXT_COLOR, &o->textColors[element]);
  ReadParagraphSettings(path, Section(element), &o->paragraphs[element]);
}

void WriteTextElement(const char* path, const AppOptions* o, int element) {
  WriteFontSettings(path, Section(element), o->fonts[element]);
  WriteColorSetting(path, Section(element), IDS_KEY_TEXT_COLOR, o->textColors[element]);
  WriteParagraphSettings(path, Section(element), o->paragraphs[element]);
}

// Takes twips, so a field held in points is multiplied by 20 first. Use it for keys that
// LoadSettings reads with ParseMeasure.
void WriteMeasureKey(const char* path, UINT section, UINT key, int twips) {
  char text[kMeasureTextSize];
  FormatMeasure(text, sizeof text, twips);
  WriteSetting(path, section, key, "%s", text);
}

// The partner of ParseLineWidth, as WriteMeasureKey is of ParseMeasure. A key has to use the same
// pair in both directions.
void WriteWidthKey(const char* path, UINT section, UINT key, int twips) {
  char text[kMeasureTextSize];
  FormatLineWidth(text, sizeof text, twips);
  WriteSetting(path, section, key, "%s", text);
}

}  // namespace

void SetDefaultOptions(AppOptions* o) {
  // FreeSettings finds the block through this handle, so it must outlive the memset. Fields not
  // assigned below stay 0, which makes the default line and text colours black.
  uint16_t handle = o->handle;
  std::memset(o, 0, sizeof *o);
  o->handle = handle;
  o->quickStart = 1;
  for (int i = 0; i < ELEM_COUNT; ++i) {
    InitDefaultFont(&o->fonts[i]);
    o->paragraphs[i].lineSpacing = 480;
    o->paragraphs[i].autoFlag = 1;
    // LoadSettings reads no key for the number formats, so these three defaults still stand after
    // loading.
    o->numberFormatFlags[i] = 16;
    o->numberFormatKind[i] = 6;
    o->numberFormatDecimals[i] = 2;
  }
  // These heights replace the ones InitDefaultFont set, so they have to follow the loop.
  o->fonts[ELEM_AXIS_LABEL].lfHeight = 280;
  o->fonts[ELEM_DATA].lfHeight = 280;
  o->fonts[ELEM_LEGEND].lfHeight = 280;
  o->fonts[ELEM_AXIS_TITLE].lfHeight = 320;
  // At 1440 twips to the inch the default graph is 6 inches wide and 4 inches high.
  o->graphWidth = 8640;
  o->graphHeight = 5760;
  o->graphLineWeight = 1;
  o->perspective = 12000;
  o->filledBackground = 1;
  o->graphFillColor = 0x00FFFFFF;
  o->axisLineWeight = 1;
  o->tickLength = 7;
  o->axisLabelDistance = 8;
}

AppOptions* LoadSettings() {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(AppOptions));
  auto* o = block ? static_cast<AppOptions*>(GlobalLock(block)) : nullptr;
  // Reached when the allocation or the lock fails; a block that was allocated but could not be
  // locked is freed here.
  if (!o) {
    if (block) GlobalFree(block);
    NoMemoryMessage();
    return nullptr;
  }
  // Must be set before SetDefaultOptions, which carries the handle over its memset. The block
  // stays locked until FreeSettings.
  o->handle = block.Word();
  SetDefaultOptions(o);

  char path[kSettingsPathSize];
  GetSettingsFilePath(path);
  char v[128];
  ReadSwitch(path, IDS_KEY_SHOW_MOUSE_POS, &o->showMousePos);
  if (ReadSetting(path, IDS_SETTINGS_SECTION, IDS_KEY_OPEN_SPREADSHEET, v, sizeof v))
    o->noSpreadsheet = std::atoi(v) == 0 ? 1 : 0;
  ReadSwitch(path, IDS_KEY_QUICK_START, &o->quickStart);
  ReadSwitch(path, IDS_KEY_PROCESS_AUTO_RECALC, &o->processAutoRecalc);

  ReadTextElement(path, o, ELEM_AXIS_LABEL);
  ReadNumber(path, Section(ELEM_AXIS_LABEL), IDS_KEY_DISTANCE, &o->axisLabelDistance, ParseMeasure, 20);
  const UINT line = Section(ELEM_AXIS_LINE);
  ReadColorSetting(path, line, IDS_KEY_LINE_COLOR, &o->axisLineColor);
  ReadNumber(path, line, IDS_KEY_LINE_WEIGHT, &o->axisLineWeight, ParseLineWidth, 20);
  ReadNumber(path, line, IDS_KEY_GRID_WEIGHT, &o->gridWeight, ParseLineWidth, 20);
  ReadNumber(path, line, IDS_KEY_TICK_WEIGHT, &o->tickWeight, ParseLineWidth, 20);
  ReadNumber(path, line, IDS_KEY_TICK_LENGTH, &o->tickLength, ParseLineWidth, 20);
  ReadTextElement(path, o, ELEM_AXIS_TITLE);
  ReadNumber(path, Section(ELEM_AXIS_TITLE), IDS_KEY_DISTANCE, &o->axisTitleDistance, ParseMeasure, 20);
  ReadTextElement(path, o, ELEM_CAPTION);
  ReadTextElement(path, o, ELEM_DATA);
  const UINT graph = Section(ELEM_GRAPH);
  // Width, height and perspective are held in twips, hence the divisor of 1 here and no factor in
  // SaveSettings.
  ReadNumber(path, graph, IDS_KEY_WIDTH, &o->graphWidth, ParseMeasure, 1);
  ReadNumber(path, graph, IDS_KEY_HEIGHT, &o->graphHeight, ParseMeasure, 1);
  ReadNumber(path, graph, IDS_KEY_PERSPECTIVE, &o->perspective, ParseMeasure, 1);
  ReadNumber(path, graph, IDS_KEY_LINE_WEIGHT, &o->graphLineWeight, ParseLineWidth, 20);
  // Unlike the switches, this keeps the number as read instead of reducing it to 0 or 1.
  if (ReadSetting(path, graph, IDS_KEY_FILLED_BACKGROUND, v, sizeof v))
    o->filledBackground = static_cast<int16_t>(std::atoi(v));
  ReadColorSetting(path, graph, IDS_KEY_LINE_COLOR, &o->graphLineColor);
  ReadColorSetting(path, graph, IDS_KEY_FILL_COLOR, &o->graphFillColor);
  ReadTextElement(path, o, ELEM_LEGEND);
  return o;
}

// Can be called alone to store the four switches without touching the element sections;
// SaveSettings begins with it.
void SaveOptionSwitches(const AppOptions* o) {
  char path[kSettingsPathSize];
  GetSettingsFilePath(path);
  WriteSetting(path, IDS_SETTINGS_SECTION, IDS_KEY_SHOW_MOUSE_POS, "%d", o->showMousePos);
  // Turned round again for the key: noSpreadsheet 1 is written as 0, which LoadSettings reads back
  // as 1.
  WriteSetting(path, IDS_SETTINGS_SECTION, IDS_KEY_OPEN_SPREADSHEET, "%d", o->noSpreadsheet ? 0 : 1);
  WriteSetting(path, IDS_SETTINGS_SECTION, IDS_KEY_QUICK_START, "%d", o->quickStart);
  WriteSetting(path, IDS_SETTINGS_SECTION, IDS_KEY_PROCESS_AUTO_RECALC, "%d", o->processAutoRecalc);
}

int SaveSettings(const AppOptions* o) {
  SaveOptionSwitches(o);
  char path[kSettingsPathSize];
  GetSettingsFilePath(path);
  WriteTextElement(path, o, ELEM_AXIS_LABEL);
  WriteMeasureKey(path, Section(ELEM_AXIS_LABEL), IDS_KEY_DISTANCE, o->axisLabelDistance * 20);
  const UINT line = Section(ELEM_AXIS_LINE);
  WriteColorSetting(path, line, IDS_KEY_LINE_COLOR, o->axisLineColor);
  // A weight of 1 point goes out as 20 twips and comes back as 20 / 20 = 1.
  WriteWidthKey(path, line, IDS_KEY_LINE_WEIGHT, o->axisLineWeight * 20);
  WriteWidthKey(path, line, IDS_KEY_GRID_WEIGHT, o->gridWeight * 20);
  WriteWidthKey(path, line, IDS_KEY_TICK_WEIGHT, o->tickWeight * 20);
  WriteWidthKey(path, line, IDS_KEY_TICK_LENGTH, o->tickLength * 20);
  WriteTextElement(path, o, ELEM_AXIS_TITLE);
  WriteMeasureKey(path, Section(ELEM_AXIS_TITLE), IDS_KEY_DISTANCE, o->axisTitleDistance * 20);
  WriteTextElement(path, o, ELEM_CAPTION);
  WriteTextElement(path, o, ELEM_DATA);
  const UINT graph = Section(ELEM_GRAPH);
  WriteMeasureKey(path, graph, IDS_KEY_WIDTH, o->graphWidth);
  WriteMeasureKey(path, graph, IDS_KEY_HEIGHT, o->graphHeight);
  WriteMeasureKey(path, graph, IDS_KEY_PERSPECTIVE, o->perspective);
  WriteWidthKey(path, graph, IDS_KEY_LINE_WEIGHT, o->graphLineWeight * 20);
  WriteSetting(path, graph, IDS_KEY_FILLED_BACKGROUND, "%d", o->filledBackground);
  WriteColorSetting(path, graph, IDS_KEY_LINE_COLOR, o->graphLineColor);
  WriteColorSetting(path, graph, IDS_KEY_FILL_COLOR, o->graphFillColor);
  WriteTextElement(path, o, ELEM_LEGEND);
  return 0;
}

void FreeSettings(AppOptions* o) {
  if (!o) return;
  // The handle is copied out first because the record lies inside the block about to be freed.
  HGLOBAL block(o->handle);
  // Clears the shared pointer so that it does not outlast its block; freeing another record leaves
  // it alone.
  if (o == g_appOptions) g_appOptions = nullptr;
  GlobalUnlock(block);
  GlobalFree(block);
}
