#pragma once

namespace dh {

class Scene;

// Shapes for the decorative movers under the "Decorations" node: gulls, the buoy and
// the wave crests (see BuildDecorations).
void DressDecorations(Scene& scene);

} // namespace dh
