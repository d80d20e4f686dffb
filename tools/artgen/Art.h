#pragma once
// The placeholder pictures, one function per kind. Ships face the way they fly: heroes and
// companions to the right, enemies to the left.

#include <string>

#include "Canvas.h"
#include "Text.h"

namespace artgen {

// Ships (Ships.cpp).
Color heroColor(int hero);  // 1..5
Canvas heroShip(int hero);
Canvas monsterShip(int model);  // 11..22; 15 and 16 are the bosses
Canvas artifactDrone(int model);  // 51..55
Canvas halo(bool boss);

// Shots and effects (Effects.cpp).
Canvas projectile(const std::string& model);  // the names of the projectile bodies
Canvas explosionFrame(int size, int frame, int frames, const Color& hot, uint32_t seed);
Canvas hitEffectFrame(int kind, int frame, int frames);
Canvas pickup(int type);  // 1..6
Canvas particleDot(int size, bool star);
Canvas weatherLayer(int kind, int w, int h);  // 1 rain, 2 dust

// Interface (Ui.cpp).
enum class ButtonColor { Green, Blue, Red, Orange, Purple, Grey };
Canvas button(TextRenderer& text, int w, int h, ButtonColor color, const std::string& label, int textSize = 0);
Canvas roundIconButton(int size, ButtonColor color, const std::string& symbol, TextRenderer& text);
Canvas panel(int w, int h, const Color& accent);
Canvas titleBanner(TextRenderer& text, int w, int h, const std::string& label, const Color& color);
Canvas wordArt(TextRenderer& text, const std::string& label, int size, const Color& top, const Color& bottom);
Canvas bar(int w, int h, const Color& fill, bool background);
Canvas redDot(int size);
Canvas lockIcon(int size);
Canvas starIcon(int size, bool lit);
Canvas arrowIcon(int size, bool left);

// Icons (Icons.cpp).
Canvas coinIcon(int size);
Canvas gemIcon(int size, const Color& color);
Canvas epStoneIcon(int size);
Canvas crystalBoxIcon(int size);  // big-skill charges
Canvas badgePiece(int size, int hero);
Canvas bookIcon(int size, int tier);  // 1..3
Canvas energyIcon(int size, int tier);
Canvas phoneCardIcon(int size);
Canvas lollipopIcon(int size);
Canvas medalIcon(int size);
Canvas skillIcon(TextRenderer& text, int size, int skillId);
Canvas giftBoxIcon(int size, const Color& color);
Canvas chestIcon(int size);
Canvas qualityBadge(TextRenderer& text, int quality);
Canvas portrait(TextRenderer& text, int w, int h, const Color& color, const std::string& caption, int kind);
Canvas heroHead(TextRenderer& text, int w, int h, int hero);

// Backgrounds (Backgrounds.cpp). Every layer tiles horizontally.
Canvas backgroundLayer(int set, int layer, int width, int height);
Canvas menuBackground(int w, int h, uint32_t seed);

}  // namespace artgen
