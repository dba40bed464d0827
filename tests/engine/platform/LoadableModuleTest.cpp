/*
 * Looks up symbols in shared libraries by name and checks that a failed lookup returns null with a
 * reason naming what was missing.
 */
#include "engine/platform/LoadableModule.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

TEST(LoadableModule, AMissingLibraryOrSymbolGivesNoneWithTheReason) {
    std::string whyNot;
    EXPECT_EQ(LoadableModule::Find("libdeckhands_no_such_library.so", "Anything", &whyNot), nullptr);
    EXPECT_NE(whyNot.find("libdeckhands_no_such_library.so"), std::string::npos) << whyNot;

    // The C library is always there; the symbol is not.
    whyNot.clear();
    EXPECT_EQ(LoadableModule::Find("libc.so.6", "deckhands_no_such_symbol", &whyNot), nullptr);
    EXPECT_NE(whyNot.find("deckhands_no_such_symbol"), std::string::npos) << whyNot;
    // The reason pointer is optional: a caller that does not want the text may pass null.
    EXPECT_NE(LoadableModule::Find("libc.so.6", "strlen", nullptr), nullptr);
}

} // namespace
} // namespace dh
