#pragma once

namespace dh {

class Scene;

// The scene's decorative movers, on a "Decorations" node: two gulls (one circling over
// the island, one gliding back and forth across the bay), a buoy bobbing and swaying in
// front of the boat, and wave crests sliding on the water beside it. Nothing in the game
// reads them; the looks give them their shapes.
void BuildDecorations(Scene& scene);

} // namespace dh
