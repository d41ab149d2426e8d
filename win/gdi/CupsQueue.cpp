/*
 * Lists the CUPS destinations under short display names and hands finished PDFs to them. Listing,
 * media queries and submission each build a fresh Dests, which follows the server setting first,
 * then fetches the list and frees it on leaving scope. FindCupsDestination maps a shown name back
 * by building the same list again, while the media and submit calls take the full CUPS name.
 */
#include "win/gdi/CupsQueue.h"

#include <cups/cups.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "win/gdi/Defs.h"

namespace win::gdi {
namespace {

constexpr size_t kMaxShown = 31;

std::string FullName(const cups_dest_t& d) {
  std::string n = d.name ? d.name : "";
  if (d.instance && *d.instance) n += std::string("/") + d.instance;
  return n;
}

// Case is ignored because FindCupsDestination looks names up that way: "Lab" and "lab" must not
// both be shown.
bool Taken(const std::set<std::string>& used, const std::string& s) {
  for (const std::string& u : used)
    if (strcasecmp(u.c_str(), s.c_str()) == 0) return true;
  return false;
}

// A name of at most kMaxShown characters that no other destination shows.
std::string ShownName(const std::string& full, std::set<std::string>& used) {
  std::string shown = full.substr(0, kMaxShown);
  for (int n = 1; Taken(used, shown); ++n) {
    std::string tail = "~" + std::to_string(n);
    // The tail replaces the end, so the limit holds: a 40-character name whose first 31 are taken
    // becomes its first 29 plus "~1", and from n = 10 on its first 28 plus the tail.
    shown = full.substr(0, kMaxShown - tail.size()) + tail;
  }
  used.insert(shown);
  return shown;
}

// CUPS keeps the server it first reached; a CUPS_SERVER changed since is taken up.
void FollowServerSetting() {
  const char* wanted = std::getenv("CUPS_SERVER");
  // Null drops the server CUPS holds, so that it is worked out again; an unset or empty variable
  // changes nothing.
  if (wanted && *wanted && std::strcmp(cupsServer(), wanted) != 0) cupsSetServer(nullptr);
}

struct Dests {
  cups_dest_t* list = nullptr;
  int count = 0;
  Dests() {
    FollowServerSetting();
    count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list);
  }
  ~Dests() { cupsFreeDests(count, list); }
  // The result points into `list`, so it must not outlive this Dests.
  cups_dest_t* Find(const std::string& full) const {
    size_t slash = full.find('/');
    std::string name = full.substr(0, slash);
    std::string instance = slash == std::string::npos ? "" : full.substr(slash + 1);
    return cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), count, list);
  }
};

}  // namespace

std::vector<CupsDestination> CupsDestinations() {
  Dests dests;
  std::vector<CupsDestination> out;
  std::set<std::string> used;
  // Names that fit are kept as they are before any shortened one is made.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < dests.count; ++i) {
      std::string full = FullName(dests.list[i]);
      bool fits = full.size() <= kMaxShown && !Taken(used, full);
      if (pass == 0 && !fits) continue;
      // A short name was either listed in pass 0 or held back for a clash; only those held back
      // still need a name here.
      if (pass == 1 && full.size() <= kMaxShown) {
        bool already = false;
        for (const CupsDestination& d : out) already |= d.name == full;
        if (already) continue;
      }
      out.push_back({ShownName(full, used), full, dests.list[i].is_default != 0});
    }
  return out;
}

CupsDestination FindCupsDestination(const std::string& shown) {
  for (CupsDestination& d : CupsDestinations())
    if (strcasecmp(d.shown.c_str(), shown.c_str()) == 0) return d;
  return {};
}

bool CupsDefaultMedia(const std::string& name, CupsMedia* media) {
  Dests dests;
  cups_dest_t* dest = dests.Find(name);
  if (!dest) return false;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return false;
  cups_size_t size{};
  bool ok = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) != 0;
  cupsFreeDestInfo(info);
  // A size of zero or less counts as no answer, and `media` stays untouched.
  if (!ok || size.width <= 0 || size.length <= 0) return false;
  *media = {size.width, size.length, size.left, size.right, size.top, size.bottom};
  return true;
}

int CupsSubmitPdf(const std::string& name, const std::string& pdf_path, const std::string& title, int copies) {
  Dests dests;
  cups_dest_t* dest = dests.Find(name);
  if (!dest) return SP_ERROR;
  cups_option_t* options = nullptr;
  int count = cupsAddOption("copies", std::to_string(copies < 1 ? 1 : copies).c_str(), 0, &options);
  count = cupsAddOption("document-format", CUPS_FORMAT_PDF, count, &options);
  // One job of the whole file, as lp sends it; 0 when CUPS refused it.
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), pdf_path.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  return job > 0 ? 1 : SP_ERROR;
}

}  // namespace win::gdi
