// Where each sprite lies on the sprite sheet "game_lib.pcx" (640x350). The
// game cuts its sprites here and the picture generator draws them here.
// Grid cells are 26x20; rectangles include both corners.
#pragma once

namespace game::layout {

// Both corners belong to the rectangle, so a size is the difference plus one: {234, 140, 337, 159}
// is 104 wide and 20 high, four cells in a row.
struct Rect {
    int x1, y1, x2, y2;
    constexpr int width() const { return x2 - x1 + 1; }
    constexpr int height() const { return y2 - y1 + 1; }
};

constexpr int kCellWidth = 26;
constexpr int kCellHeight = 20;

// c and r count from 0 and are not checked. The far corner stops one pixel short of the next cell,
// so neighbours do not overlap: cell(1, 2) is {26, 40, 51, 59}.
constexpr Rect cell(int c, int r) {
    return {kCellWidth * c, kCellHeight * r, kCellWidth * c + kCellWidth - 1,
            kCellHeight * r + kCellHeight - 1};
}

constexpr int kShapes = 8;
constexpr int kColours = 12;
constexpr int kGameOverPictures = 8;

// The palette index that drop colour k (0..11) is drawn in.
constexpr int kDropPalette[kColours] = {4, 13, 14, 10, 2, 3, 9, 1, 11, 5, 12, 6};

constexpr Rect scoreDigit(int d) {
    return cell(d, 0);
}
// Row 0 is shared with the score digits, so d must stay within 0..9 in both functions:
// scoreDigit(10) would give the place of settingDigit(0).
constexpr Rect settingDigit(int d) {
    return cell(10 + d, 0);
}
// Shapes run across from column 1, colours down from row 2. The last, drop(7, 11), is cell(8, 13)
// and ends at x 233, just left of the menu pictures.
constexpr Rect drop(int shape, int colour) {
    return cell(shape + 1, colour + 2);
}
constexpr Rect gameOver(int k) {
    return cell(23, 1 + k);
}

// Menu items in menu order.
enum MenuItem { kPlay, kHighScores, kLevel, kSet, kWidth, kSound, kSaveSettings, kMenuItems };
// Indexed by MenuItem, so the order here and in kMenuSelected must follow the enum.
constexpr Rect kMenuNormal[kMenuItems] = {
    {234, 140, 337, 159}, {234, 160, 337, 179}, {338, 180, 415, 199}, {338, 140, 415, 159},
    {338, 160, 415, 179}, {338, 200, 415, 219}, {234, 180, 337, 199}};
// Each picture has the size of its normal one and lies 80 pixels above it: kPlay is at y 60 here
// and at 140 there.
constexpr Rect kMenuSelected[kMenuItems] = {
    {234, 60, 337, 79}, {234, 80, 337, 99},   {338, 100, 415, 119}, {338, 60, 415, 79},
    {338, 80, 415, 99}, {338, 120, 415, 139}, {234, 100, 337, 119}};
constexpr Rect kDemoLabel = {234, 120, 337, 139};

enum Arrow { kLeft, kRight, kUp, kDown, kArrows };
constexpr Rect kArrowNormal[kArrows] = {
    {286, 20, 311, 39}, {312, 20, 337, 39}, {338, 20, 363, 39}, {364, 20, 389, 39}};
constexpr Rect kArrowPressed[kArrows] = {
    {286, 40, 311, 59}, {312, 40, 337, 59}, {338, 40, 363, 59}, {364, 40, 389, 59}};

// From here on the rectangles are single grid cells written out in pixels; this one equals
// cell(16, 1).
constexpr Rect kCornerTopLeft = {416, 20, 441, 39};
constexpr Rect kCornerTopRight = {572, 20, 597, 39};
constexpr Rect kCornerBottomLeft = {416, 100, 441, 119};
constexpr Rect kCornerBottomRight = {572, 100, 597, 119};
constexpr Rect kEdgeTop = {494, 20, 519, 39};
constexpr Rect kEdgeLeft = {416, 40, 441, 59};
constexpr Rect kEdgeRight = {572, 40, 597, 59};
constexpr Rect kEdgeBottom = {442, 100, 467, 119};
constexpr Rect kSeparatorLeft = {416, 60, 441, 79};
constexpr Rect kSeparatorMiddle = {442, 60, 467, 79};
constexpr Rect kSeparatorLast = {546, 60, 571, 79};
constexpr Rect kSeparatorRight = {572, 60, 597, 79};
constexpr Rect kMarkerLeft = {468, 100, 493, 119};
constexpr Rect kEmptyHand = {494, 100, 519, 119};
constexpr Rect kMarkerRight = {520, 100, 545, 119};
constexpr Rect kSoundOn = {234, 240, 259, 259};
constexpr Rect kSoundOff = {260, 240, 285, 259};
constexpr Rect kNoPreview = {0, 20, 25, 39};
constexpr Rect kBlankDigit = {390, 40, 415, 59};
constexpr Rect kEmptyCell = {416, 180, 441, 199};
constexpr Rect kDeadBlock = {416, 120, 441, 139};

} // namespace game::layout
