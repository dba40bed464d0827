// The text definition of input actions. The game's own definition is written into the
// corpus folder as the seed, so that the fuzzer starts from the real thing.
#include "FuzzSupport.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "game/services/SimpleMouseControl.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    dh::fuzz::WriteSeed(*argc, *argv, "definition.json", dh::SimpleMouseControl::DEFINITION);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dh::Scene scene;
    dh::InputActionAsset::FromJson(scene.System<dh::InputSystem>(), dh::fuzz::Text(data, size));
    return 0;
}
