// MENU in the 16-bit template form: WORD version 0, WORD header size 0, then items:
//   WORD flags, WORD id (not for a POPUP), text NUL; a POPUP's items follow it.
// The last item of each level carries MF_END. A separator is flags 0, id 0, empty text.
#include "tools/rc/Parser.h"

namespace rc {

namespace {

constexpr unsigned MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008, MF_POPUP = 0x0010,
                   MF_MENUBARBREAK = 0x0020, MF_END = 0x0080, MF_HELP = 0x4000;

struct Option {
  const char* keyword;
  unsigned flag;
};
constexpr Option kOptions[] = {{"GRAYED", MF_GRAYED},
                               {"INACTIVE", MF_DISABLED},
                               {"CHECKED", MF_CHECKED},
                               {"MENUBARBREAK", MF_MENUBARBREAK},
                               {"HELP", MF_HELP}};

}  // namespace

void Parser::Menu(const ResourceName& id, const Location& where) {
  SkipMemoryOptions();
  ByteWriter w;
  w.Word(0), w.Word(0);
  MenuItems(w, true);
  script_.Add(Resource{kMenu, id, std::move(w.bytes()), where});
}

void Parser::MenuItems(ByteWriter& out, bool top) {
  Location where = in_.Where();
  Open();
  size_t last_flags = 0;  // offset of the last item's flags, to mark it MF_END
  bool any = false;
  while (!AcceptClose()) {
    const Token& keyword = in_.Next();
    bool popup = keyword.IsKeyword("POPUP");
    if (!popup && !keyword.IsKeyword("MENUITEM")) {
      Fail(keyword.where, "expected MENUITEM or POPUP, found " + Describe(keyword));
    }
    last_flags = out.size();
    any = true;
    if (!popup && in_.AcceptKeyword("SEPARATOR")) {
      out.Word(0), out.Word(0), out.Byte(0);
      continue;
    }
    std::string text = in_.ExpectString("the item text").text;
    uint16_t item_id = 0;
    if (!popup) {
      in_.Expect(",");
      item_id = static_cast<uint16_t>(Number(0, 65535, "a menu item id"));
    }
    unsigned flags = popup ? MF_POPUP : 0;
    for (;;) {
      bool comma = in_.Accept(",");
      const Option* option = nullptr;
      for (const Option& o : kOptions) {
        if (in_.PeekKeyword(o.keyword)) option = &o;
      }
      if (!option) {
        if (comma) Fail(in_.Where(), "expected a menu option, found " + Describe(in_.Peek()));
        break;
      }
      in_.Next();
      flags |= option->flag;
    }
    out.Word(flags);
    if (!popup) out.Word(item_id);
    out.Text(text);
    if (popup) MenuItems(out, false);
  }
  if (!any) Fail(where, top ? "a menu needs at least one item" : "a POPUP needs at least one item");
  out.bytes()[last_flags] |= MF_END;
}

}  // namespace rc
