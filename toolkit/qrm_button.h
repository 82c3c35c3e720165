#pragma once

#include <cstdint>

class QRMbuttoncontent;

// One button of a button bar: a plain record of fixed size that the bar takes
// from the C allocator, owns and frees. A flag counts as set only when it
// holds exactly 1. Texts are zero-terminated.
struct QRMbutton {
    int32_t x;          // top-left corner in the bar's client pixels
    int32_t y;
    int32_t width;      // the button covers x .. x + width and y .. y + height,
    int32_t height;     // both ends included
    uint32_t commandId; // what the owner's OnCommand receives
    char label[60];     // caption, at most 59 characters
    int32_t bitmapWidth; // size of the button's bitmap
    int32_t bitmapHeight;
    char tip[100];      // first tooltip line, at most 99 characters
    char tip2[100];     // second tooltip line, at most 99 characters
    int32_t markerX;    // offset of the marker sparkle from the corner; < 0: none
    int32_t markerY;
    int32_t alwaysRaised; // 1: a raised double edge when normal and when hot
    int32_t autoRepeat;   // 1: the command at the press, repeated while held
    int32_t fireOnPress;  // 1: the command at the press instead of the release
    int32_t glyph;        // 10001 .. 19999: a painted pictogram; 0: none
    int32_t enabled;      // 1 enabled; any other value disabled
    int32_t checkMark;    // 1: switched on, with a tick
    QRMbuttoncontent* content; // draws the face's content; owned by the client
};
