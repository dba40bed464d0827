/*
 * Flattens a scene into a DrawList: environment, camera, meshes and particles first, then the
 * widgets as overlay items. BuildSceneDraw empties the list, looks up the enabled RenderSettings
 * and fills the world part only when the main camera belongs to this scene. Each widget item is
 * then copied, squashed if it belongs to the held button, and passed with its canvas scale to
 * AddImage or AddText, which append to the overlay in the UiSystem's order. The helpers accept
 * null settings and a null font and fall back on defaults.
 */
#include "engine/render/SceneDraw.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace dh {

namespace {

// A button held down draws a little smaller, so that a press shows at once.
constexpr float PRESS_SQUASH = 0.92f;

// The button the pointer holds down: pressed over it, and it would take the click.
const Button* HeldButton(Scene& scene, const UiSystem& ui) {
    // The pointer's present position is tested on every build, so sliding off a held button ends
    // the squash in the next frame.
    const Pointer& pointer = scene.System<InputSystem>().GetPointer();
    return pointer.IsPressed() ? ui.ClickableButtonAt(pointer.Position()) : nullptr;
}

// Scales about `centre`, the button's middle rather than the rectangle's own, so a label moves
// together with its button: with the centre at x = 100, a span of 150 to 200 becomes 146 to 192.
Rect Squash(const Rect& r, Vec2 centre) {
    return {centre + (r.min - centre) * PRESS_SQUASH, centre + (r.max - centre) * PRESS_SQUASH};
}

// The first active and enabled component wins. Null means that callers use default settings.
const RenderSettings* FindSettings(const Scene& scene) {
    for (const RenderSettings* s : scene.ComponentsOfKind<RenderSettings>())
        if (s->IsActiveAndEnabled())
            return s;
    return nullptr;
}

void CollectParticles(const Scene& scene, std::vector<ParticleQuad>& out) {
    for (const ParticleSystem* system : scene.ComponentsOfKind<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled())
            continue;
        for (const Particle& p : system->Particles())
            out.push_back({p.position, p.size, p.color});
    }
}

// Pixels per canvas unit of a widget's canvas: the one it was laid out with.
float CanvasScale(const Graphic& graphic, Vec2 screen) {
    // A widget with no canvas above it is scaled as if its canvas were set to ScaleWithScreen.
    const Canvas* canvas = graphic.Node().GetComponentInParent<Canvas>();
    return canvas ? canvas->ScaleFactor() : Canvas::ScaleFor(CanvasScaling::ScaleWithScreen, screen);
}

// A drawer found for the named sprite replaces the plain image altogether. Without settings, or
// with a name the book lacks, the rounded rectangle below is drawn instead.
void AddImage(const UiDrawItem& item, float scale, const RenderSettings* settings,
              std::vector<OverlayItem>& out) {
    if (!item.sprite.empty() && settings)
        if (const SpriteDrawer* draw = settings->sprites.Find(item.sprite)) {
            (*draw)({item.rect, item.color, scale}, out);
            return;
        }
    float radius = (settings ? settings->imageCornerRadius : RenderSettings().imageCornerRadius) * scale;
    // A corner cannot be rounder than half the shorter side: a 40 x 20 rectangle asking for radius
    // 16 gets 10.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(item.rect.Width(), item.rect.Height()));
    out.push_back(ScreenRect{item.rect.min.x, item.rect.min.y, item.rect.Width(), item.rect.Height(), radius,
                             item.color, 0.0f, Color::Black()});
}

bool IsUpper(TextAlignment a) {
    return a == TextAlignment::UpperLeft || a == TextAlignment::UpperCenter || a == TextAlignment::UpperRight;
}
bool IsLower(TextAlignment a) {
    return a == TextAlignment::LowerLeft || a == TextAlignment::LowerCenter || a == TextAlignment::LowerRight;
}
TextAlign Horizontal(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
        return TextAlign::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return TextAlign::Right;
    default:
        return TextAlign::Center;
    }
}

// Without a font each newline adds a line of `size`, so two lines at size 20 count as 40.
float TextHeight(std::string_view text, float size, const GlyphAtlas* font) {
    if (font)
        return font->Measure(text, size).height;
    return size * static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
}

// Weighted brightness, where green counts most: pure yellow gives 0.89 and passes for light, pure
// blue gives 0.11 and does not.
float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

