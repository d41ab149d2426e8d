/*
 * Checks the message box helpers and the allocation helpers that report through them.
 * MessageBoxRecorder stands in for the user: a test queues the answers first, makes the calls,
 * then inspects the recorded boxes in call order. Injected faults make chosen allocations fail,
 * which shows what the local buffer and handle list code leaves behind. The frame window in
 * StartupMessageWindows() and the armed faults are shared state, so the tests that set them also
 * put them back.
 */
#include "res/misc.h"
#include "base/Abort.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/LocalBuffer.h"
#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

using win::test::MessageBoxRecorder;

namespace {
constexpr UINT kMissingString = 64999;  // no string has this id
}  // namespace

// The queued answers are used in order, and the last one, IDNO, shows that the user's choice is
// passed back to the caller.
TEST(MessageBoxId, TextFromStringTableUnderTheProductCaption) {
  MessageBoxRecorder rec;
  rec.Answer(IDOK);
  rec.Answer(IDOK);
  rec.Answer(IDNO);
  EXPECT_EQ(MessageBoxId(HWND(), MB_ICONWARNING, IDS_CANNOT_OPEN, "C:\\DATA\\x.dat"), IDOK);
  EXPECT_EQ(NoMemoryMessage(), IDOK);
  // A missing string shows an empty text.
  EXPECT_EQ(MessageBoxId(HWND::FromWord(5), MB_YESNO, kMissingString), IDNO);
  ASSERT_EQ(rec.Boxes().size(), 3u);
  EXPECT_EQ(rec.Boxes()[0].text, "Cannot open C:\\DATA\\x.dat");
  EXPECT_EQ(rec.Boxes()[0].caption, "Quorvel Dravimo");
  EXPECT_EQ(rec.Boxes()[0].style, MB_ICONWARNING);
  EXPECT_EQ(rec.Boxes()[1].text, "Insufficient memory");
  EXPECT_EQ(rec.Boxes()[1].owner, HWND());
  EXPECT_EQ(rec.Boxes()[1].style, MB_ICONWARNING);
  EXPECT_EQ(rec.Boxes()[2].text, "");
  EXPECT_EQ(rec.Boxes()[2].owner, HWND::FromWord(5));
}

TEST(MessageBoxId, FormattedTextIsCutAt159) {
  MessageBoxRecorder rec;
  rec.Answer(IDOK);
  std::string name(400, 'n');
  MessageBoxId(HWND(), MB_OK, IDS_CANNOT_OPEN, name.c_str());
  ASSERT_EQ(rec.Boxes().size(), 1u);
  // "Cannot open " takes 12 characters, so 147 of the 400 name characters remain: 12 + 147 = 159.
  EXPECT_EQ(rec.Boxes()[0].text, "Cannot open " + std::string(159 - 12, 'n'));
}

// Unlike MessageBoxId, which shows an empty box for a missing string, the warning helpers show no
// box, and WarningId returns 0. No answer is queued because none is needed.
TEST(Warnings, MissingStringsShowNothing) {
  MessageBoxRecorder rec;
  EXPECT_EQ(WarningId(kMissingString), 0);
  WarningIdOwner(HWND::FromWord(3), kMissingString);
  WarningIdString(kMissingString, "x");
  EXPECT_TRUE(rec.Boxes().empty());
}

TEST(Warnings, OwnersAndTexts) {
  MessageBoxRecorder rec;
  for (int i = 0; i < 3; ++i) rec.Answer(IDOK);
  // Only WarningIdString takes this window as owner. WarningId has no owner even while it is set,
  // and WarningIdOwner uses the handle it is given.
  StartupMessageWindows().frame = HWND::FromWord(77);
  EXPECT_EQ(WarningId(IDS_NO_MEMORY), IDOK);
  WarningIdOwner(HWND::FromWord(9), IDS_REDRAW_ABORTED);
  char path[] = "c:\\charts\\q1.qdx";
  WarningIdString(IDS_CANNOT_OPEN, path);
  // Cleared before the ASSERT, which would leave the test early and let the fake handle reach
  // later tests.
  StartupMessageWindows().frame = HWND();
  ASSERT_EQ(rec.Boxes().size(), 3u);
  EXPECT_EQ(rec.Boxes()[0].owner, HWND());
  EXPECT_EQ(rec.Boxes()[0].text, "Insufficient memory");
  EXPECT_EQ(rec.Boxes()[1].owner, HWND::FromWord(9));
  EXPECT_EQ(rec.Boxes()[1].text, "Redraw aborted by user.");
  EXPECT_EQ(rec.Boxes()[2].owner, HWND::FromWord(77));
  // The path is upper-cased for display in a copy.
  EXPECT_EQ(rec.Boxes()[2].text, "Cannot open C:\\CHARTS\\Q1.QDX");
  EXPECT_EQ(rec.Boxes()[2].caption, "Quorvel Dravimo");
  for (const auto& b : rec.Boxes()) EXPECT_EQ(b.style, MB_ICONWARNING);
  // The caller's path keeps its case.
  EXPECT_STREQ(path, "c:\\charts\\q1.qdx");
}

