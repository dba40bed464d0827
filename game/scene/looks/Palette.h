/*
 * Gives the looks one shared set of named colours, as compile-time constants grouped by what they
 * paint. The scene's meshes and the screen's icons can draw on the same entries, so a change here
 * shows wherever the name is used. The icons multiply these values by their widget's colour, so
 * what reaches the screen can be a tinted form of the entry. Being inline, each constant is one
 * object however many sources include it.
 */
#pragma once

#include "engine/math/Color.h"

// The game's bright toy colours, in one place so that every look agrees.
namespace dh::palette {

// Sea and sky.
inline constexpr Color SEA_DEEP = Color::Hex(0x1f97de);
inline constexpr Color SEA_CREST = Color::Hex(0x33ade6);
inline constexpr Color SKY_TOP = Color::Hex(0x58b4f0);
inline constexpr Color SKY_HORIZON = Color::Hex(0xcdeeff);

// Islands.
inline constexpr Color SAND = Color::Hex(0xf3cf84);
inline constexpr Color SHALLOWS = Color::Hex(0xb8f1ff); // the light water round a shore
inline constexpr Color GRASS = Color::Hex(0x7dd957);
inline constexpr Color GRASS_DARK = Color::Hex(0x58bb43);
inline constexpr Color STONE = Color::Hex(0xaab3c0);
// Also the socket of the pickaxe icon, so it must stand out against STEEL.
inline constexpr Color STONE_DARK = Color::Hex(0x8792a3);
inline constexpr Color BUSH = Color::Hex(0x3fae4c);
inline constexpr Color FLOWER_PINK = Color::Hex(0xff7eb6);
inline constexpr Color FLOWER_YELLOW = Color::Hex(0xffe14d);
inline constexpr Color BARK = Color::Hex(0x9a6536);
inline constexpr Color LEAVES = Color::Hex(0x38b85a);
inline constexpr Color LEAVES_LIGHT = Color::Hex(0x6fd66a);

// Wood of the boat, pier and crates.
inline constexpr Color DECK = Color::Hex(0xc98f55);
inline constexpr Color DECK_SEAM = Color::Hex(0x9c6a3c);
// The four squares on the deck icon use this over DECK.
inline constexpr Color CELL = Color::Hex(0xf2cd8e);
inline constexpr Color CELL_RIM = Color::Hex(0xfff0cf);
inline constexpr Color CELL_LOCKED = Color::Hex(0x8a6440);
// The sword icon's guard and pommel are painted with this too.
inline constexpr Color LOCK = Color::Hex(0xffc83d);
inline constexpr Color LOCK_DARK = Color::Hex(0xb9852a);
inline constexpr Color PLANK = Color::Hex(0xc8925a);
inline constexpr Color POST = Color::Hex(0x8c5a32);
inline constexpr Color CRATE = Color::Hex(0xb57a43);
inline constexpr Color CRATE_EDGE = Color::Hex(0xe2b06b);

// The boat's paint.
inline constexpr Color HULL = Color::Hex(0xec5a3f);
// On the boat icon this is a strip along the bottom of HULL, drawn without an outline of its own.
inline constexpr Color HULL_BELLY = Color::Hex(0xfaf4ea);
inline constexpr Color RAIL = Color::Hex(0xffffff);
inline constexpr Color MAST = Color::Hex(0xf4ead8);
inline constexpr Color FLAG = Color::Hex(0xffcf3a);

// People.
inline constexpr Color SKIN = Color::Hex(0xffd1a6);
inline constexpr Color EYE = Color::Hex(0x2a2a3a);
// The hand icon's cuff shares this blue.
inline constexpr Color WOODCUTTER = Color::Hex(0x3f86f0); // the kinds' shirts
// This and the next two also fill the discs behind the unlock icons, with the kind's tool drawn on
// top, so they need contrast with STEEL, GUN and HANDLE.
inline constexpr Color MINER = Color::Hex(0xffa726);
inline constexpr Color FIGHTER = Color::Hex(0x8e5be8);
inline constexpr Color GUNNER = Color::Hex(0x2bbfa4);
inline constexpr Color TROUSERS = Color::Hex(0x4a5578);
inline constexpr Color BOOTS = Color::Hex(0x5b3b2a);
inline constexpr Color ENEMY = Color::Hex(0xd8322e);
inline constexpr Color ENEMY_DARK = Color::Hex(0x5a1f2a);
inline constexpr Color ENEMY_SKIN = Color::Hex(0x8bc34a);
inline constexpr Color STEEL = Color::Hex(0xd5dde8);
// Shafts, grips and the rifle's stock share this brown in the icons.
inline constexpr Color HANDLE = Color::Hex(0x8a5a34);
inline constexpr Color GUN = Color::Hex(0x3c4250);

// Pieces and shots.
inline constexpr Color LOG = Color::Hex(0xb0733d);
inline constexpr Color LOG_END = Color::Hex(0xf1cf95);
inline constexpr Color BULLET = Color::Hex(0xffe066);

// Decorations round the bay.
inline constexpr Color GULL = Color::Hex(0xfbfdff);
inline constexpr Color GULL_WINGTIP = Color::Hex(0x5f6b7d);
inline constexpr Color BEAK = Color::Hex(0xffb02e);
inline constexpr Color BUOY = Color::Hex(0xf2453d);
inline constexpr Color BUOY_BAND = Color::Hex(0xffffff);
inline constexpr Color FOAM = Color::Hex(0xe4f8ff);

// Screen.
inline constexpr Color COIN = Color::Hex(0xffc629);
// Outlines both discs of the coin icon, the outer and the inner.
inline constexpr Color COIN_RIM = Color::Hex(0xd88f00);
// The outline an icon part gets when it names no other.
inline constexpr Color INK = Color::Hex(0x1d2b44); // outlines and dark panels
// The money counter's pill uses this at 0.82 opacity, so the scene shows faintly through.
inline constexpr Color PANEL = Color::Hex(0x243a5e);

} // namespace dh::palette