void AddText(const UiDrawItem& item, float scale, const RenderSettings* settings, const GlyphAtlas* font,
             std::vector<OverlayItem>& out) {
    // The comparisons are negated so that a NaN size or alpha is dropped as well.
    if (item.text.empty() || !(item.fontSize > 0.0f) || !(item.color.a > 0.0f))
        return;
    ScreenText t;
    t.text = item.text;
    t.size = item.fontSize;
    t.align = Horizontal(item.alignment);
    t.color = item.color;
    const Rect& r = item.rect;
    // x is the edge or middle that the alignment refers to, while y is the middle of the text
    // block. In a rectangle from y = 100 to 200, a text 30 high sits at 185 for upper, 115 for
    // lower and 150 for middle.
    t.x = t.align == TextAlign::Left ? r.min.x : t.align == TextAlign::Right ? r.max.x : r.Center().x;
    float half = 0.5f * TextHeight(item.text, item.fontSize, font);
    t.y = IsUpper(item.alignment) ? r.max.y - half : IsLower(item.alignment) ? r.min.y + half : r.Center().y;
    Color rim = Color::Black();
    // A TextOutline on the widget has the last word: even a disabled one keeps the settings'
    // outline for light texts from being applied.
    if (const TextOutline* outline = item.graphic->Node().GetComponent<TextOutline>()) {
        if (outline->Enabled()) {
            t.outlineWidth = std::max(outline->width, 0.0f) * scale;
            rim = outline->color;
        }
    } else if (settings && settings->lightTextOutline > 0.0f && Luma(item.color) >= 0.5f) {
        // This width is a share of the font size, so it takes no canvas scale; the cap allows at
        // most 5 at font size 40.
        t.outlineWidth = std::min(settings->lightTextOutline, 0.125f) * item.fontSize;
        rim = settings->lightTextOutlineColor;
    }
    // The outline fades with the text, or a faded label would leave its rim behind.
    t.outlineColor = rim.WithAlpha(rim.a * item.color.a);
    out.push_back(t);
}

} // namespace

void BuildSceneDraw(Scene& scene, DrawList& list, const GlyphAtlas* font) {
    list.meshes.clear();
    list.particles.clear();
    list.overlay.clear();
    list.camera = {};
    const RenderSettings* settings = FindSettings(scene);
    list.environment = settings ? settings->environment : Environment();
    list.time = static_cast<float>(scene.Clock().time);

    const Camera* camera = Camera::Main();
    // Camera::Main is shared by all scenes, so a main camera of another scene counts as none here.
    if (camera && &camera->GetScene() == &scene) {
        list.camera = {camera->ViewMatrix(), camera->ProjectionMatrix()};
        // Detail levels are chosen before the meshes are collected, so that the draws can follow
        // this frame's choice.
        ChooseDetailLevels(scene, list.camera, Camera::ScreenSize().y);
        CollectMeshDraws(scene, list.meshes);
        CollectParticles(scene, list.particles);
    } else {
        // Only the list's copy of the environment loses its sea; the settings component is left as
        // it is.
        list.environment.sea = false;
    }

    UiSystem& ui = scene.System<UiSystem>();
    const Button* held = HeldButton(scene, ui);
    const Rect heldRect = held ? ui.NodeRect(held->Node()) : Rect();
    // Taken by value, so the squash below does not alter the UiSystem's own items and cannot build
    // up from frame to frame.
    for (UiDrawItem item : ui.DrawList()) {
        if (!item.graphic)
            continue;
        if (held && item.graphic->Node().GetComponentInParent<Button>() == held) {
            item.rect = Squash(item.rect, heldRect.Center());
            item.fontSize *= PRESS_SQUASH;
        }
        float scale = CanvasScale(*item.graphic, ui.ScreenSize());
        if (item.kind == UiDrawItem::Kind::Image)
            AddImage(item, scale, settings, list.overlay);
        else
            AddText(item, scale, settings, font, list.overlay);
    }
}

DrawList BuildSceneDraw(Scene& scene, const GlyphAtlas* font) {
    DrawList list;
    BuildSceneDraw(scene, list, font);
    return list;
}

// Both sides need the same size: detail levels read Camera::ScreenSize, the overlay's scale reads
// UiSystem::ScreenSize. The camera's size is static and so holds for other scenes too.
void SetSceneScreenSize(Scene& scene, Vec2 pixels) {
    Camera::SetScreenSize(pixels);
    scene.System<UiSystem>().SetScreenSize(pixels);
}

} // namespace dh
