// DIALOG in the 16-bit template form:
//   DWORD style, BYTE item count, WORD x, y, cx, cy,
//   menu (0 | 0xFF WORD id | name NUL), class (0 | name NUL), caption NUL,
//   with DS_SETFONT: WORD point size, face NUL;
// then each item: WORD x, y, cx, cy, WORD id, DWORD style,
//   class (one byte 0x80-0x85 for the predefined classes | name NUL),
//   text (NUL-terminated | 0xFF WORD id), BYTE extra-data count (0).
#include <cctype>

#include "tools/rc/Parser.h"
#include "tools/rc/Styles.h"

namespace rc {

using namespace style;

namespace {

struct ControlKind {
  const char* keyword;
  uint8_t class_code;
  uint32_t style;    // besides WS_CHILD | WS_VISIBLE
  bool has_text;     // the first argument is the text
  bool is_icon = false;  // text may be a bare name; the size may be left out
};

constexpr ControlKind kControls[] = {
    {"LTEXT", kStatic, SS_LEFT | WS_GROUP, true},
    {"CTEXT", kStatic, SS_CENTER | WS_GROUP, true},
    {"RTEXT", kStatic, SS_RIGHT | WS_GROUP, true},
    {"PUSHBUTTON", kButton, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", kButton, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", kButton, BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", kButton, BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", kButton, BS_GROUPBOX, true},
    {"EDITTEXT", kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", kListBox, LBS_NOTIFY | WS_BORDER | WS_VSCROLL, false},
    {"COMBOBOX", kComboBox, CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", kScrollBar, SBS_HORZ, false},
    {"ICON", kStatic, SS_ICON, true, true},
};

struct PredefinedClass {
  const char* name;
  uint8_t code;
};
constexpr PredefinedClass kClasses[] = {{"BUTTON", kButton},       {"EDIT", kEdit},
                                        {"STATIC", kStatic},       {"LISTBOX", kListBox},
                                        {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void Parser::Dialog(const ResourceName& id, const Location& where) {
  SkipMemoryOptions();
  int16_t x = Coordinate();
  in_.Expect(",");
  int16_t y = Coordinate();
  in_.Expect(",");
  int16_t cx = Coordinate();
  in_.Expect(",");
  int16_t cy = Coordinate();

  uint32_t dialog_style = WS_POPUP | WS_BORDER | WS_SYSMENU;
  bool style_given = false, has_caption = false, has_font = false;
  std::string caption, class_name, font_face;
  unsigned point_size = 0;
  ResourceName menu;
  bool has_menu = false;
  for (;;) {
    if (in_.AcceptKeyword("STYLE")) {
      dialog_style = ParseStyle(in_, 0);
      style_given = true;
    } else if (in_.AcceptKeyword("CAPTION")) {
      caption = in_.ExpectString("the caption").text;
      has_caption = true;
    } else if (in_.AcceptKeyword("FONT")) {
      point_size = static_cast<unsigned>(Number(1, 65535, "a point size"));
      in_.Expect(",");
      font_face = in_.ExpectString("the font face").text;
      has_font = true;
    } else if (in_.AcceptKeyword("CLASS")) {
      class_name = in_.ExpectString("the class name").text;
    } else if (in_.AcceptKeyword("MENU")) {
      menu = Name();
      has_menu = true;
    } else {
      break;
    }
  }
  // Without a STYLE statement a caption brings its title bar.
  if (has_caption && !style_given) dialog_style |= WS_CAPTION;
  if (has_font) dialog_style |= DS_SETFONT;

  Open();
  ByteWriter items;
  unsigned count = 0;
  while (!AcceptClose()) {
    Control(items);
    ++count;
  }
  // The item count is one byte in the 16-bit template.
  if (count > 255) Fail(where, "a dialog can hold at most 255 controls");

  ByteWriter w;
  w.Dword(dialog_style);
  w.Byte(count);
  w.Word(static_cast<uint16_t>(x)), w.Word(static_cast<uint16_t>(y));
  w.Word(static_cast<uint16_t>(cx)), w.Word(static_cast<uint16_t>(cy));
  if (!has_menu) {
    w.Byte(0);
  } else if (menu.IsName()) {
    w.Text(menu.name);
  } else {
    w.Byte(0xFF), w.Word(menu.number);
  }
  w.Text(class_name);
  w.Text(caption);
  if (has_font) {
    w.Word(point_size);
    w.Text(font_face);
  }
  w.Bytes(items.bytes().data(), items.size());
  script_.Add(Resource{kDialog, id, std::move(w.bytes()), where});
}

void Parser::Control(ByteWriter& items) {
  const Token& keyword = in_.Next();
  const ControlKind* kind = nullptr;
  for (const ControlKind& k : kControls) {
    if (keyword.IsKeyword(k.keyword)) kind = &k;
  }
  bool generic = keyword.IsKeyword("CONTROL");
  if (!kind && !generic) Fail(keyword.where, "unknown control " + Describe(keyword));

  // The text: a string, or a number (the id of an icon or bitmap resource).
  std::string text;
  bool text_is_id = false;
  uint16_t text_id = 0;
  if (generic || kind->has_text) {
    const Token& t = in_.Peek();
    if (t.kind == TokenKind::String) {
      text = in_.Next().text;
    } else if (t.kind == TokenKind::Identifier && kind && kind->is_icon) {
      text = Upper(in_.Next().text);  // ICON zglogo: a resource name
    } else {
      text_id = static_cast<uint16_t>(Number(1, 65535, "a resource id"));
      text_is_id = true;
    }
    in_.Expect(",");
  }
  auto id = static_cast<uint16_t>(Number(-32768, 65535, "a control id"));
  in_.Expect(",");

  uint32_t control_style = WS_CHILD | WS_VISIBLE;
  std::string class_name;
  uint8_t class_code = 0;
  if (generic) {
    const Token& c = in_.Next();
    if (c.kind != TokenKind::String && c.kind != TokenKind::Identifier) {
      Fail(c.where, "expected a class name, found " + Describe(c));
    }
    class_name = c.text;
    for (const PredefinedClass& p : kClasses) {
      if (Upper(class_name) == p.name) class_code = p.code;
    }
    in_.Expect(",");
    control_style = ParseStyle(in_, control_style);
    in_.Expect(",");
  } else {
    class_code = kind->class_code;
    control_style |= kind->style;
  }

  int16_t x = Coordinate();
  in_.Expect(",");
  int16_t y = Coordinate();
  int16_t cx = 0, cy = 0;
  bool is_icon = kind && kind->is_icon;
  // ICON takes its size from the picture unless one is written.
  if (!is_icon || in_.PeekIs(",")) {
    in_.Expect(",");
    cx = Coordinate();
    in_.Expect(",");
    cy = Coordinate();
  }
  if (!generic && in_.Accept(",")) control_style = ParseStyle(in_, control_style);

  items.Word(static_cast<uint16_t>(x)), items.Word(static_cast<uint16_t>(y));
  items.Word(static_cast<uint16_t>(cx)), items.Word(static_cast<uint16_t>(cy));
  items.Word(id);
  items.Dword(control_style);
  if (class_code) {
    items.Byte(class_code);
  } else {
    if (class_name.empty()) Fail(keyword.where, "empty class name");
    items.Text(class_name);
  }
  if (text_is_id) {
    items.Byte(0xFF), items.Word(text_id);
  } else {
    items.Text(text);
  }
  items.Byte(0);
}

}  // namespace rc
