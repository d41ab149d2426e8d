// The fixed system metrics: the platform's values on a 1024 x 768 VGA-class
// screen with the standard 3.1 look. The program does arithmetic on them
// (caption, scroll-bar, frame and size-box dimensions), so they never vary.
#pragma once

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMETRICS = 43;

namespace win {

// Indexed by SM_*; the reserved indexes 24 to 27 are 0.
inline constexpr int kSystemMetrics[SM_CMETRICS] = {
    1024,  // SM_CXSCREEN
    768,   // SM_CYSCREEN
    17,    // SM_CXVSCROLL
    17,    // SM_CYHSCROLL
    20,    // SM_CYCAPTION
    1,     // SM_CXBORDER
    1,     // SM_CYBORDER
    4,     // SM_CXDLGFRAME
    4,     // SM_CYDLGFRAME
    17,    // SM_CYVTHUMB
    17,    // SM_CXHTHUMB
    32,    // SM_CXICON
    32,    // SM_CYICON
    32,    // SM_CXCURSOR
    32,    // SM_CYCURSOR
    18,    // SM_CYMENU
    1024,  // SM_CXFULLSCREEN: the screen less nothing across
    748,   // SM_CYFULLSCREEN: the screen less a caption
    0,     // SM_CYKANJIWINDOW
    1,     // SM_MOUSEPRESENT
    17,    // SM_CYVSCROLL
    17,    // SM_CXHSCROLL
    0,     // SM_DEBUG
    0,     // SM_SWAPBUTTON
    0, 0, 0, 0,
    100,   // SM_CXMIN
    28,    // SM_CYMIN: caption and two frames
    18,    // SM_CXSIZE
    18,    // SM_CYSIZE
    4,     // SM_CXFRAME
    4,     // SM_CYFRAME
    100,   // SM_CXMINTRACK
    28,    // SM_CYMINTRACK
    4,     // SM_CXDOUBLECLK
    4,     // SM_CYDOUBLECLK
    75,    // SM_CXICONSPACING
    75,    // SM_CYICONSPACING
    0,     // SM_MENUDROPALIGNMENT
    0,     // SM_PENWINDOWS
    0,     // SM_DBCSENABLED
};

// The metric for an index, 0 for an index outside the table.
constexpr int SystemMetric(int index) {
  return index >= 0 && index < SM_CMETRICS ? kSystemMetrics[index] : 0;
}

}  // namespace win
