#include "docio/PrintJob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/MessageBox.h"
#include "res/oledlg.h"
#include "win/kernel.h"
#include "win/windows.h"

namespace {

// One job at a time: the main window is disabled while it runs.
bool g_printAbort = false;
HWND g_printProgress;

BOOL CALLBACK ProgressProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: SetFocus(GetDlgItem(dlg, IDCANCEL)); return FALSE;
    case WM_COMMAND:
      // The dialog stays until the job ends.
      if (LOWORD(wp) == IDCANCEL) g_printAbort = true;
      return TRUE;
    default: return FALSE;
  }
}

BOOL AbortProc(HDC, int) {
  MSG msg;
  while (!g_printAbort && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (g_printProgress && IsDialogMessage(g_printProgress, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !g_printAbort;
}

void JobName(const char* title, int chars, char* out, size_t size) {
  char caption[64] = "", format[32] = "", first[33] = "";
  LoadString(HINSTANCE(), IDS_APP_NAME, caption, sizeof caption);
  LoadString(HINSTANCE(), IDS_PRINT_JOB_NAME, format, sizeof format);
  std::snprintf(first, sizeof first, "%.*s", std::clamp(chars, 0, 32), title ? title : "");
  win::FormatN(out, size, format, caption, first);
}

// "Printing Page..." or, for a job that counts its pages, "Printing Page n of total...".
std::string ProgressText(const PrintJob& job, int page, const char* plain) {
  if (job.pageTotal <= 0) return plain;
  char format[64] = "", text[96] = "";
  LoadString(HINSTANCE(), IDS_PRINTING_PAGE_OF, format, sizeof format);
  std::snprintf(text, sizeof text, format, static_cast<long>(job.firstNumber + page + 1),
                static_cast<long>(job.pageTotal));
  return text;
}

// The message for a page the printer could not take; none for a cancel.
UINT PageFailureMessage(int code) {
  switch (code) {
    case SP_OUTOFMEMORY: return IDS_NO_MEMORY;
    case SP_OUTOFDISK: return IDS_NO_DISK_SPACE;
    case SP_APPABORT:
    case SP_USERABORT: return 0;
    default: return IDS_PRINT_START_FAILED;
  }
}

}  // namespace

bool PrinterTakesPathEscapes(HDC dc) {
  for (int16_t escape : {int16_t{BEGIN_PATH}, int16_t{END_PATH}, int16_t{CLIP_TO_PATH}})
    if (Escape(dc, QUERYESCSUPPORT, sizeof escape, &escape, nullptr) <= 0) return false;
  return true;
}

bool PrintJobCancelled() { return g_printAbort; }

int RunPrintJob(const PrintJob& job) {
  g_printAbort = false;
  if (SetAbortProc(job.dc, AbortProc) <= 0) {
    WarningId(IDS_PRINT_START_FAILED);
    return 0;
  }
  int16_t copies = static_cast<int16_t>(job.copies < 1 ? 1 : job.copies);
  Escape(job.dc, SETCOPYCOUNT, sizeof copies, &copies, nullptr);
  char name[96];
  JobName(job.title, job.titleChars, name, sizeof name);
  DOCINFO info{sizeof(DOCINFO), name, nullptr};
  int started = StartDoc(job.dc, &info);
  if (started <= 0) {
    // A file name asked for and not given ends the job quietly.
    if (started != SP_USERABORT && started != SP_APPABORT) WarningId(IDS_PRINT_START_FAILED);
    SetAbortProc(job.dc, nullptr);
    return 0;
  }
  g_printProgress = CreateDialog(HINSTANCE(), MAKEINTRESOURCE(IDD_PRINTING), job.owner, ProgressProc);
  EnableWindow(job.owner, FALSE);
  char printing[64] = "";
  LoadString(HINSTANCE(), IDS_PRINTING_PAGE, printing, sizeof printing);
  int failure = 0;
  for (int page = 0; page < job.pages && !g_printAbort && !failure; ++page) {
    int r = StartPage(job.dc);
    if (r <= 0) {
      failure = r;
      break;
    }
    if (g_printProgress) SetDlgItemText(g_printProgress, IDC_PRINTING_TEXT, ProgressText(job, page, printing).c_str());
    job.drawPage(job.dc, page, job.context);
    r = EndPage(job.dc);
    if (r <= 0) failure = r;
  }
  // However the pages ended, the job ends here: what was not completed is
  // abandoned, never spooled.
  EnableWindow(job.owner, TRUE);
  int done = 0;
  if (g_printAbort || failure) {
    AbortDoc(job.dc);
  } else {
    done = EndDoc(job.dc) > 0;
    if (!done) failure = SP_ERROR;
  }
  if (g_printProgress) DestroyWindow(g_printProgress);
  g_printProgress = HWND();
  SetAbortProc(job.dc, nullptr);
  bool cancelled = g_printAbort;
  g_printAbort = false;
  if (!cancelled && failure)
    if (UINT message = PageFailureMessage(failure)) WarningId(message);
  return done;
}
