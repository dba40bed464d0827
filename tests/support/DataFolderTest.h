#pragma once

#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "engine/storage/WriteFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace dh::test {

// A fresh data folder opened as the app opens it; every test ends with the faults off and
// no writer thread, so that one test's faults never reach the next.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Relaunch(); }
    void TearDown() override {
        WriteFaults::Watch({});
        WriteBatch::StopWriter();
        WriteFaults::Clear();
    }
    // The app starting again on the same folder.
    void Relaunch() {
        WriteFaults::Clear();
        DataFolder::SetRoot(dir.Path());
        Prefs::Open(dir / "prefs.json");
    }

    TempDir dir;
};

} // namespace dh::test
