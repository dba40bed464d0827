#include "support/GameFixture.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"

namespace dh::test {

// Out of line so that the fixture's users compile without the JSON library unless they
// read the dump themselves.
Json GameFixture::State() const {
    return DumpState();
}

} // namespace dh::test
