// The write-ahead record found in the data folder at start-up. The seed is a record as a
// purchase writes it: the board, the preferences and an island deleted.
#include "FuzzSupport.h"

#include "engine/storage/Journal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<dh::JournalEntry> purchase = {
        {"UnitsSave.json", R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":3,"id":"1","unitLevel":0}]})"},
        {"prefs.json", R"({"Level":1,"Money":25,"tutStep":5})"},
        {"randomLevel.json", std::nullopt},
    };
    dh::fuzz::WriteSeed(*argc, *argv, "purchase.journal", dh::EncodeJournal(purchase));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<std::vector<dh::JournalEntry>> entries = dh::DecodeJournal(dh::fuzz::Text(data, size));
    // What decodes is encoded back to the same entries.
    if (entries) {
        std::optional<std::vector<dh::JournalEntry>> again = dh::DecodeJournal(dh::EncodeJournal(*entries));
        if (!again || again->size() != entries->size())
            std::abort();
        for (size_t i = 0; i < entries->size(); ++i)
            if ((*again)[i].name != (*entries)[i].name || (*again)[i].contents != (*entries)[i].contents)
                std::abort();
    }
    return 0;
}
