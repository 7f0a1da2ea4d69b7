// The sprites, cut from the sprite sheet once it has been drawn at (0, 0).
#pragma once

#include "game/gfx/graphics.h"
#include "game/sprite_layout.h"

#include <array>

namespace game {

struct Sprites {
    using Block = gfx::ImageBlock;
    std::array<Block, 10> scoreDigit, settingDigit;
    std::array<std::array<Block, layout::kColours>, layout::kShapes> drop;
    std::array<Block, layout::kGameOverPictures> gameOver;
    std::array<Block, layout::kMenuItems> menuNormal, menuSelected;
    Block demoLabel;
    std::array<Block, layout::kArrows> arrowNormal, arrowPressed;
    Block cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight;
    Block edgeTop, edgeLeft, edgeRight, edgeBottom;
    Block separatorLeft, separatorMiddle, separatorLast, separatorRight;
    Block markerLeft, emptyHand, markerRight;
    Block soundOn, soundOff, noPreview, blankDigit, emptyCell, deadBlock;
};

// Cuts every sprite from the drawn page. A sprite that cannot be allocated
// ends the program ("Crt image: no memory" for rectangles, "Add pattern: no
// memory" for grid cells).
Sprites cutSprites(const gfx::Graphics& graphics);

} // namespace game
