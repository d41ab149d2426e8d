// Chart documents made during a test, with the curve roles and element
// overrides the object records read through, all freed at the end.
#pragma once

#include <vector>

#include "DocioTest.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "dialogs/ElementAttrs.h"

class ChartDocTest : public DocioTest {
 protected:
  void SetUp() override {
    DocioTest::SetUp();
    RegisterCurveRoles();
    RegisterElementOverrides();
  }
  void TearDown() override {
    for (ChartDoc* d : docs) {
      DocDeleteContents(d);
      delete d;
    }
    DocioTest::TearDown();
  }
  ChartDoc* AddDoc(const char* name) {
    docs.push_back(NewChartDoc(name, 0));
    return docs.back();
  }

  std::vector<ChartDoc*> docs;
};
