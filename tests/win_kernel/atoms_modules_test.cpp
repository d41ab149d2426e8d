/*
 * Checks the atom tables and the loading of modules through the Win16 calls. The atom tests follow
 * one name through add, find, read and delete, and watch its reference count by what each delete
 * returns. The module tests first register an export table in the process, then compile a small
 * shared object into a TempHome and load it by a DOS path. Atoms and modules are state of the
 * process, so the tests give back most of what they take by matching adds with deletes and loads
 * with frees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TempHome.h"
#include "win/kernel.h"

TEST(Atoms, CountedCaseInsensitiveNames) {
  // This add and the one in other case below count as two references to one atom. The first
  // DeleteAtom leaves it findable, the second removes it, and the third returns the atom itself,
  // which is the sign of failure.
  ATOM a = AddAtom("Sales Chart");
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(AddAtom("SALES CHART"), a);
  EXPECT_EQ(FindAtom("sales chart"), a);
  char buf[32];
  EXPECT_EQ(GetAtomName(a, buf, sizeof buf), 11u);
  EXPECT_STREQ(buf, "Sales Chart") << "the first spelling stays";
  // The size includes the terminator: 6 bytes hold the five letters of "Sales" and a zero, and the
  // result counts only the letters.
  EXPECT_EQ(GetAtomName(a, buf, 6), 5u);
  EXPECT_STREQ(buf, "Sales");
  EXPECT_EQ(DeleteAtom(a), 0);
  EXPECT_EQ(FindAtom("Sales Chart"), a) << "still referenced once";
  EXPECT_EQ(DeleteAtom(a), 0);
  EXPECT_EQ(FindAtom("Sales Chart"), 0);
  EXPECT_EQ(DeleteAtom(a), a) << "deleted too often";
  EXPECT_EQ(GetAtomName(a, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
}

TEST(Atoms, IntegerAtomsAndBadNames) {
  // A '#' with digits gives the number itself as the atom. Nothing is counted for it, so deleting
  // 123 answers 0 without a matching add.
  EXPECT_EQ(AddAtom("#123"), 123);
  EXPECT_EQ(AddAtom(MAKEINTATOM(5)), 5);
  EXPECT_EQ(FindAtom("#123"), 123);
  char buf[8];
  EXPECT_EQ(GetAtomName(123, buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "#123");
  EXPECT_EQ(DeleteAtom(123), 0);
  EXPECT_EQ(AddAtom(nullptr), 0);
  EXPECT_EQ(AddAtom(""), 0);
  // The longest name accepted is 255 characters; 256 is refused rather than cut.
  EXPECT_EQ(AddAtom(std::string(256, 'n').c_str()), 0);
  EXPECT_NE(AddAtom(std::string(255, 'n').c_str()), 0);
  // 0xC000 is where atoms for strings begin, so it cannot serve as an integer atom.
  EXPECT_EQ(AddAtom(MAKEINTATOM(0xC000)), 0);
  EXPECT_EQ(GetAtomName(0, buf, sizeof buf), 0u);
  EXPECT_EQ(GetAtomName(0xFFFF, nullptr, 8), 0u);
}

TEST(Atoms, GlobalTableIsSeparate) {
  ATOM g = GlobalAddAtom("Topic");
  ASSERT_NE(g, 0);
  // The same spelling is unknown to the local table, though the global one finds it in any case.
  EXPECT_EQ(FindAtom("Topic"), 0);
  EXPECT_EQ(GlobalFindAtom("TOPIC"), g);
  char buf[8];
  EXPECT_EQ(GlobalGetAtomName(g, buf, sizeof buf), 5u);
  EXPECT_EQ(GlobalDeleteAtom(g), 0);
  EXPECT_EQ(GlobalFindAtom("Topic"), 0);
}

namespace {
intptr_t Range() { return 0x00640001; }
intptr_t SetPos() { return 11; }
}  // namespace

TEST(Modules, BuiltInModulesByNameAndOrdinal) {
  // Ordinal 10 has no name and can be reached by number alone; 11 answers to both its number and
  // its name.
  const win::ModuleExport exports[] = {{10, nullptr, &Range}, {11, "SetPos", &SetPos}};
  win::RegisterModule("ZGSPIN.DLL", exports);
  HINSTANCE h = LoadLibrary("zgspin");
  ASSERT_GE(h.Word(), HINSTANCE_ERROR);
  // Folder, extension and case do not matter for a registered module: all spellings give the same
  // handle.
  EXPECT_EQ(LoadLibrary("C:\\ANY\\ZgSpin.dll"), h);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(10)), &Range);
  EXPECT_EQ(GetProcAddress(h, "SETPOS"), &SetPos);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(11)), &SetPos);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(7)), nullptr);
  EXPECT_EQ(GetProcAddress(h, "Missing"), nullptr);
  EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(HINSTANCE(), MAKEINTRESOURCE(10)), nullptr);
  EXPECT_EQ(GetProcAddress(HINSTANCE(0xFFFF), "SetPos"), nullptr);
  auto proc = MakeProcInstance(&SetPos, h);
  EXPECT_EQ(proc, &SetPos);
  FreeProcInstance(proc);
  // One free for each of the two successful loads; freeing a null handle on top of that must do no
  // harm.
  FreeLibrary(h);
  FreeLibrary(h);
  FreeLibrary(HINSTANCE());
  EXPECT_LT(LoadLibrary("NOSUCH.DLL").Word(), HINSTANCE_ERROR);
  EXPECT_LT(LoadLibrary(nullptr).Word(), HINSTANCE_ERROR);
}

TEST(Modules, SharedObjectsFromAFolder) {
  TempHome home;
  home.Write("Libs/source.cpp",
             "#include \"win/kernel/Modules.h\"\n"
             "extern \"C\" intptr_t FitEntry() { return 2; }\n"
             "static const win::ModuleExport kExports[] = {{2, \"FITENTRY\", &FitEntry}};\n"
             "extern \"C\" const win::ModuleExport* QdvModuleExports(size_t* n) { *n = 1; return kExports; }\n");
  std::string cmd = "c++ -std=c++20 -shared -fPIC -I" QDV_SOURCE_DIR " -o " + home.Path("Libs/zgfit.so") + " " +
                    home.Path("Libs/source.cpp") + " 2>&1";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no C++ compiler to build a test library";
  home.Write("Libs/BROKEN.FLT", "not a library");
  // The DLL name in capitals finds Libs/zgfit.so on the host, and asking for the .so directly
  // gives the same handle.
  HINSTANCE h = LoadLibrary("C:\\LIBS\\ZGFIT.DLL");
  ASSERT_GE(h.Word(), HINSTANCE_ERROR);
  EXPECT_EQ(LoadLibrary("c:\\libs\\zgfit.so"), h) << "loaded once";
  FARPROC by_ordinal = GetProcAddress(h, MAKEINTRESOURCE(2));
  ASSERT_NE(by_ordinal, nullptr);
  EXPECT_EQ(by_ordinal(), 2);
  EXPECT_EQ(GetProcAddress(h, "FitEntry"), by_ordinal) << "a name the table lacks, through dlsym";
  // The two failures stay apart: 11 for a file that exists but is no library, 2 for a file that is
  // not there.
  EXPECT_EQ(LoadLibrary("C:\\LIBS\\BROKEN.FLT").Word(), 11u);
  EXPECT_EQ(LoadLibrary("C:\\LIBS\\NONE.FLT").Word(), 2u);
  FreeLibrary(h);
  // The second free matches the second load, after which the handle no longer resolves any
  // ordinal.
  FreeLibrary(h);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(2)), nullptr) << "a freed library answers nothing";
}
