#include "game/scene/looks/WorldLook.h"

#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/scene/looks/Palette.h"
#include "game/scene/looks/ScreenLook.h"

namespace dh {

namespace {

// The water stays a little below the deck cells and the island ground, so waves never
// wash over what stands at height 0.
constexpr float SEA_LEVEL = -0.3f;

Environment GameEnvironment(const Scene& scene) {
    Environment e;
    if (const SceneNode* sun = scene.FindNode("Directional Light"))
        e.lightDirection = sun->Forward();
    e.lightColor = Color::Hex(0xfff6e6);
    e.ambientSky = Color::Hex(0xa9c9ea);
    e.ambientGround = Color::Hex(0x7d7a8c);
    e.skyTop = palette::SKY_TOP;
    e.skyHorizon = palette::SKY_HORIZON;
    // The portrait camera looks down at the sea as far as the top of the screen; the
    // haze starts well beyond the island so the water keeps its blue up there.
    e.fogStart = 70.0f;
    e.fogEnd = 200.0f;
    e.sea = true;
    e.seaLevel = SEA_LEVEL;
    e.seaDeep = palette::SEA_DEEP;
    e.seaCrest = palette::SEA_CREST;
    e.waveHeight = 0.09f;
    return e;
}

} // namespace

void DressWorld(Scene& scene) {
    SceneNode* sea = scene.FindNode("Sea");
    if (!sea)
        sea = &scene.CreateNode("Sea");
    RenderSettings& settings = sea->AddComponent<RenderSettings>();
    settings.environment = GameEnvironment(scene);
    settings.imageCornerRadius = 28.0f;
    settings.lightTextOutline = 0.08f;
    settings.lightTextOutlineColor = palette::INK;
    AddScreenSprites(settings.sprites);
}

} // namespace dh
