/*
 * Checks how a live MessageBoxRecorder stands in for the user: MessageBox calls take their answers
 * from it in the order they were queued, and it keeps what each box and beep asked for. The
 * recorder is not passed to MessageBox; being alive in scope is what makes it take the calls. The
 * tests also cover a box with no usable answer, nested recorders, and the handler that takes over
 * when no recorder is alive.
 */
#include <gtest/gtest.h>

#include "win/user/MessageBox.h"

TEST(MessageBoxRecorder, RecordsBoxesAndAnswersFromTheScript) {
  win::test::MessageBoxRecorder rec;
  rec.Answer(IDNO);
  rec.Answer(IDOK);
  EXPECT_EQ(MessageBox(HWND(7), "Save changes?", "Quorvel Dravimo", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(MessageBox(HWND(), "Done.", nullptr, MB_OK), IDOK);
  ASSERT_EQ(rec.Boxes().size(), 2u);
  EXPECT_EQ(rec.Boxes()[0].owner, HWND(7));
  EXPECT_EQ(rec.Boxes()[0].text, "Save changes?");
  EXPECT_EQ(rec.Boxes()[0].caption, "Quorvel Dravimo");
  EXPECT_EQ(rec.Boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(rec.Boxes()[1].caption, "");
  EXPECT_EQ(rec.Beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_EQ(rec.UnusedAnswers(), 0u);
}

TEST(MessageBoxRecorder, UnscriptedOrImpossibleAnswersFail) {
  win::test::MessageBoxRecorder rec;
  std::vector<std::string> failures;
  rec.OnUnscripted([&](const win::test::RecordedBox& box, const std::string& why) {
    failures.push_back(why + " " + box.text);
    // What this callback returns becomes MessageBox's result, so even the MB_OK box below comes
    // back with IDCANCEL.
    return IDCANCEL;
  });
  EXPECT_EQ(MessageBox(HWND(), "nobody answers", "c", MB_OKCANCEL), IDCANCEL);
  rec.Answer(IDYES);
  EXPECT_EQ(MessageBox(HWND(), "yes to an OK box", "c", MB_OK), IDCANCEL);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("no answer"), std::string::npos);
  EXPECT_NE(failures[1].find("none of the box's buttons"), std::string::npos);
}

TEST(MessageBoxRecorder, WithoutAnyAnswerTheProcessAbortsLoudly) {
  EXPECT_DEATH(
      {
        win::test::MessageBoxRecorder rec;
        MessageBox(HWND(), "Insufficient memory", "Quorvel Dravimo", MB_OK | MB_ICONHAND);
      },
      "scripted no answer.*\n.*Quorvel Dravimo.*\n.*Insufficient memory");
  EXPECT_DEATH(MessageBox(HWND(), "no recorder", "c", MB_OK), "no window system and no recorder");
}

TEST(MessageBoxRecorder, NestedRecordersAndTheDisplayHandler) {
  static int shown = 0;
  // The lambda can use shown without a capture because shown is static. The comma counts the box
  // first, then answers IDRETRY.
  win::SetMessageBoxHandler([](HWND, LPCSTR, LPCSTR, UINT) { return ++shown, IDRETRY; });
  EXPECT_EQ(MessageBox(HWND(), "drawn", "c", MB_RETRYCANCEL), IDRETRY);
  {
    win::test::MessageBoxRecorder outer;
    outer.Answer(IDOK);
    {
      win::test::MessageBoxRecorder inner;
      inner.Answer(IDCANCEL);
      // The inner recorder takes this box, so the outer one still has its IDOK for the next call.
      EXPECT_EQ(MessageBox(HWND(), "inner", "c", MB_OKCANCEL), IDCANCEL);
    }
    EXPECT_EQ(MessageBox(HWND(), "outer", "c", MB_OKCANCEL), IDOK);
  }
  EXPECT_EQ(shown, 1) << "recorders take every box while they live";
  win::SetMessageBoxHandler(nullptr);
}
