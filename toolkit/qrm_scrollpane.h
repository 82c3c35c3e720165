#pragma once

#include <cstdint>

#include "toolkit/qrm_pane.h"

// A pane with a vertical and a horizontal scroll bar counted in units: rows
// and columns of a fixed pixel size. It carries out the scroll requests
// itself, moves the pixels already drawn, and reports each new position
// through OnVScrolled and OnHScrolled.
//
// Derived classes set the unit and content sizes directly, then call
// UpdateScrollBars, and paint their content shifted left by firstColumn *
// columnWidth and up by firstRow * rowHeight pixels. Unit sizes must be
// greater than 0.
class QRMscrollpane : public QRMpane {
public:
    QRMscrollpane();
    ~QRMscrollpane() override;

    // Recomputes both bars from the client size, the unit sizes and the
    // content size: the page is the number of whole units that fit, less one;
    // the range grows when needed so that the current position stays valid.
    void UpdateScrollBars();

    void OnCreated() override;
    void OnSized(uint32_t type, int cx, int cy) override;
    void OnVScrollRequest(uint32_t code, int32_t pos, Window* control) override;
    void OnHScrollRequest(uint32_t code, int32_t pos, Window* control) override;

    // After a request has moved the pixels; also when the position stayed.
    virtual void OnHScrolled(int newColumn, int oldColumn);
    virtual void OnVScrolled(int newRow, int oldRow);

    int32_t firstColumn = 0; // the first visible column, the horizontal bar's position
    int32_t firstRow = 0;    // the first visible row, the vertical bar's position
    int32_t columnWidth = 16;
    int32_t rowHeight = 16;
    int32_t contentColumns = 10;
    int32_t contentRows = 10;

private:
    void UpdateBar(int bar);
    // Answers the new position, or false when the request is ignored.
    bool CarryOut(int bar, uint32_t code, int32_t pos, int32_t& oldPos, int32_t& newPos);
};