TEST(NoMemory, FailedAllocationsReportOnceAndFail) {
  MessageBoxRecorder rec;
  rec.Answer(IDOK);
  rec.Answer(IDOK);

  // Junk in all three fields makes it visible that a failed allocation clears them.
  LocalBuffer buf{reinterpret_cast<void*>(1), 9, HLOCAL::FromWord(9)};
  win::faults::FailNth(win::faults::Kind::Handle, 1);
  // The buffer's address is returned even on failure, so callers must test `data`, not the result.
  EXPECT_EQ(AllocLocalBuffer(100, &buf), &buf);
  EXPECT_EQ(buf.data, nullptr);
  EXPECT_EQ(buf.size, 0);
  EXPECT_EQ(buf.handle, HLOCAL());
  ASSERT_EQ(rec.Boxes().size(), 1u);
  EXPECT_EQ(rec.Boxes()[0].text, "Insufficient memory");

  // The second node fails: the first item stays appended.
  HGLOBAL source, dest;
  for (uint16_t i = 1; i <= 3; ++i) HandleListAppend(&source, HGLOBAL(i));
  // Armed after the source list is built, so the count starts with the copies: item 1 succeeds and
  // item 2 fails.
  win::faults::FailNth(win::faults::Kind::Global, 2);
  // The result is 0 but there is no rollback: the caller still owns the partial list in `dest`.
  EXPECT_EQ(HandleListAppendAll(&dest, source), 0);
  EXPECT_EQ(HandleListCount(dest), 1);
  EXPECT_EQ(HandleListItem(dest), HGLOBAL(1));
  // One box from the buffer and one from the list: the append stops at the first failure and does
  // not report again for item 3.
  EXPECT_EQ(rec.Boxes().size(), 2u);
  win::faults::Reset();
  HandleListRemove(&source, HGLOBAL());
  HandleListRemove(&dest, HGLOBAL());
}

TEST(LocalBuffer, ZeroedBlockAndFree) {
  LocalBuffer buf;
  // A size of zero gives an empty buffer, with neither data nor a handle.
  AllocLocalBuffer(0, &buf);
  EXPECT_EQ(buf.data, nullptr);
  EXPECT_EQ(buf.handle, HLOCAL());
  AllocLocalBuffer(300, &buf);
  ASSERT_NE(buf.data, nullptr);
  EXPECT_EQ(buf.size, 300);
  EXPECT_EQ(LocalSize(buf.handle), 300u);
  const auto* p = static_cast<const uint8_t*>(buf.data);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(p[i], 0);
  // Kept aside because freeing clears the field, and the old handle is needed to prove that the
  // block is gone.
  HLOCAL h = buf.handle;
  EXPECT_EQ(FreeLocalBuffer(&buf), 0);
  EXPECT_EQ(buf.data, nullptr);
  EXPECT_EQ(buf.size, 0);
  EXPECT_EQ(LocalFlags(h), LMEM_INVALID_HANDLE);
  // Freeing an already empty buffer is allowed and gives the same result.
  EXPECT_EQ(FreeLocalBuffer(&buf), 0);
}

TEST(HandleListAppendAll, AppendsItemsInOrder) {
  HGLOBAL source, dest;
  HandleListAppend(&dest, HGLOBAL(9));
  for (uint16_t i = 1; i <= 3; ++i) HandleListAppend(&source, HGLOBAL(i));
  EXPECT_EQ(HandleListAppendAll(&dest, source), 1);
  EXPECT_EQ(HandleListCount(dest), 4);
  // The index counts from 0: the list is 9, 1, 2, 3, so index 3 holds the last item.
  EXPECT_EQ(HandleListNth(dest, 3), HGLOBAL(3));
  // An empty source counts as success and adds nothing.
  EXPECT_EQ(HandleListAppendAll(&dest, HGLOBAL()), 1);
  HandleListRemove(&source, HGLOBAL());
  HandleListRemove(&dest, HGLOBAL());
}
