#pragma once

#include <cstddef>
#include <string>

namespace dh {

// A file in the data folder that only grows by whole lines, such as an event log: its
// lines are appended with the writes of the frame that made them, without a flush to
// the disk each; they are flushed every few seconds and when the app goes to the
// background or quits (WriteBatch). A crash of the app cannot tear a line; a power loss
// may cost the last few seconds of lines, never a line twice.
struct LineFile {
    std::string name;         // a plain name in the data folder
    std::string fullName;     // where a full file is set aside, replacing the one set aside before
    std::size_t maxBytes = 0; // an append that would take the file past it starts a fresh one
    std::string logTag;       // the tag of the log lines about this file
};

} // namespace dh
